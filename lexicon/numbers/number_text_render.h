// Rendering of the numbers in a piece of Korean output text: every run of
// ASCII digits (with its "," groups, decimal part and "/" denominator) is
// written as Korean numeral text (FormatKoreanNumber); everything else is
// copied.  The look-up's number entries render their digit texts this way.

#ifndef VELL_LEXICON_NUMBERS_NUMBER_TEXT_RENDER_H_
#define VELL_LEXICON_NUMBERS_NUMBER_TEXT_RENDER_H_

#include <cstddef>
#include <cstdint>

// A rendered text holds at most kRenderedTextSize - 1 bytes.
inline constexpr size_t kRenderedTextSize = 2048;

// Render flags of a word (the token flags of the look-up use the same bits).
inline constexpr uint32_t kRenderKeepText = 0x1000;     // copy the text unchanged
inline constexpr uint32_t kRenderNoNumbers = 0x100;     // do not render numbers
inline constexpr uint32_t kRenderSeparators = 0x20;     // number flag 0x2
inline constexpr uint32_t kRenderSlashFraction = 0x10;  // number flag 0x8
inline constexpr uint32_t kRenderWords = 0x80;          // number flag 0x10

// Renders |source| into |out| (|outSize| bytes, of which at most
// kRenderedTextSize are used; the text is cut where it does not fit, never
// inside a double-byte character, and always terminated).  Gives the number
// flags the digit runs were rendered with: digit by digit (0x400) when the
// whole text is an irregular number, else those of the render flags; 0 when
// the flags keep the text or its numbers.
uint32_t RenderNumberText(const char* source, char* out, size_t outSize,
                          uint32_t renderFlags);

// 1 when the digits, "," and "." at the start of |text| do not form a
// well-formed number: a leading "0" followed by more, a "," group that is not
// three digits long, or a "," after the ".".  Else 0.
int IsIrregularNumber(const char* text);

#endif  // VELL_LEXICON_NUMBERS_NUMBER_TEXT_RENDER_H_
