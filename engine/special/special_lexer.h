// The lexer of special expressions: it cuts the text at a look-up position
// into the tokens of the special-expression grammar (special_tokens.h):
// keywords (with their Korean texts), numbers (classed by their form and
// value), capitalised words and initials, and single characters.
//
// A number is read by the number reader of the lexicon and becomes a token
// only where a delimiter (or "%") follows it; a sign belongs to a number only
// at the start of the expression or after a blank, so that "10-20" is a
// range.  Number tokens are read only with RecognizerOptions bit 0x01.

#ifndef VELL_ENGINE_SPECIAL_SPECIAL_LEXER_H_
#define VELL_ENGINE_SPECIAL_SPECIAL_LEXER_H_

#include <cstdint>

#include "lexicon/numbers/number_expression.h"

// One token.
struct SpecialToken {
  int32_t token = 0;        // special_token::k...; 0 at the end
  int32_t start = 0;        // offset of its first byte in the expression's text
  int32_t end = 0;          // offset after its last byte
  const char* text = "";    // digits or word as read, or the keyword's Korean
  int32_t text_length = 0;  // bytes of |text|
  uint16_t flags = 0;       // render flags of a number (separators, "/", words)
  bool keyword = false;     // read from the keyword table
};

// The reading of a single token: its result class, 0 when it has none.
int32_t NumberTokenClass(int32_t token);

// True when |text| starts with a word of small ASCII letters that ends at a
// blank, the end of the text or a comma, semicolon, "!", "?", ")" or quote,
// and that is no keyword, no number word and no name prefix.  The lexer
// reads no token there, and no URL, e-mail address or telephone number
// starts there: the recognizer can find nothing, so the plain words of a
// sentence skip it.
bool IsPlainSmallWord(const char* text);

class SpecialLexer {
 public:
  // Starts at |text|, the look-up position.  |sentence_start| when it is the
  // first position of the sentence; |kind3| when the sentence is of segment
  // kind 3 (a list label keeps its point out of its text then).
  void Reset(const char* text, bool sentence_start, bool kind3);

  // The next token; token 0 at the end of the text and for any byte that
  // starts no token.  |text| stays valid until the next call.
  SpecialToken Next();

  // Where the cursor stands (offset in the text).
  int32_t cursor() const { return cursor_; }

 private:
  bool Number(SpecialToken* t, bool sign_allowed);
  bool NumberWithLetter(SpecialToken* t);
  bool Word(SpecialToken* t);
  void SingleCharacter(SpecialToken* t);

  const char* text_ = "";
  int32_t cursor_ = 0;
  int32_t tokens_ = 0;  // tokens read so far
  bool sentence_start_ = false;
  bool kind3_ = false;
  char buffer_[kNumberTextCapacity + 2] = {};
};

#endif  // VELL_ENGINE_SPECIAL_SPECIAL_LEXER_H_
