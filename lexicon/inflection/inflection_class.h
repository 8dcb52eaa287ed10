// Inflection classes of translations and the conjugation-form letters of case
// frames.
//
// A reading stores its translation as a stem and the index of an inflection
// class; the class's ending is put back when the translation is shown.  The
// endings come from five tables searched in a fixed order.  Their texts are
// Japanese conjugation endings (kana, in CP949), so a Korean translation never
// takes a class from its ending: it keeps class 0, which strips and adds
// nothing, unless the entry names a class whose ending it carries.

#ifndef VELL_LEXICON_INFLECTION_INFLECTION_CLASS_H_
#define VELL_LEXICON_INFLECTION_INFLECTION_CLASS_H_

#include <cstddef>
#include <string>

#include "lexicon/base/status.h"

// The class letters in index order; index 0, the blank, is no class.
inline constexpr char kInflectionClassLetters[] = " IKGSTNBMRWCDEXYZAOVULPQFHJ";
inline constexpr int kInflectionClassCount = 27;

struct ClassEndingRow {
  std::string ending;       // CP949; matched against the end of a translation
  std::string class_name;   // CP949
  char letter;              // the class letter
  std::string stem_ending;  // what a stem of the class takes back; a suffix of |ending|
};

struct ClassEndingTable {
  const ClassEndingRow* rows;
  int count;
  int characters;  // two-byte characters in each ending of the table
};

inline constexpr int kClassEndingTableCount = 5;
// The five tables in search order: endings of three, two and one characters,
// then a second table of two and one of one character.  Built once.
const ClassEndingTable* ClassEndingTables();

// Index of the letter (upper-cased first) among kInflectionClassLetters;
// status::kEntryBadKoreanForm when it is not a class letter (NUL included).
int ClassIndexOfLetter(char letter);
// 0, or status::kEntryBadKoreanForm when the letter is not a class letter.
Status IsClassLetter(char letter);
// 0 with the letter of |class_index|; status::kEntryBadKoreanForm for an index
// outside the letters.
Status ClassLetterOf(int class_index, char* letter);

// The class of a translation that its entry gave none: only verbs (part of
// speech 9, 10, 11) and adjectives (3) have classes.  The last three, two and
// one two-byte characters of the translation are looked up in the tables in
// order; the first row whose ending equals one gives the class; no match, a
// translation that does not end in a two-byte character, or another part of
// speech gives class 0.  Always 0.
Status ClassFromEnding(const char* translation, int pos_number, int* class_index);

// Conjugation-form letters of case frames, in index order.
inline constexpr char kConjFormLetters[] = "ZMLWYBOSTKRCPFAN";
inline constexpr int kConjFormCount = 16;
// Index 0-15 of the letter; -1 for any other letter and NUL.
int FormIndexOfLetter(char letter);
// The letter of index 0-15; NUL for any other index.
char FormLetterOf(int index);

#endif  // VELL_LEXICON_INFLECTION_INFLECTION_CLASS_H_
