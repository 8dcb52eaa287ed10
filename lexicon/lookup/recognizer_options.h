// The option bits of the look-up's recognizers, process-wide.
//
// The engine sets them at start-up (kRecognizerStartOptions); the
// dictionary-reference listing and the letter-token reader clear bits around
// their own look-ups and put the word back afterwards.

#ifndef VELL_LEXICON_LOOKUP_RECOGNIZER_OPTIONS_H_
#define VELL_LEXICON_LOOKUP_RECOGNIZER_OPTIONS_H_

#include <cstdint>

// Number tokens are read by the special-expression lexer.
inline constexpr int16_t kRecognizeNumbers = 0x01;
// Special expressions (dates, amounts, names...) are recognized.
inline constexpr int16_t kRecognizeSpecialExpr = 0x02;
// A token that nothing reads may be read as a contraction.
inline constexpr int16_t kRecognizeContractions = 0x04;
// A token that nothing reads may be read as a number with a suffix.
inline constexpr int16_t kRecognizeNumberFallback = 0x10;
// Advance by the token's own length, and guess words for parts of tokens.
inline constexpr int16_t kRecognizeWordGuesses = 0x20;

inline constexpr int16_t kRecognizerStartOptions = 63;

extern int16_t RecognizerOptions;

// Sets RecognizerOptions for the life of a scope and restores it afterwards.
class ScopedRecognizerOptions {
 public:
  explicit ScopedRecognizerOptions(int16_t options) : saved_(RecognizerOptions) {
    RecognizerOptions = options;
  }
  ~ScopedRecognizerOptions() { RecognizerOptions = saved_; }
  ScopedRecognizerOptions(const ScopedRecognizerOptions&) = delete;
  ScopedRecognizerOptions& operator=(const ScopedRecognizerOptions&) = delete;

 private:
  int16_t saved_;
};

#endif  // VELL_LEXICON_LOOKUP_RECOGNIZER_OPTIONS_H_
