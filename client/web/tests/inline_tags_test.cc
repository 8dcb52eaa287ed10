#include "client/web/inline_tags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/little_endian.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;

struct Extracted {
  int32_t status;
  std::string plain;
  InlineTagTable table;
  SentenceMarkup markup;
};

Extracted Extract(const std::string& sentence) {
  Extracted e;
  e.status = ExtractInlineTags(sentence, &e.plain, &e.table, &e.markup);
  return e;
}

TEST(InlineTags, PlainTextOuterMarkupAndPairs) {
  Extracted e =
      Extract("\\[<p class=x>\\] Click \\[<a href=u>\\]here\\[</a>\\] now.\\[<br>\\]");
  ASSERT_EQ(inline_tags::kOk, e.status);
  EXPECT_EQ("Click here now.", e.plain);
  EXPECT_EQ("<p class=x> ", e.markup.lead);
  EXPECT_EQ("<br>", e.markup.trail);
  ASSERT_EQ(1, e.table.count);
  EXPECT_EQ(6, e.table.entries[0].open);
  EXPECT_EQ(9, e.table.entries[0].close);
  EXPECT_EQ(inline_tags::kPairKind, InlineTagKind(e.table, 0));
  EXPECT_EQ("<a href=u>", InlineTagOpening(e.table, 0));
  EXPECT_EQ("</a>", InlineTagClosing(e.table, 0));
  // Unchanged positions give the sentence back without its group marks.
  EXPECT_EQ("<p class=x> Click <a href=u>here</a> now.<br>",
            RestoreInlineTags(e.plain, e.table, e.markup));
}

TEST(InlineTags, ATagWhosePartnerIsAmongTheWordsStaysInTheSentence) {
  struct Case {
    const char* sentence;
    const char* plain;
    const char* lead;
    const char* trail;
    int16_t open;
    int16_t close;
  } cases[] = {
      // At the start: the element encloses the first words, not the outer markup.
      {"\\[<p>\\]\\[<tt>\\]deflateInit()\\[</tt>\\] will allocate memory.",
       "deflateInit() will allocate memory.", "<p>", "", 0, 12},
      // At the end: a link that closes the sentence.
      {"1. \\[<a href=\"#i\">\\]Introduction\\[</a>\\]\\[</dt>\\]", "1. Introduction", "",
       "</dt>", 3, 14},
  };
  for (const Case& c : cases) {
    Extracted e = Extract(c.sentence);
    ASSERT_EQ(inline_tags::kOk, e.status) << c.sentence;
    EXPECT_EQ(c.plain, e.plain);
    EXPECT_EQ(c.lead, e.markup.lead);
    EXPECT_EQ(c.trail, e.markup.trail);
    ASSERT_EQ(1, e.table.count) << c.sentence;
    EXPECT_EQ(inline_tags::kPairKind, InlineTagKind(e.table, 0));
    EXPECT_EQ(c.open, e.table.entries[0].open);
    EXPECT_EQ(c.close, e.table.entries[0].close);
  }
  // A pair that encloses the whole sentence stays outside it.
  Extracted whole = Extract("\\[<b>\\]Warning\\[</b>\\]");
  EXPECT_EQ("Warning", whole.plain);
  EXPECT_EQ("<b>", whole.markup.lead);
  EXPECT_EQ("</b>", whole.markup.trail);
  EXPECT_EQ(0, whole.table.count);
}

TEST(InlineTags, ImagesAndEmptyAnchorsKeepAWordInTheirPlace) {
  Extracted e = Extract("A \\[<img src=x>\\] and \\[<a name=t>\\]\\[</a>\\] mark.");
  ASSERT_EQ(inline_tags::kOk, e.status);
  EXPECT_EQ("A <IMG> and <null> mark.", e.plain);
  ASSERT_EQ(2, e.table.count);
  EXPECT_EQ(inline_tags::kPlaceholderKind, InlineTagKind(e.table, 0));
  EXPECT_EQ(inline_tags::kPlaceholderKind, InlineTagKind(e.table, 1));
  EXPECT_EQ("A <img src=x> and <a name=t></a> mark.",
            RestoreInlineTags(e.plain, e.table, e.markup));
  // The translation moved the placeholders; the table's positions follow.
  uint8_t segments[inline_tags::kSegmentTableBytes];
  InlineTagsToSegments(e.table, e.plain, segments);
  std::string korean = Cp949("표 <null> 와 <IMG>.");
  little_endian::StoreI16(segments + 4, 12);  // <IMG>
  little_endian::StoreI16(segments + 6, 16);
  little_endian::StoreI16(segments + 10, 3);  // <null>
  little_endian::StoreI16(segments + 12, 8);
  ASSERT_TRUE(ReadInlineTagPositions(segments, &e.table));
  EXPECT_EQ(Cp949("표 <a name=t></a> 와 <img src=x>."),
            RestoreInlineTags(korean, e.table, e.markup));
}

TEST(InlineTags, EntitiesAndCodeSectionsStayInThePlainText) {
  Extracted e = Extract("Tom \\[&amp;\\] Jerry use \\[<code>f()</code>\\] today.");
  ASSERT_EQ(inline_tags::kOk, e.status);
  EXPECT_EQ("Tom \\[&amp;\\] Jerry use \\[<code>f()</code>\\] today.", e.plain);
  EXPECT_EQ(0, e.table.count);
  EXPECT_EQ("Tom &amp; Jerry use <code>f()</code> today.",
            RestoreInlineTags(e.plain, e.table, e.markup));
}

TEST(InlineTags, NestedTagsComeBackNested) {
  Extracted e = Extract("Go \\[<b>\\]\\[<i>\\]fast\\[</i>\\] now\\[</b>\\] please.");
  ASSERT_EQ(inline_tags::kOk, e.status);
  EXPECT_EQ("Go fast now please.", e.plain);
  EXPECT_EQ("Go <b><i>fast</i> now</b> please.",
            RestoreInlineTags(e.plain, e.table, e.markup));
}

// The table takes 31 tags; the ones after stay in the plain text as their
// groups, where translation passes them through: every tag comes back.
TEST(InlineTags, TagsPastTheTableStayInTheTextAndComeBack) {
  std::string sentence = "x";
  for (int i = 0; i < 31; ++i) sentence += " \\[<br" + std::to_string(i) + ">\\]w";
  Extracted e = Extract(sentence + " end");
  ASSERT_EQ(inline_tags::kOk, e.status);
  EXPECT_EQ(31, e.table.count);
  EXPECT_EQ(std::string::npos, e.plain.find('<')) << "every tag left the plain text";

  // Forty pairs: the first 31 in the table, the other nine in the text,
  // both tags of a pair the same way.
  std::string forty = "We sell";
  std::string restored = "We sell";
  for (int i = 0; i < 40; ++i) {
    forty +=
        " \\[<b id=" + std::to_string(i) + ">\\]w" + std::to_string(i) + "\\[</b>\\]";
    restored += " <b id=" + std::to_string(i) + ">w" + std::to_string(i) + "</b>";
  }
  e = Extract(forty + " here.");
  ASSERT_EQ(inline_tags::kOk, e.status);
  EXPECT_EQ(31, e.table.count);
  EXPECT_EQ(std::string::npos, e.plain.find("<b id=30>"));
  EXPECT_NE(std::string::npos, e.plain.find("\\[<b id=31>\\]w31\\[</b>\\]")) << e.plain;
  EXPECT_NE(std::string::npos, e.plain.find("\\[<b id=39>\\]w39\\[</b>\\] here."))
      << e.plain;
  // Given back unchanged, the sentence is the page's again.
  EXPECT_EQ(restored + " here.", RestoreInlineTags(e.plain, e.table, e.markup));
}

// Tag texts that would pass the 1024-byte text area stay in the text too,
// never written past the area.
TEST(InlineTags, TextAreaNeverOverflows) {
  std::string sentence = "a";
  for (int i = 0; i < 3; ++i) {
    sentence += " \\[<span title=\"" + std::string(400, 'q') + "\">\\]w\\[</span>\\]";
  }
  Extracted e = Extract(sentence + " end");
  ASSERT_EQ(inline_tags::kOk, e.status);
  EXPECT_EQ(2, e.table.count);
  EXPECT_NE(std::string::npos, e.plain.find("\\[<span title")) << e.plain;
  e = Extract("a \\[<span title=\"" + std::string(1000, 'q') +
              "\">\\]w\\[</span>\\] end");
  ASSERT_EQ(inline_tags::kOk, e.status);
  EXPECT_EQ(0, e.table.count);
  e = Extract("a \\[<span title=\"" + std::string(900, 'q') + "\">\\]w\\[</span>\\] end");
  EXPECT_EQ(inline_tags::kOk, e.status);
  EXPECT_EQ(1, e.table.count);
}

TEST(InlineTags, UnclosedGroupIsRefused) {
  EXPECT_EQ(inline_tags::kBadGroup, Extract("broken \\[<b> text").status);
  EXPECT_EQ(inline_tags::kBadGroup, Extract("nested \\[<a> \\[<b>\\] text").status);
}

TEST(InlineTags, PositionsOutsideTheTranslationDropNoTag) {
  Extracted e = Extract("A \\[<b>\\]bold\\[</b>\\] and \\[<i>\\]it\\[</i>\\] end.");
  ASSERT_EQ(2, e.table.count);
  uint8_t segments[inline_tags::kSegmentTableBytes];
  InlineTagsToSegments(e.table, e.plain, segments);
  little_endian::StoreI16(segments + 4, -1);  // a span the translation lost
  little_endian::StoreI16(segments + 6, -1);
  little_endian::StoreI16(segments + 10, 30);  // past the end
  little_endian::StoreI16(segments + 12, 40);
  ASSERT_TRUE(ReadInlineTagPositions(segments, &e.table));
  std::string korean = Cp949("굵은 기울임 끝.");
  std::string out = RestoreInlineTags(korean, e.table, e.markup);
  for (const char* tag : {"<b>", "</b>", "<i>", "</i>"}) {
    EXPECT_NE(std::string::npos, out.find(tag)) << out;
  }
  // Every syllable is whole: no tag stands between a lead and a trail byte.
  std::string stripped = out;
  for (const char* tag : {"<b>", "</b>", "<i>", "</i>"}) {
    stripped.erase(stripped.find(tag), std::strlen(tag));
  }
  EXPECT_EQ(korean, stripped);
}

// A translation shorter than the sentence, with the positions the sentence
// had: the image and the empty anchor still come back, at its end.
TEST(InlineTags, PlaceholdersPastAShortTranslationComeBackAtItsEnd) {
  Extracted e = Extract(
      "An image \\[<img src=\"logo.png\">\\] sits in \\[<a name=x>\\]\\[</a>\\] this "
      "sentence.");
  ASSERT_EQ(2, e.table.count);
  std::string korean = Cp949("번역");
  EXPECT_EQ(korean + "<img src=\"logo.png\"><a name=x></a>",
            RestoreInlineTags(korean, e.table, e.markup));
}

TEST(InlineTags, PositionInsideACharacterMovesToItsEnd) {
  Extracted e = Extract("A \\[<b>\\]x\\[</b>\\] b");
  uint8_t segments[inline_tags::kSegmentTableBytes];
  InlineTagsToSegments(e.table, e.plain, segments);
  little_endian::StoreI16(segments + 4, 1);  // inside 한
  little_endian::StoreI16(segments + 6, 2);
  ASSERT_TRUE(ReadInlineTagPositions(segments, &e.table));
  EXPECT_EQ(Cp949("한<b>글</b>"), RestoreInlineTags(Cp949("한글"), e.table, e.markup));
}

// A pair's segment spans the words it encloses, less a label's colon; a tag
// without a partner spans the word after it, so that no word reaches the
// engine cut in two.
TEST(InlineTags, EachSegmentSpansWholeWords) {
  struct Case {
    const char* sentence;
    int16_t first;
    int16_t last;
  } cases[] = {
      {"Open the \\[<span>\\]file and read it.", 9, 12},
      {"Open the file\\[</b>\\] and read it.", 13, 16},
      {"Open \\[<b>\\]the file\\[</b>\\] now.", 5, 12},
      {"The end.\\[<span>\\] Next", 8, 12},
      {"At the end\\[<span>\\].", 10, 10},
      {"\\[<b>\\]Note:\\[</b>\\] the file is read once.", 0, 3},
      {"\\[<b>\\]:\\[</b>\\] the file", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    Extracted e = Extract(c.sentence);
    ASSERT_EQ(inline_tags::kOk, e.status);
    ASSERT_EQ(1, e.table.count);
    uint8_t segments[inline_tags::kSegmentTableBytes];
    InlineTagsToSegments(e.table, e.plain, segments);
    EXPECT_EQ(c.first, little_endian::LoadI16(segments + 4));
    EXPECT_EQ(c.last, little_endian::LoadI16(segments + 6));
  }
}

TEST(InlineTags, DifferentCountLeavesPositions) {
  Extracted e = Extract("A \\[<b>\\]x\\[</b>\\] b");
  uint8_t segments[inline_tags::kSegmentTableBytes] = {};
  little_endian::StoreI16(segments, 3);
  EXPECT_FALSE(ReadInlineTagPositions(segments, &e.table));
  EXPECT_EQ(2, e.table.entries[0].open);
}

}  // namespace
