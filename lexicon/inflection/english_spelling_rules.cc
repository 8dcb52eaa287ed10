#include "lexicon/inflection/english_spelling_rules.h"

#include <cstring>

#include "lexicon/base/byte_text.h"

namespace {

// The end of a word as the rules see it.
struct WordEnd {
  size_t length;
  char last;    // lower case
  char before;  // the letter before it, as stored; NUL when none
  char second;  // the letter before that; NUL when none
};

WordEnd EndOf(const char* word) {
  size_t n = std::strlen(word);
  return {n, FoldLower(word[n - 1]), n >= 2 ? word[n - 2] : '\0',
          n >= 3 ? word[n - 3] : '\0'};
}

bool In(const char* set, char c) { return c != '\0' && std::strchr(set, c) != nullptr; }

bool IsVowel(char c) { return In("aeiou", c); }

// A vowel that does not follow another vowel: the case in which a final
// consonant is doubled.
bool SingleVowelBefore(const WordEnd& w) {
  return IsVowel(w.before) && !IsVowel(w.second);
}

// "r" after a, i or u with a consonant (or nothing) before that, or a word
// ending in "fer": refer, referred.
bool DoublesFinalR(const WordEnd& w) {
  return (In("aiu", w.before) && !IsVowel(w.second)) ||
         (w.before == 'e' && w.second == 'f');
}

const char* Plural(const WordEnd& w) {
  if (w.length == 1) return "'s";
  switch (w.last) {
    case 'e':
      return w.before == 'f' ? "--ves" : "s";  // knife, knives
    case 'f':
      return In("aeiloru", w.before) ? "-ves" : "s";  // leaf, leaves
    case 'h':
      return In("cs", w.before) ? "es" : "s";
    case 'x':  // box, boxes
    case 'z':
      return "es";
    case 'm':
      return (w.before == 'u' && In("td", w.second)) ? "--a" : "s";  // datum, data
    case 'n':
      return (w.before == 'a' && w.second == 'm') ? "--en" : "s";  // man, men
    case 'o':
      return In("grt", w.before) ? "es" : "s";  // hero, heroes
    case 's':
      return (w.before == 'i' && In("sx", w.second)) ? "--es" : "es";  // axis, axes
    case 'y':
      return In("aeiouwy", w.before) ? "s" : "-ies";
    default:
      return "s";
  }
}

const char* ThirdPerson(const WordEnd& w) {
  switch (w.last) {
    case 'h':
      return In("sc", w.before) ? "es" : "s";
    case 's':
    case 'x':
    case 'z':
      return "es";
    case 'o':
      return In("grt", w.before) ? "es" : "s";
    case 'y':
      return IsVowel(w.before) ? "s" : "-ies";
    default:
      return "s";
  }
}

const char* Past(const WordEnd& w) {
  if (w.last < 'b' || w.last > 'z') return "ed";
  switch (w.last) {
    case 'c':
      return "ked";  // picnic, picnicked
    case 'e':
      return "d";
    case 'h':
    case 'i':
    case 'j':
    case 'o':
    case 'q':
    case 'u':
    case 'w':
    case 'x':
      return "ed";
    case 'm':
    case 'n':
      if (!IsVowel(w.before) || IsVowel(w.second)) return "ed";
      return w.length <= 5 ? "+ed" : "ed";  // plan, planned; happen, happened
    case 'r':
      return DoublesFinalR(w) ? "+ed" : "ed";
    case 'y':
      return IsVowel(w.before) ? "ed" : "-ied";
    case 't':
      if (w.length > 4) return "ed";  // visit, visited
      [[fallthrough]];
    default:  // b, d, f, g, k, l, p, s, t, v, z
      return SingleVowelBefore(w) ? "+ed" : "ed";
  }
}

const char* PresentParticiple(const WordEnd& w) {
  switch (w.last) {
    case 'b':
    case 'd':
    case 'g':
    case 'k':
    case 'l':
    case 'p':
    case 's':
    case 'v':
    case 'z':
      return SingleVowelBefore(w) ? "+ing" : "ing";
    case 'c':
      return "king";
    case 'e':
      if (In("oye", w.before)) return "ing";
      return w.before == 'i' ? "--ying" : "-ing";  // die, dying; make, making
    case 'm':
    case 'n':
      return (SingleVowelBefore(w) && w.length <= 5) ? "+ing" : "ing";
    case 'r':
      return DoublesFinalR(w) ? "+ing" : "ing";
    case 't':
      return (SingleVowelBefore(w) && w.length <= 4) ? "+ing" : "ing";
    default:
      return "ing";
  }
}

// The comparative and the superlative pass the same tests; |plain|, |doubled|,
// |with_k|, |after_e| and |from_y| are the suffix rules of one of them.
struct ComparisonSuffixes {
  const char* plain;
  const char* doubled;
  const char* with_k;
  const char* after_e;
  const char* from_y;
};

constexpr ComparisonSuffixes kComparative = {"er", "+er", "ker", "r", "-ier"};
constexpr ComparisonSuffixes kSuperlative = {"est", "+est", "kest", "st", "-iest"};

const char* Comparison(const WordEnd& w, const ComparisonSuffixes& s) {
  if (w.length >= 9) return "";
  if (w.last < 'b' || w.last > 'z') return s.plain;
  switch (w.last) {
    case 'c':
      return w.before == 'i' ? "" : s.with_k;  // basic stays
    case 'e':
      return s.after_e;
    case 'h':
    case 'i':
    case 'j':
    case 'o':
    case 'q':
    case 'u':
    case 'w':
    case 'x':
      return s.plain;
    case 'y':
      return In("aeiouwy", w.before) ? s.plain : s.from_y;
    case 'm':
    case 'n':
    case 'r':
      if (!In("aiu", w.before)) return s.plain;
      return IsVowel(w.second) ? s.plain : s.doubled;
    default:  // b, d, f, g, k, l, p, s, t, v, z
      if (!IsVowel(w.before)) return s.plain;
      return IsVowel(w.second) ? s.plain : s.doubled;  // big, bigger
  }
}

}  // namespace

const char* SpellingRule(EnglishForm form, const char* word) {
  if (word[0] == '\0') return nullptr;
  WordEnd w = EndOf(word);
  switch (form) {
    case kFormPlural:
      return Plural(w);
    case kFormThirdPerson:
      return ThirdPerson(w);
    case kFormPast:
    case kFormPastParticiple:
      return Past(w);
    case kFormPresentParticiple:
      return PresentParticiple(w);
    case kFormComparative:
      return Comparison(w, kComparative);
    case kFormSuperlative:
      return Comparison(w, kSuperlative);
    default:
      return nullptr;
  }
}
