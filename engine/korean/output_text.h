// The Korean output of one sentence, and the joiner that decides the blanks
// between the pieces generation emits.
//
// Generation appends every piece of text (a word, its particle or ending, a
// bracket, a separator) with AppendOutputText to one process-wide sentence
// buffer.  The joiner drops and inserts blanks by the kind of the pieces:
// a word after a word gets one blank; a particle or ending (mode -1) follows
// without one; punctuation takes no blank on either side; a text that begins
// with two blanks is set off by exactly one; a text that begins with the glue
// mark "* *" takes away one blank before it.
//
// Every write is bounded by the buffer: a piece that does not fit is cut at a
// character boundary and the sentence is marked as overflowed, which the
// caller reports as status::kTextTooLong.  Word texts are rendered (their
// digit runs written as Korean numerals) with RenderWordText first.
//
// Texts are NUL-terminated CP949.

#ifndef VELL_ENGINE_KOREAN_OUTPUT_TEXT_H_
#define VELL_ENGINE_KOREAN_OUTPUT_TEXT_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"

// A sentence's text is shorter than this; the buffer holds it and the NUL.
inline constexpr size_t kOutputTextLimit = 2048;

// Spacing modes of AppendOutputText and JoinOutputText.
inline constexpr int kJoinAttached = -1;  // particles, endings, leading texts: no blank
inline constexpr int kJoinWord = 0;       // a word's text
inline constexpr int kJoinUnitWord = 1;   // a word whose tag is "unt": as 0, without
                                          // the blank before Latin letters and digits
inline constexpr int kJoinKeepBlank = 2;  // keep a leading blank of the text

// Empties the sentence buffer and clears its overflow mark (start of every
// sentence).
void ResetOutputText();
// The sentence text so far, NUL-terminated, and its length in bytes.
const char* OutputText();
int32_t OutputTextLength();
// 0, or status::kTextTooLong when a piece did not fit since the last reset.
Status OutputTextStatus();

// Appends |text| to the sentence buffer by the joining rules.  Gives the
// number of bytes the text occupies there after joining (its length, less
// what the joiner dropped, plus the blanks it inserted); 0 for an empty text.
// The new piece is the last that many bytes of OutputText().
int32_t AppendOutputText(const char* text, int mode);

// The joiner itself, on any buffer: joins |text| at |position| of |buffer|
// (|capacity| bytes with the NUL; the bytes before |position| are the text so
// far) and gives the new end position.  |*dropped| gets the bytes of |text|
// that were not copied, |*inserted| the blanks put before it (either may be
// null).  When the result does not fit, it is cut at a character boundary
// inside the buffer and the end position given is negative:
// status::kTextTooLong.
int32_t JoinOutputText(char* buffer, size_t capacity, int32_t position, const char* text,
                       int32_t* dropped, int32_t* inserted, int mode);

// Renders the digit runs of a word's text in place as Korean numerals by the
// word's render flags (engine/number_text_render.h); nothing with flag 0x1000.
// The result is at most |capacity| - 1 and at most 2047 bytes, cut at a
// character boundary.
void RenderWordText(char* text, size_t capacity, uint32_t render_flags);

// The length of |text|'s first |length| bytes without a two-byte character
// cut in two at the end: the characters are stepped from the start, so that
// a trail byte is never taken for a lead byte.
size_t CompleteCharacters(const char* text, size_t length);

// The length of |text|'s first |length| bytes without a list separator left
// at their end, and the blanks before it: the last item of a list that ends
// the sentence.
size_t WithoutListSeparator(const char* text, size_t length);

#endif  // VELL_ENGINE_KOREAN_OUTPUT_TEXT_H_
