/*
 * Builds an edit window's sixteen-colour palette and lets the settings replace its four phrase
 * colours. It also turns a cell attribute, or a sentence's number-column state, into a pair of
 * palette indices that drawing code looks up in that palette.
 */
#include "client/editor/model/edit_colors.h"

namespace edit_colors {

Palette DefaultPalette(bool bilingual, const SystemColors& system) {
  // Entries 2, 3, 12 and 13 copy |system|, and only entries 5, 7 and 10 differ between bilingual
  // and other windows.
  return {
      0x000000,                         // 0 black
      0x0000FF,                         // 1 red
      system.windowText,                // 2
      system.highlightText,             // 3
      0xC0C0C0,                         // 4 silver
      bilingual ? 0xC0C0C0u : 0u,       // 5 phrase start background
      0xFF0000,                         // 6 blue: phrase text, kinds 0x3000
      bilingual ? 0x0000FFu : 0xFFFFu,  // 7 red or yellow: kinds 0xC000
      0x00FF00,                         // 8 green
      0x00FFFF,                         // 9 yellow
      bilingual ? 0x808080u : 0u,       // 10 phrase continuation background
      0x808080,                         // 11 grey
      system.highlight,                 // 12
      system.window,                    // 13
      0xFF0000,                         // 14 blue
      0xFFFFFF,                         // 15 white
  };
}

void SetEditColors(Palette* palette, uint32_t startBackground,
                   uint32_t continuationBackground, uint32_t plainPhraseText,
                   uint32_t tagPhraseText) {
  (*palette)[kPhraseStartBackground] = startBackground & 0xFFFFFF;
  (*palette)[kPhraseContinuationBackground] = continuationBackground & 0xFFFFFF;
  (*palette)[kPhraseTextPlain] = plainPhraseText & 0xFFFFFF;
  (*palette)[kPhraseTextTag] = tagPhraseText & 0xFFFFFF;
}

ColorPair CellColors(uint16_t attribute) {
  if (attribute & 0x0200) return {kHighlightText, kHighlight};
  const int low = attribute & 0xF;
  const int high = attribute >> 4 & 0xF;
  // Example: 0x1CD2 starts as text 2 on background 13, then its phrase bits and kind bit 0x1000
  // make it text 6 on background 10; 0xC000 is tested first and wins when both kind groups are
  // set.
  ColorPair colors = attribute & 0x0100 ? ColorPair{high, low} : ColorPair{low, high};
  if (attribute & 0x0C00) {
    if (attribute & 0xC000) {
      colors.text = kPhraseTextTag;
    } else if (attribute & 0x3000) {
      colors.text = kPhraseTextPlain;
    }
    colors.background =
        attribute & 0x0800 ? kPhraseContinuationBackground : kPhraseStartBackground;
  }
  return colors;
}

ColorPair NumberColors(uint16_t kind, bool selected, bool marked, bool wordList) {
  if (selected) return {kWindow, kHighlight};
  if (kind == 0x5000) return {marked ? kRed : kWindowText, kSilver};
  if (kind == 0x1000) return {wordList ? kRed : kWindowText, kSilver};
  return {marked ? kRed : kWindowText, kSilver};
}

}  // namespace edit_colors
