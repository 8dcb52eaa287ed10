// Korean numeral rendering of digit strings.
//
// A number arrives as two strings of ASCII digits, the integer part and the
// decimal part (either may be empty).  The flags (lexicon/numbers/number_flags.h) say how
// it was written, the style where it goes:
//
//   style           digit by digit   words            separators   otherwise
//   generated (0)   plain            grouped by 만    1,234,567    plain
//   parsed (1)      plain            1,234,567        1,234,567    plain
//
// Grouped by 만: 123456789 -> 1억2345만6789.  An integer longer than 20 digits or
// a decimal part longer than 16 is always written plain.
//
// Output is CP949, NUL-terminated, within out_size bytes.  When it does not fit
// the result is status::kTextTooLong and the buffer holds the part that fitted
// (never half of a double-byte character).

#ifndef VELL_LEXICON_NUMBERS_KOREAN_NUMBER_H_
#define VELL_LEXICON_NUMBERS_KOREAN_NUMBER_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/numbers/number_flags.h"

// Renders integer[.decimal].  Gives the integer value of |integer|, saturated at
// INT32_MAX (0 when it is empty), or status::kTextTooLong.  |decimal| may be null.
int32_t FormatKoreanNumber(const char* integer, const char* decimal, char* out,
                           size_t out_size, uint32_t flags, int32_t style);

// Renders a fraction: "3/4", or in generated style for a fraction of words
// "4분의3".  Gives 0, or status::kTextTooLong.  Decimal parts may be null.
int32_t FormatKoreanFraction(const char* numerator_integer, const char* numerator_decimal,
                             const char* denominator_integer,
                             const char* denominator_decimal, char* out, size_t out_size,
                             uint32_t flags, int32_t style);

// The integer value of a digit string, saturated at INT32_MAX.
int32_t DigitStringValue(const char* digits);

#endif  // VELL_LEXICON_NUMBERS_KOREAN_NUMBER_H_
