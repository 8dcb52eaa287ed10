// One reading of a special expression (a date, a time, an amount, a name, a
// URL, a number), as the special-expression recognizer gives it to the
// number entries of the look-up.

#ifndef VELL_LEXICON_NUMBERS_SPECIAL_EXPR_READING_H_
#define VELL_LEXICON_NUMBERS_SPECIAL_EXPR_READING_H_

#include <cstddef>
#include <cstdint>

// The longest reading text, without its NUL.
inline constexpr size_t kMaxSpecialExprText = 2052;

struct SpecialExprReading {
  const char* text;    // the Korean reading, NUL-terminated
  int32_t exprClass;   // result class (1001 street number ... 1305 claim reference)
  uint16_t flags;      // OR of the flags of the expression's tokens
  int32_t matchValue;  // set with each match; 2 or more marks a weaker name
};

#endif  // VELL_LEXICON_NUMBERS_SPECIAL_EXPR_READING_H_
