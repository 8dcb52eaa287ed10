#include "client/app/automation/page_hooks.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "client/core/tests/fake_translation_server.h"
#include "client/core/transrv.h"
#include "client/web/page_writer.h"
#include "client/web/tests/page_fixture.h"
#include "platform/little_endian.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

using page_fixture::Fixture;
using page_fixture::PagePieces;
using page_fixture::ReplaceAll;
using text_encoding::Cp949;

constexpr uint32_t kBodyAndFormatting = 5;
constexpr uint32_t kBodyLinksAndFormatting = 7;
constexpr char kCharsetLine[] = "<meta charset=\"utf-8\">\n";

bool IsText(const std::string& piece) { return piece.rfind("text:", 0) == 0; }

// The page writer translating through vorn's hooks, over a Transrv whose
// server answers every sentence with the same Korean text.
class PageHooksTest : public ::testing::Test {
 protected:
  PageHooksTest() : transrv_(server_) {
    EXPECT_EQ(0, transrv_.Init("/dict", 30000));
    server_.text = QByteArray::fromStdString(Cp949("번역")) + '\0';
    InstallPageTranslateHooks(&transrv_);
  }
  ~PageHooksTest() override { InstallPageTranslateHooks(nullptr); }

  std::string Translate(const std::string& page, uint32_t flags = kBodyAndFormatting) {
    test_files::WriteFile(folder_.Path("in.html"), page);
    SegmentOptions options;
    InitSegmentOptions(&options);
    status_ =
        WritePageOutput(folder_.Path("in.html").c_str(), folder_.Path("out.html").c_str(),
                        nullptr, options, nullptr, nullptr, flags);
    return test_files::ReadFile(folder_.Path("out.html"));
  }

  int Calls(const QString& name) const {
    return static_cast<int>(server_.calls.count(name));
  }

  FakeTranslationServer server_;
  Transrv transrv_;
  test_files::ScratchFolder folder_{"page-hooks"};
  int32_t status_ = 0;
};

// Every sentence, link texts included, goes to the server synchronously and
// comes back as the server's text; every tag, comment and raw region of the
// page stays as it was.
TEST_F(PageHooksTest, EveryTextIsTheServersAndTheMarkupIsKept) {
  std::string page = Fixture("korean_english.html");
  std::string result = Translate(page, kBodyLinksAndFormatting);
  ASSERT_EQ(1, status_);
  // The charset is declared inside the head, after the DOCTYPE.
  const size_t charset = result.find("<head>" + std::string(kCharsetLine));
  ASSERT_NE(std::string::npos, charset) << result.substr(0, 80);
  ASSERT_EQ(0u, result.find("<!DOCTYPE html>"));
  result.erase(charset + std::strlen("<head>"), std::strlen(kCharsetLine));

  std::string expected = page;
  ReplaceAll(&expected, "charset=utf-8", "xcharsetx=utf-8");
  ReplaceAll(&expected, "face=\"Arial\"", "xfacex=\"Arial\"");
  // A code section travels inside its sentence, as an untranslated unit
  // that the server gives back or not: this server gives its own text alone.
  std::vector<std::string> want;
  for (const std::string& piece : PagePieces(expected)) {
    if (!IsText(piece) && piece != "<code>" && piece != "</code>") want.push_back(piece);
  }
  std::vector<std::string> got;
  int texts = 0;
  for (const std::string& piece : PagePieces(result)) {
    if (!IsText(piece)) {
      got.push_back(piece);
      continue;
    }
    ++texts;
    std::string words = piece.substr(5);
    ReplaceAll(&words, "번역", "");
    EXPECT_EQ(std::string::npos, words.find_first_not_of(' '))
        << "not the server's text: " << piece;
  }
  EXPECT_EQ(want, got);
  EXPECT_GT(texts, 10);
  int sentences = Calls("TranslateSimple");
  EXPECT_GE(sentences, texts);
  // Each translation is followed by its tag positions; none waits for a
  // completion message.
  EXPECT_EQ(sentences, Calls("GetInfo"));
  EXPECT_FALSE(server_.calls.join(' ').contains("TranslateSimple("));
}

// The server's positions of the inline tags in its translation put the tags
// around the words it gave for them.
TEST_F(PageHooksTest, ServersTagPositionsPlaceTheTags) {
  server_.text = QByteArray::fromStdString(Cp949("큰 개.")) + '\0';
  server_.info_segments = QByteArray(200, '\0');
  auto* table = reinterpret_cast<uint8_t*>(server_.info_segments.data());
  little_endian::StoreI16(table, 1);
  little_endian::StoreI16(table + 2, 5);
  little_endian::StoreI16(table + 4, 0);  // 큰: bytes 0-1
  little_endian::StoreI16(table + 6, 1);
  std::string result = Translate("<html><body><p>A <b>big</b> dog.</p></body></html>");
  ASSERT_EQ(1, status_);
  EXPECT_NE(std::string::npos, result.find("<b>큰</b> 개.")) << result;
}

// A lost server translates nothing: the page is still written, whole and in
// English, and says so by its text alone.
TEST_F(PageHooksTest, LostServerLeavesThePageInEnglish) {
  server_.lost = true;
  std::string result =
      Translate("<html><body><p>A <b>big</b> dog.</p><p>Two.</p></body></html>");
  ASSERT_EQ(1, status_);
  EXPECT_NE(std::string::npos, result.find("A <b>big</b> dog.")) << result;
  EXPECT_NE(std::string::npos, result.find("Two.")) << result;
  EXPECT_EQ(std::string::npos, result.find("\\[")) << result;
}

// Each sentence's translation and its information go to the server
// together, the information in one read; information the server cannot
// give leaves that sentence in English and is counted as a failure.
TEST_F(PageHooksTest, ATranslationAndItsInformationGoTogether) {
  TakePageHookFailures();
  server_.info = QByteArray(40, 'i');
  std::string result = Translate("<html><body><p>One.</p><p>Two.</p></body></html>");
  ASSERT_EQ(1, status_);
  EXPECT_EQ((QStringList{"TranslateSimple", "GetInfo", "TranslateSimple", "GetInfo"}),
            server_.calls.filter(QRegularExpression("^(TranslateSimple|GetInfo)$")));
  EXPECT_EQ(0, TakePageHookFailures().count);

  server_.info_sized_by_length = true;
  server_.info = QByteArray(70000, 'i');
  result = Translate("<html><body><p>Three.</p></body></html>");
  ASSERT_EQ(1, status_);
  EXPECT_NE(std::string::npos, result.find("Three.")) << result;
  const PageHookFailures failures = TakePageHookFailures();
  EXPECT_EQ(1, failures.count);
  EXPECT_EQ(status::kNoRoom, failures.first_status);
}

// A server that answers each sentence with its own text marked, and counts
// the calls of each exchange.
class EchoServer : public FakeTranslationServer {
 public:
  std::vector<size_t> exchanges;
  void CallInOrder(int32_t id, std::span<BatchedCall> calls) override {
    exchanges.push_back(calls.size());
    TranslationServer::CallInOrder(id, calls);
  }
  Status TranslateSimple(int32_t id, int32_t unit_type, const QByteArray& t,
                         int32_t* size, int32_t out_capacity, QByteArray* segments,
                         int32_t command_id, QByteArray* out) override {
    text = "K<" + t + ">" + '\0';
    return FakeTranslationServer::TranslateSimple(id, unit_type, t, size, out_capacity,
                                                  segments, command_id, out);
  }
};

// The sentences of a paragraph go to the server a few to an exchange, and
// each comes back as its own translation, in its place; a sentence asked for
// out of the announced order still gets its own.
TEST_F(PageHooksTest, AnnouncedSentencesGoAFewToAnExchangeEachWithItsOwnAnswer) {
  EchoServer echo;
  Transrv transrv(echo);
  ASSERT_EQ(0, transrv.Init("/dict", 30000));
  InstallPageTranslateHooks(&transrv);
  std::string paragraph;
  for (int n = 1; n <= 20; ++n) paragraph += "Dog " + std::to_string(n) + " runs. ";
  std::string result =
      Translate("<html><body><p>" + paragraph + "</p><p>A big cat.</p></body></html>");
  ASSERT_EQ(1, status_);
  size_t at = 0;
  for (int n = 1; n <= 20; ++n) {
    const std::string want = "K<Dog " + std::to_string(n) + " runs.>";
    const size_t found = result.find(want, at);
    ASSERT_NE(std::string::npos, found) << want << " in " << result;
    at = found;
  }
  EXPECT_NE(std::string::npos, result.find("K<A big cat.>")) << result;
  // Sixteen sentences (a translation and its information each) to the
  // first exchange, the other four to the next, the last paragraph alone.
  EXPECT_EQ((std::vector<size_t>{32, 8, 2}), echo.exchanges);
  EXPECT_EQ(0, TakePageHookFailures().count);

  // Announced, then asked for in another order: each answer is still its
  // own sentence's.
  std::vector<PageSentence> announced(2);
  announced[0].text = "One.";
  announced[1].text = "Two.";
  PageTranslateHooks hooks = CurrentPageTranslateHooks();
  hooks.announce(announced);
  char out[64] = {};
  int32_t length = sizeof out;
  uint8_t segments[200] = {};
  ASSERT_EQ(0, hooks.translate(0, "Two.", &length, out, segments));
  EXPECT_STREQ("K<Two.>", out);
  length = sizeof out;
  ASSERT_EQ(0, hooks.translate(0, "One.", &length, out, segments));
  EXPECT_STREQ("K<One.>", out);
}

// Without hooks (vorn at exit) a page keeps its English text too.
TEST_F(PageHooksTest, RemovedHooksLeaveThePageInEnglish) {
  InstallPageTranslateHooks(nullptr);
  std::string result = Translate("<html><body><p>A <i>small</i> cat.</p></body></html>");
  ASSERT_EQ(1, status_);
  EXPECT_NE(std::string::npos, result.find("A <i>small</i> cat.")) << result;
  EXPECT_TRUE(server_.calls.filter("TranslateSimple").isEmpty());
}

}  // namespace
