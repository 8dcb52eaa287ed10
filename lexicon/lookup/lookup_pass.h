// The look-up pass: one sentence in, the flat list of its readings out.
//
// The pass walks the text left to right.  At each position leading
// recognizers take opening quotes, brackets and runs of dashes; then the
// token's extent is found and the token looked up (LookUpWordAt); its new
// readings are post-processed (a possessive "'s" or "'" after them, a final
// period inside them, marks for the commas, periods and slashes they cover);
// then trailing recognizers take closing quotes, brackets and punctuation.
// Emphasis marks around a word ("*not*", "**only**", "_never_") are read as
// blanks: the word between them is read as it stands, the marks not at all.
// Readings of one token lie next to each other in the list.

#ifndef VELL_LEXICON_LOOKUP_LOOKUP_PASS_H_
#define VELL_LEXICON_LOOKUP_LOOKUP_PASS_H_

#include <cstdint>

#include "lexicon/base/status.h"

// The longest sentence that a pass reads.
inline constexpr int32_t kMaxLookUpText = 2048;

// What the pass keeps of the quotes it has seen.
using QuoteState = uint16_t;
inline constexpr QuoteState kSingleQuoteOpen = 0x0001;

// Marks that the pass adds to a reading's flags.
inline constexpr uint16_t kReadingHoldsSlash = 0x0010;
inline constexpr uint16_t kReadingHoldsComma = 0x0020;
inline constexpr uint16_t kReadingHoldsPeriod = 0x0040;
inline constexpr uint16_t kReadingPluralPossessive = 0x0200;
inline constexpr uint16_t kReadingPossessiveCopy = 0x0400;

// Reads the text from *inOutStart to *inOutLength (its end offset; the text
// also ends at a NUL before it) into |readingBuffer| (|bufferBytes| bytes,
// aligned for Reading).  |mode| is the look-up mode of every token;
// |firstWord| non-zero marks the first token as a sentence's first word.
//
// The number of readings (> 0) with both out-values 0; 0 when a token got no
// reading at all, with *inOutStart its position and *inOutLength its length
// (also when the text holds nothing to read: the position is then the text's
// end and the length 0); status::kNoProgress when a turn of the loop made no
// progress; status::kNoRoom when the buffer is full; status::kTextTooLong for
// an end beyond 2048 bytes; status::kBadArgument for a null or misaligned
// argument or a start outside the text; any negative status of the sources.
Status LookUpSentence(const char* text, void* readingBuffer, int32_t bufferBytes,
                      int16_t* inOutStart, int16_t* inOutLength, int32_t mode,
                      int32_t firstWord);

// Whether the sentence from |start| to |end| is written in capitals (a heading
// such as "TRANSITION PLAN", a licence's "THE SOFTWARE IS PROVIDED AS IS"): at
// least two of its words are capitals of two letters or more, and none holds
// a small letter.  Single letters ("A", "I") and tokens with a digit, an
// underscore, a slash or a dot inside (code, paths) count neither way.
// LookUpSentence reads such a sentence with every letter folded, as its
// lower-case words; acronyms and names keep their own entries, which the
// folded look-up finds as well.
bool WrittenInCapitals(const char* text, int32_t start, int32_t end);

// The extent of the token at |position| (the text ends at |end| or at a NUL):
// a run of more than 4 equal bytes that are neither letters, digits nor a
// double-byte character; else up to white space or a trailing recognizer,
// brackets opened inside the token closing inside it.
int32_t TokenLength(const char* text, int32_t position, int32_t end, QuoteState quotes);

#endif  // VELL_LEXICON_LOOKUP_LOOKUP_PASS_H_
