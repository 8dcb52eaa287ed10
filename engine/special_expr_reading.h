// One reading of a special expression (a date, a time, an amount, a name, a
// URL, a number), as the special-expression recognizer gives it to the
// number entries of the look-up.

#ifndef VELL_ENGINE_SPECIAL_EXPR_READING_H_
#define VELL_ENGINE_SPECIAL_EXPR_READING_H_

#include <cstddef>
#include <cstdint>

// The longest reading text, without its NUL.
inline constexpr size_t kMaxSpecialExprText = 2052;

// Result classes of the recognizer that the number entries name.
inline constexpr int32_t kExprStreetNumber = 1001;
inline constexpr int32_t kExprTitledName = 1002;
inline constexpr int32_t kExprCapitalName = 1003;
inline constexpr int32_t kExprFiscal = 1102;
inline constexpr int32_t kExprYear = 1103;
inline constexpr int32_t kExprLabelNumber = 1206;
inline constexpr int32_t kExprUrl = 1304;

struct SpecialExprReading {
  const char* text;    // the Korean reading, NUL-terminated
  int32_t exprClass;   // result class
  uint16_t flags;      // OR of the flags of the expression's tokens
  int32_t matchValue;  // set with each match; 2 or more marks a weaker name
};

#endif  // VELL_ENGINE_SPECIAL_EXPR_READING_H_
