// Entry text of many made-up words, for the tests and the benchmark of the
// system dictionary builder: nouns with plurals, verbs with their four forms
// and adjectives with comparison, in turn, so that a dictionary of n entries
// has about 3 n keys.  Words are runs of consonant-vowel syllables, each
// different; their translations are made of Hangul syllables.

#ifndef VELL_LEXICON_DICTIONARIES_TESTS_GENERATED_ENTRIES_H_
#define VELL_LEXICON_DICTIONARIES_TESTS_GENERATED_ENTRIES_H_

#include <cstddef>
#include <string>
#include <vector>

namespace generated_entries {

// The made-up word of entry |i|: "ba", "ka", ..., "baba", ... (a number in
// base 60, one syllable a digit, with a fixed second syllable so that no word
// is a form of another).
inline std::string Word(size_t i) {
  static const char* const kOnsets = "bdfgjklmnprstvz";  // 15
  static const char* const kVowels = "aeio";             // 4
  std::string word;
  do {
    size_t digit = i % 60;
    word += kOnsets[digit / 4];
    word += kVowels[digit % 4];
    i /= 60;
  } while (i > 0);
  return word + "mu";
}

// A translation of a few Hangul syllables (UTF-8).
inline std::string Translation(size_t i) {
  static const char* const kSyllables[] = {"가", "나", "다", "라", "마", "바",
                                           "사", "아", "자", "차", "카", "타",
                                           "파", "하", "고", "노"};
  std::string out;
  do {
    out += kSyllables[i % 16];
    i /= 16;
  } while (i > 0);
  return out;
}

// The entry line of word |i|.
inline std::string Entry(size_t i) {
  switch (i % 3) {
    case 0:
      return Word(i) + "(n,*):" + Translation(i) + "\n";
    case 1:
      return Word(i) + "(v):" + Translation(i) + "하다 (H)::[SN][ON]\n";
    default:
      return Word(i) + "(a,**):" + Translation(i) + "한 (h)\n";
  }
}

// Entry text of |count| words, with a comment line every 1000 lines.
inline std::string EntryText(size_t count) {
  std::string text;
  text.reserve(count * 40);
  for (size_t i = 0; i < count; ++i) {
    if (i % 1000 == 0) text += "| words " + std::to_string(i) + " on\n";
    text += Entry(i);
  }
  return text;
}

// The keys of word |i| that a built dictionary holds: the word and its forms.
inline std::vector<std::string> Keys(size_t i) {
  std::string w = Word(i);
  switch (i % 3) {
    case 0:
      return {w, w + "s"};
    case 1:
      return {w, w + "ed", w + "s", w + "ing"};
    default:
      return {w, w + "er", w + "est"};
  }
}

}  // namespace generated_entries

#endif  // VELL_LEXICON_DICTIONARIES_TESTS_GENERATED_ENTRIES_H_
