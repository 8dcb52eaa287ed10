// Transrv as vorn builds it (ConnectTransrv) over the real vellsrv that the
// bus starts: by default its calls take the server's direct road, a sentence
// comes back in Korean, and a queued one completes on that road; asked for
// the bus alone, it translates the same over the bus.  Two clients, one on
// each road, keep their sessions apart.
//
// Run by server/integration/run_bus_test.sh inside dbus-run-session, with a
// runtime folder of the run's own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QSignalSpy>
#include <cstdio>
#include <memory>
#include <string>

#include "client/core/bus_translation_server.h"
#include "client/core/server_binding.h"
#include "client/core/transrv.h"
#include "lexicon/base/status.h"
#include "platform/text_encoding.h"

namespace {

using Road = BusTranslationServer::Road;

constexpr int32_t kTimeoutMs = 30000;
constexpr int32_t kWindow = 9;
constexpr int32_t kDocumentCommand = 32788;
constexpr int kSignalWaitMs = 10000;

std::unique_ptr<Transrv> Open(Road road) {
  std::unique_ptr<Transrv> transrv =
      ConnectTransrv(QDBusConnection::sessionBus(), QString(), kTimeoutMs, road);
  EXPECT_NE(nullptr, transrv);
  if (transrv == nullptr) return nullptr;
  EXPECT_EQ(0, transrv->Init(QByteArray(), kTimeoutMs));
  EXPECT_EQ(0, transrv->SetClientWnd(kWindow, nullptr));
  return transrv;
}

// The Korean of a translation in the call, as UTF-8.
std::string Translate(Transrv& transrv, const char* text) {
  char out[4096] = {};
  int32_t size = sizeof out;
  EXPECT_EQ(0, transrv.TranslateSimple(1, text, &size, out, nullptr, 0));
  std::string utf8;
  EXPECT_TRUE(text_encoding::Cp949ToUtf8(out, &utf8).ok);
  return utf8;
}

class TransrvBusTest : public ::testing::TestWithParam<Road> {};

TEST_P(TransrvBusTest, ASentenceComesBackInKoreanInTheCallAndQueued) {
  std::unique_ptr<Transrv> transrv = Open(GetParam());
  ASSERT_NE(nullptr, transrv);
  EXPECT_EQ(GetParam() == Road::kDirectWhenOffered, transrv->direct());
  EXPECT_EQ("나는 너를 사랑한다.", Translate(*transrv, "I love you."));

  QSignalSpy completed(transrv.get(), &Transrv::completed);
  char out[4096] = {};
  int32_t size = sizeof out;
  ASSERT_EQ(0, transrv->TranslateSimple(1, "I love you.", &size, out, nullptr,
                                        kDocumentCommand));
  ASSERT_TRUE(completed.count() > 0 || completed.wait(kSignalWaitMs));
  EXPECT_EQ(kWindow, completed[0][0].toInt());
  EXPECT_EQ(kDocumentCommand, completed[0][1].toInt());
  size = sizeof out;
  ASSERT_EQ(0, transrv->GetTranData(&size, out));
  std::string utf8;
  ASSERT_TRUE(text_encoding::Cp949ToUtf8(out, &utf8).ok);
  EXPECT_EQ("나는 너를 사랑한다.", utf8);
}

INSTANTIATE_TEST_SUITE_P(Roads, TransrvBusTest,
                         ::testing::Values(Road::kDirectWhenOffered, Road::kBus),
                         [](const auto& info) {
                           return info.param == Road::kBus ? std::string("Bus")
                                                           : std::string("Direct");
                         });

// A client on each road: each one's lock holds the other off, each one's
// session ends with it, and the other then translates.
TEST(TransrvRoads, AClientOnEachRoadKeepsItsOwnSession) {
  std::unique_ptr<Transrv> direct = Open(Road::kDirectWhenOffered);
  std::unique_ptr<Transrv> bus = Open(Road::kBus);
  ASSERT_NE(nullptr, direct);
  ASSERT_NE(nullptr, bus);
  ASSERT_TRUE(direct->direct());
  ASSERT_FALSE(bus->direct());
  EXPECT_NE(direct->GetClientId(), bus->GetClientId());
  ASSERT_EQ(0, direct->Lock());
  EXPECT_EQ(status::kEngineBusy, bus->Lock());
  direct.reset();  // ends its session, and its lock with it
  EXPECT_EQ(0, bus->Lock());
  EXPECT_EQ(0, bus->UnLock());
  EXPECT_EQ("나는 너를 사랑한다.", Translate(*bus, "I love you."));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("VELL_TEST_WORK")) {
    std::fprintf(stderr, "run me through server/integration/run_bus_test.sh\n");
    return 2;
  }
  return RUN_ALL_TESTS();
}
