// The fixture page through the translation server with the real engine and
// dictionaries (the server's core, in this process): every sentence reaches
// the server and comes back without a failure, and the markup of the page is
// intact.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "client/web/link_reach.h"
#include "client/web/page_writer.h"
#include "client/web/tests/page_fixture.h"
#include "client/web/tests/server_core_hooks.h"
#include "platform/tests/test_files.h"

namespace {

// The pieces of a page that are markup: every tag, comment and raw region.
std::vector<std::string> Markup(const std::string& page) {
  std::vector<std::string> pieces = page_fixture::PagePieces(page);
  pieces.erase(
      std::remove_if(pieces.begin(), pieces.end(),
                     [](const std::string& p) { return p.rfind("text:", 0) == 0; }),
      pieces.end());
  return pieces;
}

TEST(RealServerPage, EverySentenceIsTranslatedAndTheMarkupKept) {
  ServerCorePageHooks server(VELL_DATA_DIR);
  ASSERT_TRUE(server.ok());
  server.Install();

  test_files::ScratchFolder folder("real-server-page");
  std::string page = test_files::ReadFile(std::filesystem::path(VELL_SOURCE_DIR) /
                                          "client/web/tests/pages/korean_english.html");
  SegmentOptions options;
  InitSegmentOptions(&options);
  std::string in = (std::filesystem::path(VELL_SOURCE_DIR) /
                    "client/web/tests/pages/korean_english.html")
                       .string();
  ASSERT_EQ(1, WritePageOutput(in.c_str(), folder.Path("out.html").c_str(), nullptr,
                               options, nullptr, nullptr, 5));
  EXPECT_EQ(0, server.failures());
  EXPECT_GE(server.sentences(), 15);
  std::string out = test_files::ReadFile(folder.Path("out.html"));
  std::string expected = page;
  for (auto [from, to] :
       {std::pair<std::string, std::string>{"charset=utf-8", "xcharsetx=utf-8"},
        {"face=\"Arial\"", "xfacex=\"Arial\""}}) {
    expected.replace(expected.find(from), from.size(), to);
  }
  // Translation may move tags within their sentence: every tag, comment and
  // raw region is there, as often as in the page.
  std::vector<std::string> want = Markup(expected);
  std::string page_only = out;
  page_only.erase(page_only.find("<meta charset=\"utf-8\">\n"), 23);
  std::vector<std::string> got = Markup(page_only);
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(want, got) << out;
  EXPECT_EQ(std::string::npos, out.find("\\[")) << out;
}

// Inline elements at the start and the end of a sentence and around a single
// word, with every page option on (body text, link texts, inline formatting):
// each keeps its words inside it, and the words of the sentence around it
// are translated whole.  |inside| is what the element must hold after
// translation (a literal stays as it is); |absent| is text that must not
// appear (a word torn at the element's place).
TEST(RealServerPage, InlineElementsKeepTheirWordsAndTheSentenceAroundThem) {
  ServerCorePageHooks server(VELL_DATA_DIR);
  ASSERT_TRUE(server.ok());
  server.Install();
  test_files::ScratchFolder folder("real-server-inline");
  SegmentOptions options;
  InitSegmentOptions(&options);
  struct Case {
    const char* html;
    const char* inside;  // the element's text in the translation, "" any
    const char* hangul;  // a word that the translation must hold
    const char* absent;
  } cases[] = {
      // At the start of the sentence.
      {"<p><tt>deflateInit()</tt> will allocate memory.</p>", "<tt>deflateInit()</tt>",
       "메모리", " w "},
      {"<p><b>Note:</b> the file is read once.</p>", "<b>메모</b>:", "파일", "Note"},
      // At its end.
      {"<p>The memory is freed by <tt>deflateEnd()</tt>.</p>", "<tt>deflateEnd()</tt>",
       "메모리", "<tt></tt>"},
      {"<p>Read the <a href=\"faq.html\">FAQ</a></p>", "<a href=\"faq.html\">FAQ</a>",
       "읽", "F AQ"},
      // Around one word.
      {"<p>This is a <b>very</b> good program.</p>", "", "프로그램", "램 a"},
      {"<p>I read a <i>long</i> book.</p>", "<i>긴</i>", "책", "a에게"},
      // A tag without its partner, before a word and after one.
      {"<p>Open the <span>file and read it.</p>", "<span>", "파일", "file"},
      {"<p>Open the file</b> and read it.</p>", "</b>", "파일", "a ND"},
      {"<p>Save the <i>file</i> before you close it.</p>", "", "저장", "<i></i>"},
      // Link texts of a numbered table of contents, each a sentence of its own.
      {"<dl><dt>1. <a href=\"#intro\">Introduction</a></dt>\n"
       "<dt>2. <a href=\"#users\">Users and Groups</a></dt></dl>",
       "소개</a>", "사용자", "I ntroduction"},
  };
  for (const Case& c : cases) {
    std::string in = folder.Path("in.html");
    test_files::WriteFile(in,
                          std::string("<html><body>\n") + c.html + "\n</body></html>\n");
    std::string out_path = folder.Path("out.html");
    ASSERT_EQ(1, WritePageOutput(in.c_str(), out_path.c_str(), nullptr, options, nullptr,
                                 nullptr, 7))
        << c.html;
    std::string out = test_files::ReadFile(out_path);
    if (c.inside[0] != '\0') EXPECT_NE(std::string::npos, out.find(c.inside)) << out;
    EXPECT_NE(std::string::npos, out.find(c.hangul)) << out;
    EXPECT_EQ(std::string::npos, out.find(c.absent)) << out;
    // No element is emptied of its words.
    for (const char* empty : {"<tt></tt>", "<b></b>", "<i></i>", "\"></a>"})
      EXPECT_EQ(std::string::npos, out.find(empty)) << out;
  }
  EXPECT_EQ(0, server.failures());
}

// A hostile page from the network, translated as page translation does it
// (the writer with the page's address, then its sources sealed): Korean, and
// every source it would load from the local copy leads to the page's server
// or nowhere.
TEST(RealServerPage, AHostilePageComesBackInKoreanLoadingNothingLocal) {
  ServerCorePageHooks server(VELL_DATA_DIR);
  ASSERT_TRUE(server.ok());
  server.Install();
  test_files::ScratchFolder folder("real-server-hostile");
  test_files::WriteFile(
      folder.Path("in.html"),
      "<html><head><title>Garden</title><link rel=stylesheet href=\"file:///x.css\">"
      "</head><body><p>I love you. The boy reads a book.</p>"
      "<img src=\"garden.png\"><img src='fi&#x6c;e:///etc/passwd'>"
      "<iframe src=file:///etc/passwd></iframe><object data=\"/etc/passwd\"></object>"
      "<script src=\"javascript:alert(1)\"></script></body></html>");
  SegmentOptions options;
  InitSegmentOptions(&options);
  const char* address = "http://h/dir/page.html";
  ASSERT_EQ(
      1, WritePageOutput(folder.Path("in.html").c_str(), folder.Path("out.html").c_str(),
                         address, options, nullptr, nullptr, 5));
  EXPECT_EQ(0, server.failures());
  std::string out =
      BlankForbiddenFrames(address, test_files::ReadFile(folder.Path("out.html")));
  EXPECT_NE(std::string::npos, out.find("\xEC\x86\x8C\xEB\x85\x84")) << out;  // 소년
  EXPECT_NE(std::string::npos, out.find("<BASE HREF=\"http://h/dir/page.html\">")) << out;
  EXPECT_NE(std::string::npos, out.find("<img src=\"http://h/dir/garden.png\">")) << out;
  EXPECT_NE(std::string::npos, out.find("<object data=\"http://h/etc/passwd\">")) << out;
  EXPECT_EQ(std::string::npos, out.find("file:")) << out;
  EXPECT_EQ(std::string::npos, out.find("javascript:")) << out;
  EXPECT_EQ(4u, [&out] {
    size_t n = 0;
    for (size_t at = out.find("\"about:blank\""); at != std::string::npos;
         at = out.find("\"about:blank\"", at + 1))
      ++n;
    return n;
  }()) << out;
}

// A page body through the page writer over the real server: the page
// written, or "" after a failure of the writer.
class RealServerPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ok());
    server_.Install();
  }
  std::string Translate(const std::string& body, uint32_t flags) {
    SegmentOptions options;
    InitSegmentOptions(&options);
    const std::string in = folder_.Path("in.html");
    const std::string out = folder_.Path("out.html");
    test_files::WriteFile(in, "<html><body>\n" + body + "\n</body></html>\n");
    if (WritePageOutput(in.c_str(), out.c_str(), nullptr, options, nullptr, nullptr,
                        flags) != 1)
      return std::string();
    return test_files::ReadFile(out);
  }
  ServerCorePageHooks server_{VELL_DATA_DIR};
  test_files::ScratchFolder folder_{"real-server-page-test"};
};

// A comment inside a sentence leaves it one sentence: the server is asked
// once, the translation is Korean and the comment stays in the page.
TEST_F(RealServerPageTest, ACommentInsideASentenceLeavesItWhole) {
  const std::string out = Translate("<p>The cat <!-- note --> sleeps on the mat.</p>", 5);
  EXPECT_EQ(0, server_.failures());
  EXPECT_EQ(1, server_.sentences());
  EXPECT_NE(std::string::npos, out.find("<!-- note -->")) << out;
  EXPECT_NE(std::string::npos, out.find("\xEA\xB3\xA0\xEC\x96\x91\xEC\x9D\xB4"))
      << out;                                                                 // 고양이
  EXPECT_NE(std::string::npos, out.find("\xEC\x9E\x94\xEB\x8B\xA4")) << out;  // 잔다
  EXPECT_EQ(std::string::npos, out.find("sleeps")) << out;
}

// A sentence with more tags than the table holds (forty elements) is still
// translated, with every tag in the page.
TEST_F(RealServerPageTest, ASentenceOfFortyTagsIsTranslatedWithEveryTag) {
  const char* const kFruits[] = {"apples", "pears", "plums", "grapes", "lemons"};
  std::string sentence = "The shop sells";
  for (int i = 0; i < 40; ++i) {
    sentence += std::string(i == 0    ? " "
                            : i == 39 ? " and "
                                      : ", ") +
                "<b id=\"f" + std::to_string(i) + "\">" + kFruits[i % 5] + "</b>";
  }
  sentence += " every day.";
  const std::string out = Translate("<p>" + sentence + "</p>", 7);
  EXPECT_EQ(0, server_.failures());
  for (int i = 0; i < 40; ++i) {
    const std::string tag = "<b id=\"f" + std::to_string(i) + "\">";
    EXPECT_NE(std::string::npos, out.find(tag)) << tag << "\n" << out;
  }
  size_t closing = 0;
  for (size_t at = out.find("</b>"); at != std::string::npos;
       at = out.find("</b>", at + 1))
    ++closing;
  EXPECT_EQ(40u, closing) << out;
  // Translated: Korean, and the sentence's English words gone.
  EXPECT_NE(std::string::npos, out.find("\xEA\xB0\x80\xEA\xB2\x8C")) << out;  // 가게
  EXPECT_EQ(std::string::npos, out.find("sells")) << out;
  EXPECT_EQ(std::string::npos, out.find("\\[")) << out;
}

// A manual's navigation bar: each label of one word and a colon is
// translated as that word, as Korean manuals write it ("다음:", "이전:",
// "위:"), wherever it stands in the line; the links keep their names.
TEST_F(RealServerPageTest, NavigationLabelsAreTranslatedAsTheirWords) {
  const std::string out = Translate(
      "<div class=\"nav-panel\">\n<p>\nNext: <a href=\"Intro.html\" "
      "rel=\"next\">Introduction</a>, Previous: <a href=\"Over.html\" "
      "rel=\"prev\">Overview</a>, Up: <a href=\"index.html\" rel=\"up\">Top</a></p>\n"
      "</div>\n<p><b>Next:</b> <a href=\"a.html\">Installing</a>, <b>Previous:</b> "
      "<a href=\"b.html\">Overview</a>, <b>Up:</b> <a href=\"c.html\">Top</a></p>",
      5);
  EXPECT_EQ(0, server_.failures());
  for (const char* english : {"Next:", "Previous:", "Up:", "Previous<", "Up<"})
    EXPECT_EQ(std::string::npos, out.find(english)) << english << "\n" << out;
  for (const char* korean : {"\xEB\x8B\xA4\xEC\x9D\x8C:",  // 다음:
                             "\xEC\x9D\xB4\xEC\xA0\x84:",  // 이전:
                             "\xEC\x9C\x84:",              // 위:
                             "<b>\xEC\x9D\xB4\xEC\xA0\x84</b>:", "<b>\xEC\x9C\x84</b>:"})
    EXPECT_NE(std::string::npos, out.find(korean)) << korean << "\n" << out;
  // Not the adjective or the adverb of a sentence.
  for (const char* wrong : {"\xEC\x9D\xB4\xEC\xA0\x84\xEC\x9D\x98",  // 이전의
                            "\xEC\x9C\x84\xEB\xA1\x9C:"})            // 위로:
    EXPECT_EQ(std::string::npos, out.find(wrong)) << out;
  EXPECT_NE(std::string::npos, out.find(">Introduction</a>")) << out;
}

}  // namespace
