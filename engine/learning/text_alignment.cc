/*
 * Splits a stored text and its edited form into tokens, aligns the two token lists with a dynamic
 * programme, and turns the cheapest path into two parallel block tables. Each cell of the
 * programme packs a cost together with the step that reached it. AlignTexts splits both texts,
 * fills the matrix, traces it back from the last cell and hands the reversed steps to WalkPath,
 * which stamps every token with its block and its index in that block. MapStoredPosition reads
 * those stamps to carry a stored position across. BuildEditScript maps the first and last byte of
 * each span through it, and a cursor over the edited text keeps its records in order. AlignTexts
 * must fill the alignment before either reader runs.
 */
#include "engine/learning/text_alignment.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Texts are at most this long (the source and translation buffers of units).
constexpr int32_t kMaxAlignText = 2048;
// When this many tokens are taken, the rest of the text is one last token.
constexpr int32_t kLastTokenAt = kMaxAlignTokens - 3;

// The low 14 bits of a cell hold the cost, and the two high bits name the step into the cell. Both
// bits clear means a diagonal step that paired two equal tokens.
constexpr uint16_t kCostMask = 0x3fff;
constexpr uint16_t kStepStored = 0x4000;  // over a stored token alone
constexpr uint16_t kStepEdited = 0x8000;  // over an edited token alone
constexpr uint16_t kStepBits = kStepStored | kStepEdited;
// This is the cost given to a pairing that is not allowed, and also the ceiling that Cell puts on
// every cost so that a cost never spills into the step bits.
constexpr int32_t kNoDiagonal = 0x3fff;

// Two-byte digits and comma of the code page (full width).
constexpr uint8_t kWideLead = 0xA3;
constexpr uint8_t kWideDigitFirst = 0xB0;
constexpr uint8_t kWideDigitLast = 0xB9;
constexpr uint8_t kWideComma = 0xAC;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsStop(char c) { return c != '\0' && std::strchr(" \t-,;:", c) != nullptr; }
bool IsPunctuationRun(char c) { return c == '-' || c == ',' || c == ';' || c == ':'; }
bool IsEndMark(char c) { return c == '.' || c == '?' || c == '!'; }
bool IsLead(char c) { return static_cast<uint8_t>(c) >= 0x81; }

bool IsWideDigit(const char* text, int32_t at, int32_t n) {
  return at + 1 < n && static_cast<uint8_t>(text[at]) == kWideLead &&
         static_cast<uint8_t>(text[at + 1]) >= kWideDigitFirst &&
         static_cast<uint8_t>(text[at + 1]) <= kWideDigitLast;
}

bool IsWideComma(const char* text, int32_t at, int32_t n) {
  return at + 1 < n && static_cast<uint8_t>(text[at]) == kWideLead &&
         static_cast<uint8_t>(text[at + 1]) == kWideComma;
}

// The end of the token that starts at |i|.
int32_t TokenEnd(const char* text, int32_t i, int32_t n, TokenFamily family) {
  bool output = family == TokenFamily::kOutput;
  // A "<$" tag runs through its closing '>'. Without a closing '>' it takes the rest of the text.
  if (text[i] == '<' && i + 1 < n && text[i + 1] == '$') {
    const void* close = std::memchr(text + i + 2, '>', n - i - 2 > 0 ? n - i - 2 : 0);
    return close != nullptr
               ? static_cast<int32_t>(static_cast<const char*>(close) - text) + 1
               : n;
  }
  // A number, or a '$' amount, keeps a ',' or '.' only when a digit follows it. So "5,123.45x"
  // gives "5,123.45", and "12." gives "12" and leaves the '.' for the next token.
  if (IsDigit(text[i]) || text[i] == '$') {
    int32_t end = i + 1;
    while (end < n) {
      if (IsDigit(text[end])) {
        ++end;
      } else if ((text[end] == ',' || text[end] == '.') && end + 1 < n &&
                 IsDigit(text[end + 1])) {
        end += 2;
      } else {
        break;
      }
    }
    return end;
  }
  // On the output side each lead byte starts a two-byte character that is a token of its own. A
  // lead byte in the last position takes just that one byte. A run of wide digits, with wide
  // commas between digits, stays one token.
  if (output && IsLead(text[i])) {
    if (IsWideDigit(text, i, n)) {
      int32_t end = i + 2;
      while (end < n) {
        if (IsWideDigit(text, end, n)) {
          end += 2;
        } else if (IsWideComma(text, end, n) && IsWideDigit(text, end + 2, n)) {
          end += 4;
        } else {
          break;
        }
      }
      return end;
    }
    return i + 1 < n ? i + 2 : n;
  }
  // A word runs up to a stop byte, or on the output side up to a lead byte, so Latin letters
  // followed by a two-byte character split before it. A token that starts on a stop byte is a run
  // of '-', ',', ';' or ':' instead.
  int32_t end = i;
  while (end < n && !IsStop(text[end]) && !(output && IsLead(text[end]))) ++end;
  if (end == i) {
    while (end < n && IsPunctuationRun(text[end])) ++end;
  }
  return end;
}

// The table has stored tokens by rows and edited tokens by columns. Each dimension is one wider
// than its token count, so row 0 and column 0 stand for no token consumed yet.
struct Matrix {
  std::unique_ptr<uint16_t[]> cells;
  int32_t columns;
  uint16_t& at(int32_t i, int32_t j) { return cells[i * columns + j]; }
};

// Tokens are equal only when their bytes are equal; there is no case folding.
bool TokensEqual(const TextAlignment& a, int32_t i, int32_t j) {
  const AlignToken& s = a.stored_tokens[i];
  const AlignToken& e = a.edited_tokens[j];
  return s.length == e.length &&
         std::memcmp(a.stored + s.start, a.edited + e.start, s.length) == 0;
}

int32_t Cost(uint16_t cell) { return cell & kCostMask; }
// Cell (0,0) has no step bits, so it counts as diagonal too.
bool IsDiagonal(uint16_t cell) { return (cell & kStepBits) == 0; }

uint16_t Cell(int32_t cost, uint16_t bits) {
  return static_cast<uint16_t>(std::min(cost, kNoDiagonal) | bits);
}

// Step costs are as follows: a pairing after a pairing costs 0, and a pairing that closes a gap
// costs 1. A skip after a pairing, which opens a gap, costs 3, and a skip after another skip costs
// 2. Every border step costs 2. Ties prefer the pairing, then a skip of the edited token. Example:
// for stored "a b" against edited "a c b", cell (1,1) is 0, and (1,2) is 3 by skipping "c". Cell
// (2,3) is 4 by pairing "b" after the gap, which beats the 7 of either skip.
void FillMatrix(const TextAlignment& a, Matrix* m) {
  int32_t rows = a.stored_count;
  int32_t cols = a.edited_count;
  m->at(0, 0) = 0;
  // Border cells carry step bits that point back along their edge, so the trace-back can reach
  // (0,0) from any border cell.
  for (int32_t i = 1; i <= rows; ++i)
    m->at(i, 0) = Cell(Cost(m->at(i - 1, 0)) + 2, kStepStored);
  for (int32_t j = 1; j <= cols; ++j)
    m->at(0, j) = Cell(Cost(m->at(0, j - 1)) + 2, kStepEdited);
  for (int32_t i = 1; i <= rows; ++i) {
    for (int32_t j = 1; j <= cols; ++j) {
      uint16_t diagonal_from = m->at(i - 1, j - 1);
      // Unequal tokens get kNoDiagonal. Path costs over at most kMaxAlignTokens tokens a side stay
      // far below it, so a skip always wins over it.
      int32_t diagonal = TokensEqual(a, i - 1, j - 1)
                             ? Cost(diagonal_from) + (IsDiagonal(diagonal_from) ? 0 : 1)
                             : kNoDiagonal;
      uint16_t edited_from = m->at(i, j - 1);
      int32_t edited = Cost(edited_from) + (IsDiagonal(edited_from) ? 3 : 2);
      uint16_t stored_from = m->at(i - 1, j);
      int32_t stored = Cost(stored_from) + (IsDiagonal(stored_from) ? 3 : 2);
      if (diagonal <= edited && diagonal <= stored) {
        m->at(i, j) = Cell(diagonal, 0);
      } else if (edited <= stored) {
        m->at(i, j) = Cell(edited, kStepEdited);
      } else {
        m->at(i, j) = Cell(stored, kStepStored);
      }
    }
  }
}

// A block spans from the start of its first token to the end of its last, so the blanks between
// its tokens belong to it. An empty block still takes the start of tokens[first]. When no tokens
// are left on that side, that entry is the closing entry, holding the text length. No token is
// stamped in that case.
void SetBlock(AlignBlock* block, int16_t kind, AlignToken* tokens, int32_t first,
              int32_t count, int32_t block_index) {
  block->kind = kind;
  block->first_token = static_cast<int16_t>(first);
  block->start = tokens[first].start;
  if (count == 0) {
    block->length = 0;
    return;
  }
  const AlignToken& last = tokens[first + count - 1];
  block->length = static_cast<int16_t>(last.start + last.length - tokens[first].start);
  for (int32_t k = 0; k < count; ++k) {
    tokens[first + k].block = static_cast<int16_t>(block_index);
    tokens[first + k].index = static_cast<int16_t>(k);
  }
}

// Turns the path of steps (from the start) into blocks.
void WalkPath(TextAlignment* a, const std::vector<uint16_t>& steps) {
  int32_t i = 0;
  int32_t j = 0;
  size_t k = 0;
  a->block_count = 0;
  // Each run of diagonal steps becomes one matched block. Each run of skips, on either side and in
  // any mix, becomes one changed block. Both tables share the block index, and a side that took no
  // token in a run gets kBlockEmpty. For "a b" against "a c b", the steps diagonal, edited,
  // diagonal give three blocks: matched, then empty against changed "c", then matched. The walk
  // stops at kMaxAlignBlocks blocks, and tokens past that point keep block 0 from
  // SplitAlignTokens.
  while (k < steps.size() && a->block_count < kMaxAlignBlocks) {
    bool diagonal = steps[k] == 0;
    int32_t stored = 0;
    int32_t edited = 0;
    while (k < steps.size() && (steps[k] == 0) == diagonal) {
      if (steps[k] == 0) {
        ++stored;
        ++edited;
      } else if (steps[k] == kStepStored) {
        ++stored;
      } else {
        ++edited;
      }
      ++k;
    }
    int32_t b = a->block_count++;
    int16_t kind = diagonal ? kBlockMatched : kBlockChanged;
    SetBlock(&a->stored_blocks[b], stored > 0 ? kind : kBlockEmpty, a->stored_tokens, i,
             stored, b);
    SetBlock(&a->edited_blocks[b], edited > 0 ? kind : kBlockEmpty, a->edited_tokens, j,
             edited, b);
    i += stored;
    j += edited;
  }
}

// With no tokens on one side there is nothing to pair. The chosen side is the stored one whenever
// stored_length is positive, otherwise the edited one. It gets a single token over its whole text
// plus the closing entry, and one changed block faces one empty block.
void OneSidedAlignment(TextAlignment* a) {
  bool stored_side = a->stored_length > 0;
  AlignToken* tokens = stored_side ? a->stored_tokens : a->edited_tokens;
  int32_t length = stored_side ? a->stored_length : a->edited_length;
  tokens[0] = AlignToken{0, static_cast<int16_t>(length), 0, 0};
  tokens[1] = AlignToken{static_cast<int16_t>(length), 0, 0, 0};
  (stored_side ? a->stored_count : a->edited_count) = 1;
  a->block_count = 1;
  AlignBlock changed = {0, static_cast<int16_t>(length), kBlockChanged, 0};
  AlignBlock empty = {0, 0, kBlockEmpty, 0};
  a->stored_blocks[0] = stored_side ? changed : empty;
  a->edited_blocks[0] = stored_side ? empty : changed;
  a->differences = 1;
}

// The last token of |tokens| (|count| of them) that starts at or before
// |position|; -1 when the position lies before the first.
int32_t TokenAtOrBefore(const AlignToken* tokens, int32_t count, int32_t position) {
  int32_t found = -1;
  // The scan stops at the first token that starts past the position, because tokens are in order
  // of their start.
  for (int32_t t = 0; t < count && tokens[t].start <= position; ++t) found = t;
  return found;
}

int32_t EndOf(const AlignBlock& b) { return b.start + b.length; }

}  // namespace

int32_t SplitAlignTokens(const char* text, TokenFamily family, AlignToken* tokens) {
  // Bytes past kMaxAlignText are ignored. A null text gives no tokens, only the closing entry at
  // 0.
  int32_t n = text != nullptr ? static_cast<int32_t>(strnlen(text, kMaxAlignText)) : 0;
  int32_t i = 0;
  int32_t count = 0;
  while (i < n && IsBlank(text[i])) ++i;
  while (i < n) {
    // From the kLastTokenAt-th token on, the rest of the text, blanks included, becomes one token.
    // This holds the table to at most 509 tokens before the end-mark split, so the closing entry
    // lands no later than index 510.
    if (count == kLastTokenAt) {
      tokens[count++] =
          AlignToken{static_cast<int16_t>(i), static_cast<int16_t>(n - i), 0, 0};
      i = n;
      break;
    }
    int32_t end = TokenEnd(text, i, n, family);
    if (end <= i) end = i + 1;
    tokens[count++] =
        AlignToken{static_cast<int16_t>(i), static_cast<int16_t>(end - i), 0, 0};
    i = end;
    while (i < n && IsBlank(text[i])) ++i;
  }
  // Trailing '.', '?' or '!' split off the last token as a token of their own, so "done." gives
  // "done" and ".". A token made only of such marks stays whole. The count check leaves room for
  // the extra token and the closing entry.
  if (count > 0 && count < kMaxAlignTokens) {
    AlignToken& last = tokens[count - 1];
    int32_t marks = 0;
    while (marks < last.length && IsEndMark(text[last.start + last.length - 1 - marks]))
      ++marks;
    if (marks > 0 && marks < last.length) {
      last.length = static_cast<int16_t>(last.length - marks);
      tokens[count++] = AlignToken{static_cast<int16_t>(last.start + last.length),
                                   static_cast<int16_t>(marks), 0, 0};
    }
  }
  tokens[count] = AlignToken{static_cast<int16_t>(n), 0, 0, 0};
  return count;
}

Status AlignTexts(const char* stored, const char* edited, TokenFamily family,
                  TextAlignment* a) {
  a->stored = stored != nullptr ? stored : "";
  a->edited = edited != nullptr ? edited : "";
  a->stored_length = static_cast<int32_t>(strnlen(a->stored, kMaxAlignText));
  a->edited_length = static_cast<int32_t>(strnlen(a->edited, kMaxAlignText));
  a->stored_count = SplitAlignTokens(a->stored, family, a->stored_tokens);
  a->edited_count = SplitAlignTokens(a->edited, family, a->edited_tokens);
  a->block_count = 0;
  a->differences = 0;
  // Two texts without tokens leave no blocks and differences 0.
  if (a->stored_count == 0 && a->edited_count == 0) return 0;
  if (a->stored_count == 0 || a->edited_count == 0) {
    OneSidedAlignment(a);
    return 0;
  }
  Matrix m;
  m.columns = a->edited_count + 1;
  // The matrix has (stored_count + 1) × (edited_count + 1) cells, which is at most 511 × 511.
  m.cells.reset(new (std::nothrow)
                    uint16_t[static_cast<size_t>(a->stored_count + 1) * m.columns]);
  if (m.cells == nullptr) {
    a->differences = -1;
    return -1;
  }
  FillMatrix(*a, &m);
  std::vector<uint16_t> steps;
  steps.reserve(a->stored_count + a->edited_count);
  int32_t i = a->stored_count;
  int32_t j = a->edited_count;
  // The trace-back follows each cell's step bits from the last cell to (0,0). The steps come out
  // last first, hence the reverse below.
  while (i > 0 || j > 0) {
    uint16_t bits = m.at(i, j) & kStepBits;
    steps.push_back(bits);
    if (bits == 0) {
      --i;
      --j;
    } else if (bits == kStepStored) {
      --i;
    } else {
      --j;
    }
    if (i < 0 || j < 0) {
      a->differences = -1;
      return -1;
    }
  }
  std::reverse(steps.begin(), steps.end());
  WalkPath(a, steps);
  // differences counts the blocks whose stored side is changed or empty. "a b" against "a c b"
  // gives 1.
  for (int32_t b = 0; b < a->block_count; ++b) {
    if (a->stored_blocks[b].kind != kBlockMatched) ++a->differences;
  }
  return 0;
}

MappedPosition MapStoredPosition(const TextAlignment& a, int32_t position, bool as_end) {
  // With no blocks every position maps to 0. A position at or past the end of the stored text maps
  // to the end of the edited text.
  if (a.block_count == 0) return MappedPosition{0, kBlockMatched, -1};
  int32_t last = a.block_count - 1;
  if (position >= a.stored_length)
    return MappedPosition{a.edited_length, a.stored_blocks[last].kind, last};
  int32_t t = TokenAtOrBefore(a.stored_tokens, a.stored_count, position);
  // A position before the first token, such as in leading blanks, maps to 0 in the first block.
  if (t < 0) return MappedPosition{0, a.stored_blocks[0].kind, 0};
  const AlignToken& token = a.stored_tokens[t];
  // The clamp keeps a token stamp that lies beyond the walked blocks inside the table.
  int32_t b = std::clamp<int32_t>(token.block, 0, last);
  const AlignBlock& sb = a.stored_blocks[b];
  const AlignBlock& eb = a.edited_blocks[b];
  bool in_token = position < token.start + token.length;
  bool last_of_block =
      t + 1 >= a.stored_count || a.stored_tokens[t + 1].block != token.block;
  // A position in the blanks after the last token of a block maps to the end of the counterpart
  // block.
  if (!in_token && last_of_block) return MappedPosition{EndOf(eb), sb.kind, b};
  // In a matched block, the token at the same index on the edited side is the twin, so the offset
  // carries over. In "a b" against "a c b", stored position 2 ("b", index 0 of block 2) maps to
  // edited token 2 at position 4.
  if (sb.kind == kBlockMatched) {
    int32_t e = eb.first_token + token.index;
    if (e < 0 || e >= a.edited_count) return MappedPosition{EndOf(eb), sb.kind, b};
    const AlignToken& et = a.edited_tokens[e];
    if (!in_token) return MappedPosition{et.start + et.length, sb.kind, b};
    return MappedPosition{et.start + (position - token.start), sb.kind, b};
  }
  // In a changed block only the block bounds are known: a start maps to the block's start and an
  // end to its last byte. With an empty edited block, the end maps to one before the start, so the
  // new span built from it has length 0.
  return MappedPosition{as_end ? EndOf(eb) - 1 : eb.start, sb.kind, b};
}

int32_t BuildEditScript(const TextAlignment& a, const TextSpan* spans, int32_t span_count,
                        EditRecord* records) {
  int32_t n = 0;
  // c is the cursor: how far the edited text has been handed out to records. Later records start
  // at or after it.
  int32_t c = 0;
  // The edited token that starts (ends) exactly at a position; -1 none.
  auto token_starting = [&](int32_t p) {
    for (int32_t k = 0; k < a.edited_count; ++k) {
      if (a.edited_tokens[k].start == p) return k;
    }
    return -1;
  };
  auto token_ending = [&](int32_t p) {
    for (int32_t k = 0; k < a.edited_count; ++k) {
      if (a.edited_tokens[k].start + a.edited_tokens[k].length == p) return k;
    }
    return -1;
  };
  // Example for "a b" against "a c b" with the spans (0,1) and (2,1). The first span gives kept
  // {0,0,1}, and the cursor jumps to 2. The second span maps to 4..5 and gives kept {2,4,1}.
  for (int32_t s = 0; s < span_count && n < kMaxEditRecords; ++s) {
    int32_t start = spans[s].start;
    int32_t length = spans[s].length;
    MappedPosition first = MapStoredPosition(a, start, false);
    int32_t f = first.position;
    int16_t old_start = static_cast<int16_t>(start);
    // A span with no length gives a kept empty record only when the alignment has no differences
    // at all. Otherwise it is recorded as deleted.
    if (length <= 0) {
      records[n++] = a.differences != 0
                         ? EditRecord{old_start, kEditDeleted, 0, 0}
                         : EditRecord{old_start, kEditKept, static_cast<int16_t>(f), 0};
      continue;
    }
    MappedPosition end = MapStoredPosition(a, start + length - 1, true);
    // A new span never runs past the edited text (an end beyond the stored
    // text, or a text without tokens, maps to the edited text's end).
    int32_t g = std::min(end.position + 1, a.edited_length);
    // This case applies when the span ends in an unmatched block and its mapped start lies beyond
    // the cursor. The edited text between cursor and start belongs to no stored span, so it
    // becomes an inserted record in front of this span. If an edited token starts at f, the
    // insertion stops at the end of the token before it, so the blanks before f are left out.
    if (end.kind != kBlockMatched && f > c) {
      int32_t inserted_end = f;
      int32_t k = token_starting(f);
      if (k > 0) {
        inserted_end = a.edited_tokens[k - 1].start + a.edited_tokens[k - 1].length;
      }
      if (inserted_end > c && n < kMaxEditRecords) {
        records[n++] = EditRecord{old_start, kEditInserted, static_cast<int16_t>(c),
                                  static_cast<int16_t>(inserted_end - c)};
      }
      c = f;
    }
    if (n >= kMaxEditRecords) break;
    // Raising f to the cursor keeps a new span from overlapping text already given to an earlier
    // record.
    if (f < c) f = c;
    if (f < g) {
      // The span counts as changed when its ends fall in different blocks or either end falls in
      // an unmatched block.
      bool changed = first.block != end.block || first.kind != kBlockMatched ||
                     end.kind != kBlockMatched;
      records[n++] = EditRecord{old_start, changed ? kEditChanged : kEditKept,
                                static_cast<int16_t>(f), static_cast<int16_t>(g - f)};
      c = g;
      int32_t k = token_ending(g);
      // When g ends an edited token, the cursor jumps to the start of the next token, so the
      // blanks between them are never reported as inserted.
      if (k >= 0 && k + 1 < a.edited_count) c = a.edited_tokens[k + 1].start;
    } else {
      // A span whose mapped range is empty after the cursor clamp is recorded as deleted.
      records[n++] = EditRecord{old_start, kEditDeleted, 0, 0};
    }
  }
  return n;
}
