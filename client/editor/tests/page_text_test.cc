#include "client/editor/model/page_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "client/editor/model/editor_model.h"
#include "client/editor/model/text_forms.h"
#include "client/editor/tests/editor_fixtures.h"

namespace {

using editor_fixtures::Document;

constexpr uint16_t kBilingual = kStoreBilingual | kStorePairedSides;

constexpr char kPage[] =
    "<html><head><title>Pets</title></head>\n"
    "<body>\n"
    "<h1>Cats</h1>\n"
    "<p>The cat sleeps. The dog <b>barks</b> loudly.</p>\n"
    "<p>Birds sing.</p>\n"
    "</body></html>\n";

std::vector<uint16_t> WorkValues(TextStore& store) {
  std::vector<uint16_t> values;
  for (uint32_t n = 1; n <= store.GetSentenceCount(); ++n) {
    uint16_t value = 0;
    store.ReadSentenceExtra(n, &value, nullptr, nullptr, nullptr, nullptr);
    values.push_back(value);
  }
  return values;
}

class PageTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    load_ = page_text::LoadHtmlPage(&model_.store, &model_.spans, model_.work, kPage, 0);
  }
  static bool WorkFolder() {
    editor_fixtures::UseTestWorkFolder();
    return true;
  }
  bool folder_ = WorkFolder();
  EditorModel model_{kBilingual, 7101};
  page_text::PageLoad load_;
};

TEST_F(PageTextTest, APageBecomesSentencesBetweenItsMarkupChunks) {
  ASSERT_TRUE(load_.page);
  EXPECT_EQ(load_.report.message, text_forms::kReadDone);
  EXPECT_EQ(Document(model_.store),
            (std::vector<std::string>{"Cats|", "The cat sleeps.|",
                                      "The dog barks loudly.|", "Birds sing.|"}));
  // The heading's markup before it is the head chunk; each later batch
  // names the chunk in front of it.
  const std::vector<uint16_t> values = WorkValues(model_.store);
  EXPECT_EQ(values[0], kNoChunk);
  EXPECT_NE(values[1], kNoChunk);
  EXPECT_EQ(values[1], values[2]) << "one paragraph, one batch";
  EXPECT_NE(values[3], values[2]);
  SentenceInfo info;
  model_.store.GetSentenceInfo(1, &info);
  EXPECT_TRUE(info.flags & text_forms::kFlagHeading);
  // The inline tag is a span with its tag as the word.
  ASSERT_EQ(model_.spans.CollectSpans(3), 1);
  EXPECT_EQ(model_.spans.spans()[0].sourceFirst, 9);
  EXPECT_EQ(model_.spans.spans()[0].sourceLast, 13);
}

TEST_F(PageTextTest, ThePageComesBackWithItsMarkupAndTags) {
  const std::string page =
      page_text::PageHtmlText(model_.store, &model_.spans, model_.work, 0);
  // Every tag and every word of the page is there, in order.
  size_t at = 0;
  for (const char* piece : {"<title>Pets</title>", "<h1>", "Cats", "</h1>", "<p>",
                            "The cat sleeps.", "The dog <b>barks</b> loudly.", "</p>",
                            "Birds sing.", "</p>", "</body>", "</html>"}) {
    const size_t found = page.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << " in\n" << page;
    at = found + 1;
  }
  // Reading the written page again gives the same sentences.
  EditorModel again(kBilingual, 7102);
  ASSERT_TRUE(
      page_text::LoadHtmlPage(&again.store, &again.spans, again.work, page, 0).page);
  EXPECT_EQ(Document(again.store), Document(model_.store));
}

TEST_F(PageTextTest, TranslatedSidesReplaceTheSourceAndUntranslatedOnesStay) {
  CellString korean(0, kCellFlagsMask);
  korean.SetCellStringText("\xB0\xED\xBE\xE7\xC0\xCC");  // "고양이"
  ASSERT_EQ(model_.store.ReplaceSentenceCells(1, korean, 1, 1), 0);
  model_.store.CommitEditSentence();
  const std::string page =
      page_text::PageHtmlText(model_.store, &model_.spans, model_.work, 1);
  EXPECT_NE(page.find("<h1>\n\xB0\xED\xBE\xE7\xC0\xCC\n"), std::string::npos) << page;
  EXPECT_EQ(page.find("Cats"), std::string::npos);
  EXPECT_NE(page.find("Birds sing."), std::string::npos);
}

TEST_F(PageTextTest, ParagraphLinesInPageModeCarryTheHeadAndTail) {
  uint32_t size = 16;  // small, so that the line has to grow
  char* buffer = static_cast<char*>(std::malloc(size));
  std::vector<std::string> lines;
  const uint32_t count = model_.store.GetSentenceCount();
  for (uint32_t n = 1; n <= count; ++n) {
    ASSERT_EQ(text_forms::ParagraphText(model_.store, 0, &n, count, &buffer, &size,
                                        nullptr, 0, 4, model_.work),
              0);
    lines.push_back(buffer);
  }
  std::free(buffer);
  ASSERT_EQ(lines.size(), 3u);
  // Head chunk, then the heading.
  EXPECT_EQ(lines[0].find("<html>"), 0u) << lines[0];
  EXPECT_NE(lines[0].find("Cats"), std::string::npos);
  // The paragraph: its chunk, then its two sentences.
  EXPECT_EQ(lines[1].find("</h1>"), 0u) << lines[1];
  EXPECT_NE(lines[1].find("<p>\nThe cat sleeps. The dog <b>barks</b> loudly."),
            std::string::npos)
      << lines[1];
  // The last line ends with the tail chunk.
  EXPECT_NE(lines[2].find("Birds sing."), std::string::npos);
  EXPECT_NE(lines[2].find("</html>"), std::string::npos) << lines[2];
  // Without the page's work file the same lines hold only the text.
  uint32_t n = 1;
  size = 64;
  buffer = static_cast<char*>(std::malloc(size));
  ASSERT_EQ(text_forms::ParagraphText(model_.store, 0, &n, count, &buffer, &size, nullptr,
                                      0, 4),
            0);
  EXPECT_EQ(std::string(buffer), "Cats");
  std::free(buffer);
}

TEST(PageTextLoad, NothingOfAPageIsLostOnTheWayBack) {
  editor_fixtures::UseTestWorkFolder();
  // A line break inside a sentence, an entity, nested tags and a link.
  const char* const pieces[] = {"Tom<br>and Jerry", "Fish &amp; chips",
                                "<b>very <i>bold</i></b>", "<a href=\"x.html\">link</a>"};
  for (const char* piece : pieces) {
    SCOPED_TRACE(piece);
    const std::string page =
        std::string("<html><body><p>Here is ") + piece + " today.</p></body></html>\n";
    EditorModel model(kBilingual, 7104);
    ASSERT_TRUE(
        page_text::LoadHtmlPage(&model.store, &model.spans, model.work, page, 0).page);
    ASSERT_GE(model.store.GetSentenceCount(), 1u);
    const std::string back =
        page_text::PageHtmlText(model.store, &model.spans, model.work, 0);
    std::string squeezed;
    for (char c : back)
      if (c != '\n') squeezed += c;
    EXPECT_NE(squeezed.find(piece), std::string::npos) << back;
  }
}

TEST(PageTextLoad, TextThatIsNoPageLoadsNothing) {
  editor_fixtures::UseTestWorkFolder();
  EditorModel model(kBilingual, 7103);
  const page_text::PageLoad load = page_text::LoadHtmlPage(
      &model.store, &model.spans, model.work, "Just a line of text.\nAnother.\n", 0);
  EXPECT_FALSE(load.page);
  EXPECT_EQ(model.store.GetSentenceCount(), 0u);
}

// Pages that once never finished loading: the queue's text was split again
// and again.  Each loads (a hang would end the test by its time-out), keeps
// every word of its text, and comes back as a page.
TEST(PageTextLoad, HostilePagesLoadAndKeepTheirText) {
  editor_fixtures::UseTestWorkFolder();
  std::string unclosed = "<html><body><p>";
  for (int i = 0; i < 10000; ++i)
    unclosed += (i % 2 ? "<b>word" : "<i>text") + std::to_string(i) + " ";
  unclosed += "end.</p></body></html>\n";
  std::string random = "<html><body>";
  uint32_t state = 38;
  while (random.size() < 10240) {
    state = state * 1103515245u + 12345u;
    random.push_back(static_cast<char>(state >> 16));
  }
  std::string open_tags = "<html><body><p>";
  for (int i = 0; i < 10000; ++i) open_tags += "<span>";
  open_tags += "Inside many tags.</p></body></html>\n";
  struct Case {
    const char* what;
    std::string page;
    std::vector<std::string> words;  // that the loaded document holds
    bool must_be_page = true;        // false: the bytes may be taken for text
  };
  const Case cases[] = {
      {"10,000 unclosed inline tags", unclosed, {"text0", "word9999", "end."}},
      {"random bytes after a page's start", random, {}},
      {"random bytes", random.substr(12), {}, false},
      {"10,000 open spans", open_tags, {"Inside", "tags."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorModel model(kBilingual, 7105);
    const page_text::PageLoad load =
        page_text::LoadHtmlPage(&model.store, &model.spans, model.work, c.page, 0);
    if (c.must_be_page) {
      ASSERT_TRUE(load.page);
    }
    if (!load.page) continue;
    std::string text;
    for (const std::string& sentence : Document(model.store)) text += sentence + " ";
    for (const std::string& word : c.words)
      EXPECT_NE(text.find(word), std::string::npos) << word;
    EXPECT_FALSE(
        page_text::PageHtmlText(model.store, &model.spans, model.work, 0).empty());
  }
}

}  // namespace
