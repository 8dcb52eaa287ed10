/*
 * Spells English forms by applying suffix rules to a copy of the word, and serves the rule of each
 * numbered suffix code from a per-form table.
 */
#include "lexicon/inflection/inflection_suffix.h"

#include <cstring>
#include <string>

#include "platform/dbcs.h"

namespace {

// Rows in EnglishForm order, codes 1 to 13.
constexpr const char* kSuffixCodes[kEnglishFormCount][kSuffixCodeCount] = {
    // past
    {"ed", "d", "-ied", "+ed", "ked"},
    // past participle
    {"ed", "d", "-ied", "+ed", "ked"},
    // third person
    {"es", "s", "-ies"},
    // present participle
    {"ing", "-ing", "--ying", "+ing", "king"},
    // plural
    {"es", "s", "-ies", "+es", nullptr, "-ves", "--ves", nullptr, nullptr, "--en", "--es",
     "--a", "'s"},
    // comparative
    {"er", "r", "-ier", "+er", "ker"},
    // superlative
    {"est", "st", "-iest", "+est", "kest"},
};

// Width in bytes of the last character of |word|.
size_t LastCharWidth(const std::string& word) {
  // Walks from the start, because a trail byte can look like a lead byte. A lead byte with nothing
  // after it counts as one byte.
  size_t i = 0, width = 0;
  while (i < word.size()) {
    width = (dbcs::IsLeadByte(word[i]) && i + 1 < word.size()) ? 2 : 1;
    i += width;
  }
  return width;
}

}  // namespace

Status ApplySuffixRule(char* word, size_t capacity, const char* rule) {
  // Edits a copy, so the caller's word changes only after the whole rule succeeds and the result
  // fits.
  std::string w(word);
  // Example: baby with "-ies". The '-' gives bab, then i, e and s are appended, giving babies.
  for (const char* r = rule; *r != '\0'; ++r) {
    if (*r == '-' || *r == '+') {
      if (w.empty()) return status::kEntryBadIrregular;
      size_t width = LastCharWidth(w);
      if (*r == '-') {
        w.erase(w.size() - width);
      } else {
        w.append(w, w.size() - width, width);
      }
    } else {
      w.push_back(*r);
    }
  }
  // The capacity must also hold the NUL.
  if (w.size() + 1 > capacity) return status::kTextTooLong;
  std::memcpy(word, w.c_str(), w.size() + 1);
  return status::kOk;
}

const char* InflectionSuffixCode(EnglishForm form, int code) {
  if (form < 0 || form >= kEnglishFormCount || code < 1 || code > kSuffixCodeCount) {
    return nullptr;
  }
  // Codes are 1-based, so code 1 is column 0.
  return kSuffixCodes[form][code - 1];
}
