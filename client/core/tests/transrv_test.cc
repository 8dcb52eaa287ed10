#include "client/core/transrv.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cstring>
#include <vector>

#include "client/core/server_binding.h"
#include "client/core/tests/fake_translation_server.h"
#include "client/core/tests/message_recorder.h"
#include "platform/text_encoding.h"
#include "server/segment_table.h"

namespace {

class TransrvTest : public ::testing::Test {
 protected:
  TransrvTest() {
    transrv_ = std::make_unique<Transrv>(server_);
    EXPECT_EQ(0, transrv_->Init("/dict", 30000));
  }

  FakeTranslationServer server_;
  std::unique_ptr<Transrv> transrv_;
};

TEST_F(TransrvTest, InitKeepsTheClientIdAndTheDestructorEndsTheSession) {
  server_.next_id = 7;
  Transrv transrv(server_);
  ASSERT_EQ(0, transrv.Init("/dict", 1234));
  EXPECT_EQ(7, transrv.GetClientId());
  server_.calls.clear();
  transrv_.reset();
  EXPECT_EQ(QStringList{"End(1)"}, server_.calls);
}

// The caller's buffer bounds every copy: an answer longer than it is refused
// whole and no byte past the buffer is touched.
TEST_F(TransrvTest, NothingIsCopiedPastTheCallersBuffer) {
  server_.info = QByteArray(65536, 'i');
  std::vector<uint8_t> buffer(64000 + 16, 0xEE);
  int32_t size = 64000;
  EXPECT_EQ(status::kNoRoom, transrv_->GetInfo(&size, buffer.data(), nullptr));
  EXPECT_EQ(65536, size);
  for (uint8_t byte : buffer) ASSERT_EQ(0xEE, byte);

  server_.text = QByteArray(3000, 'k') + '\0';
  std::vector<char> text(100 + 8, '\x7F');
  size = 100;
  EXPECT_EQ(status::kNoRoom,
            transrv_->TranslateSimple(1, "Dogs run.", &size, text.data(), nullptr, 0));
  EXPECT_EQ(3001, size);
  for (char c : text) ASSERT_EQ('\x7F', c);

  // What fits is copied with its NUL.
  server_.text = QByteArray("개가 달린다.") + '\0';
  size = 100;
  ASSERT_EQ(0, transrv_->TranslateSimple(1, "Dogs run.", &size, text.data(), nullptr, 0));
  EXPECT_EQ(server_.text.size(), size);
  EXPECT_STREQ("개가 달린다.", text.data());
}

// The engine reads ASCII punctuation: a sentence goes with its curly quotes
// and apostrophes folded, at its own length, and the caller's text stays.
TEST_F(TransrvTest, SentencesGoWithTypographicPunctuationFolded) {
  const std::string sentence =
      text_encoding::Cp949("\u201cI\u2019m fine,\u201d he said.");
  std::vector<char> out(100);
  int32_t size = 100;
  ASSERT_EQ(
      0, transrv_->TranslateSimple(1, sentence.c_str(), &size, out.data(), nullptr, 0));
  int32_t count = 0;
  size = 100;
  ASSERT_EQ(
      0, transrv_->Translate(1, 1, sentence.c_str(), &count, &size, out.data(), nullptr));
  ASSERT_EQ(2, server_.texts_sent.size());
  for (const QByteArray& sent : server_.texts_sent) {
    EXPECT_EQ(QByteArray(" \"I'm  fine,\"  he said."), sent);
    EXPECT_EQ(sentence.size(), static_cast<size_t>(sent.size()));
  }
  EXPECT_EQ(text_encoding::Cp949("\u201cI\u2019m fine,\u201d he said."), sentence);
}

TEST_F(TransrvTest, ShortInformationIsReadInOneCallLongerInTwo) {
  std::vector<uint8_t> info(65536);
  server_.info = QByteArray(1024, 'a');
  int32_t size = static_cast<int32_t>(info.size());
  ASSERT_EQ(0, transrv_->GetInfo(&size, info.data(), nullptr));
  EXPECT_EQ(1024, size);
  EXPECT_EQ((QList<int32_t>{1024}), server_.capacities);

  server_.capacities.clear();
  server_.info = QByteArray(1025, 'b');
  size = static_cast<int32_t>(info.size());
  ASSERT_EQ(0, transrv_->GetInfo(&size, info.data(), nullptr));
  EXPECT_EQ(1025, size);
  EXPECT_EQ('b', info[1024]);
  // The second read asks for the length the first told, not the whole work
  // buffer, which would cross the bus whole.
  EXPECT_EQ((QList<int32_t>{1024, 1025}), server_.capacities);
}

// The server sizes the record by the length asked for: the caller's room
// goes with both reads, so a record of any length up to it comes back.
TEST_F(TransrvTest, GetInfoAsksForTheCallersRoom) {
  server_.info_sized_by_length = true;
  for (int record : {10, 1024, 2000, 64000}) {
    SCOPED_TRACE(record);
    server_.info = QByteArray(record, 'r');
    std::vector<uint8_t> info(64000);
    int32_t size = 64000;
    ASSERT_EQ(0, transrv_->GetInfo(&size, info.data(), nullptr));
    EXPECT_EQ(record, size);
    EXPECT_EQ('r', info[static_cast<size_t>(record - 1)]);
  }
  server_.info = QByteArray(64001, 'r');
  std::vector<uint8_t> info(64000);
  int32_t size = 64000;
  EXPECT_EQ(status::kNoRoom, transrv_->GetInfo(&size, info.data(), nullptr));
  EXPECT_EQ(64001, size);
}

TEST_F(TransrvTest, OnlyTheTableCountGoesToGetInfoAndTheTableComesBack) {
  uint8_t table[kSegmentTableBytes] = {};
  SetSegmentCount(table, 2);
  table[2] = 0x55;  // not sent
  server_.info = "x";
  server_.info_segments = QByteArray(200, '\0');
  server_.info_segments[0] = 1;
  server_.info_segments[2] = 9;
  server_.info_segments[9] = 7;  // past count x 6 + 2: not copied
  int32_t size = 16;
  uint8_t info[16];
  ASSERT_EQ(0, transrv_->GetInfo(&size, info, table));
  ASSERT_EQ(1, server_.segments_sent.size());
  EXPECT_EQ(2, server_.segments_sent[0][0]);
  EXPECT_EQ(0, server_.segments_sent[0][2]);
  EXPECT_EQ(1, SegmentCount(table));
  EXPECT_EQ(9, table[2]);
  EXPECT_EQ(0, table[9]);
}

// count x 6 + 2 must lie between 1 and 199: 33 entries do not.
TEST_F(TransrvTest, ATableOfThirtyThreeEntriesIsSentEmpty) {
  for (int16_t count : {int16_t{32}, int16_t{33}, int16_t{-1}}) {
    uint8_t table[kSegmentTableBytes];
    std::memset(table, 0x11, sizeof table);
    SetSegmentCount(table, count);
    int32_t size = 64;
    char out[64];
    ASSERT_EQ(0, transrv_->TranslateSimple(1, "A.", &size, out, table, 0));
    const QByteArray& sent = server_.segments_sent.back();
    ASSERT_EQ(kSegmentTableBytes, sent.size());
    if (count == 32) {
      EXPECT_EQ(0, std::memcmp(sent.constData(), table, 32 * 6 + 2));
      EXPECT_EQ(0, sent[194]);
    } else {
      EXPECT_EQ(QByteArray(kSegmentTableBytes, '\0'), sent) << count;
    }
  }
}

TEST_F(TransrvTest, AQueuedTranslationSendsTheDummyAndItsTextComesLater) {
  ASSERT_EQ(0, transrv_->SetClientWnd(1, nullptr));
  char out[256];
  std::memset(out, 'z', sizeof out);
  int32_t size = sizeof out;
  ASSERT_EQ(0, transrv_->TranslateSimple(1, "The dog runs.", &size, out, nullptr, 32788));
  EXPECT_EQ(5, server_.capacities.back());
  EXPECT_EQ('z', out[0]);

  QSignalSpy completed(transrv_.get(), &Transrv::completed);
  transrv_->OnCompletion(1, 32788);
  ASSERT_EQ(1, completed.count());
  EXPECT_EQ(32788, completed[0][1].toInt());
  size = sizeof out;
  ASSERT_EQ(0, transrv_->GetTranData(&size, out));
  EXPECT_EQ(server_.text.size(), size);
  EXPECT_STREQ("번역", out);
}

// A server that dies while a translation is queued: the completion comes at
// once, and fetching the result tells that the server is gone.
TEST_F(TransrvTest, ALostServerCompletesWhatWaitsAndAnswersWithAnError) {
  ASSERT_EQ(0, transrv_->SetClientWnd(3, nullptr));
  char out[64];
  int32_t size = sizeof out;
  ASSERT_EQ(0, transrv_->TranslateSimple(1, "A.", &size, out, nullptr, 32788));
  QSignalSpy completed(transrv_.get(), &Transrv::completed);
  QSignalSpy lost(transrv_.get(), &Transrv::serverLost);
  server_.lost = true;
  transrv_->OnServerLost();
  EXPECT_EQ(1, lost.count());
  ASSERT_EQ(1, completed.count());
  EXPECT_EQ(3, completed[0][0].toInt());
  EXPECT_EQ(32788, completed[0][1].toInt());
  size = sizeof out;
  EXPECT_EQ(status::kCannotConnect, transrv_->GetTranData(&size, out));
  EXPECT_FALSE(transrv_->connected());
  transrv_->OnServerLost();
  EXPECT_EQ(1, lost.count());
}

// A run's exchange after a completion: the result, its information and the
// next sentence go as one batch, in that order; the result is read whole
// (so the server keeps nothing back) and the information in one read.
TEST_F(TransrvTest, OneExchangeFetchesTheResultAndItsInformationAndQueuesTheNext) {
  ASSERT_EQ(0, transrv_->SetClientWnd(1, nullptr));
  server_.info_sized_by_length = true;
  server_.info = QByteArray(3000, 'i');
  server_.info_segments = QByteArray(200, '\0');
  server_.info_segments[0] = 1;
  server_.info_segments[2] = 4;
  uint8_t next_table[kSegmentTableBytes] = {};
  SetSegmentCount(next_table, 1);
  next_table[2] = 6;
  const Transrv::QueuedText next{2, "Cats sleep.", 1024, next_table, 32788};
  struct Case {
    const char* name;
    const Transrv::QueuedText* next;
    QStringList calls;
  };
  const Case cases[] = {
      {"with the next sentence",
       &next,
       {"GetTranData", "GetInfo", "TranslateSimple(32788)"}},
      {"at the end of the run", nullptr, {"GetTranData", "GetInfo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.calls.clear();
    server_.capacities.clear();
    server_.texts_sent.clear();
    std::vector<char> out(1024, 'z');
    int32_t size = 1024;
    std::vector<uint8_t> info(64000);
    int32_t info_size = 64000;
    uint8_t table[kSegmentTableBytes] = {};
    SetSegmentCount(table, 1);
    const Transrv::Exchange answer = transrv_->FetchAndQueue(
        &size, out.data(), &info_size, info.data(), table, c.next);
    EXPECT_EQ(c.calls, server_.calls);
    EXPECT_EQ(0, answer.data);
    EXPECT_EQ(0, answer.info);
    EXPECT_EQ(0, answer.queued);
    EXPECT_STREQ("번역", out.data());
    EXPECT_EQ(server_.text.size(), size);
    EXPECT_EQ(3000, info_size);
    EXPECT_EQ('i', info[2999]);
    EXPECT_EQ(4, table[2]);
    // GetTranData with the whole work buffer, GetInfo with the caller's room,
    // the queued request with the dummy.
    QList<int32_t> capacities{Transrv::kWorkBytes, 64000};
    if (c.next != nullptr) capacities << 5;
    EXPECT_EQ(capacities, server_.capacities);
    if (c.next != nullptr) {
      ASSERT_EQ(1, server_.texts_sent.size());
      EXPECT_EQ("Cats sleep.", server_.texts_sent[0]);
      EXPECT_EQ(6, server_.segments_sent.back()[2]);
    }
  }
  // The queued request waits for its completion: a lost server gives it.
  QSignalSpy completed(transrv_.get(), &Transrv::completed);
  server_.lost = true;
  transrv_->OnServerLost();
  EXPECT_EQ(1, completed.count());
}

// What does not fit and what fails, each told by its own status; nothing is
// copied past the caller's buffers.
TEST_F(TransrvTest, AnExchangeTellsEachFailureApart) {
  ASSERT_EQ(0, transrv_->SetClientWnd(1, nullptr));
  server_.text = QByteArray(2000, 'k') + '\0';
  server_.info = QByteArray(100, 'i');
  const Transrv::QueuedText next{0, "Cats sleep.", 1024, nullptr, 32788};
  std::vector<char> out(1024 + 8, '\x7F');
  int32_t size = 1024;
  std::vector<uint8_t> info(64000);
  int32_t info_size = 64000;
  Transrv::Exchange answer =
      transrv_->FetchAndQueue(&size, out.data(), &info_size, info.data(), nullptr, &next);
  EXPECT_EQ(status::kNoRoom, answer.data);
  EXPECT_EQ(2001, size);
  for (char c : out) ASSERT_EQ('\x7F', c);
  EXPECT_EQ(0, answer.info);
  EXPECT_EQ(0, answer.queued);

  server_.lost = true;
  transrv_->OnServerLost();
  size = 1024;
  answer =
      transrv_->FetchAndQueue(&size, out.data(), &info_size, info.data(), nullptr, &next);
  EXPECT_EQ(status::kCannotConnect, answer.data);
  EXPECT_EQ(status::kCannotConnect, answer.info);
  EXPECT_EQ(status::kCannotConnect, answer.queued);
}

// A page's sentence: the translation and the information after it in one
// batch.
TEST_F(TransrvTest, ATranslationAndItsInformationGoTogether) {
  server_.info_sized_by_length = true;
  server_.info = QByteArray(70, 'i');
  char out[64];
  int32_t size = sizeof out;
  std::vector<uint8_t> info(65536);
  int32_t info_size = 65536;
  Status info_result = 1;
  ASSERT_EQ(0,
            transrv_->TranslateWithInfo(0, "Dogs run.", &size, out, nullptr, &info_size,
                                        info.data(), nullptr, &info_result));
  EXPECT_EQ((QStringList{"TranslateSimple", "GetInfo"}), server_.calls.mid(1));
  EXPECT_STREQ("번역", out);
  EXPECT_EQ(0, info_result);
  EXPECT_EQ(70, info_size);

  server_.info = QByteArray(70000, 'i');
  info_size = 65536;
  size = sizeof out;
  ASSERT_EQ(0,
            transrv_->TranslateWithInfo(0, "Dogs run.", &size, out, nullptr, &info_size,
                                        info.data(), nullptr, &info_result));
  EXPECT_EQ(status::kNoRoom, info_result);
  EXPECT_EQ(70000, info_size);
}

TEST_F(TransrvTest, VersionAndTheDictionaryTextsCopyWhatFits) {
  char out[64];
  int32_t size = sizeof out;
  ASSERT_EQ(0, transrv_->Version(&size, out));
  EXPECT_STREQ("SWGUDJ-DAAAA-RAAAA", out);
  size = 4;
  EXPECT_EQ(status::kNoRoom, transrv_->Version(&size, out));

  int32_t number = 0;
  const char entry[] = "dog(n,*):개\0tail";
  ASSERT_EQ(0, transrv_->SetDict("dog", sizeof entry, entry, &number));
  EXPECT_EQ("SetDict(dog(n,*):개)", server_.calls.back());
  EXPECT_EQ(status::kBadArgument, transrv_->SetDict("dog", -1, entry, &number));
}

// A word's equivalents and parts of speech come with the server's value,
// which the caller gets back; a failure stays a failure.
TEST_F(TransrvTest, AWordsListsReturnTheServersValue) {
  server_.word_value = 3;
  char out[64];
  int32_t size = sizeof out;
  EXPECT_EQ(3, transrv_->GetWord(2, &size, out));
  EXPECT_STREQ("번역", out);
  size = sizeof out;
  EXPECT_EQ(4, transrv_->GetHinShi(2, &size, out));
  server_.lost = true;
  size = sizeof out;
  EXPECT_EQ(status::kCannotConnect, transrv_->GetWord(2, &size, out));
  EXPECT_EQ(status::kCannotConnect, transrv_->GetHinShi(2, &size, out));
}

// Binding: which steps run and which message shows.
TEST(BindServerTest, EachWayOfFindingTheServer) {
  struct Locator : ServerLocator {
    bool activatable = false, running = false, by_name = false, exists = false,
         starts = false, program_registers = false;
    QStringList steps;
    bool IsActivatable() override { return activatable; }
    bool IsRunning() override { return running; }
    bool StartByName() override {
      steps << "by name";
      running = running || by_name;
      return running;
    }
    bool ProgramExists() override { return exists; }
    bool StartProgram() override {
      steps << "program";
      return starts;
    }
    void WaitForServer() override { running = program_registers; }
  };
  MessageRecorder messages;
  {
    Locator l;  // registered and running: nothing started, no message
    l.activatable = l.running = true;
    EXPECT_EQ(0, BindServer(l));
    EXPECT_TRUE(l.steps.isEmpty());
  }
  {
    Locator l;  // activatable: the bus starts it
    l.activatable = l.by_name = true;
    EXPECT_EQ(0, BindServer(l));
    EXPECT_EQ(QStringList{"by name"}, l.steps);
  }
  {
    Locator l;  // unknown to the bus and no program
    EXPECT_EQ(40602, BindServer(l));
    EXPECT_EQ(QStringList{}, l.steps);
  }
  {
    Locator l;  // unknown, the program will not start
    l.exists = true;
    EXPECT_EQ(40600, BindServer(l));
  }
  {
    Locator l;  // unknown, the program starts and takes the name
    l.exists = l.starts = l.program_registers = true;
    EXPECT_EQ(0, BindServer(l));
    EXPECT_EQ(QStringList{"program"}, l.steps);
  }
  {
    Locator l;  // activatable but the bus cannot start it, nor the program
    l.activatable = l.exists = true;
    EXPECT_EQ(40601, BindServer(l));
    EXPECT_EQ((QStringList{"by name", "by name", "program"}), l.steps);
  }
  ASSERT_EQ(3, messages.boxes.size());
  EXPECT_EQ("! 번역 엔진 모듈을 찾을 수 없습니다.", messages.boxes[0]);
  EXPECT_EQ("! 번역 엔진 프로그램 ID의 얻기에 실패했습니다.", messages.boxes[1]);
  EXPECT_EQ("! 번역 엔진 기동에 실패했습니다.", messages.boxes.back());
}

}  // namespace
