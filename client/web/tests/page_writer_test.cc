#include "client/web/page_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "client/web/tests/page_fixture.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

using page_fixture::FakeTranslator;
using page_fixture::Fixture;
using page_fixture::PagePieces;
using page_fixture::ReplaceAll;
using test_files::ReadFile;
using test_files::ScratchFolder;
using test_files::WriteFile;
using text_encoding::Cp949;
using text_encoding::Utf8;

constexpr uint32_t kBodyAndFormatting = 5;  // options A and C, as the page commands give
constexpr char kCharsetLine[] = "<meta charset=\"utf-8\">\n";

// The written page without its charset declaration, wherever it stands.
std::string WithoutCharsetLine(std::string page) {
  const size_t at = page.find(kCharsetLine);
  if (at != std::string::npos) page.erase(at, std::strlen(kCharsetLine));
  return page;
}

class PageWriterTest : public ::testing::Test {
 protected:
  void TearDown() override { SetPageBilingual(false, 0x0000FF); }

  // Translates |page| (bytes as a file holds them); the output page.
  std::string Translate(const std::string& page, uint32_t flags = kBodyAndFormatting,
                        const char* base = nullptr, PageProgressFn progress = nullptr,
                        void* data = nullptr) {
    WriteFile(in(), page);
    SegmentOptions options;
    InitSegmentOptions(&options);
    status_ = WritePageOutput(in().c_str(), out().c_str(), base, options, progress, data,
                              flags);
    return std::filesystem::exists(out()) ? ReadFile(out()) : std::string();
  }

  std::string in() const { return folder_.Path("in.html"); }
  std::string out() const { return folder_.Path("out.html"); }

  ScratchFolder folder_{"page-writer"};
  int32_t status_ = 0;
};

// The output is UTF-8 with its charset declared in its head; meta charsets and
// font faces are masked so that no browser reads them; characters that
// CP949 lacks come back as references.  Everything else, markup and text,
// is the page as it was.
TEST_F(PageWriterTest, IdentityTranslationKeepsUtf8PageWhole) {
  FakeTranslator translator;
  std::string page = Fixture("korean_english.html");
  std::string result = Translate(page);
  ASSERT_EQ(1, status_);
  ASSERT_EQ(0u, result.find("<!DOCTYPE html>")) << result.substr(0, 80);
  EXPECT_NE(std::string::npos, result.find("<head>" + std::string(kCharsetLine)))
      << result.substr(0, 80);

  std::string expected = page;
  ReplaceAll(&expected, "charset=utf-8", "xcharsetx=utf-8");
  ReplaceAll(&expected, "face=\"Arial\"", "xfacex=\"Arial\"");
  ReplaceAll(&expected, "😀", "&#128512;");
  ReplaceAll(&expected, "ก", "&#3585;");
  EXPECT_EQ(PagePieces(expected), PagePieces(WithoutCharsetLine(result)));
  // Every sentence of the body went to translation, and no markup did.
  ASSERT_FALSE(translator.sentences.empty());
  for (const std::string& sentence : translator.sentences) {
    EXPECT_EQ(std::string::npos, sentence.find("<b>")) << sentence;
    EXPECT_EQ(std::string::npos, sentence.find("<td")) << sentence;
  }
  EXPECT_NE(translator.sentences.end(),
            std::find(translator.sentences.begin(), translator.sentences.end(),
                      "It has two sentences."));
}

TEST_F(PageWriterTest, IdentityTranslationKeepsEucKrPageWhole) {
  FakeTranslator translator;
  std::string utf8 = Fixture("korean_english.html");
  ReplaceAll(&utf8, "charset=utf-8", "charset=euc-kr");
  ReplaceAll(&utf8, "Emoji 😀 and Thai ก have no CP949 form.", "No odd characters here.");
  std::string result = Translate(Cp949(utf8));
  ASSERT_EQ(1, status_);
  std::string expected = utf8;
  ReplaceAll(&expected, "charset=euc-kr", "xcharsetx=euc-kr");
  ReplaceAll(&expected, "face=\"Arial\"", "xfacex=\"Arial\"");
  EXPECT_EQ(PagePieces(expected), PagePieces(WithoutCharsetLine(result)));
  EXPECT_NE(
      translator.sentences.end(),
      std::find(
          translator.sentences.begin(), translator.sentences.end(),
          Cp949(
              "한국어 문장도 있습니다. Korean text stays as it is, and so does 漢字.")));
}

// Each sentence comes back translated, its tags around the words that
// translation put in their place, in UTF-8.
TEST_F(PageWriterTest, TranslationReplacesTextAndKeepsTags) {
  FakeTranslator translator([](const std::string&) { return Cp949("고양이와 큰 개."); });
  // <b> around 큰 (bytes 9-10), <i> around 개 (12-13).
  translator.target_spans = {{9, 10}, {12, 13}};
  std::string result =
      Translate("<html><body><p>A <b>big</b> dog and a <i>cat</i>.</p></body></html>");
  ASSERT_EQ(1, status_);
  ASSERT_EQ(1u, translator.sentences.size());
  EXPECT_EQ("A big dog and a cat.", translator.sentences[0]);
  EXPECT_NE(std::string::npos, result.find("고양이와 <b>큰</b> <i>개</i>.\n")) << result;
}

TEST_F(PageWriterTest, HeadingsAreTranslatedInHeadingMode) {
  FakeTranslator translator;
  Translate("<html><h2>A Title</h2><p>Some text here.</p></html>");
  ASSERT_EQ(2u, translator.sentences.size());
  EXPECT_EQ("A Title", translator.sentences[0]);
  EXPECT_EQ(1, translator.modes[0]);
  EXPECT_EQ(0, translator.modes[1]);
}

TEST_F(PageWriterTest, BaseAddressIsWrittenEscapedAndEmptyOneNot) {
  FakeTranslator translator;
  std::string with_base = Translate("<html><p>Hi there.</p></html>", kBodyAndFormatting,
                                    "http://x.test/a?b=\"c\"");
  EXPECT_NE(std::string::npos,
            with_base.find("<BASE HREF=\"http://x.test/a?b=&quot;c&quot;\">\n"))
      << with_base;
  std::string empty_base =
      Translate("<html><p>Hi there.</p></html>", kBodyAndFormatting, "");
  EXPECT_EQ(std::string::npos, empty_base.find("<BASE"));
}

// Nothing may stand before a page's DOCTYPE, or a browser shows it in
// quirks mode: the charset declaration (and the base address) go into the
// head, after the DOCTYPE when there is no head, and first only in a page
// that has neither.
TEST_F(PageWriterTest, HeaderGoesIntoHeadAfterDoctype) {
  const std::string header =
      std::string(kCharsetLine) + "<BASE HREF=\"http://x.test/\">\n";
  struct Case {
    const char* page;
    const char* doctype;  // how the page, and so the written page, starts
    const char* after;    // the tag the header follows
  };
  const Case cases[] = {
      {"<!DOCTYPE html>\n<html><head><title>T</title></head><body><p>Hi there.</p>"
       "</body></html>",
       "<!DOCTYPE html>", "<head>"},
      {"<!doctype html><HTML><HEAD profile=\"x\">\n<title>T</title></HEAD>"
       "<p>Hi there.</p></HTML>",
       "<!doctype html>", "<HEAD profile=\"x\">"},
      {"<!DOCTYPE html>\n<html><body><header>Top</header><p>Hi there.</p></body></html>",
       "<!DOCTYPE html>", "<!DOCTYPE html>"},
      {"<html><body><p>Hi there.</p></body></html>", "", ""},
  };
  for (const Case& c : cases) {
    FakeTranslator translator;
    const std::string result = Translate(c.page, kBodyAndFormatting, "http://x.test/");
    ASSERT_EQ(1, status_) << c.page;
    EXPECT_EQ(0u, result.find(*c.doctype ? std::string(c.doctype) : header)) << result;
    EXPECT_NE(std::string::npos, result.find(std::string(c.after) + header)) << result;
    // Once only: the page's own head tag is not taken twice.
    EXPECT_EQ(std::string::npos, WithoutCharsetLine(result).find("charset=\"utf-8\""))
        << result;
  }
}

TEST_F(PageWriterTest, PlainTextPageIsWrittenAsPlainText) {
  FakeTranslator translator;
  std::string result = Translate("First paragraph line.\n\nSecond paragraph.\n");
  ASSERT_EQ(1, status_);
  EXPECT_EQ(std::string(kCharsetLine) + "<PLAINTEXT>\n", result.substr(0, 35));
  EXPECT_NE(std::string::npos, result.find("First paragraph line.\n"));
  EXPECT_NE(std::string::npos, result.find("Second paragraph.\n"));
}

TEST_F(PageWriterTest, BinaryOrEmptyInputIsRefusedAndOutputKept) {
  FakeTranslator translator;
  WriteFile(out(), "old page");
  Translate(std::string("\x01\x02\x03\x00\x04 binary", 12));
  EXPECT_EQ(page_writer::kNotText, status_);
  EXPECT_EQ("old page", ReadFile(out()));
  Translate("");
  EXPECT_EQ(page_writer::kNotText, status_);
  // Nothing but in.html and out.html is left in the folder.
  EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(folder_.path()),
                             std::filesystem::directory_iterator()));
}

TEST_F(PageWriterTest, MissingInputOrUnwritableOutputFail) {
  SegmentOptions options;
  InitSegmentOptions(&options);
  EXPECT_EQ(page_writer::kOpenFailed,
            WritePageOutput(folder_.Path("none.html").c_str(), out().c_str(), nullptr,
                            options, nullptr, nullptr, 5));
  WriteFile(in(), "<p>Hello.</p>");
  EXPECT_EQ(page_writer::kOpenFailed,
            WritePageOutput(in().c_str(), folder_.Path("no/such/dir/out.html").c_str(),
                            nullptr, options, nullptr, nullptr, 5));
}

int32_t StopAtOnce(int32_t, void* calls) {
  ++*static_cast<int*>(calls);
  return 1;
}

TEST_F(PageWriterTest, StopAtFirstSegmentKeepsHeaderAndStopLine) {
  FakeTranslator translator;
  int calls = 0;
  std::string result = Translate("<html><body><p>One.</p><p>Two.</p></body></html>",
                                 kBodyAndFormatting, nullptr, StopAtOnce, &calls);
  EXPECT_EQ(1, status_);
  EXPECT_EQ(1, calls);
  EXPECT_TRUE(translator.sentences.empty());
  EXPECT_EQ(std::string(kCharsetLine) + "<html>\n<body>\n<p>\n<hr>\n<blink>" +
                page_writer::kStopLineUtf8 + "</blink>\n",
            result);
  // The reader of a Korean page is told in Korean, with no kana left.
  const std::string line = page_writer::kStopLineUtf8;
  EXPECT_NE(std::string::npos, line.find("중단했습니다"));
  for (const char* kana : {"\xE3\x81", "\xE3\x82", "\xE3\x83"})
    EXPECT_EQ(std::string::npos, line.find(kana)) << line;
}

int32_t Record(int32_t percent, void* seen) {
  static_cast<std::vector<int32_t>*>(seen)->push_back(percent);
  return 0;
}

TEST_F(PageWriterTest, ProgressRisesToTheEnd) {
  FakeTranslator translator;
  std::vector<int32_t> seen;
  std::string page = "<html><body>";
  for (int i = 0; i < 400; ++i)
    page += "<p>Sentence number " + std::to_string(i) + " is here.</p>\n";
  Translate(page + "</body></html>", kBodyAndFormatting, nullptr, Record, &seen);
  ASSERT_EQ(400u, seen.size());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_LT(seen.front(), 10);
  EXPECT_GT(seen.back(), 90);
  EXPECT_LE(seen.back(), 100);
}

// A page whose one attribute runs to megabytes releases no segment while it
// is read: the progress call-back is called all the same, at least every
// kQuietChunks chunks, so that the program answers and the user can stop the
// run there; the page after it is then never read.
TEST_F(PageWriterTest, AHugeAttributeStillReportsProgressAndStops) {
  constexpr size_t kAttribute = 2u << 20;
  const std::string page = "<html><body><p>Before it.</p><img alt=\"" +
                           std::string(kAttribute, 'x') +
                           "\"><p>After it.</p><p>The end.</p></body></html>";
  constexpr size_t kQuietBytes = page_writer::kQuietChunks * page_writer::kChunkBytes;
  {
    FakeTranslator translator;
    std::vector<int32_t> seen;
    Translate(page, kBodyAndFormatting, nullptr, Record, &seen);
    EXPECT_EQ(1, status_);
    EXPECT_GE(seen.size(), kAttribute / kQuietBytes);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ((std::vector<std::string>{"Before it.", "After it.", "The end."}),
              translator.sentences);
  }
  // Stopped at the second call, inside the attribute.
  FakeTranslator translator;
  struct Stop {
    int calls = 0;
  } stop;
  const std::string result = Translate(
      page, kBodyAndFormatting, nullptr,
      [](int32_t, void* data) -> int32_t {
        return ++static_cast<Stop*>(data)->calls >= 2;
      },
      &stop);
  EXPECT_EQ(1, status_);
  EXPECT_EQ(2, stop.calls);
  EXPECT_LE(translator.sentences.size(), 1u);
  EXPECT_NE(std::string::npos, result.find(page_writer::kStopLineUtf8));
  EXPECT_EQ(std::string::npos, result.find("After it."));
}

TEST_F(PageWriterTest, FailedSentenceStaysInEnglishWithoutGroupMarks) {
  FakeTranslator translator([](const std::string&) { return Cp949("번역"); });
  translator.fail_next = true;
  std::string result = Translate("<p>Tom &amp; <b>Jerry</b> ran.</p><p>Next one.</p>");
  EXPECT_NE(std::string::npos, result.find("Tom &amp; <b>Jerry</b> ran.\n")) << result;
  EXPECT_NE(std::string::npos, result.find("번역")) << result;
  EXPECT_EQ(std::string::npos, result.find("\\[")) << result;
}

TEST_F(PageWriterTest, LongTranslationIsCutAtAWholeCharacter) {
  // 600 Korean syllables, 1200 bytes: the 1024-byte buffer holds 512 of them.
  std::string korean;
  for (int i = 0; i < 600; ++i) korean += Cp949("가");
  FakeTranslator translator([&](const std::string&) { return "x" + korean; });
  std::string result = Translate("<p>Short sentence.</p>");
  std::string expected = "x";
  for (int i = 0; i < 511; ++i) expected += "가";
  EXPECT_NE(std::string::npos, result.find(expected + "\n")) << result.size();
  EXPECT_EQ(std::string::npos, result.find("\xEF\xBF\xBD")) << "no broken character";
}

TEST_F(PageWriterTest, TooManyInlineTagsKeepTheSentenceWhole) {
  FakeTranslator translator;
  std::string sentence = "Start";
  for (int i = 0; i < 40; ++i) sentence += " <b>w" + std::to_string(i) + "</b>";
  std::string result = Translate("<p>" + sentence + " end.</p>");
  EXPECT_NE(std::string::npos, result.find(sentence + " end.")) << result;
}

TEST_F(PageWriterTest, BilingualPageShowsSourceThenTranslationInColour) {
  FakeTranslator translator([](const std::string& s) { return Cp949("번역: ") + s; });
  SetPageBilingual(true, 0x123456);
  std::string result = Translate("<p>Hello <a href=\"x\">world</a>.</p>");
  EXPECT_NE(
      std::string::npos,
      result.find("Hello <a href=\"x\">world</a>.\n\n<BR><FONT COLOR=\"#123456\">\n"))
      << result;
  EXPECT_NE(std::string::npos, result.find("번역: Hello world.\n</FONT>\n")) << result;
}

TEST_F(PageWriterTest, LongRunWithoutBlankIsTranslatedWhole) {
  FakeTranslator translator;
  std::string run(60000, 'a');
  std::string page =
      "<html><body><p>Before.</p><img src=\"data:" + run + "\"><p>After.</p>";
  std::string result = Translate(page + "</body></html>");
  ASSERT_EQ(1, status_);
  EXPECT_NE(std::string::npos, result.find("<img src=\"data:" + run + "\">"))
      << result.size();
  EXPECT_NE(std::string::npos, result.find("After.\n"));
}

TEST_F(PageWriterTest, DebugTraceGoesBesideTheOutput) {
  FakeTranslator translator;
  Translate("<p>Traced sentence.</p>", kBodyAndFormatting | page_writer::kDebugTrace);
  std::string trace = ReadFile(folder_.Path("QrDbg.out"));
  EXPECT_NE(std::string::npos, trace.find("S:Traced sentence.")) << trace;
  EXPECT_NE(std::string::npos, trace.find("O:Traced sentence.")) << trace;
}

}  // namespace

namespace {

// A backslash of the page never reads as a group mark: an HTML page gets it
// as a reference, which the browser shows as the backslash, a plain page as
// it stands.
TEST_F(PageWriterTest, BackslashesOfThePageAreNoGroupMarks) {
  FakeTranslator translator;
  std::string html = Translate("<p>Path C:\\[x\\] and <a title=\"\\]\">y</a> ok.</p>");
  EXPECT_NE(std::string::npos,
            html.find("Path C:&#92;[x&#92;] and <a title=\"&#92;]\">y</a> ok.\n"))
      << html;
  std::string plain = Translate("Path C:\\[x\\] \\| ok.\n");
  EXPECT_NE(std::string::npos, plain.find("Path C:\\[x\\] \\| ok.\n")) << plain;
}

}  // namespace

namespace {

// A sentence of only numbers and signs passes translation whole, wrapped in
// group marks, when it fits the 1024-byte segment buffer with them and its
// NUL; a longer one goes to translation as it stands.
TEST_F(PageWriterTest, NumbersOnlySentenceIsWrappedWhenItFits) {
  FakeTranslator translator;
  auto numbers = [](size_t length) {
    std::string s;
    for (int i = 0; s.size() < length; ++i) s += std::to_string(i % 10) + " ";
    s.resize(length);
    if (s.back() == ' ') s.back() = '7';
    return s;
  };
  std::string fits = numbers(1019);
  std::string result = Translate("<p>" + fits + "</p>");
  EXPECT_TRUE(translator.sentences.empty());
  EXPECT_NE(std::string::npos, result.find(fits + "\n"));
  std::string too_long = numbers(1020);
  result = Translate("<p>" + too_long + "</p>");
  ASSERT_EQ(1u, translator.sentences.size());
  EXPECT_EQ(too_long, translator.sentences[0]);
  EXPECT_NE(std::string::npos, result.find(too_long + "\n"));
}

}  // namespace
