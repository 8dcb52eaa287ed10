// Alignment of a stored text with the text a user edited, and the edit script
// that carries spans of the stored text over to the edited one.
//
// Both texts are split into tokens (English words and numbers on the source
// side; on the Korean side every two-byte character is a token of its own, so
// Korean is aligned syllable by syllable).  A dynamic programme over the two
// token lists finds the cheapest alignment, in which equal tokens may pair up
// and any other token is skipped; opening a gap costs more than widening one,
// so edits come out as few, whole blocks.  The path becomes blocks: runs of
// paired tokens (matched) and runs of skipped ones (changed, or empty on the
// side that has nothing there).
//
// The edit script turns a list of spans of the stored text (the words of the
// source, the items of the translation) into records that say where each span
// stands in the edited text: kept, changed, deleted, or with new text inserted
// in front of it.
//
// Pure functions over caller-owned records; the matrix of one alignment is
// the only allocation.

#ifndef VELL_ENGINE_LEARNING_TEXT_ALIGNMENT_H_
#define VELL_ENGINE_LEARNING_TEXT_ALIGNMENT_H_

#include <cstdint>

#include "lexicon/base/status.h"

// The two token families.
enum class TokenFamily { kSource, kOutput };

struct AlignToken {
  int16_t start;
  int16_t length;
  int16_t block;  // index of its block
  int16_t index;  // within the block
};

// A table holds at most 511 tokens and a closing entry (text length, 0).
inline constexpr int32_t kMaxAlignTokens = 511;
inline constexpr int32_t kAlignTokenTable = kMaxAlignTokens + 1;
inline constexpr int32_t kMaxAlignBlocks = 512;

// Block kinds.
inline constexpr int16_t kBlockMatched = 0;
inline constexpr int16_t kBlockChanged = 1;
inline constexpr int16_t kBlockEmpty = -1;

struct AlignBlock {
  int16_t start;
  int16_t length;
  int16_t kind;
  int16_t first_token;
};

struct TextAlignment {
  const char* stored;
  const char* edited;
  int32_t stored_length;
  int32_t edited_length;
  AlignToken stored_tokens[kAlignTokenTable];
  AlignToken edited_tokens[kAlignTokenTable];
  int32_t stored_count;
  int32_t edited_count;
  AlignBlock stored_blocks[kMaxAlignBlocks];
  AlignBlock edited_blocks[kMaxAlignBlocks];
  int32_t block_count;
  // Blocks of the stored side that are not matched; -1 after a failure.
  int32_t differences;
};

// Splits |text| into |tokens| (kAlignTokenTable entries); the number of tokens,
// with the closing entry behind them.
int32_t SplitAlignTokens(const char* text, TokenFamily family, AlignToken* tokens);

// Aligns |stored| with |edited|; 0, or -1 when the matrix cannot be allocated
// or the path is lost (differences is then -1).  Both texts must outlive the
// alignment.
Status AlignTexts(const char* stored, const char* edited, TokenFamily family,
                  TextAlignment* alignment);

// Where a position of the stored text stands in the edited text, as the start
// or the end (last byte) of a span, and the kind of the block it lies in.
struct MappedPosition {
  int32_t position;
  int32_t kind;
  int32_t block;
};
MappedPosition MapStoredPosition(const TextAlignment& alignment, int32_t position,
                                 bool as_end);

// A span of a text, and a record of an edit script.
struct TextSpan {
  int16_t start;
  int16_t length;
};

inline constexpr int16_t kEditKept = 0;
inline constexpr int16_t kEditDeleted = 1;
inline constexpr int16_t kEditChanged = 2;
inline constexpr int16_t kEditInserted = 3;  // text inserted in front of the span

struct EditRecord {
  int16_t old_start;
  int16_t operation;
  int16_t new_start;
  int16_t new_length;
};
inline constexpr int32_t kMaxEditRecords = 255;

// The edit script of |spans| (sorted by start) over an alignment: at most
// kMaxEditRecords records into |records|; their number.
int32_t BuildEditScript(const TextAlignment& alignment, const TextSpan* spans,
                        int32_t span_count, EditRecord* records);

#endif  // VELL_ENGINE_LEARNING_TEXT_ALIGNMENT_H_
