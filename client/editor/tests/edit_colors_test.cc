/*
 * Tests how the editor colours cells and the number column. A palette is built from four system
 * colours and the document kind, then the settings' phrase colours replace some of its entries. A
 * cell's attribute picks a text and background pair of palette indexes, and a number's value and
 * three flags pick the number column's pair.
 */
#include "client/editor/model/edit_colors.h"

#include <gtest/gtest.h>

namespace {

using namespace edit_colors;

// Four distinct values, so every palette entry taken from the system colours can be traced to its
// source.
constexpr SystemColors kSystem{0x111111, 0x222222, 0x333333, 0x444444};

TEST(EditColorsTest, DefaultPaletteDependsOnTheKind) {
  const Palette bilingual = DefaultPalette(true, kSystem);
  const Palette plain = DefaultPalette(false, kSystem);
  EXPECT_EQ(bilingual[kWindowText], 0x111111u);
  EXPECT_EQ(bilingual[kHighlightText], 0x222222u);
  EXPECT_EQ(bilingual[kHighlight], 0x333333u);
  EXPECT_EQ(bilingual[kWindow], 0x444444u);
  EXPECT_EQ(bilingual[kRed], 0x0000FFu);
  EXPECT_EQ(bilingual[kPhraseStartBackground], 0xC0C0C0u);
  EXPECT_EQ(bilingual[kPhraseContinuationBackground], 0x808080u);
  EXPECT_EQ(bilingual[kPhraseTextTag], 0x0000FFu);
  EXPECT_EQ(plain[kPhraseStartBackground], 0u);
  EXPECT_EQ(plain[kPhraseContinuationBackground], 0u);
  EXPECT_EQ(plain[kPhraseTextTag], 0x00FFFFu);
  EXPECT_EQ(plain[kPhraseTextPlain], 0xFF0000u);
}

// The settings' four colours, F1, F2, Stay and Html, go to entries 5, 10,
// 6 and 7 and nowhere else.
TEST(EditColorsTest, SetEditColorsReplacesThePhraseEntriesOnly) {
  Palette palette = DefaultPalette(true, kSystem);
  const Palette before = palette;
  // The fourth value's top byte 0xFF is dropped: 0xFFD4D4D4 becomes 0xD4D4D4.
  SetEditColors(&palette, 0xA1A1A1, 0xB2B2B2, 0xC3C3C3, 0xFFD4D4D4);
  EXPECT_EQ(palette[5], 0xA1A1A1u);
  EXPECT_EQ(palette[10], 0xB2B2B2u);
  EXPECT_EQ(palette[6], 0xC3C3C3u);
  EXPECT_EQ(palette[7], 0xD4D4D4u);  // the top byte is no colour
  for (int i : {0, 1, 2, 3, 4, 8, 9, 11, 12, 13, 14, 15})
    EXPECT_EQ(palette[i], before[i]) << i;
}

TEST(EditColorsTest, CellColorsFollowTheAttribute) {
  struct Case {
    uint16_t attribute;
    ColorPair colors;
  };
  // From these cases: 0x0100 swaps text and background, as 0x0041 {1, 4} becomes 0x0141 {4, 1}.
  // 0x0200 (highlight) wins over phrase marks. 0x0400 alone picks the phrase-start background;
  // with 0x0800 set, the continuation background is used. 0x1000 or 0x2000 gives plain phrase
  // text, and 0x4000 or 0x8000 gives tag text, which wins when both kinds are present.
  const Case cases[] = {
      {210, {kWindowText, kWindow}},              // plain: text low, background high
      {0x00D2 | 0x0100, {kWindow, kWindowText}},  // swapped (correspondence mark)
      {0x0041, {1, 4}},
      {0x0141, {4, 1}},
      {0x0200 | 210, {kHighlightText, kHighlight}},  // highlighted
      {0x0200 | 0x0400 | 0x4000 | 210, {kHighlightText, kHighlight}},
      {0x0400 | 210, {kWindowText, kPhraseStartBackground}},  // phrase, no kind
      {0x0400 | 0x1000 | 210, {kPhraseTextPlain, kPhraseStartBackground}},
      {0x0400 | 0x4000 | 210, {kPhraseTextTag, kPhraseStartBackground}},
      {0x0C00 | 0x2000 | 210, {kPhraseTextPlain, kPhraseContinuationBackground}},
      {0x0C00 | 0x8000 | 0x1000 | 210, {kPhraseTextTag, kPhraseContinuationBackground}},
      {0x0800 | 210, {kWindowText, kPhraseContinuationBackground}},
      // Kind bits without a phrase mark change nothing.
      {0x4000 | 210, {kWindowText, kWindow}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellColors(c.attribute), c.colors) << std::hex << c.attribute;
  }
}

TEST(EditColorsTest, NumberColumnColors) {
  // With the first flag set, the pair is {kWindow, kHighlight}. Otherwise the background is
  // kSilver, and the text colour depends on both the value and the other two flags: 0x5000 and
  // 0x1000 give opposite text colours for the same flags.
  EXPECT_EQ(NumberColors(0x5000, true, true, true), (ColorPair{kWindow, kHighlight}));
  EXPECT_EQ(NumberColors(0x5000, false, true, false), (ColorPair{kRed, kSilver}));
  EXPECT_EQ(NumberColors(0x5000, false, false, true), (ColorPair{kWindowText, kSilver}));
  EXPECT_EQ(NumberColors(0x1000, false, false, true), (ColorPair{kRed, kSilver}));
  EXPECT_EQ(NumberColors(0x1000, false, true, false), (ColorPair{kWindowText, kSilver}));
}

}  // namespace
