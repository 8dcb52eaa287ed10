// NOT BUILT YET: the synthesized readings (numbers, special expressions,
// unknown words, edited words) and the special tokens (hyphen- and
// slash-joined words, contractions, the possessive "'s") that the look-up
// calls.  Declared here as narrowly as the look-up needs them, under the
// names their modules give them; synth_readings_not_built_yet.cc answers
// every call with "nothing read".  When the modules land, this file and its
// answers are deleted and their own headers included instead.

#ifndef VELL_LEXICON_SYNTH_READINGS_NOT_BUILT_YET_H_
#define VELL_LEXICON_SYNTH_READINGS_NOT_BUILT_YET_H_

#include <cstdint>

#include "engine/grammar_codes.h"
#include "engine/special_expr_reading.h"
#include "engine/status.h"
#include "lexicon/reading_list.h"
#include "lexicon/token_span.h"

// The number module (number units, entry slots).  Answer: 0, nothing opened.
Status OpenNumberModule(const char* featurePath);
void CloseNumberModule();

// The readings of a special expression matched at |start|, |length| bytes.
// Answer: 0.
Status SpecialExprEntries(ReadingList* list, int32_t length, int32_t start,
                          uint16_t flags, int32_t mode, const SpecialExprReading& expr);

// The fallback readings of a token that no source read.  Answer: 0.
Status FallbackReadings(const char* text, TokenSpan* span, ReadingList* list);
// The entry of an edited word (flag 0x1000).  Answer: 0.
Status EditedWordEntry(const char* text, TokenSpan* span, ReadingList* list);
// Hyphen- and slash-joined tokens.  Answer: 0, the span unchanged.
Status JoinedWordReadings(const char* text, TokenSpan* span, ReadingList* list);
Status SlashWordReadings(const char* text, TokenSpan* span, ReadingList* list);
// The possessive "'s" read as "is" and "has".  Answer: 0.
Status PossessiveSReadings(TokenSpan* span, ReadingList* list);

// |code| with its subclass |n| rows weaker.  Answer: |code| unchanged.
PosCode ShiftPosSubclass(PosCode code, int n);

#endif  // VELL_LEXICON_SYNTH_READINGS_NOT_BUILT_YET_H_
