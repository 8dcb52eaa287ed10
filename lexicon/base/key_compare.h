// Key comparison shared by every dictionary.
//
// Keys are ordered with 'A'-'Z' folded to lower case (no other byte changes);
// between keys equal in lower case the process-wide KeyCaseMode decides:
//   0  exact: every byte must be equal;
//   1  the text's first letter may be upper case where the key has lower case;
//   2  any letter of the text may be upper case where the key has lower case.
// The first argument is always the text searched for, the second the stored
// key.  Results order the text against the key like strcmp: < 0, 0 (a match),
// > 0.  Bytes compare as unsigned.

#ifndef VELL_LEXICON_BASE_KEY_COMPARE_H_
#define VELL_LEXICON_BASE_KEY_COMPARE_H_

#include <cstddef>

// Order of a text and a key of the sorted key files.
int CompareDictKeys(const char* text, const char* key);
// 0 when the first |n| bytes match under the case mode (a key that ends early
// compares its NUL); otherwise the order.
int MatchDictKey(const char* text, const char* key, size_t n);
// 0 when the key matches the text over |n| bytes and the text ends a word
// there; negative when the text sorts first; positive otherwise (also when the
// word goes on).
int MatchKeyAtText(const char* text, const char* key, size_t n);
// MatchKeyAtText, except that a text whose first unequal byte is a delimiter
// sorts first (block search of the key index, keyword table).
int MatchDictWord(const char* text, const char* key, size_t n);

// The keyed-store twins (user and learning dictionaries, headword codes): the
// same rules, except that a first byte '#' sorts before a first byte '"'.
int CompareStoreKeys(const char* text, const char* key);
// Twin of MatchDictWord.
int MatchStoreKey(const char* text, const char* key, size_t n);
// Twin of MatchKeyAtText.
int MatchStoreWord(const char* text, const char* key, size_t n);

#endif  // VELL_LEXICON_BASE_KEY_COMPARE_H_
