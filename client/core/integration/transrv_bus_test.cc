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
#include <QDBusReply>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "client/core/bus_translation_server.h"
#include "client/core/peer_road.h"
#include "client/core/server_binding.h"
#include "client/core/transrv.h"
#include "lexicon/base/status.h"
#include "platform/text_encoding.h"
#include "server/proxy/document_proxy.h"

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

// The run's exchange: a sentence queued, its completion, then its answer
// fetched with the next sentence queued in one batch whose answer the event
// loop tells of; and a batch of two sentences with their information.
TEST_P(TransrvBusTest, TheQueueOfTwoAndBatchesAnswerInKorean) {
  std::unique_ptr<Transrv> transrv = Open(GetParam());
  ASSERT_NE(nullptr, transrv);
  ASSERT_TRUE(transrv->HasTranslationQueue());
  QSignalSpy completed(transrv.get(), &Transrv::completed);
  QSignalSpy answered(transrv.get(), &Transrv::fetchAnswered);
  constexpr int32_t kRoom = 1024;
  Transrv::QueuedText first{1, "I love you.", 4096, nullptr, kDocumentCommand};
  Transrv::QueuedText second{1, "We read a book in the library.", 4096, nullptr,
                             kDocumentCommand + 1};
  ASSERT_EQ(0, transrv->QueueTranslation(first, kRoom));
  ASSERT_TRUE(completed.count() > 0 || completed.wait(kSignalWaitMs));
  EXPECT_EQ(kDocumentCommand, completed[0][1].toInt());

  transrv->BeginFetchQueued(&second, kRoom);
  // An answer that is in before Begin returns is not told (the caller asks
  // FetchReady, as the run does); a busy machine's scheduling decides which.
  const bool ready_at_once = transrv->FetchReady();
  ASSERT_TRUE(ready_at_once || answered.count() > 0 || answered.wait(kSignalWaitMs));
  EXPECT_TRUE(transrv->FetchReady());
  char out[4096] = {};
  int32_t size = sizeof out;
  uint8_t info[kRoom] = {};
  int32_t info_size = kRoom;
  uint8_t info_segments[200] = {};
  Transrv::Exchange exchange =
      transrv->FinishFetchQueued(&size, out, &info_size, info, info_segments);
  EXPECT_EQ(0, exchange.data);
  EXPECT_EQ(0, exchange.queued);
  std::string utf8;
  ASSERT_TRUE(text_encoding::Cp949ToUtf8(out, &utf8).ok);
  EXPECT_EQ("나는 너를 사랑한다.", utf8);
  EXPECT_GT(info_size, 0);

  ASSERT_TRUE(completed.count() > 1 || completed.wait(kSignalWaitMs));
  EXPECT_EQ(kDocumentCommand + 1, completed[1][1].toInt());
  size = sizeof out;
  info_size = kRoom;
  exchange =
      transrv->FetchQueuedAndQueue(&size, out, &info_size, info, info_segments, nullptr);
  EXPECT_EQ(0, exchange.data);
  ASSERT_TRUE(text_encoding::Cp949ToUtf8(out, &utf8).ok);
  EXPECT_EQ("우리는 도서관에서 책을 읽는다.", utf8);

  // Nothing left to fetch: the refused fetch is no translation (an empty one
  // would overwrite the run's sentence), and the text stays as it was.
  std::strcpy(out, "kept");
  size = sizeof out;
  info_size = kRoom;
  exchange =
      transrv->FetchQueuedAndQueue(&size, out, &info_size, info, info_segments, nullptr);
  EXPECT_LT(exchange.data, 0);
  EXPECT_STREQ("kept", out);

  char outs[2][4096] = {};
  uint8_t infos[2][kRoom] = {};
  uint8_t tables[2][200] = {};
  Transrv::SentenceWithInfo batch[2];
  const char* texts[2] = {"I love you.", "We read a book in the library."};
  for (int i = 0; i < 2; ++i) {
    batch[i].unit_type = 1;
    batch[i].text = texts[i];
    batch[i].size = sizeof outs[i];
    batch[i].out = outs[i];
    batch[i].info_size = kRoom;
    batch[i].info = infos[i];
    batch[i].info_segments = tables[i];
  }
  transrv->TranslateAllWithInfo(batch);
  const char* korean[2] = {"나는 너를 사랑한다.", "우리는 도서관에서 책을 읽는다."};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(0, batch[i].result);
    EXPECT_EQ(0, batch[i].info_result);
    ASSERT_TRUE(text_encoding::Cp949ToUtf8(outs[i], &utf8).ok);
    EXPECT_EQ(korean[i], utf8);
  }
}

// On the direct road each client is a connection of its own: a session of
// another is refused with the arguments as they came, and the owner goes on.
// (On the bus the clients of one process share its connection.)
TEST(TransrvRoads, ADirectClientCannotUseAnothersSession) {
  std::unique_ptr<Transrv> other = Open(Road::kDirectWhenOffered);
  ASSERT_NE(nullptr, other);
  BusTranslationServer server(QDBusConnection::sessionBus(), kTimeoutMs,
                              Road::kDirectWhenOffered);
  ASSERT_TRUE(server.direct());
  char out[64] = {};
  QByteArray text("I love you.");
  int32_t size = sizeof out;
  QByteArray segments(200, '\0');
  QByteArray korean;
  EXPECT_EQ(status::kBadArgument,
            server.TranslateSimple(other->GetClientId(), 1, text, &size, sizeof out,
                                   &segments, 0, &korean));
  EXPECT_EQ(static_cast<int32_t>(sizeof out), size);
  EXPECT_TRUE(korean.isEmpty());
  EXPECT_EQ("나는 너를 사랑한다.", Translate(*other, "I love you."));
}

// vorn's direct road looks for a call's answer on the socket before it
// sleeps: the answer comes in Korean with no look, the default look, and a
// look far longer than the call, which ends when the answer is there.  A
// Completion signal that arrives during a look is still told through the
// event loop.
TEST(TransrvRoads, TheDirectRoadsLookForTheAnswerEndsWithIt) {
  VellsrvDocumentProxy bus(kVellsrvService, kVellsrvPath, QDBusConnection::sessionBus());
  QByteArray address;
  QDBusReply<int> offered = bus.GetPeerAddress(address);
  ASSERT_TRUE(offered.isValid());
  ASSERT_EQ(0, offered.value());
  QString error;
  std::unique_ptr<PeerRoad> road = PeerRoad::Open(address, kTimeoutMs, &error);
  ASSERT_NE(nullptr, road) << error.toStdString();
  QDBusMessage init =
      road->Call(QStringLiteral("Init"), {QByteArray(), kTimeoutMs, kWindow});
  ASSERT_EQ(0, init.arguments().value(0).toInt());
  const int32_t id = init.arguments().value(1).toInt();
  auto translate = [&](int32_t command_id) {
    return road->Call(QStringLiteral("TranslateSimple"),
                      {id, 1, QByteArray("I love you."), 4096, 4096,
                       QByteArray(200, '\0'), command_id});
  };
  constexpr int kLongLookUs = 20 * 1000 * 1000;
  for (int look : {0, PeerRoad::kDefaultReplyLookUs, kLongLookUs}) {
    SCOPED_TRACE(look);
    road->SetReplyLook(look);
    QElapsedTimer clock;
    clock.start();
    QDBusMessage reply = translate(0);
    ASSERT_EQ(QDBusMessage::ReplyMessage, reply.type());
    ASSERT_EQ(0, reply.arguments().value(0).toInt());
    std::string utf8;
    ASSERT_TRUE(text_encoding::Cp949ToUtf8(
                    reply.arguments().value(2).toByteArray().constData(), &utf8)
                    .ok);
    EXPECT_EQ("나는 너를 사랑한다.", utf8);
    EXPECT_LT(clock.elapsed(), kLongLookUs / 1000 / 2);
  }

  QSignalSpy completed(road.get(), &PeerRoad::completion);
  ASSERT_EQ(0, translate(kDocumentCommand).arguments().value(0).toInt());
  // Calls that look while the worker's notice comes in.
  for (int i = 0; i < 20 && completed.isEmpty(); ++i) {
    QDBusMessage busy = road->Call(QStringLiteral("IsBusy"), {});
    ASSERT_EQ(QDBusMessage::ReplyMessage, busy.type());
    QThread::msleep(1);
  }
  ASSERT_TRUE(completed.count() > 0 || completed.wait(kSignalWaitMs));
  EXPECT_EQ(kWindow, completed[0][0].toInt());
  EXPECT_EQ(kDocumentCommand, completed[0][1].toInt());
  road->Call(QStringLiteral("End"), {id});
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
