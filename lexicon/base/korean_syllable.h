// Korean syllables as two-byte CP949 codes: open syllables and their vowels,
// adding and removing a final consonant, bright and dark vowels, and moving a
// syllable to another vowel with the same initial consonant.
//
// Generation changes words one syllable at a time, in place: every operation
// here rewrites (at most) the two bytes of one syllable and never changes the
// length of a text.
//
// Numbering of initial consonants (1-19): ㄱ ㄴ ㄷ ㄹ ㅁ ㅂ ㅅ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ,
// then the doubled ㄲ ㄸ ㅃ ㅆ ㅉ.  Of vowels (1-21): ㅏ ㅑ ㅓ ㅕ ㅗ ㅛ ㅜ ㅠ ㅡ ㅣ
// ㅐ ㅒ ㅔ ㅖ ㅚ ㅟ ㅢ ㅘ ㅝ ㅙ ㅞ.
//
// The tables are built once from the Hangul syllable arithmetic and the CP949
// mapping, on first use or by InitSyllableTables at engine start.

#ifndef VELL_LEXICON_BASE_KOREAN_SYLLABLE_H_
#define VELL_LEXICON_BASE_KOREAN_SYLLABLE_H_

#include "lexicon/base/status.h"

inline constexpr int kVowelA = 1;     // ㅏ
inline constexpr int kVowelYa = 2;    // ㅑ
inline constexpr int kVowelEo = 3;    // ㅓ
inline constexpr int kVowelYeo = 4;   // ㅕ
inline constexpr int kVowelO = 5;     // ㅗ
inline constexpr int kVowelYo = 6;    // ㅛ
inline constexpr int kVowelU = 7;     // ㅜ
inline constexpr int kVowelYu = 8;    // ㅠ
inline constexpr int kVowelEu = 9;    // ㅡ
inline constexpr int kVowelI = 10;    // ㅣ
inline constexpr int kVowelAe = 11;   // ㅐ
inline constexpr int kVowelYae = 12;  // ㅒ
inline constexpr int kVowelE = 13;    // ㅔ
inline constexpr int kVowelYe = 14;   // ㅖ
inline constexpr int kVowelOe = 15;   // ㅚ
inline constexpr int kVowelWi = 16;   // ㅟ
inline constexpr int kVowelUi = 17;   // ㅢ
inline constexpr int kVowelWa = 18;   // ㅘ
inline constexpr int kVowelWo = 19;   // ㅝ
inline constexpr int kVowelWae = 20;  // ㅙ
inline constexpr int kVowelWe = 21;   // ㅞ

// The final-consonant tables.  An add table holds every open syllable and its
// form with that final; a remove table every syllable with that final and its
// open form.
enum class FinalConsonantTable {
  kAddNieun,      // + ㄴ
  kAddRieul,      // + ㄹ
  kAddBieup,      // + ㅂ
  kAddSsangSiot,  // + ㅆ
  kAddSiot,       // + ㅅ
  kAddHieut,      // + ㅎ
  kRemoveDigeut,  // - ㄷ
  kRemoveRieul,   // - ㄹ
  kRemoveNieun,   // - ㄴ
  kRemoveSiot,    // - ㅅ
  kRemoveBieup,   // - ㅂ
};
inline constexpr int kFinalConsonantTableCount = 11;

// The vowel rows: 19 syllables sharing a vowel (and final), one per initial.
// Rows that are used together share an order of initials, and a syllable at
// position n of one row maps to position n of another of the same order.
enum class VowelRow {
  // First order, ㄱ ㄴ ㄷ ㄹ ㅁ ㅂ ㅅ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ ㄲ ㄸ ㅃ ㅆ ㅉ.
  // ㅓ-type contraction: ㅓ; ㅐ; ㅐ with ㅆ.
  // ㅡ-type contraction: ㅡ; ㅏ; ㅓ; ㅏ with ㅆ; ㅓ with ㅆ.
  // ㅎ-type change: ㅐ; ㅒ; ㅖ.
  kEo,
  kAe,
  kAeSsangSiot,
  kEu,
  kA,
  kASsangSiot,
  kEoSsangSiot,
  kYae,
  kYe,
  // Second order, ㅇ ㄱ ㄷ ㄴ ㄹ ㅁ ㅂ ㅅ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ ㄲ ㄸ ㅃ ㅆ ㅉ.
  // ㅣ contraction: ㅣ; ㅕ; ㅕ with ㅆ.
  // General contraction: ㅜ; ㅝ; ㅡ; ㅏ; ㅓ; ㅐ; ㅣ; ㅕ; ㅝ with ㅆ; ㅢ.
  kGeneralI,
  kGeneralYeo,
  kGeneralYeoSsangSiot,
  kGeneralU,
  kGeneralWo,
  kGeneralEu,
  kGeneralA,
  kGeneralEo,
  kGeneralAe,
  kGeneralWoSsangSiot,
  kGeneralUi,
};
inline constexpr int kVowelRowCount = 20;

// Builds the tables now rather than on first use; 0.
Status InitSyllableTables();

// The vowel number (1-21) of an open syllable at |syllable|; 0 for a syllable
// with a final consonant, any other two-byte character, or a single byte.
int OpenSyllableVowel(const char* syllable);

// Rewrites the two bytes at |syllable| by |table|: 1 when the table holds the
// syllable, else 0 and the bytes stay.
int AddFinalConsonant(char* syllable, FinalConsonantTable table);

// 1 when the syllable's vowel is ㅏ, ㅑ or ㅗ (with or without a final); 0 for
// any other syllable, any other character and a single byte.
int IsBrightSyllable(const char* syllable);

// Writes over |syllable| the syllable at its position in |to|: 1, or 0 when the
// syllable is not in |from| (or the rows' orders differ) and the bytes stay.
int MapVowelRow(char* syllable, VowelRow from, VowelRow to);

// 1 when |text| is exactly the syllable 돕 or 도.
int IsDoStem(const char* text);

#endif  // VELL_LEXICON_BASE_KOREAN_SYLLABLE_H_
