#include "lexicon/lookup/code_tokens.h"

#include <cstring>

#include "lexicon/base/case_mode.h"
#include "lexicon/entries/entry_templates.h"
#include "lexicon/lookup/part_lookup.h"
#include "lexicon/lookup/reading.h"

namespace {

// Longer tokens are not asked of the dictionaries part by part.
constexpr int32_t kLongestCodeToken = 255;
constexpr int32_t kShortestLibraryName = 5;  // "lib" and two letters
constexpr int32_t kLongestAcronym = 6;

bool IsSmall(char c) { return c >= 'a' && c <= 'z'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(char c) { return IsSmall(c) || IsCapital(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsVowel(char c) { return std::strchr("aeiouyAEIOUY", c) != nullptr && c != '\0'; }

// The bytes a code token is made of; anything else (quotes, brackets, the
// marks of URLs, e-mail addresses and markup, double-byte text) leaves the
// token to the other readers.
bool IsCodeByte(char c) {
  return IsLetter(c) || IsDigit(c) || c == '_' || c == '-' || c == '.' || c == '/' ||
         c == '~' || c == '+';
}

// "e.g", "i.e", "U.S": single letters between dots, prose.
bool IsLetterAbbreviation(const char* t, int32_t n) {
  if (n < 3) return false;
  for (int32_t i = 0; i < n; ++i)
    if (i % 2 == 0 ? !IsLetter(t[i]) : t[i] != '.') return false;
  return true;
}

// A dot between a letter or digit and a letter: a file name's extension, a
// dotted name ("foo.conf", "os.path"); not "e.g".
bool HasInnerDot(const char* t, int32_t n) {
  if (IsLetterAbbreviation(t, n)) return false;
  for (int32_t i = 1; i + 1 < n; ++i)
    if (t[i] == '.' && (IsLetter(t[i - 1]) || IsDigit(t[i - 1])) && IsLetter(t[i + 1]))
      return true;
  return false;
}

// Prefixes that join a word with a hyphen (re-enable, non-free, multi-arch):
// such a first part is no sign of code; the joined-word reader reads them.
bool IsWordPrefix(const char* t, int32_t n) {
  static const char* const kPrefixes[] = {
      "anti", "auto",  "bi",    "co",    "counter", "cross", "de",  "dis",
      "ex",   "extra", "in",    "inter", "intra",   "mid",   "mis", "multi",
      "non",  "out",   "over",  "post",  "pre",     "pro",   "re",  "self",
      "semi", "sub",   "super", "trans", "tri",     "ultra", "un",  "under",
  };
  if (n < 2 || n > 7) return false;
  char lower[8];
  for (int32_t i = 0; i < n; ++i)
    lower[i] = IsCapital(t[i]) ? static_cast<char>(t[i] + 32) : t[i];
  for (const char* p : kPrefixes)
    if (static_cast<int32_t>(std::strlen(p)) == n && std::memcmp(p, lower, n) == 0)
      return true;
  return false;
}

// Whether a dictionary holds the |n| bytes at |part| as a word of their own,
// in the case the sentence's look-up allows (the first letter folded).  The
// readings go to a list of this reader's own.
bool DictionaryHolds(const char* part, int32_t n, const TokenSpan& span) {
  if (n <= 0 || n > kLongestCodeToken) return false;
  char word[kLongestCodeToken + 1];
  std::memcpy(word, part, static_cast<size_t>(n));
  word[n] = '\0';
  static Reading scratch[256];
  ReadingList list;
  InitReadingList(&list, scratch, sizeof(scratch));
  ScopedCaseMode keep(KeyCaseMode);
  TokenSpan result;
  int32_t mode = (span.mode & 0xFF & ~kModeFallback) | kModeFoldFirst;
  Status found = LookUpPartText(word, n, 0, mode, &list, &result);
  return found > 0;
}

// Whether a part of a hyphenated token or of a slash pair is no word: it
// holds a digit or another mark, or no dictionary holds it.  A prefix before
// a hyphen is a word's part.
bool IsNoWord(const char* part, int32_t n, bool prefix_allowed, const TokenSpan& span) {
  if (n <= 0) return false;
  for (int32_t i = 0; i < n; ++i)
    if (!IsLetter(part[i])) return true;
  if (prefix_allowed && IsWordPrefix(part, n)) return false;
  return !DictionaryHolds(part, n, span);
}

// Whether the token is code by its parts (kHyphenated: split at '-';
// kSlashPair: at '/').  Hyphenated words that a dictionary holds with a blank
// or with nothing between them ("well known", "wellknown") are not code.
bool PartsSayCode(const char* t, int32_t n, char mark, const TokenSpan& span) {
  if (mark == '-') {
    char blank[kLongestCodeToken + 1];
    char joined[kLongestCodeToken + 1];
    int32_t j = 0;
    for (int32_t i = 0; i < n; ++i) {
      blank[i] = t[i] == '-' ? ' ' : t[i];
      if (t[i] != '-') joined[j++] = t[i];
    }
    if (DictionaryHolds(blank, n, span) || DictionaryHolds(joined, j, span)) return false;
  }
  int32_t begin = 0;
  for (int32_t i = 0; i <= n; ++i) {
    if (i < n && t[i] != mark) continue;
    bool last = i == n;
    if (IsNoWord(t + begin, i - begin, mark == '-' && !last, span)) return true;
    begin = i + 1;
  }
  return false;
}

Status LiteralReadings(const char* text, TokenSpan* span, ReadingList* list) {
  static const TemplateList kLiteral = {"+namc:::: {%s}", "=nouc:::: {%s}"};
  uint32_t before = list->used;
  span->firstLength = span->length;
  span->longestLength = span->length;
  Status added = EntryTemplateReadings(kLiteral.data(), kLiteral.size(), text, span, list,
                                       kSourceSynthesized);
  if (added > 0) {
    auto* readings = reinterpret_cast<Reading*>(list->base + before);
    for (Status i = 0; i < added; ++i) readings[i].flags |= kTokenProperName;
  }
  return added;
}

}  // namespace

CodeShape CodeTokenShape(const char* t, int32_t n) {
  if (t == nullptr || n < 2) return CodeShape::kProse;
  bool letter = false, digit = false, small = false, capital = false;
  bool underscore = false, plus = false, inner_capital = false;
  int32_t slashes = 0, hyphens = 0;
  for (int32_t i = 0; i < n; ++i) {
    char c = t[i];
    if (!IsCodeByte(c)) return CodeShape::kProse;
    letter = letter || IsLetter(c);
    digit = digit || IsDigit(c);
    small = small || IsSmall(c);
    capital = capital || IsCapital(c);
    underscore = underscore || c == '_';
    plus = plus || c == '+';
    if (c == '/') ++slashes;
    if (c == '-') ++hyphens;
    if (i > 0 && IsCapital(c) && IsSmall(t[i - 1])) inner_capital = true;
    // "~" only opens a path.
    if (c == '~' && i > 0) return CodeShape::kProse;
  }
  if (!letter) return CodeShape::kProse;
  char first = t[0];
  char last = t[n - 1];
  // Numbers, versions, options and marks are read elsewhere.
  if (IsDigit(first) || first == '-' || first == '_' || first == '+')
    return CodeShape::kProse;
  if (slashes > 0) {
    // "/usr", "~/", "./", "../".
    if (first == '/' || first == '~' || first == '.') return CodeShape::kPath;
    if (slashes >= 2 || (last == '/' && n > 1)) return CodeShape::kPath;
    if (HasInnerDot(t, n)) return CodeShape::kPath;
    return CodeShape::kSlashPair;
  }
  if (first == '~') return CodeShape::kProse;
  // A dot file: ".gitignore", ".config".
  if (first == '.') return IsLetter(t[1]) ? CodeShape::kPath : CodeShape::kProse;
  if (last == '.' || last == '-') return CodeShape::kProse;
  if (HasInnerDot(t, n)) return CodeShape::kPath;
  if (underscore || inner_capital) return CodeShape::kIdentifier;
  if (hyphens > 0) {
    for (int32_t i = 1; i < n; ++i)
      if (t[i] == '-' && t[i - 1] == '-') return CodeShape::kProse;
    return CodeShape::kHyphenated;
  }
  if (std::memchr(t, '.', n) != nullptr) return CodeShape::kProse;
  if (digit || plus) return CodeShape::kIdentifier;
  if (!small) return n <= kLongestAcronym ? CodeShape::kAcronym : CodeShape::kProse;
  if (capital) return CodeShape::kProse;
  if (n >= kShortestLibraryName && std::strncmp(t, "lib", 3) == 0)
    return CodeShape::kLibrary;
  for (int32_t i = 0; i < n; ++i)
    if (IsVowel(t[i])) return CodeShape::kProse;
  return CodeShape::kNoVowel;
}

Status CodeTokenReadings(const char* text, TokenSpan* span, ReadingList* list,
                         bool dictionary_missed) {
  if (text == nullptr || span == nullptr || list == nullptr || span->start < 0 ||
      span->length <= 0)
    return status::kBadArgument;
  const char* token = text + span->start;
  int32_t n = span->length;
  if (n > kLongestCodeToken) return 0;
  // Only a token of its own: not the rest of one that a reader of slashes or
  // hyphens has begun ("/or" of "and/or").
  if (span->start > 0) {
    char before = text[span->start - 1];
    if (IsLetter(before) || IsDigit(before) || IsCodeByte(before)) return 0;
  }
  // Before the dictionaries are asked, only the tokens that the readers of
  // hyphens and slashes would take apart.
  if (!dictionary_missed && std::memchr(token, '-', n) == nullptr &&
      std::memchr(token, '/', n) == nullptr && std::memchr(token, '.', n) == nullptr)
    return 0;
  CodeShape shape = CodeTokenShape(token, n);
  if (shape == CodeShape::kProse) return 0;
  if (!dictionary_missed && DictionaryHolds(token, n, *span)) return 0;
  if (shape == CodeShape::kHyphenated && !PartsSayCode(token, n, '-', *span)) return 0;
  if (shape == CodeShape::kSlashPair && !PartsSayCode(token, n, '/', *span)) return 0;
  return LiteralReadings(text, span, list);
}
