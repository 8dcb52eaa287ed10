// Readings of numbers and special expressions: entry texts written for a
// number (with its counter forms and its units), for the expression that the
// special-expression recognizer matched (a date, a time, an amount, a name, a
// URL...), and for a token that begins with a number.  The Korean texts come
// from RenderNumberText; the entries are compiled into the per-sentence
// record buffer and their readings refer to it (source kind 4 or 6).
//
// The number module (number_units.h) must be open, and with it the grammar
// codes and the record buffer.

#ifndef VELL_LEXICON_NUMBERS_NUMBER_ENTRIES_H_
#define VELL_LEXICON_NUMBERS_NUMBER_ENTRIES_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/token_span.h"
#include "lexicon/numbers/special_expr_reading.h"

// The number entries of |text| (a digit text, rendered with the render bits
// of |flags|; the text itself when the rendering is empty) with the feature
// |feature|: one record headed by |text|, one reading of "+numc" at |start|,
// |length| bytes, with |flags|.  A learned-category filter in |mode| (bits
// 0x700) must let "+numc" pass.  The number of readings or a negative status.
Status MakeNumberEntries(ReadingList* list, int32_t start, int32_t length, uint16_t flags,
                         const char* text, const char* feature, int32_t mode);

// The readings of the special expression |expr| matched at |start|, |length|
// bytes, by its class; the expression's flags are ORed into |flags|.  An
// unknown class gives none.  The number of readings or a negative status.
Status SpecialExprEntries(ReadingList* list, int32_t length, int32_t start,
                          uint16_t flags, int32_t mode, const SpecialExprReading& expr);

// The readings of the special expression that the look-up's special source
// stands on at this position with |length| bytes (special_expr_source.h), as
// SpecialExprEntries.  0 when it holds none of that length.
Status AnalyzeNumberToken(ReadingList* list, int32_t length, int32_t start,
                          uint16_t flags, int32_t mode);

// The number reading of a token that begins with a number and goes on with
// something else ("5mm"): the number must be digits (no ordinal, word,
// decade or digit-by-digit form); its separators and "/" add the render bits
// 0x20 and 0x10 to the token's flags.  One "+numc" reading of the
// whole token; 0 when the token is not of this kind.
Status NumberFallbackReadings(const char* text, TokenSpan* span, ReadingList* list);

// Label mode: a number with a point at the sentence start (a list label such
// as "1.") is written in its label form ("1)").  Off at start-up.
void SetNumberLabelMode(int on);

#endif  // VELL_LEXICON_NUMBERS_NUMBER_ENTRIES_H_
