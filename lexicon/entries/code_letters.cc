/*
 * Holds the letter tables of entry codes and the look-ups over them. The conjugation-class table
 * is built once, on its first use, from UTF-8 source rows whose endings are converted to CP949.
 * Class and code look-ups give row indexes into that table. ConjEndingMatches and MatchConjEnding
 * test a row's ending as a suffix or as a prefix of a text. The verb-form and ending-code
 * functions work from their own literal tables.
 */
#include "lexicon/entries/code_letters.h"

#include <array>
#include <cstring>

#include "lexicon/grammar/grammar_codes.h"
#include "platform/dbcs.h"
#include "platform/text_encoding.h"

namespace {

struct ConjClassSource {
  char letter;
  const char* ending;  // UTF-8
  const char* code;
};

// Row order fixes the indexes returned. When codes repeat, the first row wins: 'C' and 'c' both
// have "VC", so ConjCodeIndex gives 15 for it.
constexpr ConjClassSource kConjClasses[kConjClassCount] = {
    {'z', "", "z"},    {'H', "하다", "VH"}, {'h', "한", "AH"}, {'W', "다", "VW"},
    {'O', "다", "VO"}, {'o', "", "AO"},     {'U', "다", "VU"}, {'u', "", "AU"},
    {'R', "다", "VR"}, {'r', "", "AR"},     {'E', "다", "VE"}, {'e', "", "AE"},
    {'f', "", "AF"},   {'S', "다", "VS"},   {'s', "은", "AS"}, {'C', "다", "VC"},
    {'c', "운", "VC"}, {'B', "다", "VB"},   {'b', "운", "AB"}, {'L', "다", "VL"},
    {'l', "", "AL"},   {'D', "다", "VD"},   {'T', "다", "AY"}, {'Z', "인", "AZ"},
    {'N', "의", "AN"}, {'K', "다", "V0"},   {'k', "", "A0"},   {'x', "", "AX"},
};

// Length of the text up to |limit| bytes, without reading past its NUL.
size_t LengthUpTo(const char* text, size_t limit) {
  size_t n = 0;
  while (n < limit && text[n] != '\0') ++n;
  return n;
}

bool ValidRow(int row) { return row >= 0 && row < kConjClassCount; }

// NUL is refused because strchr would match the terminator and return the index of the end of the
// string.
int IndexIn(const char* letters, char c) {
  if (c == '\0') return -1;
  const char* at = std::strchr(letters, c);
  return at ? static_cast<int>(at - letters) : -1;
}

}  // namespace

// The letter's position in kFrom picks its class in kTo, and a blank there means none: 'P' is at 6
// and gives 'N', 'Q' is at 2 and gives 0.
char PosLetterClass(char letter) {
  static constexpr char kFrom[] = "SOQCVDP-=";
  static constexpr char kTo[] = "NN AVDN  ";
  int i = IndexIn(kFrom, letter);
  if (i < 0 || kTo[i] == ' ') return 0;
  return kTo[i];
}

int IsPosSubclassLetter(char letter) { return FindPosSubclass(letter) >= 0 ? 1 : 0; }

int IsPosCategoryName(const char* name) { return FindPosCode(name) != 0 ? 1 : 0; }

const ConjClassRow* ConjClassTable() {
  // A function-local static, so the conversion runs once and the returned pointer stays valid.
  static const std::array<ConjClassRow, kConjClassCount> table = [] {
    std::array<ConjClassRow, kConjClassCount> rows;
    for (int i = 0; i < kConjClassCount; ++i) {
      rows[i].letter = kConjClasses[i].letter;
      rows[i].ending = text_encoding::Cp949(kConjClasses[i].ending);
      rows[i].code = kConjClasses[i].code;
    }
    return rows;
  }();
  return table.data();
}

int ConjClassIndex(const char* text) {
  // Only the first byte is looked at.
  if (text[0] == '\0' || text[0] == ' ') return 0;
  const ConjClassRow* table = ConjClassTable();
  for (int i = 0; i < kConjClassCount; ++i)
    if (table[i].letter == text[0]) return i;
  return -1;
}

int ConjCodeIndex(const char* text) {
  // 'A' needs '{' after two letters and 'V' needs '{' after four: "AH{" gives row 2, "VH12{" gives
  // row 1, "VH" gives -1. The length test leaves out row 0's one-letter "z".
  if (text[0] == '\0' || text[0] == ' ' || text[0] == 'z') return 0;
  size_t len = LengthUpTo(text, 5);
  if (text[0] == 'A' && (len < 3 || text[2] != '{')) return -1;
  if (text[0] == 'V' && (len < 5 || text[4] != '{')) return -1;
  if (len < 2) return -1;
  const ConjClassRow* table = ConjClassTable();
  for (int i = 0; i < kConjClassCount; ++i)
    if (std::strlen(table[i].code) == 2 && std::strncmp(table[i].code, text, 2) == 0)
      return i;
  return -1;
}

// The ending counts only if it starts on a character boundary, so a trail byte that happens to
// match is not taken as a match. An empty ending always matches. The capacity is checked even on a
// mismatch, since the whole text is copied then.
int ConjEndingMatches(int row, const char* text, char* stem, size_t capacity) {
  size_t len = std::strlen(text);
  size_t keep = len;
  int result = 1;
  if (ValidRow(row)) {
    const std::string& ending = ConjClassTable()[row].ending;
    size_t n = ending.size();
    bool ends = n <= len && std::memcmp(text + len - n, ending.data(), n) == 0 &&
                dbcs::IsCharStart(text, len - n);
    if (ends)
      keep = len - n;
    else
      result = 0;
  }
  if (keep + 1 > capacity) return status::kTextTooLong;
  std::memcpy(stem, text, keep);
  stem[keep] = '\0';
  return result;
}

// A row with an empty ending matches any text.
int MatchConjEnding(int row, const char* text) {
  if (!ValidRow(row)) return 0;
  const std::string& ending = ConjClassTable()[row].ending;
  return std::strncmp(text, ending.c_str(), ending.size()) == 0 ? 1 : 0;
}

// Every prefix length is 0, so SkipFormPrefix currently returns every text unchanged.
const VerbFormRow VerbFormTable[kVerbFormCount] = {
    {'L', 0}, {'Y', 0}, {'D', 0}, {'S', 0}, {'T', 0}, {'M', 0}, {'G', 0}, {'K', 0},
    {'R', 0}, {'1', 0}, {'2', 0}, {'3', 0}, {'4', 0}, {'B', 0}, {'F', 0},
};

int VerbFormIndex(char letter) {
  // NUL maps to row 3, the 'S' row.
  if (letter == '\0') return 3;
  for (int i = 0; i < kVerbFormCount; ++i)
    if (VerbFormTable[i].letter == letter) return i;
  return -1;
}

const char* SkipFormPrefix(int row, const char* text) {
  if (row < 0 || row >= kVerbFormCount) return text;
  return text + LengthUpTo(text, static_cast<size_t>(VerbFormTable[row].prefix_length));
}

// E.g. "GL" gives high 2 and low 3, so 0x23. A NUL first letter gives 0 before the second one is
// read.
int EndingCodeValue(const char* letters) {
  int high = IndexIn("0IGLHJFDBS", letters[0]);
  if (high < 0) return 0;
  int low = IndexIn("0IGLHUKCFS", letters[1]);
  return high << 4 | (low < 0 ? 0 : low);
}
