// The segment list exchanged with the client, and the ranges of a segmented
// input text.

#ifndef VELL_ENGINE_TEXT_SEGMENT_TABLE_H_
#define VELL_ENGINE_TEXT_SEGMENT_TABLE_H_

#include <cstdint>
#include <cstring>

#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"

inline constexpr int16_t kMaxSegmentCount = 32;

struct SegmentEntry {
  int16_t kind;   // unit type of the segment's range
  int16_t first;  // first byte offset
  int16_t last;   // last byte offset, inclusive
};

// A 200-byte block: the count and room for 33 entries, of which at most 32
// are used.
struct SegmentTable {
  int16_t count;
  SegmentEntry entries[33];
};
static_assert(sizeof(SegmentTable) == 200);

// 0 when |table| can describe segments of a text of |text_length| bytes: a
// count of 0 to 32 and every used entry with 0 <= first <= last < length;
// status::kBadArgument otherwise.
Status CheckSegmentTable(const SegmentTable& table, int32_t text_length);

// The table from its 200-byte block (all zero for null), and back.
SegmentTable ReadSegmentTable(const uint8_t* bytes);
void WriteSegmentTable(const SegmentTable& table, uint8_t* bytes);

// One range of a segmented input text.
struct UnitRange {
  int16_t start;        // offset of the content, after the opening mark
  int16_t length;       // content length; -1 while open
  int16_t parent_unit;  // -1 none
  int16_t own_unit;     // -1 none
  uint16_t flags;
  int16_t kind;
  int16_t segment;  // index in the caller's table; -1 for a range of the text
  int16_t words_at_open;
  int16_t word_count;
  int16_t open_position;
  int16_t open_length;
  int16_t close_position;  // -1 while open
  int16_t close_length;    // -1 while open
  int16_t open_class;
  int16_t close_class;
};

inline constexpr int32_t kMaxRanges = 256;

// Range flags.
inline constexpr uint16_t kRangeWholeText = 0x8000;
inline constexpr uint16_t kRangeNoTranslation = 0x1000;
inline constexpr uint16_t kRangeSingleQuote = 0x8001;
inline constexpr uint16_t kRangeDoubleQuote = 0x8004;
// The closing quote of a quoted passage, which its reading carries as it
// carries the opening one ('"foo"': both quotes around foo).
inline constexpr uint16_t kRangeClosesSingleQuote = 0x0002;
inline constexpr uint16_t kRangeClosesDoubleQuote = 0x0008;

// Range classes; the low 12 bits are the nesting class.
inline constexpr int16_t kClassWholeText = 0x0800;
inline constexpr int16_t kClassLabelledText = 0x1800;  // unit type 2
inline constexpr int16_t kClassSegment = 0x0400;
inline constexpr int16_t kClassDoubleQuote = 2;
inline constexpr int16_t kClassSingleQuote = 1;
inline constexpr int16_t kNestingMask = 0x0FFF;
inline constexpr int16_t kClassFrameBits = 0x3000;  // marks kept as frame texts
inline constexpr int16_t kClassEscapeBit = 0x4000;  // marks blanked in the work copy

#endif  // VELL_ENGINE_TEXT_SEGMENT_TABLE_H_
