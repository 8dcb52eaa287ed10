// The look-up's questions to the engine above it: the edited-word cache, the
// special-expression recognizer and the chart parser's check of candidate
// readings.
//
// The lexicon never includes the engine.  The engine installs its answers
// when it starts (EngineInit) and leaves them installed; until then (in tools,
// the lexicon's own tests and fuzz targets) the defaults answer what the
// engine answers with no text under translation: no edited word, no special
// expression, every reading accepted.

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
  // The reading of |length| bytes that its last match handed out, in |out|;
  // its length, 0 when there is none.
  int32_t (*last_special_expr_reading)(int32_t length, SpecialExprReading* out);

  // --- The chart parser. --------------------------------------------------
  // Checks the readings built for part of a token, and may mark some of them
  // weaker (their subclass) in place; 0 when they may stand, else a negative
  // status.
  Status (*check_readings)(Reading* readings, int32_t count);
};

// Installs |hooks|, which must stay valid while installed; nullptr restores
// the defaults.  Called while no look-up runs.
void InstallLookUpHooks(const LookUpHooks* hooks);
// The hooks in force.
const LookUpHooks& CurrentLookUpHooks();

#endif  // VELL_LEXICON_LOOKUP_LOOKUP_HOOKS_H_
