// Reading English number expressions: digits (1,250  3.5  21st  1990s  007),
// words (twenty-one, three hundred and five, a quarter, three fifths, half a
// million) and Roman numerals (IV, xii).

#ifndef VELL_LEXICON_NUMBERS_NUMBER_EXPRESSION_H_
#define VELL_LEXICON_NUMBERS_NUMBER_EXPRESSION_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lexicon/numbers/number_flags.h"

// An output buffer of this size holds every rendering ParseNumberExpression can
// make: a sign and a fraction of two numbers of kMaxNumberDigits digits each in
// their integer and decimal parts.
inline constexpr size_t kNumberTextCapacity = 1 + 2 * (2 * kMaxNumberDigits + 1) + 1 + 1;

// Reads the number expression that starts at |text|.  Gives the number of bytes
// read (0 when no number starts here), or status::kTextTooLong when the
// rendering did not fit in out_size bytes.
//
// |out| receives a leading sign and the rendering in the parsed style (a Roman
// numeral is copied as it stands); when no number is read it is left as it was
// but for a sign.  *flags receives the number flags, *value the integer value
// of the integer part (of the numerator for a fraction), saturated at INT32_MAX.
// Either pointer may be null.
int32_t ParseNumberExpression(const char* text, char* out, size_t out_size,
                              uint32_t* flags, int32_t* value);

// False when no number expression starts with |word|, the letters at the
// start of a text (all of them, up to the first byte that is no ASCII
// letter): it is none of the number words that the reader opens with (one,
// twenty, first, half, hundredth, the article "a"...), nor the plural of one
// in "s", nor a Roman numeral.  A cheap test in front of
// ParseNumberExpression for the words of a sentence; true does not mean that
// a number starts there.
bool NumberMayStartWithWord(std::string_view word);

// False when no number expression starts at |text|: it begins neither with a
// digit nor with a sign, nor with letters that NumberMayStartWithWord lets
// through.
bool NumberMayStartAt(const char* text);

#endif  // VELL_LEXICON_NUMBERS_NUMBER_EXPRESSION_H_
