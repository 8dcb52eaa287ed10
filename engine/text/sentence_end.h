// Whether a period ends a sentence.

#ifndef VELL_ENGINE_TEXT_SENTENCE_END_H_
#define VELL_ENGINE_TEXT_SENTENCE_END_H_

#include <cstdint>
#include <string_view>

// |word| is the run of characters before the blank that follows a period, its
// |length| counted with the period and any closing quotes or brackets after
// it; word[length] is that blank and the character after it decides.  The
// third argument is not read.  1 when the period ends the sentence, else 0.
int32_t IsSentenceEnd(const char* word, int32_t length, int32_t unused);

namespace sentence_split {

// The same decision with the character after the blank given apart (the word
// may sit in the output while the next character is still in the input).
bool EndsSentence(const char* word, int32_t length, const char* next);

// Whether |word| (with its period) is an abbreviation that a number follows
// inside a sentence ("approx. 10", "no. 5").  Every splitter of the system
// asks this, and sentence_openers (lexicon/base) for a name's initials, so
// that a page splits where a document does.
bool IsAbbreviationBeforeNumber(std::string_view word);

}  // namespace sentence_split

#endif  // VELL_ENGINE_TEXT_SENTENCE_END_H_
