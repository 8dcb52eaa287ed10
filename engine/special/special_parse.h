// The special-expression grammar as the recognizer runs it: an LALR(1)
// parser (special_expr_grammar.y, compiled by bison at build time) over the
// tokens of SpecialLexer, whose rule actions write the Korean text of the
// phrase they recognise.
//
// The parse ends as soon as a rule of the start symbol is reduced: the
// expression is the tokens that its value covers, whatever the parser read
// ahead.  Every text a rule builds is bounded: a text of more than
// kMaxSpecialExprText bytes, or one that no longer fits the parse's text
// pool, ends the parse without acceptance (status::kNoRoom), so that the
// recognizer falls back on the first token's own reading.

#ifndef VELL_ENGINE_SPECIAL_SPECIAL_PARSE_H_
#define VELL_ENGINE_SPECIAL_SPECIAL_PARSE_H_

#include <cstdint>

#include "engine/special/special_lexer.h"
#include "lexicon/base/status.h"
#include "lexicon/numbers/special_expr_reading.h"

// The most tokens one expression reads (a sentence is at most 2048 bytes).
inline constexpr int32_t kMaxExprTokens = 2048;
// The parser's state and value stacks.
inline constexpr int32_t kSpecialParseDepth = 500;
// The bytes of text that one parse may write (token texts and rule texts).
inline constexpr int32_t kSpecialTextPoolSize = 65536;

// The semantic value of a grammar symbol: the tokens it covers and its text
// in the parse's text pool.
struct SpecialValue {
  int32_t count;
  int32_t offset;
  int32_t length;
};

// The tokens that one parse read, in order.
struct SpecialTokenLog {
  int32_t count = 0;
  int32_t token[kMaxExprTokens];
  int32_t end[kMaxExprTokens];  // offset after the token
  uint16_t flags[kMaxExprTokens];
  // The first token: whether it was a keyword, and its own text (empty when
  // it was longer than a reading).
  bool first_keyword = false;
  char first_text[kMaxSpecialExprText + 1];
};

struct SpecialParseResult {
  bool accepted = false;
  int32_t token_count = 0;   // tokens the expression covers
  int32_t result_class = 0;  // the class the rules named last
  const char* text = "";     // CP949; valid until the next parse
  Status status = 0;         // status::kNoRoom when a text did not fit
};

// Runs the grammar over the tokens of |lexer| (already reset at the
// expression's start) and logs each token read in |log|.
SpecialParseResult ParseSpecialExpr(SpecialLexer* lexer, SpecialTokenLog* log);

// The grammar's numbers of the rules reduced by the last parse, in order
// (at most |capacity|, the first ones); their count.
int32_t LastSpecialExprRules(int32_t* rules, int32_t capacity);

#endif  // VELL_ENGINE_SPECIAL_SPECIAL_PARSE_H_
