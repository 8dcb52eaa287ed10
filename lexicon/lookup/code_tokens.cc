#include "lexicon/lookup/code_tokens.h"

#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/entries/entry_templates.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/part_lookup.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_runs.h"
#include "platform/text_encoding.h"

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

// Wildcards and brackets of a file pattern, never its first byte.
bool IsGlobByte(char c) { return c == '*' || c == '?' || c == '[' || c == ']'; }

// A star inside a token that is no path: a target or file pattern whose
// wildcard runs on into more of it ("powerpc*-linux", "mips*-*-linux",
// "lib*foo", "x86_64-*"), the stars of a pointer after a C type or an
// identifier ("char*", "void**", "size_t*"), or stars only before or after
// a word ("*mandir", "mips*", "prices*"), which the dictionaries decide
// (StarredWordStem below).
bool IsStarPattern(const char* t, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (t[i] != '*') return std::memchr(t, '*', n) != nullptr;
  return false;
}

// The C types whose pointers ("char*", "void**") are code as they stand.
bool IsCType(const char* t, int32_t n) {
  static const char* const kCTypes[] = {"char", "void",  "int",   "uint",
                                        "bool", "float", "double"};
  for (const char* type : kCTypes)
    if (static_cast<int32_t>(std::strlen(type)) == n &&
        std::memcmp(type, t, static_cast<size_t>(n)) == 0)
      return true;
  return false;
}

// A word of letters with stars only before it (|*lead| of them) or after
// it: "*mandir", "**BACKWARDS", "mips*", "FILE*"; its letters are |*stem|
// bytes from t + *lead.  A C type's pointer ("char*") is code as it stands.
bool StarredWordStem(const char* t, int32_t n, int32_t* lead, int32_t* stem) {
  int32_t begin = 0;
  while (begin < n && t[begin] == '*') ++begin;
  int32_t end = n;
  while (end > begin && t[end - 1] == '*') --end;
  if (end == begin || (begin == 0 && end == n)) return false;
  for (int32_t i = begin; i < end; ++i)
    if (!IsLetter(t[i])) return false;
  if (begin == 0 && IsCType(t, end)) return false;
  *lead = begin;
  *stem = end - begin;
  return true;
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

// The dictionaries' readings of the |n| bytes at |part| as a word of their
// own, in the case the sentence's look-up allows (the first letter folded),
// in a list of this reader's own (|list| is set to it); their number.
Status ScratchReadings(const char* part, int32_t n, const TokenSpan& span,
                       ReadingList* list) {
  if (n <= 0 || n > kLongestCodeToken) return 0;
  char word[kLongestCodeToken + 1];
  std::memcpy(word, part, static_cast<size_t>(n));
  word[n] = '\0';
  static Reading scratch[256];
  InitReadingList(list, scratch, sizeof(scratch));
  ScopedCaseMode keep(KeyCaseMode);
  TokenSpan result;
  int32_t mode = (span.mode & 0xFF & ~kModeFallback) | kModeFoldFirst;
  Status found = LookUpPartText(word, n, 0, mode, list, &result);
  return found > 0 ? found : 0;
}

// Whether a dictionary holds the |n| bytes at |part| as a word of their own.
bool DictionaryHolds(const char* part, int32_t n, const TokenSpan& span) {
  ReadingList list;
  return ScratchReadings(part, n, span, &list) > 0;
}

// Whether a part of a hyphenated token or of a slash pair is no word: it
// holds a digit or another mark, no dictionary holds it, or the dictionaries
// hold it only as a name written in small letters, as a program's is
// ("git-daemon", "gpg-agent").  A prefix before a hyphen is a word's part.
bool IsNoWord(const char* part, int32_t n, bool prefix_allowed, const TokenSpan& span) {
  if (n <= 0) return false;
  bool small = true;
  for (int32_t i = 0; i < n; ++i) {
    if (!IsLetter(part[i])) return true;
    small = small && !IsCapital(part[i]);
  }
  if (prefix_allowed && IsWordPrefix(part, n)) return false;
  ReadingList list;
  const Status found = ScratchReadings(part, n, span, &list);
  if (found <= 0) return true;
  if (!small) return false;
  const auto* readings = reinterpret_cast<const Reading*>(list.base);
  for (Status i = 0; i < found; ++i) {
    char tag[kPosTagSize];
    FormatPosTag(static_cast<PosCode>(readings[i].posCode), tag);
    if (tag[1] != 'n' || tag[2] != 'a') return false;
  }
  return true;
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

// A word of small letters (the first may be a capital) right before a colon
// and a blank, as change logs name the part of a program that a change
// touches ("iio: adc: fix ...", "- [arm64] phy: ...", "Xext: fix ...").  Only a word no
// dictionary holds is one.
bool IsComponentLabel(const char* text, const TokenSpan* span) {
  const char* token = text + span->start;
  int32_t n = span->length;
  if (n < 2) return false;
  // "Xext: ...": the first letter may be a capital.
  for (int32_t i = 0; i < n; ++i)
    if (!IsSmall(token[i]) && !(i == 0 && IsCapital(token[i]))) return false;
  if (span->start + n + 1 > span->end || token[n] != ':') return false;
  char after = span->start + n + 1 < span->end ? token[n + 1] : '\0';
  return after == '\0' || after == ' ' || after == '\t' || after == '\r' || after == '\n';
}

bool SpanOk(const char* text, const TokenSpan* span, const ReadingList* list) {
  return text != nullptr && span != nullptr && list != nullptr && span->start >= 0 &&
         span->length > 0;
}

// Whether the span is a token of its own that is not too long to read: not
// the rest of one that a reader of slashes or hyphens has begun ("/or" of
// "and/or").
bool OwnToken(const char* text, const TokenSpan& span) {
  if (span.length > kLongestCodeToken) return false;
  return span.start == 0 || !IsCodeByte(text[span.start - 1]);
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

// ---- Initialisms.

// Letters between dots that no dictionary holds ("U.S.", "w.r.t.", "M.I.T.",
// "a.k.a"): an initialism, written as it stands, read as a name with the
// particle of its last letter.  The dot behind its last letter is its own
// when the sentence goes on after it ("the U.S. copyright law"); at the
// sentence's end it stays the sentence's.
Status InitialismReadings(const char* text, TokenSpan* span, ReadingList* list) {
  int32_t n = span->length;
  int32_t after = span->start + n;
  if (text[after - 1] != '.' && after < span->end && text[after] == '.') {
    int32_t q = after + 1;
    while (q < span->end && (text[q] == ' ' || text[q] == '\t')) ++q;
    if (q < span->end && text[q] != '\0') ++span->length;
  }
  return LiteralReadings(text, span, list);
}

// A name with an index in square brackets, as code writes an element of an
// array ("arg[i]", "M[]", "row[n+1]", "table[i][j]").
bool IsIndexedName(const char* t, int32_t n) {
  int32_t i = 0;
  while (i < n && (IsLetter(t[i]) || IsDigit(t[i]) || t[i] == '_')) ++i;
  if (i == 0 || IsDigit(t[0]) || i >= n) return false;
  while (i < n) {
    if (t[i] != '[') return false;
    ++i;
    while (i < n &&
           (IsLetter(t[i]) || IsDigit(t[i]) || std::strchr("_+-*", t[i]) != nullptr))
      ++i;
    if (i >= n || t[i] != ']') return false;
    ++i;
  }
  return true;
}

// Whether the token is a name whose parts two hyphens join in its sentence
// (JoinsNameParts: "submodule--helper:", "git-rebase--interactive"), made
// of the bytes of code.
bool JoinedByTwoHyphens(const char* text, const TokenSpan& span) {
  const char* token = text + span.start;
  int32_t at = -1;
  for (int32_t i = 0; i < span.length; ++i) {
    if (!IsCodeByte(token[i])) return false;
    if (at < 0 && i > 0 && token[i] == '-' && token[i - 1] == '-') at = i - 1;
  }
  return at > 0 && JoinsNameParts(text, span.start, span.start + at, span.end);
}

// What a word with stars only before or after it is (see the header): code,
// a word of the dictionaries with a mark of emphasis, or a word with a mark
// after it that the readers of prose take.
enum class Starred { kCode, kWord, kProse };

Starred JudgeStarredWord(const char* t, int32_t n, int32_t lead, int32_t stem,
                         const TokenSpan& span) {
  ReadingList held;
  Status count = ScratchReadings(t + lead, stem, span, &held);
  if (count <= 0) return Starred::kCode;
  // A name of the dictionaries ("roff") with stars is a pattern of names.
  bool common = false;
  for (Status i = 0; i < count && !common; ++i) {
    char tag[kPosTagSize];
    FormatPosTag(
        static_cast<PosCode>(reinterpret_cast<const Reading*>(held.base)[i].posCode),
        tag);
    common = !(tag[1] == 'n' && tag[2] == 'a');
  }
  if (!common) return Starred::kCode;
  int32_t trail = n - lead - stem;
  if (lead > 0 || trail >= 3) return Starred::kWord;
  for (int32_t i = lead; i < lead + stem; ++i)
    if (IsCapital(t[i])) return Starred::kCode;
  return Starred::kProse;
}

// The readings of the |n| letters at |word| over the whole token at |span|,
// as the sentence's look-up reads the word (its case as the sentence allows).
Status WordUnderStars(const char* word, int32_t n, TokenSpan* span, ReadingList* list) {
  char part[kLongestCodeToken + 1];
  std::memcpy(part, word, static_cast<size_t>(n));
  part[n] = '\0';
  int32_t first = ReadingCount(list);
  TokenSpan found_span;
  Status found = LookUpPartText(part, n, span->flags, span->mode & ~kModeFallback, list,
                                &found_span);
  if (found <= 0) return found;
  Reading* run = RunAt(list, first);
  SetRunStart(run, found, span->start);
  SetRunLength(run, found, span->length);
  span->firstLength = span->length;
  span->longestLength = span->length;
  return found;
}

}  // namespace

bool JoinsNameParts(const char* text, int32_t begin, int32_t at, int32_t end) {
  if (text == nullptr || at <= begin || at + 2 >= end || text[at] != '-' ||
      text[at + 1] != '-')
    return false;
  char before = text[at - 1];
  if (!(IsSmall(before) || IsDigit(before)) || !IsSmall(text[at + 2])) return false;
  // The token's bytes of code around the two hyphens.
  int32_t first = at;
  while (first > begin && IsCodeByte(text[first - 1])) --first;
  int32_t last = at + 2;
  while (last < end && (IsSmall(text[last]) || IsDigit(text[last]) || text[last] == '-' ||
                        text[last] == '_'))
    ++last;
  if (text[last - 1] == '-') return false;
  bool single = false;
  for (int32_t i = first; i < last; ++i) {
    if (text[i] == '/') single = true;
    if (text[i] == '-' && i != at && i != at + 1) {
      if ((i + 1 < last && text[i + 1] == '-') || (i > first && text[i - 1] == '-'))
        return false;
      single = true;
    }
  }
  bool label = last < end && text[last] == ':' &&
               (last + 1 == end || text[last + 1] == ' ' || text[last + 1] == '\t' ||
                text[last + 1] == '\0');
  return single || label;
}

int32_t BraceListLength(const char* t, int32_t n) {
  if (t == nullptr || n < 3 || t[0] != '{') return 0;
  int32_t depth = 0;
  bool comma = false, alnum = false;
  for (int32_t i = 0; i < n && i <= kLongestCodeToken; ++i) {
    char c = t[i];
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) return comma && alnum ? i + 1 : 0;
    } else if (c == ',') {
      comma = comma || depth == 1;
    } else if (IsLetter(c) || IsDigit(c)) {
      alnum = true;
    } else if (!IsCodeByte(c) && c != '*') {
      return 0;
    }
  }
  return 0;
}

CodeShape CodeTokenShape(const char* t, int32_t n) {
  if (t == nullptr || n < 2) return CodeShape::kProse;
  bool letter = false, digit = false, small = false, capital = false;
  bool underscore = false, plus = false, inner_capital = false;
  int32_t slashes = 0, hyphens = 0;
  bool glob = false, braces = false;
  for (int32_t i = 0; i < n; ++i) {
    char c = t[i];
    // The wildcards of a file pattern: "po/*.po", "src/*.[ch]", "*.deb"; only
    // a star may open it.
    if (IsGlobByte(c) && (i > 0 || c == '*')) {
      glob = true;
      continue;
    }
    // A list of alternatives: "lib{foo,bar}.so".
    if (c == '{') {
      int32_t list = BraceListLength(t + i, n - i);
      if (list == 0) return CodeShape::kProse;
      for (int32_t k = i; k < i + list; ++k) {
        letter = letter || IsLetter(t[k]);
        if (t[k] == '/') ++slashes;
      }
      braces = true;
      i += list - 1;
      continue;
    }
    // A shell variable opens a path: "$HOME/.ssh", "$XDG_CONFIG_HOME/foo".
    if (c == '$' && i == 0) continue;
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
  if (braces)
    return slashes > 0 || std::memchr(t, '.', n) != nullptr ? CodeShape::kPath
                                                            : CodeShape::kPattern;
  if (glob) {
    // A file pattern is a path with a slash or an extension.
    if (slashes > 0 || HasInnerDot(t, n) || std::memchr(t, '.', n) != nullptr)
      return slashes > 0 || last != '.' ? CodeShape::kPath : CodeShape::kProse;
    return IsStarPattern(t, n) ? CodeShape::kPattern : CodeShape::kProse;
  }
  if (first == '$') return slashes > 0 ? CodeShape::kPath : CodeShape::kProse;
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

// Whether the |n| bytes at |t| are a comparison in code: blank-separated
// parts of which one in the middle is an operator that compares or joins
// conditions ("x == 0", "f->size != len", "count > 0", "a && b").  Such a
// span is one that the segmentation keeps as written (plain words hold no
// blank).
bool IsCodeComparison(const char* t, int32_t n) {
  static constexpr const char* kOperators[] = {"==", "!=", "<=", ">=", "<",
                                               ">",  "&&", "||", "==="};
  int32_t parts = 0;
  bool operator_inside = false;
  bool operand_after = false;
  for (int32_t i = 0; i < n;) {
    while (i < n && t[i] == ' ') ++i;
    int32_t begin = i;
    while (i < n && t[i] != ' ') ++i;
    if (i == begin) break;
    bool is_operator = false;
    for (const char* op : kOperators) {
      if (static_cast<int32_t>(std::strlen(op)) == i - begin &&
          std::memcmp(op, t + begin, static_cast<size_t>(i - begin)) == 0)
        is_operator = true;
    }
    if (is_operator && parts > 0) {
      operator_inside = true;
      operand_after = false;
    } else if (!is_operator) {
      operand_after = operator_inside;
    }
    ++parts;
  }
  return operator_inside && operand_after;
}

Status CodeTokenReadings(const char* text, TokenSpan* span, ReadingList* list,
                         bool dictionary_missed) {
  if (!SpanOk(text, span, list)) return status::kBadArgument;
  if (!OwnToken(text, *span)) return 0;
  const char* token = text + span->start;
  int32_t n = span->length;
  // Before the dictionaries are asked, only the tokens that the readers of
  // hyphens and slashes would take apart.
  if (!dictionary_missed && std::memchr(token, '-', n) == nullptr &&
      std::memchr(token, '/', n) == nullptr && std::memchr(token, '.', n) == nullptr)
    return 0;
  CodeShape shape = CodeTokenShape(token, n);
  if (shape == CodeShape::kProse && dictionary_missed && IsComponentLabel(text, span))
    return LiteralReadings(text, span, list);
  if (dictionary_missed && IsLetterAbbreviation(token, n))
    return InitialismReadings(text, span, list);
  if (dictionary_missed && IsIndexedName(token, n))
    return LiteralReadings(text, span, list);
  if (shape == CodeShape::kProse && JoinedByTwoHyphens(text, *span))
    return LiteralReadings(text, span, list);
  if (shape == CodeShape::kProse) return 0;
  if (!dictionary_missed && DictionaryHolds(token, n, *span)) return 0;
  int32_t lead = 0, stem = 0;
  if (shape == CodeShape::kPattern && StarredWordStem(token, n, &lead, &stem)) {
    switch (JudgeStarredWord(token, n, lead, stem, *span)) {
      case Starred::kCode:
        break;
      case Starred::kWord:
        return WordUnderStars(token + lead, stem, span, list);
      case Starred::kProse:
        return 0;
    }
  }
  if (shape == CodeShape::kHyphenated && !PartsSayCode(token, n, '-', *span)) return 0;
  if (shape == CodeShape::kSlashPair && !PartsSayCode(token, n, '/', *span)) return 0;
  return LiteralReadings(text, span, list);
}

namespace {

// ---- Commands typed.

// The longest run of command words after "type" ("make install", "git
// status"): more would be prose that happens to follow.
constexpr int32_t kLongestTypedCommand = 3;

// The word of letters that ends right before |at| (blanks between), as
// [*begin, at of its end); false when none does.
bool WordBefore(const char* text, int32_t at, int32_t* begin, int32_t* end) {
  int32_t p = at;
  while (p > 0 && text[p - 1] == ' ') --p;
  int32_t e = p;
  while (p > 0 && IsLetter(text[p - 1])) --p;
  if (p == e) return false;
  *begin = p;
  *end = e;
  return true;
}

// The word of letters that starts after |at| (blanks between) before |end|,
// as [*begin, *stop); false when none does.
bool WordAfter(const char* text, int32_t at, int32_t end, int32_t* begin, int32_t* stop) {
  int32_t p = at;
  while (p < end && text[p] == ' ') ++p;
  int32_t b = p;
  while (p < end && IsLetter(text[p])) ++p;
  if (p == b) return false;
  *begin = b;
  *stop = p;
  return true;
}

bool SameWord(const char* t, int32_t n, const char* word) {
  if (static_cast<size_t>(n) != std::strlen(word)) return false;
  for (int32_t i = 0; i < n; ++i) {
    char c = IsCapital(t[i]) ? static_cast<char>(t[i] - 'A' + 'a') : t[i];
    if (c != word[i]) return false;
  }
  return true;
}

// The verbs whose object is the text typed at a prompt.
bool IsTypingVerb(const char* t, int32_t n) {
  return SameWord(t, n, "type") || SameWord(t, n, "enter") || SameWord(t, n, "run");
}

// Whether a dictionary reading of the |n| bytes at |t| has a part-of-speech
// tag that |wanted| takes.
template <typename Wanted>
bool AnyReadingTag(const char* t, int32_t n, const TokenSpan& span, Wanted wanted) {
  ReadingList list;
  const Status found = ScratchReadings(t, n, span, &list);
  const auto* readings = reinterpret_cast<const Reading*>(list.base);
  for (Status i = 0; i < found; ++i) {
    char tag[kPosTagSize];
    FormatPosTag(static_cast<PosCode>(readings[i].posCode), tag);
    if (wanted(tag)) return true;
  }
  return false;
}

// A word of small letters that the dictionaries hold as a bare verb
// ("make", "exit", "install", "help"): English puts no such word as it is
// after "type" but the command itself.
bool IsBareVerbWord(const char* t, int32_t n, const TokenSpan& span) {
  if (n < 2) return false;
  for (int32_t i = 0; i < n; ++i)
    if (!IsSmall(t[i])) return false;
  return AnyReadingTag(t, n, span, [](const char* tag) {
    return tag[1] == 'i' && (tag[2] == 'i' || tag[2] == 't');
  });
}

// Whether the word after |at| has an adjective or an adverb reading.
bool HasModifierReading(const char* text, int32_t at, const TokenSpan& span) {
  int32_t b = 0, e = 0;
  if (!WordAfter(text, at, span.end, &b, &e)) return false;
  return AnyReadingTag(text + b, e - b, span, [](const char* tag) {
    return tag[1] == 'a' && (tag[2] == 'd' || tag[2] == 'v');
  });
}

// What may follow a command typed: the sentence's end or a mark, or a word
// that opens what comes after the object ("to build it", "for a list",
// "and press Enter", "then ...").  A noun there ("enter search terms") makes
// the bare verb a modifier of that noun instead.
bool EndsTypedCommand(const char* text, int32_t at, int32_t end) {
  int32_t p = at;
  while (p < end && text[p] == ' ') ++p;
  if (p >= end || text[p] == '\0' || !IsLetter(text[p])) return true;
  int32_t b = 0, e = 0;
  if (!WordAfter(text, p, end, &b, &e)) return true;
  static const char* const kFollowers[] = {
      "to",   "for",   "and",  "or",   "then",  "at", "in", "on",     "from",
      "with", "again", "when", "once", "until", "if", "as", "instead"};
  for (const char* word : kFollowers)
    if (SameWord(text + b, e - b, word)) return true;
  return false;
}

// Whether the word before the typing verb at |verb| makes it a noun: an
// article, a determiner or a preposition ("at run time", "the type field",
// "on enter").  "to" is left out: "to run make" is the verb.
bool ReadsTypingVerbAsNoun(const char* text, int32_t verb) {
  int32_t b = 0, e = 0;
  if (!WordBefore(text, verb, &b, &e)) return false;
  static const char* const kNounOpeners[] = {
      "a",  "an",   "the",  "this",  "that", "each", "every", "any",   "no",    "its",
      "my", "your", "our",  "their", "his",  "her",  "at",    "of",    "in",    "on",
      "by", "for",  "from", "with",  "per",  "into", "about", "after", "before"};
  for (const char* word : kNounOpeners)
    if (SameWord(text + b, e - b, word)) return true;
  return false;
}

}  // namespace

Status TypedCommandReadings(const char* text, TokenSpan* span, ReadingList* list) {
  if (!SpanOk(text, span, list)) return 0;
  const char* token = text + span->start;
  int32_t n = span->length;
  int32_t after = span->start + n;
  if (after < span->end && IsLetter(text[after])) return 0;
  if (!IsBareVerbWord(token, n, *span)) return 0;
  // Back over the command's earlier words to the verb that types it.
  int32_t words = 1;
  int32_t at = span->start;
  int32_t b = 0, e = 0;
  for (;;) {
    if (!WordBefore(text, at, &b, &e)) return 0;
    if (b > 0 && text[b - 1] != ' ') return 0;
    if (IsTypingVerb(text + b, e - b)) {
      if (ReadsTypingVerbAsNoun(text, b)) return 0;
      // "run" also goes on with how something runs ("run close to the
      // hardware", "run dry"): a command after it is no adjective or adverb.
      if (SameWord(text + b, e - b, "run") && HasModifierReading(text, e, *span))
        return 0;
      break;
    }
    if (++words > kLongestTypedCommand || !IsBareVerbWord(text + b, e - b, *span))
      return 0;
    at = b;
  }
  // On over its later words to what ends it.
  at = after;
  while (!EndsTypedCommand(text, at, span->end)) {
    if (!WordAfter(text, at, span->end, &b, &e)) return 0;
    if (++words > kLongestTypedCommand || !IsBareVerbWord(text + b, e - b, *span))
      return 0;
    at = e;
  }
  return LiteralReadings(text, span, list);
}

namespace {

// What a prefix joins: a verb in any form, a past participle, a noun.
enum class Joins { kVerb, kParticiple, kNoun };

// Prefixes whose meaning Korean says with a word of its own before the word
// they join: an adverb before a verb (re-enable: 다시 활성화하다; pre-built:
// 미리 빌드된; co-written: 공동으로 작성된), a noun before a noun (multi-arch:
// 다중 아키텍처, sub-directory: 하위 디렉터리, pre-dependency: 사전 의존성,
// re-registration: 재 등록).  The first row of a prefix whose
// word fits wins.
struct WordPrefix {
  const char* prefix;
  const char* entry;  // the reading of the prefix with its hyphen
  Joins joins;
};
constexpr WordPrefix kMeaningPrefixes[] = {
    {"re", " av1:::: {다시}", Joins::kVerb},
    {"re", " nouc:::: {재}", Joins::kNoun},
    {"pre", " av1:::: {미리}", Joins::kParticiple},
    {"pre", " nouc:::: {사전}", Joins::kNoun},
    {"multi", " nouc:::: {다중}", Joins::kNoun},
    {"sub", " nouc:::: {하위}", Joins::kNoun},
    {"co", " nouc:::: {공동}", Joins::kNoun},
    {"co", " av1:::: {공동으로}", Joins::kParticiple},
    {"auto", " nouc:::: {자동}", Joins::kNoun},
    {"non", " nouc:::: {비}", Joins::kNoun},
    {"inter", " nouc:::: {상호}", Joins::kNoun},
    {"cross", " nouc:::: {교차}", Joins::kNoun},
    {"self", " nouc:::: {자체}", Joins::kNoun},
    {"semi", " nouc:::: {반}", Joins::kNoun},
    {"anti", " nouc:::: {반}", Joins::kNoun},
};

const TemplateList& PrefixEntry(size_t row) {
  static const TemplateList kEntries[] = {
      {kMeaningPrefixes[0].entry},  {kMeaningPrefixes[1].entry},
      {kMeaningPrefixes[2].entry},  {kMeaningPrefixes[3].entry},
      {kMeaningPrefixes[4].entry},  {kMeaningPrefixes[5].entry},
      {kMeaningPrefixes[6].entry},  {kMeaningPrefixes[7].entry},
      {kMeaningPrefixes[8].entry},  {kMeaningPrefixes[9].entry},
      {kMeaningPrefixes[10].entry}, {kMeaningPrefixes[11].entry},
      {kMeaningPrefixes[12].entry}, {kMeaningPrefixes[13].entry},
      {kMeaningPrefixes[14].entry},
  };
  static_assert(std::size(kEntries) == std::size(kMeaningPrefixes));
  return kEntries[row];
}

// Whether a reading's part of speech is what the prefix joins: a verb or a
// verb form (vt, vi, pt, pi, rt, ri, gt, gi), a past participle (pt, pi), or
// a common noun (not a name).
bool FitsPrefix(const Reading& r, Joins joins) {
  char tag[kPosTagSize];
  FormatPosTag(static_cast<PosCode>(r.posCode), tag);
  char a = tag[1], b = tag[2];
  switch (joins) {
    case Joins::kVerb:
      return (a == 'v' || a == 'p' || a == 'r' || a == 'g') && (b == 't' || b == 'i');
    case Joins::kParticiple:
      return a == 'p' && (b == 't' || b == 'i');
    case Joins::kNoun:
      return a == 'n' && b == 'o';
  }
  return false;
}

}  // namespace

Status PrefixedWordReadings(const char* text, TokenSpan* span, ReadingList* list) {
  if (!SpanOk(text, span, list)) return status::kBadArgument;
  if (!OwnToken(text, *span)) return 0;
  const char* token = text + span->start;
  int32_t n = span->length;
  int32_t hyphen = 0;
  while (hyphen < n && IsLetter(token[hyphen])) ++hyphen;
  if (hyphen == 0 || hyphen + 1 >= n || token[hyphen] != '-') return 0;
  // The first letter may be a capital: "Re-enable".
  char prefix[8];
  if (hyphen >= static_cast<int32_t>(sizeof prefix)) return 0;
  for (int32_t i = 0; i < hyphen; ++i)
    prefix[i] =
        IsCapital(token[i]) && i == 0 ? static_cast<char>(token[i] + 32) : token[i];
  prefix[hyphen] = '\0';
  bool known_prefix = false;
  for (const WordPrefix& p : kMeaningPrefixes)
    known_prefix = known_prefix || std::strcmp(p.prefix, prefix) == 0;
  if (!known_prefix) return 0;
  // The word after the hyphen, to the token's end or the next hyphen.
  const char* word = token + hyphen + 1;
  int32_t length = 0;
  while (hyphen + 1 + length < n && IsLetter(word[length])) ++length;
  if (length == 0 || (hyphen + 1 + length < n && word[length] != '-')) return 0;
  // A word that the dictionaries hold with its prefix is theirs (re-install:
  // reinstall).
  if (DictionaryHolds(token, n, *span)) return 0;
  char joined[kLongestCodeToken + 1];
  std::memcpy(joined, prefix, static_cast<size_t>(hyphen));
  std::memcpy(joined + hyphen, word, static_cast<size_t>(length));
  if (DictionaryHolds(joined, hyphen + length, *span)) return 0;
  ReadingList readings;
  Status count = ScratchReadings(word, length, *span, &readings);
  const auto* word_readings = reinterpret_cast<const Reading*>(readings.base);
  size_t row = 0;
  bool fits = false;
  for (; row < std::size(kMeaningPrefixes) && !fits; ++row) {
    if (std::strcmp(kMeaningPrefixes[row].prefix, prefix) != 0) continue;
    for (Status i = 0; i < count && !fits; ++i)
      fits = FitsPrefix(word_readings[i], kMeaningPrefixes[row].joins);
  }
  if (!fits) return 0;
  const TemplateList& entry = PrefixEntry(row - 1);
  span->length = static_cast<int16_t>(hyphen + 1);
  span->firstLength = span->length;
  span->longestLength = span->length;
  return EntryTemplateReadings(entry.data(), entry.size(), text, span, list,
                               kSourceSynthesized);
}

namespace {

// The words that follow another word after a hyphen and make of it an
// adjective that says how something stands to that word, with the Korean of
// the adjective: the first word's Korean fills "%s".  The conjugation code
// before the text is the class of its last word: AN a noun and 의 (기반의), AX
// a noun that modifies as it stands (호환, 전용), AZ 인 (친화적인), AH 한
// (안전한), A0 an adnominal form of its own (같은, 없는).  |name_entry|, when
// given, takes the place of |entry| after a name ("Unix-like": 유닉스 계열의,
// where "tree-like" is 트리 같은).
struct CompoundSuffix {
  const char* suffix;
  const char* entry;
  const char* name_entry;
};
constexpr CompoundSuffix kCompoundSuffixes[] = {
    {"style", " adj::::AN{%s 방식의}", nullptr},
    {"like", " adj::::A0{%s 같은}", " adj::::AN{%s 계열의}"},
    {"based", " adj::::AN{%s 기반의}", nullptr},
    {"driven", " adj::::AN{%s 기반의}", nullptr},
    {"compatible", " adj::::AX{%s 호환}", nullptr},
    {"compliant", " adj::::AX{%s 준수}", nullptr},
    {"conformant", " adj::::AX{%s 준수}", nullptr},
    {"specific", " adj::::AN{%s 고유의}", nullptr},
    {"aware", " adj::::AX{%s 인식}", nullptr},
    {"friendly", " adj::::AZ{%s 친화적인}", nullptr},
    {"enabled", " adj::::AX{%s 지원}", nullptr},
    {"capable", " adj::::AX{%s 지원}", nullptr},
    {"only", " adj::::AX{%s 전용}", nullptr},
    {"wide", " adj::::AX{%s 전체}", nullptr},
    {"related", " adj::::AX{%s 관련}", nullptr},
    {"dependent", " adj::::AZ{%s 의존적인}", nullptr},
    {"independent", " adj::::AZ{%s 독립적인}", nullptr},
    {"agnostic", " adj::::AZ{%s 독립적인}", nullptr},
    {"oriented", " adj::::AX{%s 지향}", nullptr},
    {"centric", " adj::::AN{%s 중심의}", nullptr},
    {"level", " adj::::AN{%s 수준의}", nullptr},
    {"side", " adj::::AX{%s 측}", nullptr},
    {"intensive", " adj::::AZ{%s 집약적인}", nullptr},
    {"free", " adj::::A0{%s 없는}", nullptr},
    {"safe", " adj::::AH{%s에 안전한}", nullptr},
    {"sensitive", " adj::::AH{%s에 민감한}", nullptr},
    {"owned", " adj::::AX{%s 소유}", nullptr},
    {"defined", " adj::::AX{%s 정의}", nullptr},
    {"supplied", " adj::::AX{%s 제공}", nullptr},
    {"provided", " adj::::AX{%s 제공}", nullptr},
    {"generated", " adj::::AX{%s 생성}", nullptr},
};

// The template lists of the table, converted once.
const TemplateList& CompoundEntry(size_t row, bool name) {
  static const auto* lists = [] {
    auto* made = new std::vector<TemplateList>;
    for (const CompoundSuffix& s : kCompoundSuffixes) {
      made->push_back(TemplateList{s.entry});
      made->push_back(TemplateList{s.name_entry != nullptr ? s.name_entry : s.entry});
    }
    return made;
  }();
  return (*lists)[row * 2 + (name ? 1 : 0)];
}

// The row of the suffix of |n| bytes at |t| (small letters, or the first a
// capital); -1 when it is none.
int32_t CompoundSuffixRow(const char* t, int32_t n) {
  char lower[16];
  if (n <= 0 || n >= static_cast<int32_t>(sizeof lower)) return -1;
  for (int32_t i = 0; i < n; ++i) {
    if (!IsLetter(t[i]) || (i > 0 && IsCapital(t[i]))) return -1;
    lower[i] = IsCapital(t[i]) ? static_cast<char>(t[i] + 32) : t[i];
  }
  lower[n] = '\0';
  for (size_t row = 0; row < std::size(kCompoundSuffixes); ++row)
    if (std::strcmp(kCompoundSuffixes[row].suffix, lower) == 0)
      return static_cast<int32_t>(row);
  return -1;
}

// What the first word of a compound is.
enum class FirstWord { kNone, kNoun, kName, kOther };

// The Korean of the noun or name readings among |count| at |readings| into
// |out| (|size| bytes): of a noun its sense of computing when it has one,
// else its first sense.  kOther when the readings hold no noun or name.
FirstWord NounKorean(const Reading* readings, Status count, char* out, size_t size) {
  auto computing = static_cast<int16_t>(SymbolToCode("COMPUTING"));
  FirstWord found = FirstWord::kOther;
  bool found_computing = false;
  for (Status i = 0; i < count && !found_computing; ++i) {
    const Reading& r = readings[i];
    char tag[kPosTagSize];
    FormatPosTag(static_cast<PosCode>(r.posCode), tag);
    if (tag[1] != 'n' || (tag[2] != 'o' && tag[2] != 'a')) continue;
    DictRecord* record = nullptr;
    DictRecordSections s;
    if (GetDictRecord(r.sourceKind, r.recordRef, &record) < 0 ||
        SplitDictRecord(record, &s) < 0 || r.readingIndex >= record->readingCount)
      continue;
    // The senses of the reading's category follow it in its record.
    const DictReading& head = s.readings[r.readingIndex];
    int chosen = -1;
    for (int k = r.readingIndex; k < record->readingCount; ++k) {
      const DictReading& sense = s.readings[k];
      if (std::strcmp(sense.category, head.category) != 0) break;
      bool marked = false;
      for (int c = 0; c < sense.code_count && computing > 0; ++c)
        marked = marked || s.codes[sense.first_code + c] == computing;
      if (marked || (chosen < 0 && found == FirstWord::kOther)) chosen = k;
      if (marked) {
        found_computing = true;
        break;
      }
    }
    if (chosen < 0) continue;
    const char* korean = DictRecordText(s, s.readings[chosen].translation);
    if (korean == nullptr || korean[0] == '\0' || std::strlen(korean) >= size) continue;
    std::strcpy(out, korean);
    found = tag[2] == 'a' ? FirstWord::kName : FirstWord::kNoun;
  }
  return found;
}

// Units that a count before a hyphen joins into a modifier: "64-bit
// machines" (64비트 기계), "8-byte alignment".
constexpr std::string_view kCountedUnits[][2] = {
    {"bit", "비트"},       {"byte", "바이트"}, {"core", "코어"}, {"digit", "자리"},
    {"character", "문자"}, {"line", "줄"},     {"column", "열"}, {"way", "방향"}};

// The reading of the whole token made from one entry template filled with
// |korean|; the span then covers the token.  The readings added, or a status.
Status WholeTokenReading(const char* entry, const char* korean, const char* token,
                         int32_t n, TokenSpan* span, ReadingList* list) {
  EntryTextBatch batch;
  batch.Add(entry, {korean});
  Status added = batch.Compile(list, kSourceSynthesized, token, n, span->start, n,
                               static_cast<uint16_t>(span->flags | kTokenSynthesized), 0);
  if (added <= 0) return added;
  span->firstLength = span->length;
  span->longestLength = span->length;
  return added;
}

// The modifier of a count and a unit joined by a hyphen ("64-bit": 64비트),
// appended to |list|; 0 when |token| is no such compound.
Status CountedUnitReadings(const char* token, int32_t n, int32_t hyphen, TokenSpan* span,
                           ReadingList* list) {
  if (hyphen > 6) return 0;
  for (int32_t i = 0; i < hyphen; ++i)
    if (!IsDigit(token[i])) return 0;
  std::string_view unit(token + hyphen + 1, static_cast<size_t>(n - hyphen - 1));
  for (const auto& [english, korean] : kCountedUnits) {
    if (unit != english) continue;
    std::string text(token, static_cast<size_t>(hyphen));
    text += text_encoding::Cp949(std::string(korean));
    return WholeTokenReading(" adj::::AX{%s}", text.c_str(), token, n, span, list);
  }
  return 0;
}

// Two nouns joined by a hyphen that no dictionary holds as one word
// ("system-update tasks", "master-files"): the compound noun that Korean says
// with both nouns (시스템 업데이트 작업), each in its sense of computing when it
// has one.  0 when either part is no noun of the dictionaries.
Status JoinedNounReadings(const char* token, int32_t n, int32_t hyphen, TokenSpan* span,
                          ReadingList* list) {
  for (int32_t i = 0; i < n; ++i)
    if (i != hyphen && !IsLetter(token[i])) return 0;
  if (hyphen < 2 || n - hyphen - 1 < 2) return 0;
  // A prefix of meaning is read as one ("cross-compiler": 교차 컴파일러,
  // "self-check": 자체 검사).
  std::string first_part(token, static_cast<size_t>(hyphen));
  for (char& c : first_part) c = IsCapital(c) ? static_cast<char>(c + 32) : c;
  for (const WordPrefix& prefix : kMeaningPrefixes)
    if (first_part == prefix.prefix) return 0;
  char first[64];
  char second[64];
  ReadingList readings;
  Status count = ScratchReadings(token, hyphen, *span, &readings);
  if (count <= 0 || NounKorean(reinterpret_cast<const Reading*>(readings.base), count,
                               first, sizeof first) != FirstWord::kNoun)
    return 0;
  ReadingList more;
  count = ScratchReadings(token + hyphen + 1, n - hyphen - 1, *span, &more);
  if (count <= 0 || NounKorean(reinterpret_cast<const Reading*>(more.base), count, second,
                               sizeof second) != FirstWord::kNoun)
    return 0;
  std::string text = std::string(first) + " " + second;
  return WholeTokenReading(" nouc:::: {%s}", text.c_str(), token, n, span, list);
}

}  // namespace

Status SuffixCompoundReadings(const char* text, TokenSpan* span, ReadingList* list) {
  if (!SpanOk(text, span, list)) return status::kBadArgument;
  if (!OwnToken(text, *span)) return 0;
  const char* token = text + span->start;
  int32_t n = span->length;
  int32_t hyphen = n - 1;
  while (hyphen > 0 && token[hyphen] != '-') --hyphen;
  if (hyphen <= 0 || token[hyphen - 1] == '-') return 0;
  int32_t row = CompoundSuffixRow(token + hyphen + 1, n - hyphen - 1);
  if (row < 0) {
    if (DictionaryHolds(token, n, *span)) return 0;
    Status counted = CountedUnitReadings(token, n, hyphen, span, list);
    if (counted != 0) return counted;
    return JoinedNounReadings(token, n, hyphen, span, list);
  }
  for (int32_t i = 0; i < hyphen; ++i)
    if (!IsCodeByte(token[i])) return 0;
  if (!IsLetter(token[0]) && !IsDigit(token[0])) return 0;
  // A compound that a dictionary holds is theirs (user-friendly, system-wide).
  if (DictionaryHolds(token, n, *span)) return 0;

  char korean[128];
  ReadingList readings;
  Status count = ScratchReadings(token, hyphen, *span, &readings);
  FirstWord first = FirstWord::kNone;
  if (count > 0) {
    first = NounKorean(reinterpret_cast<const Reading*>(readings.base), count, korean,
                       sizeof korean);
    if (first == FirstWord::kOther) return 0;
  } else {
    // A word no dictionary holds is a name or a piece of code ("printf-like",
    // "x86-specific"), written as it is; one joined of more words is not read.
    if (std::memchr(token, '-', static_cast<size_t>(hyphen)) != nullptr ||
        hyphen >= static_cast<int32_t>(sizeof korean))
      return 0;
    std::memcpy(korean, token, static_cast<size_t>(hyphen));
    korean[hyphen] = '\0';
  }
  // A name is written with a capital ("Unix-like": 유닉스 계열의), code in
  // small letters ("printf-like": printf 같은); a noun of the dictionaries with
  // a capital begins a sentence.
  bool name = IsCapital(token[0]) && first != FirstWord::kNoun;
  const TemplateList& entry = CompoundEntry(static_cast<size_t>(row), name);
  return WholeTokenReading(entry[0], korean, token, n, span, list);
}

Status OpenPluralReadings(const char* text, TokenSpan* span, ReadingList* list) {
  if (!SpanOk(text, span, list)) return status::kBadArgument;
  if (!OwnToken(text, *span)) return 0;
  const char* token = text + span->start;
  int32_t n = span->length;
  int32_t stem = 0;
  if (n > 3 && std::memcmp(token + n - 3, "(s)", 3) == 0)
    stem = n - 3;
  else if (n > 4 && std::memcmp(token + n - 4, "(es)", 4) == 0)
    stem = n - 4;
  if (stem < 2) return 0;
  for (int32_t i = 0; i < stem; ++i)
    if (!IsLetter(token[i])) return 0;
  int32_t first = ReadingCount(list);
  TokenSpan part = *span;
  part.end = static_cast<int16_t>(span->start + stem);
  part.length = static_cast<int16_t>(stem);
  part.mode &= ~kModeFallback;
  Status found = LookUpPart(text, &part, list);
  if (found < 0) return found;
  // Only the nouns of the word, each over the whole token.
  int32_t kept = first;
  for (int32_t i = first; i < ReadingCount(list); ++i) {
    Reading r = *RunAt(list, i);
    char tag[kPosTagSize];
    FormatPosTag(static_cast<PosCode>(r.posCode), tag);
    if (r.start != span->start || r.length != stem || tag[1] != 'n' || tag[2] != 'o')
      continue;
    r.length = static_cast<int16_t>(n);
    *RunAt(list, kept++) = r;
  }
  list->used = static_cast<uint32_t>(kept) * sizeof(Reading);
  if (kept == first) return 0;
  span->firstLength = static_cast<int16_t>(n);
  span->longestLength = static_cast<int16_t>(n);
  return kept - first;
}
