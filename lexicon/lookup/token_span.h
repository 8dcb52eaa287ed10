// The look-up's request for one position of a sentence.
//
// One TokenSpan is reused for every token of a look-up pass.  The readers of
// a token (the dictionaries, the synthesized entries, the special tokens)
// append readings that start at |start| and are at least |length| bytes long,
// and report the shortest and the longest match they found.

#ifndef VELL_LEXICON_LOOKUP_TOKEN_SPAN_H_
#define VELL_LEXICON_LOOKUP_TOKEN_SPAN_H_

#include <cstdint>

struct TokenSpan {
  int16_t start;          // current position (byte offset)
  int16_t end;            // end of the text the token may cover
  int16_t length;         // the token's own length; matches are at least this long
  uint16_t flags;         // token flags (below), copied into the readings
  int32_t mode;           // look-up mode word (below)
  int16_t firstLength;    // shortest match found at this position
  int16_t longestLength;  // longest match found at this position
};
static_assert(sizeof(TokenSpan) == 16);

// Token flags that the look-up sets and the readers read.
inline constexpr uint16_t kTokenSlashMark = 0x0010;    // the covered text holds a '/'
inline constexpr uint16_t kTokenCommaMark = 0x0020;    // ... a ','
inline constexpr uint16_t kTokenPeriodMark = 0x0040;   // ... a '.'
inline constexpr uint16_t kTokenSynthesized = 0x0100;  // a guessed entry
// A capitalised word inside a sentence that no dictionary holds, or a token
// that is code by its shape (lexicon/lookup/code_tokens.h), read as a name
// (with kTokenSynthesized: its entry is made from the word itself).
inline constexpr uint16_t kTokenProperName = 0x0800;
inline constexpr uint16_t kTokenEditedWord = 0x1000;
inline constexpr uint16_t kTokenNestedUnit = 0x2000;
inline constexpr uint16_t kTokenFirstWord =
    0x8000;  // looked up with its first letter folded

// Bits of the mode word.  Only the low byte survives from token to token.
inline constexpr int32_t kModeFoldFirst = 0x01;
inline constexpr int32_t kModeFoldAll = 0x02;
inline constexpr int32_t kModeDefaultCase = 0x04;
inline constexpr int32_t kModeFallback =
    0x08;  // synthesize readings when nothing is found
inline constexpr int32_t kModeLearnedAll = 0x10;
// The learned-category filter: these bits and the class in bits 12-19 (or
// the category in bits 24-31), as AddTokenReadings reads them.
inline constexpr int32_t kModeLearnedFilter = 0x700;
inline constexpr int kModeLearnedClassShift = 12;

#endif  // VELL_LEXICON_LOOKUP_TOKEN_SPAN_H_
