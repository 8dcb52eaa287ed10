// The colours of an edit window as numbers: a palette of sixteen colours
// (0x00BBGGRR, the form the settings store), and the rule that picks a
// cell's text and background colour from its attribute, and the number
// column's colours for a sentence.
//
// A cell's attribute (16 bits): its low byte holds two palette indices,
// text in the low four bits and background in the high four; bit 0x100
// swaps the two, bit 0x200 shows the cell in the highlight colours, and a
// cell of a marked phrase (0x400 start, 0x800 continuation) takes the
// phrase colours: text 7 for the kinds of bits 0xC000, 6 for those of bits
// 0x3000, on background 5 (start) or 10 (continuation).  The plain
// attribute 210 (0xD2) is window text (2) on the window colour (13).

#ifndef VELL_CLIENT_EDITOR_MODEL_EDIT_COLORS_H_
#define VELL_CLIENT_EDITOR_MODEL_EDIT_COLORS_H_

#include <array>
#include <cstdint>

namespace edit_colors {

inline constexpr int kPaletteSize = 16;
using Palette = std::array<uint32_t, kPaletteSize>;

// Palette indices with a fixed meaning.
inline constexpr int kBlack = 0;
inline constexpr int kRed = 1;
inline constexpr int kWindowText = 2;
inline constexpr int kHighlightText = 3;
inline constexpr int kSilver = 4;
inline constexpr int kPhraseStartBackground = 5;
inline constexpr int kPhraseTextPlain = 6;  // phrase kinds of bits 0x3000
inline constexpr int kPhraseTextTag = 7;    // phrase kinds of bits 0xC000
inline constexpr int kPhraseContinuationBackground = 10;
inline constexpr int kHighlight = 12;
inline constexpr int kWindow = 13;
inline constexpr int kWhite = 15;

// The system colours the palette takes in.
struct SystemColors {
  uint32_t windowText = 0x000000;
  uint32_t highlightText = 0xFFFFFF;
  uint32_t highlight = 0x6A240A;
  uint32_t window = 0xFFFFFF;
};

// The palette a window starts with; |bilingual| for the bilingual kinds.
Palette DefaultPalette(bool bilingual, const SystemColors& system);

// Replaces the phrase colours: start background (5), continuation
// background (10), text of the 0x3000 kinds (6) and of the 0xC000 kinds (7),
// as the settings give them in that order (F1, F2, Stay, Html).
void SetEditColors(Palette* palette, uint32_t startBackground,
                   uint32_t continuationBackground, uint32_t plainPhraseText,
                   uint32_t tagPhraseText);

struct ColorPair {
  int text = kWindowText;
  int background = kWindow;
  bool operator==(const ColorPair&) const = default;
};

// The palette indices of a cell drawn with |attribute| (its draw bits
// included: 0x100 swapped, 0x200 highlighted).
ColorPair CellColors(uint16_t attribute);

// The number column's colours for a sentence: |selected| whole, |marked|
// the current sentence, |wordList| its table entry's second word non-zero;
// |kind| the document kind (flags & 0xF000).
ColorPair NumberColors(uint16_t kind, bool selected, bool marked, bool wordList);

// 0x00BBGGRR as red, green and blue.
inline constexpr int Red(uint32_t color) { return static_cast<int>(color & 0xFF); }
inline constexpr int Green(uint32_t color) { return static_cast<int>(color >> 8 & 0xFF); }
inline constexpr int Blue(uint32_t color) { return static_cast<int>(color >> 16 & 0xFF); }
inline constexpr uint32_t ColorRef(int red, int green, int blue) {
  return static_cast<uint32_t>(red & 0xFF) | static_cast<uint32_t>(green & 0xFF) << 8 |
         static_cast<uint32_t>(blue & 0xFF) << 16;
}

}  // namespace edit_colors

#endif  // VELL_CLIENT_EDITOR_MODEL_EDIT_COLORS_H_
