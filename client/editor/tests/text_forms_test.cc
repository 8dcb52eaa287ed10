#include "client/editor/model/text_forms.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "client/editor/model/editor_model.h"
#include "client/editor/tests/editor_fixtures.h"
#include "client/web/page_splitter.h"
#include "engine/text/split_rules.h"
#include "platform/text_encoding.h"

namespace {

using editor_fixtures::Document;
using text_encoding::Cp949;
using namespace text_forms;

constexpr uint16_t kBilingual = kStoreBilingual | kStorePairedSides;

int Flags(const TextStore& store, uint32_t n) {
  SentenceInfo info;
  store.GetSentenceInfo(n, &info);
  return info.flags;
}

TEST(TextFormsTest, BilingualFormsKeepEveryPair) {
  const auto yes = [] { return true; };
  struct Case {
    std::string text;
    int mode;
    std::vector<std::string> document;
    std::vector<int> locks;
  } cases[] = {
      {"one\nhana\ntwo\n\nthree\n", 0, {"one|hana", "two|", "three|"}, {1, 0, 0}},
      {"#head\n#L\none\n#R\nhana\n", 0, {"one|hana"}, {0}},
      {"#head\none\nhana\n", 1, {"one|hana"}, {1}},
      {"--\none\nhana\nskipped\n--\n<b>\n\n", 0, {"one|hana", "<b>|"}, {1, 0}},
      {"--\r\nA\r\nB\r\n", 2, {"--|A", "B|"}, {1, 0}},
  };
  for (const Case& c : cases) {
    TextStore store(kBilingual);
    LoadReport report = LoadBilingual(&store, c.text, 0, c.mode, yes);
    EXPECT_EQ(report.message, kReadDone) << c.text;
    EXPECT_EQ(Document(store), c.document) << c.text;
    for (size_t k = 0; k < c.locks.size(); ++k)
      EXPECT_EQ(Flags(store, k + 1) & kFlagLocked, c.locks[k]) << c.text << k;
  }
}

TEST(TextFormsTest, ALongLineStaysOnePair) {
  TextStore store(kBilingual);
  const std::string longSource(1500, 'a');
  const std::string text = "--\n" + longSource + "\nhana\n--\ntwo\ndul\n";
  LoadReport report = LoadBilingual(&store, text, 0, 0, nullptr);
  ASSERT_EQ(report.read, 2);
  EXPECT_EQ(report.cut, 1);
  EXPECT_EQ(store.GetSentenceByteLength(1, 1, 0), 1024);
  EXPECT_EQ(Document(store)[1], "two|dul");
  // A round trip keeps the pairs.
  const std::string saved = BilingualText(store, 0, 9999);
  TextStore again(kBilingual);
  LoadBilingual(&again, saved, 0, 0, nullptr);
  EXPECT_EQ(Document(again), Document(store));
}

TEST(TextFormsTest, AFileOfNeitherFormIsReadOnlyWhenTheUserSaysSo) {
  TextStore store(kBilingual);
  int asked = 0;
  LoadReport report = LoadBilingual(&store, "plain\nline\n", 0, 0, [&] {
    ++asked;
    return false;
  });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(report.message, kReadStopped);
  EXPECT_EQ(store.GetSentenceCount(), 0u);
  EXPECT_EQ(LoadBilingual(&store, std::string("a\0b", 3), 0, 2, nullptr).message,
            kNotText);
}

TEST(TextFormsTest, LinesGoToOneSideAfterTheGivenSentence) {
  TextStore store(kBilingual);
  LoadLines(&store, "a\nb\n", 0, 0);
  LoadReport report = LoadLines(&store, Cp949("가\n나"), 1, 1);
  EXPECT_EQ(report.read, 2);
  EXPECT_EQ(Document(store),
            (std::vector<std::string>{"a|", "|" + Cp949("가"), "|" + Cp949("나"), "b|"}));
}

TEST(TextFormsTest, TextIsSplitIntoSentencesAndJoinedBackByParagraph) {
  EditorModel model(kBilingual, 7001);
  const std::string text =
      "The cat sat. It was happy.\n\nA second paragraph here. Another one.\n";
  LoadReport report = LoadText(&model.store, text, 0);
  ASSERT_EQ(report.message, kReadDone);
  EXPECT_EQ(Document(model.store),
            (std::vector<std::string>{"The cat sat.|", "It was happy.|",
                                      "A second paragraph here.|", "Another one.|"}));
  EXPECT_EQ(SideText(model.store, 0, 0, 9999),
            "The cat sat. It was happy.\nA second paragraph here. Another one.\n\n");
  // A Korean sentence is joined to the next without a blank.
  ASSERT_EQ(
      model.store.ReplaceSentenceCells(1, editor_fixtures::Cells(Cp949("고양이")), 1, 1),
      0);
  ASSERT_EQ(model.store.ReplaceSentenceCells(2, editor_fixtures::Cells("ok"), 1, 1), 0);
  EXPECT_EQ(SideText(model.store, 1, 1, 2), Cp949("고양이") + "ok\n\n");
}

// Text is split by vorn's own rules whichever rules the process installed
// last: the server's (as a fresh process has them) or vorn's (after a page
// was split).  Under vorn's rules a quote after a question mark keeps the
// sentence end; under the server's the sentence would go on.
TEST(TextFormsTest, TextIsSplitByVornsRulesWhateverRulesWereInstalled) {
  const SplitRules* installed[] = {&kEngineSplitRules, &vorn_split::kRules,
                                   &kEngineSplitRules};
  for (const SplitRules* rules : installed) {
    SetSplitRules(*rules);
    EditorModel model(kBilingual, 7002);
    ASSERT_EQ(LoadText(&model.store, "He asked \"why?\" and left.\n", 0).message,
              kReadDone);
    EXPECT_EQ(Document(model.store),
              (std::vector<std::string>{"He asked \"why?\"|", "and left.|"}))
        << (rules == &kEngineSplitRules ? "after the server's rules" : "after vorn's");
  }
}

TEST(TextFormsTest, PlainTextFilesAreUtf8) {
  DecodedText utf8 = DecodeTextFile(
      "\xEF\xBB\xBF"
      "가 x \xF0\x9F\x98\x80!");
  EXPECT_TRUE(utf8.utf8);
  EXPECT_EQ(utf8.cp949, Cp949("가 x □!"));
  EXPECT_EQ(utf8.missing, 1);
  DecodedText cp949 = DecodeTextFile(Cp949("한국어"));
  EXPECT_FALSE(cp949.utf8);
  EXPECT_EQ(cp949.cp949, Cp949("한국어"));
  EXPECT_EQ(EncodeTextFile(Cp949("한글 ok")), "한글 ok");
}

// Text with characters CP949 lacks keeps its sentences: a lost or folded
// character never ends one, and what CP949 holds stays as typed.
TEST(TextFormsTest, CharactersCp949LacksEndNoSentence) {
  struct Case {
    const char* utf8;
    std::vector<std::string> sentences;  // UTF-8
  };
  const Case cases[] = {
      {"The café opens at nine. It closes late.\n",
       {"The cafe opens at nine.|", "It closes late.|"}},
      {"Smile \U0001F600 now, then go. Next one.\n",
       {"Smile \u25a1 now, then go.|", "Next one.|"}},
      {"Wait \u2014 the naïve one \u2013 left. Yes.\n",
       {"Wait \u2015 the naive one - left.|", "Yes.|"}},
      {"\u201cI\u2019m fine,\u201d she said. Good.\n",
       {"\u201cI\u2019m fine,\u201d she said.|", "Good.|"}},
  };
  for (const Case& c : cases) {
    EditorModel model(kBilingual, 7001);
    const DecodedText decoded = DecodeTextFile(c.utf8);
    ASSERT_EQ(LoadText(&model.store, decoded.cp949, 0).message, kReadDone) << c.utf8;
    std::vector<std::string> got;
    for (const std::string& sentence : Document(model.store))
      got.push_back(text_encoding::Utf8(sentence));
    EXPECT_EQ(got, c.sentences) << c.utf8;
  }
}

TEST(TextFormsTest, EndsWithDoubleByteUsesTheCp949TrailRange) {
  struct Case {
    std::string text;
    bool expected;
  } cases[] = {
      {Cp949("고양이"), true},
      {"cat.", false},
      {"", false},
      {"a" + Cp949("가"), true},
      {Cp949("가") + "a", false},
      // 0xB0 0x40 is no CP949 character: its second byte is no trail byte.
      {"\xB0\x40", false},
      // Trail bytes above 0xFD and below 0x5A in Hangul syllables of CP949.
      {"\x81\x41", true},
      {"\xC8\xFE", true},
  };
  for (const Case& c : cases) EXPECT_EQ(EndsWithDoubleByte(c.text), c.expected) << c.text;
}

// The HTML body: a paragraph mark before each paragraph the text loader
// read, headings in h4, the text escaped; a locked sentence is no heading.
TEST(TextFormsTest, HtmlTextMarksParagraphsAndHeadings) {
  EditorModel model(kBilingual, 7002);
  const std::string text = "Title\n\nThe cat sat. It was a<b & c.\n\nMore text here.\n";
  ASSERT_EQ(LoadText(&model.store, text, 0).message, kReadDone);
  ASSERT_EQ(model.store.GetSentenceCount(), 4u);
  ASSERT_EQ(model.store.SetSentenceFlags(
                1, static_cast<uint16_t>(Flags(model.store, 1) | kFlagHeading)),
            0);
  ASSERT_EQ(model.store.SetSentenceFlags(
                2, static_cast<uint16_t>(Flags(model.store, 2) | kFlagLocked)),
            0);
  ASSERT_EQ(model.store.ReplaceSentenceCells(
                4, editor_fixtures::Cells(Cp949("더 많은 글")), 1, 1),
            0);
  EXPECT_EQ(HtmlText(model.store, 0),
            "\n<P>\n\n<h4>Title</h4>\n\n<P>\nThe cat sat.\nIt was a&lt;b &amp; c.\n"
            "\n<P>\nMore text here.\n");
  EXPECT_EQ(HtmlText(model.store, 1),
            "\n<P>\n\n<h4></h4>\n\n<P>\n\n\n\n<P>\n" + Cp949("더 많은 글") + "\n");
  // Sentences of the bilingual loaders belong to no paragraph.
  EditorModel pairs(kBilingual, 7003);
  LoadBilingual(&pairs.store, "--\nx > y\n" + Cp949("가") + "\n", 0, 0, nullptr);
  EXPECT_EQ(HtmlText(pairs.store, 0), "x &gt; y\n");
}

// ParagraphText in a caller's malloc'ed block, as the text output and the
// printing take it: the line, the sentence it ended on and its layout.
struct Line {
  std::string text;
  uint32_t last = 0;
  uint16_t layout = 0;
  uint32_t size = 0;
};

Line Paragraph(TextStore& store, uint16_t side, uint32_t from, uint32_t last, int blank,
               int kind, uint32_t size = 1024) {
  char* buffer = static_cast<char*>(std::malloc(size));
  Line line;
  line.last = from;
  EXPECT_EQ(ParagraphText(store, side, &line.last, last, &buffer, &size, &line.layout,
                          blank, kind),
            0);
  line.text = buffer;
  line.size = size;
  std::free(buffer);
  return line;
}

void AddFlags(TextStore& store, uint32_t n, uint16_t flags) {
  ASSERT_EQ(store.SetSentenceFlags(n, static_cast<uint16_t>(Flags(store, n) | flags)), 0);
}

TEST(TextFormsTest, ParagraphTextJoinsTheSentencesOfAParagraph) {
  EditorModel model(kBilingual, 7004);
  ASSERT_EQ(LoadText(&model.store,
                     "The cat sat. It was happy.\n\nA second one. Another one.\n", 0)
                .message,
            kReadDone);
  ASSERT_EQ(model.store.GetSentenceCount(), 4u);
  ASSERT_EQ(Flags(model.store, 3) & kFlagParagraph, kFlagParagraph);
  // Up to the paragraph mark, no blank at the end; the document's end keeps it.
  Line line = Paragraph(model.store, 0, 1, 9999, 0, 3);
  EXPECT_EQ(line.text, "The cat sat. It was happy.");
  EXPECT_EQ(line.last, 2u);
  EXPECT_EQ(line.layout, 0);
  line = Paragraph(model.store, 0, 3, 4, 0, 3);
  EXPECT_EQ(line.text, "A second one. Another one. ");
  EXPECT_EQ(line.last, 4u);
  // A Korean ending joins the next sentence without a blank.
  ASSERT_EQ(
      model.store.ReplaceSentenceCells(1, editor_fixtures::Cells(Cp949("고양이")), 1, 1),
      0);
  ASSERT_EQ(model.store.ReplaceSentenceCells(2, editor_fixtures::Cells("ok."), 1, 1), 0);
  EXPECT_EQ(Paragraph(model.store, 1, 1, 9999, 0, 3).text, Cp949("고양이") + "ok.");
  // A sentence marked 'S' gets a tab (blank flag 0) or a blank (1) before it.
  AddFlags(model.store, 4, kFlagHardBreak);
  EXPECT_EQ(Paragraph(model.store, 0, 3, 4, 0, 3).text, "A second one. \tAnother one. ");
  EXPECT_EQ(Paragraph(model.store, 0, 3, 4, 1, 3).text, "A second one.  Another one. ");
  // A heading ends its line; a list item begins one.
  AddFlags(model.store, 1, kFlagHeading);
  line = Paragraph(model.store, 0, 1, 9999, 0, 3);
  EXPECT_EQ(line.text, "The cat sat.");
  EXPECT_EQ(line.last, 1u);
  EXPECT_EQ(line.layout, kFlagHeading);
  AddFlags(model.store, 4, kFlagListItem);
  line = Paragraph(model.store, 0, 3, 9999, 0, 3);
  EXPECT_EQ(line.text, "A second one.");
  EXPECT_EQ(line.last, 3u);
  line = Paragraph(model.store, 0, 4, 9999, 0, 3);
  EXPECT_EQ(line.layout, kFlagListItem);
}

TEST(TextFormsTest, ParagraphTextGrowsTheCallersBlock) {
  EditorModel model(kBilingual, 7005);
  // One paragraph of 40 sentences, some 1350 bytes on one line.
  std::string paragraph;
  for (int n = 1; n <= 40; ++n)
    paragraph += "This is sentence number " + std::to_string(n) + " of it. ";
  paragraph.pop_back();
  ASSERT_GT(paragraph.size(), 1024u + 5);
  ASSERT_LT(paragraph.size(), 2048u - 5);
  ASSERT_EQ(LoadText(&model.store, paragraph + "\n", 0).message, kReadDone);
  ASSERT_EQ(model.store.GetSentenceCount(), 40u);
  const Line line = Paragraph(model.store, 0, 1, 9999, 0, 3, 1024);
  EXPECT_EQ(line.text, paragraph + " ");
  EXPECT_EQ(line.last, 40u);
  EXPECT_EQ(line.size, 2048u);
}

// Sentences of an ".out" file are lines of their own; an empty one is a line
// end, which the text output writes as two.
TEST(TextFormsTest, OutputTextOfABilingualDocument) {
  EditorModel model(kBilingual, 7006);
  LoadBilingual(&model.store, "--\na\n\n--\n\n\n--\nb\n\n", 0, 0, nullptr);
  ASSERT_EQ(model.store.GetSentenceCount(), 3u);
  EXPECT_EQ(Paragraph(model.store, 0, 2, 9999, 0, 2).text, "\n");
  std::string out;
  ASSERT_EQ(OutputText(model.store, 0, 0, 9999, 2, &out), 0);
  EXPECT_EQ(out, "a\n\n\nb\n\n");
  // A heading line of a text document is set apart, a list item indented.
  EditorModel text(kBilingual, 7007);
  ASSERT_EQ(LoadText(&text.store, "Title\n\nOne. Two.\n", 0).message, kReadDone);
  ASSERT_EQ(text.store.GetSentenceCount(), 3u);
  AddFlags(text.store, 1, kFlagHeading);
  AddFlags(text.store, 2, kFlagListItem);
  ASSERT_EQ(OutputText(text.store, 0, 0, 9999, 3, &out), 0);
  EXPECT_EQ(out, "\nTitle\n\tOne. Two. \n\n");
}

}  // namespace
