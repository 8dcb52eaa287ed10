#include "engine/analysis/literal_lines.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii.h"
#include "platform/dbcs.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// "Closes", "closes", "CLOSES" and "LP", "lp".
bool SameLetters(const char* word, int32_t length, const char* lower) {
  if (static_cast<size_t>(length) != std::strlen(lower)) return false;
  for (int32_t i = 0; i < length; ++i)
    if ((word[i] | 0x20) != lower[i]) return false;
  return true;
}

// The end of the bug numbers at |p| ("#123, #456 and #789"), or |p| when no
// "#" and digit stand there.
int32_t BugNumbersEnd(const char* text, int32_t length, int32_t p) {
  int32_t end = p;
  int32_t q = p;
  for (;;) {
    if (q + 1 >= length || text[q] != '#' || !ascii::IsDigit(text[q + 1])) break;
    ++q;
    while (q < length && ascii::IsDigit(text[q])) ++q;
    end = q;
    // ", #2", " and #2", ",#2"
    int32_t r = q;
    if (r < length && text[r] == ',') ++r;
    while (r < length && IsBlank(text[r])) ++r;
    if (r + 3 < length && std::memcmp(text + r, "and", 3) == 0 && IsBlank(text[r + 3])) {
      r += 3;
      while (r < length && IsBlank(text[r])) ++r;
    }
    q = r;
  }
  return end;
}

struct Span {
  int32_t first;
  int32_t last;  // inclusive
};

// "van", "de", "von"...: small words inside a person's name.
bool IsNameParticle(const char* word, int32_t length) {
  static constexpr const char* kParticles[] = {"van", "von", "de",  "der", "den", "del",
                                               "da",  "di",  "du",  "la",  "le",  "bin",
                                               "al",  "dos", "das", "ten", "ter"};
  for (const char* particle : kParticles)
    if (SameLetters(word, length, particle)) return true;
  return false;
}

// The end of the blank-separated token at |p|.
int32_t TokenEnd(const char* text, int32_t length, int32_t p) {
  while (p < length && !IsBlank(text[p])) p += dbcs::IsLeadByte(text[p]) ? 2 : 1;
  return std::min(p, length);
}

bool IsDateByte(char c) {
  return ascii::IsDigit(c) || c == '-' || c == ':' || c == '/' || c == '.' || c == '+';
}

// A change log's byline: a name and an address in angle brackets, after
//   "-- " (a Debian sign-off line, with the date after the address),
//   a date and time ("2021-06-02  Dmitry V. Levin  <ldv@example.org>"),
//   a trailer keyword ("Signed-off-by: Name <address>"),
// or alone ("Name <address>").  The name is one to six tokens that open
// with a letter.
bool ByLine(const char* text, int32_t length, Span* span) {
  int32_t p = 0;
  while (p < length && IsBlank(text[p])) ++p;
  int32_t first = p;
  bool dash = false;
  if (p + 2 < length && text[p] == '-' && text[p + 1] == '-' && IsBlank(text[p + 2])) {
    dash = true;
    p += 2;
  } else if (p < length && ascii::IsDigit(text[p])) {
    // The date and the time: tokens of digits and signs.
    for (;;) {
      int32_t end = TokenEnd(text, length, p);
      bool date = end > p;
      for (int32_t i = p; i < end && date; ++i) date = IsDateByte(text[i]);
      if (!date) break;
      p = end;
      while (p < length && IsBlank(text[p])) ++p;
    }
  } else {
    int32_t end = TokenEnd(text, length, p);
    if (end - p > 4 && text[end - 1] == ':' && IsRecordKeyword(text + p, end - p - 1) &&
        !IsBugClosingKeyword(text + p, end - p - 1))
      p = end;
  }
  while (p < length && IsBlank(text[p])) ++p;
  int32_t names = 0;
  bool lower = false;  // a word in small letters that is no particle of a name
  while (p < length && text[p] != '<') {
    if (!ascii::IsLetter(text[p]) && !dbcs::IsLeadByte(text[p])) return false;
    int32_t end = TokenEnd(text, length, p);
    for (int32_t i = p; i < end; ++i)
      if (text[i] == '@' || text[i] == '<' || text[i] == ':') return false;
    if (++names > 6) return false;
    if (ascii::IsLetter(text[p]) && !ascii::IsUpper(text[p]) &&
        !IsNameParticle(text + p, end - p))
      lower = true;
    p = end;
    while (p < length && IsBlank(text[p])) ++p;
  }
  // A name in small letters is one word (a nickname): "Send mail to" is no name.
  if (names == 0 || p >= length || (lower && names > 1)) return false;
  bool at = false;
  int32_t q = p + 1;
  for (; q < length && text[q] != '>'; ++q) {
    if (IsBlank(text[q])) return false;
    if (text[q] == '@') at = true;
  }
  if (q >= length || !at) return false;
  int32_t last = length - 1;
  while (last > q && IsBlank(text[last])) --last;
  // Only a sign-off line goes on after the address (its date).
  if (last > q && !dash) return false;
  *span = {first, last};
  return true;
}

bool Overlaps(const SegmentTable& table, int32_t first, int32_t last) {
  for (int32_t i = 0; i < table.count; ++i)
    if (table.entries[i].first <= last && first <= table.entries[i].last) return true;
  return false;
}

bool Append(SegmentTable* table, const Span& span) {
  if (table->count >= kMaxSegmentCount) return false;
  if (Overlaps(*table, span.first, span.last)) return true;
  table->entries[table->count++] = {kUnitTypeNoTranslation,
                                    static_cast<int16_t>(span.first),
                                    static_cast<int16_t>(span.last)};
  return true;
}

}  // namespace

bool IsBugClosingKeyword(const char* word, int32_t length) {
  return word != nullptr &&
         (SameLetters(word, length, "closes") || SameLetters(word, length, "lp"));
}

bool IsRecordKeyword(const char* token, int32_t length) {
  if (token == nullptr || length <= 0) return false;
  if (token[0] == '(') {
    ++token;
    --length;
  }
  if (IsBugClosingKeyword(token, length)) return true;
  // A trailer: "Signed-off-by", "Acked-by", "Reviewed-by".
  return length > 3 && SameLetters(token + length - 3, 3, "-by") &&
         ascii::IsLetter(token[0]);
}

int32_t AddLiteralSegments(const char* text, SegmentTable* table) {
  if (text == nullptr || table == nullptr || table->count < 0) return 0;
  int32_t length = static_cast<int32_t>(strnlen(text, kMaxTextLength));
  int16_t before = table->count;
  Span span;
  if (ByLine(text, length, &span)) {
    Append(table, span);
    return table->count - before;
  }
  for (int32_t p = 0; p < length;) {
    if (dbcs::IsLeadByte(text[p])) {
      p += 2;
      continue;
    }
    if (!ascii::IsLetter(text[p]) || (p > 0 && ascii::IsAlnum(text[p - 1]))) {
      ++p;
      continue;
    }
    int32_t word = p;
    while (p < length && ascii::IsLetter(text[p])) ++p;
    if (!IsBugClosingKeyword(text + word, p - word) || p >= length || text[p] != ':')
      continue;
    int32_t q = p + 1;
    while (q < length && IsBlank(text[q])) ++q;
    int32_t end = BugNumbersEnd(text, length, q);
    if (end == q) continue;
    span = {word, end - 1};
    // The brackets around the reference go with it.
    if (word > 0 && text[word - 1] == '(' && end < length && text[end] == ')')
      span = {word - 1, end};
    if (!Append(table, span)) break;
    p = span.last + 1;
  }
  return table->count - before;
}
