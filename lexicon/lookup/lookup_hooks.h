// The look-up's questions to the engine above it: the edited-word cache, the
// special-expression recognizer, the chart parser's check of candidate
// readings, and the nested units of the unit under translation.
//
// The lexicon never includes the engine.  The engine installs its answers
// when it starts (EngineInit) and leaves them installed; until then (in tools,
// the lexicon's own tests and fuzz targets) the defaults answer what the
// engine answers with no text under translation: no edited word, no special
// expression, every reading accepted, no nested unit.

#ifndef VELL_LEXICON_LOOKUP_LOOKUP_HOOKS_H_
#define VELL_LEXICON_LOOKUP_LOOKUP_HOOKS_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/token_span.h"
#include "lexicon/numbers/special_expr_reading.h"

// Every member is set.  Spans are positions of the sentence under look-up.
struct LookUpHooks {
  // --- The edited-word cache. ---------------------------------------------
  // Forgets every edited word.
  void (*clear_edited_words)();
  // ORs the edit code of the word with the span's (start, length) into its
  // mode.
  void (*edited_word_code)(TokenSpan* span);
  // The chosen translation of the span's word as its only reading: 1; 0 when
  // there is none; status::kNoRoom when the list is full.
  Status (*look_up_edited_word)(TokenSpan* span, ReadingList* list);
  // 1 when an edited word starts at the span's start (the span is fitted to
  // it); with |cut|, -1 when one starts inside the span (its end moves
  // there); else 0.
  int32_t (*fit_token_to_edited_word)(TokenSpan* span, int32_t cut);

  // --- The special-expression recognizer. ---------------------------------
  // The length of the first reading of the special expression (a URL, a
  // date, a number...) at |text|, with its Korean text in |outText| (at
  // least kMaxSpecialExprText + 1 bytes), its class and flags; 0 when none
  // starts there.  |sentenceStart| non-zero at the sentence's first position.
  int32_t (*match_special_expr)(const char* text, int32_t sentenceStart, char* outText,
                                int32_t* outClass, uint16_t* outFlags,
                                int32_t* outDateLength);
  // The length of the second reading that the last match left (the whole
  // expression), with its text, class and flags; 0 when none.
  int32_t (*next_special_expr_reading)(char* outText, int32_t* outClass,
                                       uint16_t* outFlags);
  // The match value of the reading handed out last (2 or more: a weaker
  // name).
  int32_t (*special_expr_match_value)();

  // --- The chart parser. --------------------------------------------------
  // Checks the readings built for part of a token, and may mark some of them
  // weaker (their subclass) in place; 0 when they may stand, else a negative
  // status.
  Status (*check_readings)(Reading* readings, int32_t count);

  // --- Nested units of the unit under translation. ------------------------
  // 1 when a nested unit starts at span->start (the span is stretched to it
  // and marked), else 0.
  int32_t (*match_nested_unit)(const char* text, TokenSpan* span);
  // The start of the next nested unit at or after |offset|; -1 with no unit
  // under translation.
  int32_t (*next_nested_unit_start)(int32_t offset);
  // The readings of the nested unit that the span stands for: their number or
  // a negative status.
  Status (*look_up_nested_unit)(const char* text, TokenSpan* span, ReadingList* list);
};

// Installs |hooks|, which must stay valid while installed; nullptr restores
// the defaults.  Called while no look-up runs.
void InstallLookUpHooks(const LookUpHooks* hooks);
// The hooks in force.
const LookUpHooks& CurrentLookUpHooks();

#endif  // VELL_LEXICON_LOOKUP_LOOKUP_HOOKS_H_
