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
//   - status::kNoMemory when that buffer cannot be allocated: the text is
//     left as it was (a caller that retries, or shows the text unsplit, loses
//     nothing) and *out_length is 0;
//   - status::kBadArgument for a size below 1: nothing is written but
//     *out_length, which is 0.
int32_t SplitSentences(char* text, int32_t size, int32_t* out_length);

namespace sentence_split {

inline constexpr size_t kWorkBufferSize = 4096;
inline constexpr size_t kLongInput = 2048;

// No piece grows past what the engine translates as one text (2048 bytes):
// one that holds kPieceCutFrom bytes is cut at the next blank after a word
// that ends in "," or ";" (a list of names or paths with no sentence end),
// one that holds kPieceCutAt at the next blank, and one with no blank before
// the character that would take it past kLongestPiece.  The pieces after a
// cut continue the paragraph.
inline constexpr size_t kPieceCutFrom = 1536;
inline constexpr size_t kPieceCutAt = 1792;
inline constexpr size_t kLongestPiece = 2040;
// So is a piece of many words, which would fill the engine's 2048 readings
// and 256 word groups of a sentence before its bytes did: at the blank after
// a word that ends in "," or ";" once it holds kPieceCommaWords words, at any
// blank once it holds kPieceWords; not a piece of numbers and signs alone,
// which is not translated.
inline constexpr int32_t kPieceCommaWords = 160;
inline constexpr int32_t kPieceWords = 200;

// Makes the next allocation of a work buffer fail.
void FailNextAllocationForTesting();

}  // namespace sentence_split

#endif  // VELL_ENGINE_TEXT_SENTENCE_SPLIT_H_
