// Segmentation of an input text into nested ranges: the whole text, the
// caller's segments, quoted, bracketed and escaped passages.  Each range that
// deserves it becomes a translation unit; after translation the same ranges
// give the client the positions of its segments in the source and in the
// translation.

#ifndef VELL_ENGINE_TEXT_INPUT_SEGMENTATION_H_
#define VELL_ENGINE_TEXT_INPUT_SEGMENTATION_H_

#include <cstdint>

#include "engine/text/segment_table.h"
#include "lexicon/base/status.h"

// The bytes of a list item's bullet at the head of |text| ("- ", "* ", "+ ",
// "o ", a wide one "·" or "●", or a letter that labels the item: "a) ",
// "(b) "), or of a Markdown heading's marks ("# ", "### ", up to six), with
// the blanks behind it, when a word follows; else 0.  The segmentation keeps them apart
// as the root unit's leading frame, written as they stand, and reads the sentence behind
// them as if it began the text.
int32_t ListBulletLength(const char* text, int32_t length);

// The bytes of a pattern's character class at the head of |text|, its
// brackets included: "[a-z]", "[^0-9A-F]", "[[:space:]_]" (letters, digits,
// "_", ".", escaped bytes, and at least one range of one kind or one named
// class); else 0.  "[a, b]" and "[note]" are no class.  Such a class passes
// through as written, apart from the words around it.
int32_t CharacterClassLength(const char* text, int32_t length);

// Cuts |text| (at most 2048 bytes) into ranges under the caller's |table|
// (null: no segments); |work_copy| (kTextBufferSize bytes) receives the text
// with the escape marks blanked.  The number of ranges (at least 1, range 0 the
// whole text), or status::kBadArgument / status::kTextTooLong for a table or
// text that does not fit (nothing is written then).
Status SegmentInput(const char* text, char* work_copy, int32_t unit_type,
                    const SegmentTable* table, UnitRange* ranges);

// Makes the units of the ranges over the unit table's text; the root unit or a
// negative status.
Status BuildUnits(const char* work_copy, UnitRange* ranges, int32_t range_count,
                  int32_t lookup_flags, int32_t option_word);

// Writes the source and target spans of every range with a segment number; the
// number of segments written, status::kBadArgument when either table is null.
Status FillSegmentTables(const UnitRange* ranges, int32_t range_count,
                         SegmentTable* source, SegmentTable* target);

#endif  // VELL_ENGINE_TEXT_INPUT_SEGMENTATION_H_
