// The special-expression recognizer: at a position of a sentence, whether a
// URL, an e-mail address, a telephone number, a date, a time of day, a year
// or decade, an amount of money, a percentage, a labelled, section or patent
// number, a name with a title, a street number or a plain number starts
// there, with its length, its Korean reading and its result class.  The
// look-up asks it at every token (through its hooks) and turns the readings
// into dictionary-like entries (lexicon/numbers/number_entries.h).
//
// Two readings may come of one match: the first token's own reading ("12" of
// "12 May 1999") is handed out first and the whole expression is left for
// NextSpecialExprReading.  URLs, e-mail addresses, telephone numbers,
// digits joined by a hyphen (02110-1301) and copyright notices are kept as
// they stand (class kKeptAsWritten, render flag 0x1000).
//
// With RecognizerOptions bit 0x02 the grammar (special_parse.h) reads the
// expression; without it only a number token is read.  One recognizer per
// engine: the match state lives until the next MatchSpecialExpr.

#ifndef VELL_ENGINE_SPECIAL_SPECIAL_EXPR_H_
#define VELL_ENGINE_SPECIAL_SPECIAL_EXPR_H_

#include <cstdint>

#include "lexicon/numbers/special_expr_reading.h"

// Result classes of the readings.
namespace special_class {
inline constexpr int32_t kStreetNumber = 1001;
inline constexpr int32_t kTitledName = 1002;
inline constexpr int32_t kCapitalName = 1003;
inline constexpr int32_t kFiscalYear = 1102;
inline constexpr int32_t kYear = 1103;  // year, era year, decade, century, season
inline constexpr int32_t kFullDate = 1104;
inline constexpr int32_t kMonthDate = 1105;
inline constexpr int32_t kHourTime = 1107;
inline constexpr int32_t kDayPart = 1108;
inline constexpr int32_t kZonedTime = 1110;
inline constexpr int32_t kClockTime = 1111;
inline constexpr int32_t kClockSeconds = 1112;
inline constexpr int32_t kRange = 1200;
inline constexpr int32_t kOrdinal = 1201;
inline constexpr int32_t kYearNumber = 1202;
inline constexpr int32_t kNumber = 1203;
inline constexpr int32_t kHour = 1204;    // numbers up to 24
inline constexpr int32_t kMinute = 1205;  // numbers 25-59
inline constexpr int32_t kListLabel = 1206;
inline constexpr int32_t kMoney = 1207;
inline constexpr int32_t kLabelledNumber = 1209;
inline constexpr int32_t kCodeNumber = 1210;
inline constexpr int32_t kFraction = 1211;
inline constexpr int32_t kApostropheYear = 1212;
inline constexpr int32_t kPercentage = 1213;
inline constexpr int32_t kDuration = 1214;
inline constexpr int32_t kLeftBracket = 1301;
inline constexpr int32_t kRightBracket = 1302;
inline constexpr int32_t kBar = 1303;
inline constexpr int32_t kKeptAsWritten = 1304;  // URL, e-mail address, telephone number
inline constexpr int32_t kClaim = 1305;
}  // namespace special_class

// The render flag of a reading kept as it stands.
inline constexpr uint16_t kSpecialKeepText = 0x1000;

// The length of the first reading of the expression at |text| (0 when none
// starts there), with its Korean text in |out_text| (kMaxSpecialExprText + 1
// bytes), its class and flags.  |sentence_start| non-zero at the sentence's
// first position.  *out_date_length: the expression's length for a date or a
// clock time, the length of a reading kept as written, else 0.  Any out
// pointer may be null.
int32_t MatchSpecialExpr(const char* text, int32_t sentence_start, char* out_text,
                         int32_t* out_class, uint16_t* out_flags,
                         int32_t* out_date_length);

// The second reading that the last match left (the whole expression): its
// length, text, class and flags; 0 when none is left.  It is handed out once.
int32_t NextSpecialExprReading(char* out_text, int32_t* out_class, uint16_t* out_flags);

// The match value of the reading handed out last: how many of its words are
// plain capitalised words (a capital and lower-case letters), as opposed to
// initials and prefixed family names.  A name of two or more such words
// ("Annual Report", "New Project") is weaker evidence of a name than one with
// an initial or a prefix ("J. Smith", "O'Brien"); its entries take the
// weaker mark.  0 for readings that are not names.
int32_t SpecialExprMatchValue();

// The length of a URL at |text| (a scheme of the table, or "www."): up to the
// first blank, without the punctuation that ends the sentence around it; 0
// when none starts there.
int32_t UrlPrefixLength(const char* text);

// The length of what is kept as it stands at |text|: a URL (in angle
// brackets too, "<https://example.org>", which are kept with it), an e-mail address
// or a telephone number ("555-1234", "02-555-1234", "+82 2 555 1234",
// "(02) 555-1234"), two groups of digits joined by a hyphen (a postal
// code with its extension: "02110-1301"), or a copyright notice with its
// years and holders ("Copyright (C) 2008-2019, 2022 Anthony Green and Red
// Hat, Inc."); 0 when none starts there.
int32_t KeptTextLength(const char* text);

// The number token alone at |text| (the reading when the grammar is off):
// its length, with its text, class and flags; 0 when none.
int32_t SimpleNumberToken(const char* text, char* out_text, int32_t* out_class,
                          uint16_t* out_flags);

#endif  // VELL_ENGINE_SPECIAL_SPECIAL_EXPR_H_
