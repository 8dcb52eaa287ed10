// The small letter tables of dictionary entries: part-of-speech letters of case
// frames, conjugation classes of Korean translations, verb forms and ending
// codes.

#ifndef VELL_LEXICON_ENTRIES_CODE_LETTERS_H_
#define VELL_LEXICON_ENTRIES_CODE_LETTERS_H_

#include <cstddef>
#include <string>

#include "lexicon/base/status.h"

// Class letter of a case letter: S, O, P -> 'N'; C -> 'A'; V -> 'V'; D -> 'D';
// 0 for a blank, any other letter and NUL.
char PosLetterClass(char letter);
// 1 when the letter is a subclass letter of the grammar file, else 0.
int IsPosSubclassLetter(char letter);
// 1 when the grammar file knows the category name, else 0.
int IsPosCategoryName(const char* name);

// Conjugation classes of Korean translations.
struct ConjClassRow {
  char letter;
  std::string ending;  // CP949; empty for the classes without one
  const char* code;    // two-letter class code ("z" for row 0)
};
inline constexpr int kConjClassCount = 28;
// The 28 rows, built once.
const ConjClassRow* ConjClassTable();

// Row of the text's first letter; 0 for NUL or a blank; -1 unknown.
int ConjClassIndex(const char* text);
// Row whose code equals the text's first two letters; 0 for NUL, a blank or
// 'z'; -1 for 'A' without '{' at index 2, 'V' without '{' at index 4, or an
// unknown code.
int ConjCodeIndex(const char* text);
// When the text ends with the row's ending: 1, with the text less the ending in
// |stem|; otherwise 0 and the whole text.  A row outside 0-27 gives 1 and the
// whole text.  -4000 when |capacity| cannot hold what is written.
int ConjEndingMatches(int row, const char* text, char* stem, size_t capacity);
// 1 when the text begins with the row's ending (0 for a row outside 0-27).
int MatchConjEnding(int row, const char* text);

// Verb forms.
struct VerbFormRow {
  char letter;
  int prefix_length;
};
inline constexpr int kVerbFormCount = 15;
extern const VerbFormRow VerbFormTable[kVerbFormCount];

// Index 0-14; NUL gives 3; '*' and unknown letters -1.
int VerbFormIndex(char letter);
// The text advanced by the row's prefix length, at most to its end.
const char* SkipFormPrefix(int row, const char* text);

// (high << 4) | low of a two-letter ending code: the first letter one of
// "0IGLHJFDBS", the second one of "0IGLHUKCFS"; 0 when the first is unknown
// (an unknown second letter counts as 0).
int EndingCodeValue(const char* letters);

#endif  // VELL_LEXICON_ENTRIES_CODE_LETTERS_H_
