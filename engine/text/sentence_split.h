// The sentence splitter behind SeparateSentence: re-breaks a block of text
// lines into one sentence, heading or list item per line.
//
// Input: lines separated by newlines, each opened (after blanks) by its
// indentation code, the character '0' + its indentation column.
//
// Output: one line per piece, "<type><para>text\n":
//   type  'T' heading, 'L' list item or labelled line, ' ' other; in lower case
//         ('t', 'l', 'i' for ' ') when the piece ended with an input line of
//         only numbers and signs, which is not to be translated as a sentence;
//   para  'P' starts a paragraph, 'S' follows a hard break (a tab), ' ' goes on.
//
// The splitter keeps process-wide state across calls: the statistics of line
// lengths (engine/text/line_classify.h), the indentation levels, the
// separator words (engine/text/sepa_words.h) and the claim state
// (engine/text/claim_line.h).

#ifndef VELL_ENGINE_TEXT_SENTENCE_SPLIT_H_
#define VELL_ENGINE_TEXT_SENTENCE_SPLIT_H_

#include <cstddef>
#include <cstdint>

// |text| is input and output, |size| the capacity of its buffer in bytes.
//   - text null: the statistics, indentation levels and claim state start
//     afresh; 0.
//   - a separator-word list ("%define sepaword%"): loaded, the text emptied,
//     *out_length 0; 0.
//   - otherwise the text is split in place: 0, or 1 when the output was cut
//     because it filled the buffer.  *out_length is the bytes copied back,
//     NUL included (at most size).  Texts of up to 2048 bytes are worked in a
//     fixed buffer of 4096 bytes (the output is then at most 4096 bytes);
//     longer ones in a buffer of |size| bytes allocated for the call.
//   - status::kNoMemory when that buffer cannot be allocated,
//     status::kBadArgument for a size below 1: the text is left empty (when
//     it can be) and *out_length is 0.
int32_t SplitSentences(char* text, int32_t size, int32_t* out_length);

namespace sentence_split {

inline constexpr size_t kWorkBufferSize = 4096;
inline constexpr size_t kLongInput = 2048;

// Makes the next allocation of a work buffer fail.
void FailNextAllocationForTesting();

}  // namespace sentence_split

#endif  // VELL_ENGINE_TEXT_SENTENCE_SPLIT_H_
