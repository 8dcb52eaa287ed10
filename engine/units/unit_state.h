// The unit state record: the whole translation state of the current text as
// one flat, little-endian byte record.  GetInfo hands it to the client, which
// keeps it beside the sentence; SetInfo brings it back.
//
// Layout, parts in this order (N units): the 12-byte UnitHeader; N 40-byte
// TranUnit records; the front of the shared word, item, case-slot and byte
// arrays; the source text with its NUL; the output text of each unit with its
// NUL (of unit 0 even when N is 0); each unit's child numbers; each unit's
// frame texts (exactly their lengths, no NUL); zero padding to a multiple of 4.
//
// The record comes from a client, so a restore checks all of it against the
// tables before anything is taken over: a bad record leaves the state as it was.

#ifndef VELL_ENGINE_UNITS_UNIT_STATE_H_
#define VELL_ENGINE_UNITS_UNIT_STATE_H_

#include <cstdint>

#include "engine/units/translation_unit.h"
#include "lexicon/base/status.h"

// Where the parts of a checked record lie.
struct UnitStateLayout {
  UnitHeader header;
  int32_t units_at;
  int32_t words_at;
  int32_t items_at;
  int32_t entries_at;
  int32_t bytes_at;
  int32_t source_at;
  int32_t source_length;
  int32_t outputs_at[kMaxUnits];
  int32_t children_at;
  int32_t frames_at;
};

// The record length (a multiple of 4), or a negative status: status::kNoRoom
// when the buffer cannot hold a part, status::kBadArgument when it cannot hold
// a frame text.
Status SaveUnitState(uint8_t* buffer, int32_t size);

// Checks a record; 0 and its layout, or:
//   status::kBadArgument  no record, or a record shorter than its counts need
//                         (status::kNoRoom when it ends inside the source text or
//                         the output text of unit 0);
//   status::kBadRecord    a count, length or index beyond the tables: more than
//                         128 units, 383 words, 1151 items, 1151 entries, 4097
//                         bytes, a text of more than 2048 bytes, a reserved word
//                         of 128 or more, a child count above 128, a child
//                         number or parent outside the units, a slice outside
//                         the arrays or over another unit's, a unit outside the
//                         source text, or parent and child links that disagree
//                         or form a cycle.
Status CheckUnitState(const uint8_t* record, int32_t length, UnitStateLayout* layout);
// Takes over a record that CheckUnitState accepted.
void ApplyUnitState(const uint8_t* record, const UnitStateLayout& layout);
// Check and apply; 0 or the check's status.
Status RestoreUnitState(const uint8_t* record, int32_t length);

#endif  // VELL_ENGINE_UNITS_UNIT_STATE_H_
