/*
 * Tests the HTML tag table and the byte-level helpers around it for text where a lead byte of 0x80
 * or more starts a double-byte character. FindHtmlTag looks a name up in the table and reports end
 * tags, and HtmlTagClass maps the index it returns to a class. PageTagClass also knows tags the
 * table lacks. The rest cover tag-text comparison, backslash search, `<code>` sections, and
 * removing or keeping `\[ \]` group marks in RewriteTagText.
 */
#include "client/web/html_tags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;

// Supplies a throwaway end-tag flag so callers that don't check it can leave it out.
int32_t Find(const std::string& tag, bool* end_tag = nullptr) {
  bool ignored = false;
  return FindHtmlTag(tag.data(), static_cast<int32_t>(tag.size()),
                     end_tag ? end_tag : &ignored);
}

// Finding each entry by its own name at its own index shows that the names are distinct and
// sorted, since a search would miss them otherwise.
TEST(HtmlTagTable, HoldsSixtySixNamesInByteOrder) {
  for (int32_t i = 0; i < html_tags::kTagCount; ++i) {
    EXPECT_EQ(i, Find(html_tags::kTags[i].name)) << html_tags::kTags[i].name;
    EXPECT_GE(html_tags::kTags[i].cls, 1);
    EXPECT_LE(html_tags::kTags[i].cls, 9);
  }
  EXPECT_STREQ("a", html_tags::kTags[0].name);
  EXPECT_STREQ("var", html_tags::kTags[html_tags::kTagCount - 1].name);
}

TEST(HtmlTagTable, FindsTagsWithoutRegardToCase) {
  bool end_tag = true;
  int32_t td = Find("<td>", &end_tag);
  ASSERT_GE(td, 0);
  EXPECT_FALSE(end_tag);
  EXPECT_EQ(td, Find("<TD>"));
  EXPECT_EQ(td, Find("</TD>", &end_tag));
  EXPECT_TRUE(end_tag);
  EXPECT_EQ(html_tags::kBlock, HtmlTagClass(td));
  EXPECT_EQ(html_tags::kAnchor, HtmlTagClass(Find("<A HREF=x>")));
  EXPECT_EQ(html_tags::kImage, HtmlTagClass(Find("img src=x")));
  EXPECT_EQ(html_tags::kRaw, HtmlTagClass(Find("<style>")));
}

TEST(HtmlTagTable, LongOrUnknownNamesAreNoTags) {
  EXPECT_EQ(-1, Find("<" + std::string(41, 'b') + ">"));
  EXPECT_EQ(-1, Find("<blink>"));
  EXPECT_EQ(-1, Find("<>"));
  // A failed look-up (-1) is treated as a block tag.
  EXPECT_EQ(html_tags::kBlock, HtmlTagClass(-1));
}

TEST(HtmlTagTable, PageTagClassKnowsLaterTagsApart) {
  EXPECT_EQ(html_tags::kBlock, PageTagClass("DIV"));
  EXPECT_EQ(html_tags::kInline, PageTagClass("span"));
  EXPECT_EQ(html_tags::kRaw, PageTagClass("textarea"));
  EXPECT_EQ(html_tags::kInline, PageTagClass("b"));
  EXPECT_EQ(html_tags::kUnknown, PageTagClass("my-widget"));
  EXPECT_EQ(html_tags::kUnknown, PageTagClass("h1x"));  // not h1
  // The table's own look-up does not know the later tags.
  EXPECT_EQ(-1, Find("<div>"));
}

TEST(HtmlTagTable, TagTextComparison) {
  EXPECT_TRUE(MatchTagText("<CODE>x", "<code>"));
  EXPECT_TRUE(MatchTagText("anything", ""));
  EXPECT_FALSE(MatchTagText("<co", "<code>"));
  // Double-byte characters compare exactly; 0xB0 0xA1 is not 0xB0 0xC1.
  EXPECT_TRUE(MatchTagText(Cp949("가a"), Cp949("가A")));
  EXPECT_FALSE(MatchTagText("\xB0\xC1", "\xB0\xA1"));
}

TEST(HtmlTagTable, FindCharStepsOverDoubleByteCharacters) {
  // 0xB0 0x5C: the trail byte is a backslash, which is not the character.
  std::string text =
      "\xB0\x5C"
      "a\\b";
  // The trail byte 0x5C at index 1 is skipped with its lead byte, so the first real backslash is
  // found at index 3.
  EXPECT_EQ(3, FindCharSkippingDbcs(text, '\\'));
  // When the character is absent, the result is the text's length rather than -1.
  EXPECT_EQ(static_cast<int32_t>(text.size()), FindCharSkippingDbcs(text, 'z'));
}

TEST(HtmlTagTable, CodeSections) {
  // "<code>" (6) + "foo()" (5) + "</code>" (7) = 18 bytes.
  EXPECT_EQ(18, CodeSectionLength("<code>foo()</code> rest"));
  EXPECT_EQ(18, CodeSectionLength("<CODE>foo()</CODE>"));
  EXPECT_EQ(0, CodeSectionLength("<Code>foo()</Code>"));
  EXPECT_EQ(0, CodeSectionLength("<code>a\\[b</code>"));
  std::string reach(71, 'x');
  // 71 bytes of content still count as a section, while 72 do not.
  EXPECT_EQ(71 + 13, CodeSectionLength("<code>" + reach + "</code>"));
  EXPECT_EQ(0, CodeSectionLength("<code>" + reach + "y</code>"));
}

TEST(HtmlTagTable, RewriteTagTextModes) {
  const std::string lines =
      "0Go \\[<a href=x>\\]home\\[</a>\\] \\[&amp;\\] \\[<IMG src=y>\\] "
      "\\[<b>\\]now\\[</b>\\]\n"
      "0\\[<code>f()</code>\\] <abbr>ok\n";
  std::string out;
  // The source paragraph of bilingual output.
  RewriteTagText(lines, &out,
                 {.drop_class_characters = true, .groups = GroupMode::kRemove});
  EXPECT_EQ(
      "Go <a href=x>home</a> &amp; <IMG src=y> <b>now</b>\n"
      "<code>f()</code> <abbr>ok\n",
      out);
  // The text handed to sentence separation in bilingual output.
  RewriteTagText(
      lines, &out,
      {.groups = GroupMode::kKeepUnits, .drop_anchors = true, .drop_images = true});
  // The anchor and image groups vanish with their marks, which leaves two blanks where the image
  // was; the other groups keep their marks.
  EXPECT_EQ(
      "0Go home \\[&amp;\\]  <b>now</b>\n"
      "0\\[<code>f()</code>\\] <abbr>ok\n",
      out);
  // Default options leave the text as it was.
  RewriteTagText(lines, &out, {});
  EXPECT_EQ(lines, out);
}

TEST(HtmlTagTable, RemoveGroupMarksKeepsDoubleByteCharacters) {
  // 0xB0 0x5C followed by '[' is a character and a bracket, not a mark.
  std::string text = "a\\[<b>\\]\xB0\x5C[c\\]";
  EXPECT_EQ("a<b>\xB0\x5C[c", RemoveGroupMarks(text));
}

}  // namespace
