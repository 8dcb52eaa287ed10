// Nested units as words of their parent: while a unit is analysed, each child
// unit (a quoted sentence, a bracketed title, a caller's segment) stands in
// its sentence as one token whose readings are entries synthesized from the
// child's translation: the child's Korean text as the translation, a
// category by the child's unit type (a sentence as a noun, an adjective
// phrase as an adjective, a verb phrase as a verb ...) and the conjugation
// class of its final predicate.
//
// The look-up reaches these through its hooks (lexicon/lookup/lookup_hooks.h):
// MatchNestedUnit, NextNestedUnitStart and LookUpNestedUnit.  Spans and
// offsets are those of the sentence under look-up, the text of the unit
// under translation; ranges are the segmentation's (CurrentRanges).

#ifndef VELL_ENGINE_UNITS_NESTED_UNITS_H_
#define VELL_ENGINE_UNITS_NESTED_UNITS_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/token_span.h"

// At most this many entries stand for one unit.
inline constexpr int32_t kMaxUnitEntries = 5;
// Bytes of one entry text: the category, flag letters, class tag, the
// escaped Korean text (at most 2048 bytes) and the extra features.
inline constexpr size_t kUnitEntrySize = 2048 + 128;

// 1 when a range of the unit under translation starts at span->start: the
// span is stretched over it, and a range with a translated unit of its own
// marks the span (token flag 0x2000).  0 otherwise, and with no unit under
// translation.
int32_t MatchNestedUnit(const char* text, TokenSpan* span);

// The smallest start (from the unit's start) of a caller's segment inside the
// unit under translation at or after |offset|; the unit's length when there
// is none; -1 with no unit under translation.
int32_t NextNestedUnitStart(int32_t offset);

// The readings of the nested unit that the span stands for (token flag
// 0x2000), and of dictionary words longer than it; their number or a
// negative status.
Status LookUpNestedUnit(const char* text, TokenSpan* span, ReadingList* list);

// The readings of |unit| as the token at span->start of |text| (the parent's
// sentence); a final punctuation cut off the unit is read as a token of its
// own behind it.  Their number or a negative status.
Status NestedUnitReading(int32_t unit, const char* text, const TokenSpan& span,
                         ReadingList* list);

// Writes the entries of |unit| (1 to kMaxUnitEntries) into |buffer|, one
// kUnitEntrySize slot each, and their addresses into |entries|, with
// |korean| as their translation; |punctuation_cut| when a final mark was cut
// off the unit.  Their number (0 when the unit is a verb phrase whose final
// predicate has no form to stand for it).
int32_t MakeUnitEntry(int32_t unit, const char** entries, char* buffer,
                      const char* korean, bool punctuation_cut);

// Notes which verb forms the final predicate of |unit| has in the
// dictionaries (for the entries of verb phrases); run when the unit has been
// translated, before its parent is looked up.
void NoteRootPredicateForms(int32_t unit);

#endif  // VELL_ENGINE_UNITS_NESTED_UNITS_H_
