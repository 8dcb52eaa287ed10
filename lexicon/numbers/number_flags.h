// Flags and limits shared by the number reader and the Korean numeral renderer.

#ifndef VELL_LEXICON_NUMBERS_NUMBER_FLAGS_H_
#define VELL_LEXICON_NUMBERS_NUMBER_FLAGS_H_

#include <cstddef>
#include <cstdint>

// What a number expression was made of, and how to render it.
inline constexpr uint32_t kNumDigits = 0x1;      // digits were read
inline constexpr uint32_t kNumSeparators = 0x2;  // the digits had "," between groups
inline constexpr uint32_t kNumDecimal = 0x4;     // a decimal part was read
inline constexpr uint32_t kNumSlash = 0x8;       // a fraction written with "/"
inline constexpr uint32_t kNumWords = 0x10;      // words (or a scale word after digits)
inline constexpr uint32_t kNumOrdinal = 0x20;    // 21st, twenty-first, hundredth
inline constexpr uint32_t kNumRoman = 0x40;      // copied as it stands, not rendered
inline constexpr uint32_t kNumFraction = 0x100;  // the result is a fraction
inline constexpr uint32_t kNumDecade = 0x200;    // 1990s, 60's
inline constexpr uint32_t kNumDigitByDigit = 0x400;  // 20+ digits, or a leading 0

// Numeral styles.  Generated Korean text groups word numbers by 만; the number
// readings of the look-up keep the Western separators.
inline constexpr int32_t kStyleGenerated = 0;
inline constexpr int32_t kStyleParsed = 1;

// The longest integer or decimal part a parsed number holds, in digits.
inline constexpr size_t kMaxNumberDigits = 2047;

// Beyond these lengths a number is written as plain digits.
inline constexpr size_t kMaxRenderedInteger = 20;
inline constexpr size_t kMaxRenderedDecimal = 16;

#endif  // VELL_LEXICON_NUMBERS_NUMBER_FLAGS_H_
