// Template translation: a Korean frame text whose marked slots receive the
// translations of marked spans of the English source.
//
// The caller marks the spans in the source table and the slots in the target
// table (entry i of each belongs together; offsets are inclusive).  The text
// of a slot in the frame says how its span is translated: pieces joined by
// "/", such as "NP", "VP.L{을}" or "AP/NOCASE" (see ParseTemplateOptions).
// Each span becomes a unit of its own under a root unit that holds the frame;
// the span's translation replaces the slot, followed by the slot's affix
// text.  After the translation the target table holds where each
// translation stands in the filled frame.

#ifndef VELL_ENGINE_TEXT_TEMPLATE_TRANSLATION_H_
#define VELL_ENGINE_TEXT_TEMPLATE_TRANSLATION_H_

#include <cstdint>

#include "engine/text/segment_table.h"
#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"

// How one slot's span is translated.
struct TemplateOptions {
  int32_t unit_type = 6;             // 6 noun phrase, 7 adjective phrase, 9 adverbial
                                     // phrase, 11 verb phrase, 12 sentence
  int32_t form_index = 3;            // Korean verb form of the translation (0-14)
  int32_t lookup_flags = 0;          // added to the look-up flags
  int32_t option_bits = 0;           // added to the option word
  char affix[kTextBufferSize] = "";  // written behind the translation
};

// Reads a slot's text (|length| bytes at |text|) into |out|: pieces split at
// "/"; "NOCASE" (any case) folds every letter in the look-up, "DESU" (any
// case) asks for the polite style; a piece beginning with "NP", "AP", "VP",
// "DP" or "SE" gives the unit type, and after "AP" and "VP" the fourth
// character is the form letter (L Y D S T M G K R 1 2 3 4 B F; another
// letter keeps the dictionary form), optionally followed by "{affix}".
void ParseTemplateOptions(const char* text, int32_t length, TemplateOptions* out);

// The pieces a frame translation is built of, for this one and for the rows
// of a table (engine/text/table_rows.h).
//
// Starts the units over |text| (|length| bytes) with a root unit whose
// translation is the frame text |frame|, open at its end for the words of
// its children; the root unit or a negative status.
Status OpenFrameRoot(const char* text, int32_t length, const char* frame,
                     int32_t lookup_flags, int32_t option_word);
// The range of the whole text, held by |root|.
UnitRange FrameWholeRange(int32_t length, int32_t root);
// The root's word that stands for a child unit over |length| bytes at
// |position|.
TranWord FrameChildWord(int32_t position, int32_t length);
// The range of child unit |unit| of |root|, of |unit_type|, for segment
// |segment| (-1: none).
UnitRange FrameChildRange(int32_t root, int32_t unit, int32_t unit_type, int32_t segment);

// Translates the spans of |source_table| over |text| into the slots of
// |target_table| over |template_text|, and rewrites |target_table| with the
// spans of the translations in the filled frame (the current unit's text).
// 0 or a negative status: status::kBadRecord when the two tables do not have
// the same count, status::kBadArgument for a table that does not fit its
// text, status::kBadRange for a span that no unit can take, status::kBadRange
// too for a span whose translation has no place in the frame.
Status TranslateWithTemplate(const char* text, const char* template_text,
                             SegmentTable* source_table, SegmentTable* target_table);

#endif  // VELL_ENGINE_TEXT_TEMPLATE_TRANSLATION_H_
