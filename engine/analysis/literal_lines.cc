#include "engine/analysis/literal_lines.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/text/input_segmentation.h"
#include "platform/ascii.h"
#include "platform/dbcs.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// "Closes", "closes", "CLOSES" and "LP", "lp".
bool SameLetters(const char* word, int32_t length, std::string_view lower) {
  if (static_cast<size_t>(length) != lower.size()) return false;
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

bool Append(SegmentTable* table, const Span& span);

// "van", "de", "von"...: small words inside a person's name.
bool IsNameParticle(const char* word, int32_t length) {
  static constexpr std::string_view kParticles[] = {
      "van", "von", "de",  "der", "den", "del", "da",  "di", "du",
      "la",  "le",  "bin", "al",  "dos", "das", "ten", "ter"};
  for (std::string_view particle : kParticles)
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

bool IsClock(const char* t, int32_t n);

// Whether text[from, to) is a date with its time: a year of four digits and a
// clock among at most seven tokens of digits, month and day names, commas and
// a zone ("Thu, 9 Aug 1999 23:12:52 -0400").
bool DateFollows(const char* text, int32_t from, int32_t to) {
  bool year = false, clock = false;
  int32_t tokens = 0;
  for (int32_t p = from; p < to;) {
    while (p < to && IsBlank(text[p])) ++p;
    if (p >= to) break;
    int32_t end = std::min(TokenEnd(text, to, p), to);
    if (++tokens > 7) return false;
    int32_t n = end - p;
    if (n > 1 && text[end - 1] == ',') --n;
    bool digits = n > 0;
    for (int32_t i = p; i < p + n; ++i) digits = digits && ascii::IsDigit(text[i]);
    bool zone = n == 5 && (text[p] == '+' || text[p] == '-');
    for (int32_t i = p + 1; i < p + n && zone; ++i) zone = ascii::IsDigit(text[i]);
    bool word = n >= 3 && n <= 9 && ascii::IsUpper(text[p]);
    for (int32_t i = p + 1; i < p + n && word; ++i) word = ascii::IsLetter(text[i]);
    year = year || (digits && n == 4);
    clock = clock || IsClock(text + p, n);
    if (!digits && !zone && !word && !IsClock(text + p, n)) return false;
    p = end;
  }
  return year && clock;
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
  // Only a sign-off line goes on after the address, or the date of an
  // entry's head ("Name <address> Thu, 9 Aug 1999 23:12:52 -0400").
  if (last > q && !dash && !DateFollows(text, q + 1, last + 1)) return false;
  *span = {first, last};
  return true;
}

bool SameText(const char* text, int32_t length, std::string_view word) {
  auto n = static_cast<int32_t>(word.size());
  return n == length && std::memcmp(text, word.data(), word.size()) == 0;
}

bool AllDigits(const char* t, int32_t n) {
  if (n <= 0) return false;
  for (int32_t i = 0; i < n; ++i)
    if (!ascii::IsDigit(t[i])) return false;
  return true;
}

// "2023-01-18".
bool IsIsoDate(const char* t, int32_t n) {
  return n == 10 && AllDigits(t, 4) && t[4] == '-' && AllDigits(t + 5, 2) &&
         t[7] == '-' && AllDigits(t + 8, 2);
}

// "17:08", "17:08:39".
bool IsClock(const char* t, int32_t n) {
  return (n == 5 || n == 8) && AllDigits(t, 2) && t[2] == ':' && AllDigits(t + 3, 2) &&
         (n == 5 || (t[5] == ':' && AllDigits(t + 6, 2)));
}

// "+0100", "UTC".
bool IsZone(const char* t, int32_t n) {
  if (n == 5 && (t[0] == '+' || t[0] == '-')) return AllDigits(t + 1, 4);
  return SameText(t, n, "UTC") || SameText(t, n, "GMT");
}

// "January" or "Jan", with its capital.
bool IsMonthName(const char* t, int32_t n) {
  static constexpr std::string_view kMonths[] = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  if (n < 3 || !ascii::IsUpper(t[0])) return false;
  for (std::string_view month : kMonths) {
    auto full = static_cast<int32_t>(month.size());
    if ((n == full || n == 3) &&
        std::memcmp(t, month.data(), static_cast<size_t>(n)) == 0)
      return true;
  }
  return false;
}

// The blank-separated tokens of text[from, to), at most |room|; the number
// found, or room + 1 when there are more.
struct Token {
  int32_t start;
  int32_t end;
};
int32_t Tokens(const char* text, int32_t from, int32_t to, Token* tokens, int32_t room) {
  int32_t n = 0;
  int32_t p = from;
  for (;;) {
    while (p < to && IsBlank(text[p])) ++p;
    if (p >= to) return n;
    if (n == room) return room + 1;
    int32_t end = std::min(TokenEnd(text, to, p), to);
    tokens[n++] = {p, end};
    p = end;
  }
}

// The first and the last byte of the line that are not blanks.
void Trim(const char* text, int32_t length, int32_t* first, int32_t* last) {
  int32_t p = 0;
  while (p < length && IsBlank(text[p])) ++p;
  int32_t q = length - 1;
  while (q > p && IsBlank(text[q])) --q;
  *first = p;
  *last = q;
}

// A login or a part of a person's name: letters, with inner dots, hyphens and
// apostrophes ("takehiro", "O'Neil", "Jean-Luc", "V."); or a nickname in
// brackets ("(heftig)").
bool IsNameToken(const char* t, int32_t n) {
  if (n >= 3 && t[0] == '(' && t[n - 1] == ')') return IsNameToken(t + 1, n - 2);
  if (n <= 0 || !(ascii::IsLetter(t[0]) || (n >= 2 && dbcs::IsLatinLetter(t))))
    return false;
  for (int32_t i = 0; i < n;) {
    // The Latin letters CP949 holds beyond ASCII ("Michał", "Bjørn").
    if (i + 1 < n && dbcs::IsLatinLetter(t + i)) {
      i += 2;
      continue;
    }
    if (!ascii::IsLetter(t[i]) &&
        (i == 0 || (t[i] != '.' && t[i] != '-' && t[i] != '\'')))
      return false;
    ++i;
  }
  return true;
}

// Whether the name token at |t| opens with a capital, an ASCII one or one of
// CP949's other Latin capitals ("Ævar").
bool OpensWithCapital(const char* t) {
  return ascii::IsUpper(t[0]) || dbcs::IsLatinCapital(static_cast<unsigned char>(t[0]),
                                                      static_cast<unsigned char>(t[1]));
}

// One to four name tokens fill text[from, to), and none is an address.
bool NamesFill(const char* text, int32_t from, int32_t to) {
  Token tokens[4];
  int32_t n = Tokens(text, from, to, tokens, 4);
  if (n == 0 || n > 4) return false;
  for (int32_t i = 0; i < n; ++i)
    if (!IsNameToken(text + tokens[i].start, tokens[i].end - tokens[i].start))
      return false;
  // Several words in small letters are a clause, not a name.
  int32_t small = 0;
  for (int32_t i = 0; i < n; ++i)
    if (!OpensWithCapital(text + tokens[i].start) && text[tokens[i].start] != '(' &&
        !IsNameParticle(text + tokens[i].start, tokens[i].end - tokens[i].start))
      ++small;
  return small == 0 || n == 1;
}

// An entry's head without an address: a date and a time, then the login or
// the name of the one who made the change ("2005-09-10 17:08 handle",
// "2023-01-18 16:07:39 +0100 Jan Steffens (heftig)"); or a date, a colon and
// a name ("18 January 2023: Wouter").
bool DatedHead(const char* text, int32_t length, Span* span) {
  int32_t p = 0, last = 0;
  Trim(text, length, &p, &last);
  if (p >= length) return false;
  Token tokens[3];
  int32_t n = Tokens(text, p, last + 1, tokens, 3);
  if (n >= 3 && IsIsoDate(text + tokens[0].start, tokens[0].end - tokens[0].start) &&
      IsClock(text + tokens[1].start, tokens[1].end - tokens[1].start)) {
    int32_t names = tokens[1].end;
    if (IsZone(text + tokens[2].start, tokens[2].end - tokens[2].start))
      names = tokens[2].end;
    if (!NamesFill(text, names, last + 1)) return false;
    *span = {p, last};
    return true;
  }
  const char* colon = static_cast<const char*>(
      std::memchr(text + p, ':', static_cast<size_t>(last + 1 - p)));
  if (colon == nullptr) return false;
  int32_t at = static_cast<int32_t>(colon - text);
  if (!IsEntryDate(text + p, at - p) || !NamesFill(text, at + 1, last + 1)) return false;
  *span = {p, last};
  return true;
}

// The credit line of a change log entry: the names of those who made it
// between asterisks ("*Steve Henson*", "*Bodo Moeller, Ann Lee and Jon Ode*").
bool CreditLine(const char* text, int32_t length, Span* span) {
  int32_t p = 0, last = 0;
  Trim(text, length, &p, &last);
  if (last - p < 3 || text[p] != '*' || text[last] != '*') return false;
  // Each name between commas, semicolons and "and".
  int32_t from = p + 1;
  while (from < last) {
    int32_t to = from;
    while (to < last && text[to] != ',' && text[to] != ';' &&
           !(to + 5 <= last && IsBlank(text[to]) &&
             std::memcmp(text + to + 1, "and", 3) == 0 && IsBlank(text[to + 4])))
      ++to;
    // A full name, two words at least, with its capital: "*Important*" is
    // emphasis.
    Token words[2];
    if (!NamesFill(text, from, to) || Tokens(text, from, to, words, 1) < 2 ||
        !OpensWithCapital(text + words[0].start))
      return false;
    from = to < last && text[to] != ',' && text[to] != ';' ? to + 4 : to + 1;
  }
  *span = {p, last};
  return true;
}

// The head of an author's changes in git's short log: "Ann Lee (12):".
bool ShortLogHead(const char* text, int32_t length, Span* span) {
  int32_t p = 0, last = 0;
  Trim(text, length, &p, &last);
  if (last - p < 5 || text[last] != ':' || text[last - 1] != ')') return false;
  int32_t open = last - 2;
  while (open > p && ascii::IsDigit(text[open])) --open;
  if (open == last - 2 || text[open] != '(' || open - 1 <= p || !IsBlank(text[open - 1]))
    return false;
  if (!OpensWithCapital(text + p) || !NamesFill(text, p, open - 1)) return false;
  *span = {p, last};
  return true;
}

// git's note on a change merged to another branch:
// "(merge 1a2b3c4d5e topic/name later to maint)".  Its end, or |p|.
int32_t MergeNoteEnd(const char* text, int32_t length, int32_t p) {
  static constexpr char kOpen[] = "(merge ";
  constexpr int32_t kOpenLength = sizeof kOpen - 1;
  if (p + kOpenLength >= length || std::memcmp(text + p, kOpen, kOpenLength) != 0)
    return p;
  Token tokens[6];
  int32_t close = p + kOpenLength;
  while (close < length && text[close] != ')' && text[close] != '(' &&
         !dbcs::IsLeadByte(text[close]))
    ++close;
  if (close >= length || text[close] != ')') return p;
  if (Tokens(text, p + kOpenLength, close, tokens, 5) != 5) return p;
  int32_t hash = tokens[0].end - tokens[0].start;
  if (hash < 7 || hash > 40) return p;
  for (int32_t i = tokens[0].start; i < tokens[0].end; ++i)
    if (!ascii::IsDigit(text[i]) && (text[i] < 'a' || text[i] > 'f')) return p;
  if (!SameText(text + tokens[2].start, tokens[2].end - tokens[2].start, "later") ||
      !SameText(text + tokens[3].start, tokens[3].end - tokens[3].start, "to"))
    return p;
  return close + 1;
}

// ---- The heads of change-log entries: labels, areas and functions.

// "[ci skip]" or "[skip ci]" at |p|, which tells a CI service to pass a
// commit by, wherever it stands in the line: its end, or |p|.
int32_t CiSkipEnd(const char* text, int32_t length, int32_t p) {
  for (const char* skip : {"[ci skip]", "[skip ci]"}) {
    int32_t n = static_cast<int32_t>(std::strlen(skip));
    if (p + n <= length && std::memcmp(text + p, skip, static_cast<size_t>(n)) == 0)
      return p + n;
  }
  return p;
}

// |p| behind the blanks and one bullet of a list item ("- ", "* ", "+ ")
// at the head of a line.
int32_t BehindBullet(const char* text, int32_t length, int32_t p) {
  while (p < length && IsBlank(text[p])) ++p;
  return p + ListBulletLength(text + p, length - p);
}

bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }

// The head of a Debian change log's entry: the source package, its version
// in brackets and the distributions it was uploaded to, closed by a semicolon
// ("sphinx (3.2.1-2) unstable;", "libxmu (1:6.2.3-1) breezy;"), with the
// settings after it when they share its sentence ("urgency=low").
bool PackageHead(const char* text, int32_t length, Span* span) {
  int32_t p = 0, last = 0;
  Trim(text, length, &p, &last);
  auto small_or_digit = [](char c) { return IsSmallLetter(c) || ascii::IsDigit(c); };
  // The package: small letters, digits, "+", "-" and ".".
  int32_t q = p;
  while (q <= last &&
         (small_or_digit(text[q]) || text[q] == '+' || text[q] == '-' || text[q] == '.'))
    ++q;
  if (q - p < 2 || !small_or_digit(text[p]) || q + 2 > last || text[q] != ' ' ||
      text[q + 1] != '(')
    return false;
  // The version begins with a digit, holds no blank and joins its parts with
  // ".", "-", ":", "+" or "~" ("(2)" is a note).
  q += 2;
  if (!ascii::IsDigit(text[q])) return false;
  bool joined = false;
  for (; q <= last && text[q] != ')' && !IsBlank(text[q]); ++q)
    joined = joined || std::strchr(".-:+~", text[q]) != nullptr;
  if (!joined || q > last || text[q] != ')') return false;
  ++q;
  // One distribution or more ("unstable", "bookworm-security"), then ";".
  int32_t distributions = 0;
  while (q <= last && text[q] == ' ') {
    int32_t from = ++q;
    while (q <= last && (small_or_digit(text[q]) || text[q] == '-')) ++q;
    if (q == from || !IsSmallLetter(text[from])) return false;
    ++distributions;
  }
  if (distributions == 0 || q > last || text[q] != ';') return false;
  // The settings: "key=value" tokens.
  for (++q; q <= last;) {
    while (q <= last && (IsBlank(text[q]) || text[q] == ',')) ++q;
    int32_t from = q;
    while (q <= last && IsSmallLetter(text[q])) ++q;
    if (q == from || q > last || text[q] != '=') return false;
    while (q <= last && !IsBlank(text[q]) && text[q] != ',') ++q;
  }
  *span = {p, last};
  return true;
}

// Whether text[b, e) names files as a GNU change log entry does before its
// functions: "src/http.c", "awk.h,", "debian/rules": a dot or a slash in
// letters, digits and "_-+./{},".
bool IsFileToken(const char* text, int32_t b, int32_t e) {
  if (e > b && text[e - 1] == ',') --e;
  if (e - b < 2 || !ascii::IsAlnum(text[b])) return false;
  bool mark = false;
  for (int32_t i = b; i < e; ++i) {
    char c = text[i];
    if (!ascii::IsAlnum(c) && std::strchr("_-+./{},", c) == nullptr) return false;
    mark = mark || c == '.' || c == '/';
  }
  return mark && ascii::IsAlnum(text[e - 1]);
}

// The start of a commit's quoted title at |p|: behind git's "Revert \"" or
// behind a commit's hash and "(\"" ("cef12efc15c (\"glamor: ...\")"), or |p|.
int32_t QuotedTitleStart(const char* text, int32_t length, int32_t p) {
  static constexpr char kRevert[] = "Revert \"";
  constexpr int32_t kRevertLength = sizeof kRevert - 1;
  if (p + kRevertLength < length && std::memcmp(text + p, kRevert, kRevertLength) == 0)
    return p + kRevertLength;
  int32_t q = p;
  while (q < length && (ascii::IsDigit(text[q]) || (text[q] >= 'a' && text[q] <= 'f')))
    ++q;
  if (q - p < 7 || q - p > 40) return p;
  while (q < length && IsBlank(text[q])) ++q;
  if (q + 2 < length && text[q] == '(' && text[q + 1] == '"') return q + 2;
  return p;
}

// The area that a change log entry is about, at the head of its line, when its
// shape says it is no word: names joined by commas, a path, or braces
// ("gpg,gpgsm: ...", "po/de.po: ...", "debian/tests/{dbind,gedit}: ...",
// "mergetool--lib: ..."), then a colon and a blank (or the end).  A single
// plain word before a colon is left to the look-up, which knows whether it is
// a word ("Note: ..."), unless |titled|: the quoted title of a commit, or
// its text behind a label, names its area before the colon ("Revert \"usb:
// ...\"", "[arm64] net: ...").  The end behind the
// colon, or |p|.
int32_t AreaLabelEnd(const char* text, int32_t length, int32_t p, bool titled) {
  if (p >= length || !IsSmallLetter(text[p])) return p;
  int32_t q = p;
  bool joined = false, dot = false;
  int32_t slashes = 0;
  while (q < length && q - p <= 48 &&
         (IsSmallLetter(text[q]) || ascii::IsDigit(text[q]) ||
          std::strchr("_-+./{},", text[q]) != nullptr)) {
    char c = text[q];
    joined = joined || c == ',' || c == '{' ||
             (c == '-' && q + 1 < length && text[q + 1] == '-');
    dot = dot || c == '.';
    slashes += c == '/' ? 1 : 0;
    ++q;
  }
  // One slash between letters may be prose ("and/or"): a path has two, or a
  // file's extension.
  joined = joined || slashes >= 2 || (slashes == 1 && dot) || titled;
  if (!joined || q >= length || text[q] != ':') return p;
  char last = text[q - 1];
  if (!(ascii::IsAlnum(last) || last == '}')) return p;
  if (q + 1 < length && !IsBlank(text[q + 1])) return p;
  return q + 1;
}

// A bracketed label at the head of a line, before the text of a commit:
// "[ci skip]", "[skip ci]", or one token of letters, digits and "-_./+,*"
// ("[glyf]", "[OTLayout]", "[armel,armhf]", "[powerpc*]").
// Its end, or |p|.
int32_t HeadLabelEnd(const char* text, int32_t length, int32_t p) {
  if (p >= length || text[p] != '[') return p;
  int32_t skip = CiSkipEnd(text, length, p);
  if (skip > p) return skip;
  int32_t q = p + 1;
  while (q < length && q - p <= 24 &&
         (ascii::IsAlnum(text[q]) || std::strchr("-_./+,*", text[q]) != nullptr))
    ++q;
  if (q == p + 1 || q >= length || text[q] != ']' || !ascii::IsLetter(text[p + 1]))
    return p;
  // Text of the commit follows.
  if (q + 2 >= length || !IsBlank(text[q + 1])) return p;
  return q + 1;
}

// Where the synopsis starts in a usage line ("Usage: foo [OPTION]...",
// "usage: git [--version]"): behind the label, its colon and blanks, when a
// command's name follows; 0 when the text is no usage line.
int32_t UsageSynopsisStart(const char* text, int32_t length) {
  int32_t p = 0;
  while (p < length && IsBlank(text[p])) ++p;
  if (length - p < 8 || !SameLetters(text + p, 5, "usage") || text[p + 5] != ':')
    return 0;
  int32_t q = p + 6;
  if (!IsBlank(text[q])) return 0;
  while (q < length && IsBlank(text[q])) ++q;
  if (q >= length || !(ascii::IsLetter(text[q]) || text[q] == '/' || text[q] == '.'))
    return 0;
  // A synopsis names the command alone or writes its arguments as a
  // synopsis does (options, brackets, an ellipsis); prose after the label
  // ("Usage: the tool is easy to use.") is translated.
  bool one_token = true;
  for (int32_t i = q; i < length; ++i) {
    char c = text[i];
    if (c == '[' || c == '<' || c == '|' || c == '{' ||
        (c == '-' && IsBlank(text[i - 1])) ||
        (c == '.' && i + 2 < length && text[i + 1] == '.' && text[i + 2] == '.'))
      return q;
    if (IsBlank(c)) {
      while (i + 1 < length && IsBlank(text[i + 1])) ++i;
      if (i + 1 < length) one_token = false;
    }
  }
  return one_token ? q : 0;
}

// ---- Code inside prose.

enum class Op { kNone, kStrong, kCompare, kDash };

// An operator standing as a token of its own.  Strong ones make an
// expression of the tokens they join; a comparison or an arithmetic sign
// only beside a number or a token of code; a dash only beside code.
Op OperatorOf(const char* t, int32_t n) {
  static constexpr std::string_view kStrong[] = {
      "==", "!=", ">=",  "<=",  "&&",  "||",  "+=", "-=", "*=", "/=", "%=", "|=",
      "&=", "^=", "<<=", ">>=", "===", "!==", "=",  "<<", ">>", "->", "=~", "::"};
  static constexpr std::string_view kCompare[] = {">", "<", "+", "*", "/", "%", "|", "&"};
  for (std::string_view op : kStrong)
    if (SameText(t, n, op)) return Op::kStrong;
  for (std::string_view op : kCompare)
    if (SameText(t, n, op)) return Op::kCompare;
  return SameText(t, n, "-") ? Op::kDash : Op::kNone;
}

enum class Operand { kNone, kWord, kNumber, kCode };

// Letters, digits and the signs of names, paths and variables in code
// ("f->size", "a[i]", "/etc/foo.conf", "~/bin", "$HOME").
bool IsCodeByte(char c) {
  return ascii::IsAlnum(c) || std::strchr("_.->[]()*&!:'\"/~$", c) != nullptr;
}

// What the token text[b, e) is as an operand, sentence punctuation after it
// left out: |*end| comes back as the operand's end, and |*closes| says
// whether punctuation (or a bracket it did not open) ends the expression there.
Operand OperandOf(const char* text, int32_t b, int32_t e, int32_t* end, bool* closes) {
  *closes = false;
  int32_t stop = e;
  while (stop > b && std::strchr(".,;:?!", text[stop - 1]) != nullptr) {
    --stop;
    *closes = true;
  }
  int32_t open = 0;
  for (int32_t i = b; i < stop; ++i) open += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
  while (open < 0 && stop > b && text[stop - 1] == ')') {
    --stop;
    ++open;
    *closes = true;
  }
  // Punctuation before the closing bracket: "len > 0.)".
  while (*closes && stop > b && std::strchr(".,;:?!", text[stop - 1]) != nullptr) --stop;
  *end = stop;
  if (stop <= b || open != 0) return Operand::kNone;
  bool letters = true, digits = true, alnum = false;
  for (int32_t i = b; i < stop; ++i) {
    char c = text[i];
    if (!IsCodeByte(c)) return Operand::kNone;
    alnum = alnum || ascii::IsAlnum(c);
    letters = letters && (ascii::IsLetter(c) || ((c == '-' || c == '\'') && i > b));
    digits = digits && (ascii::IsDigit(c) || (c == '-' && i == b) || (c == '.' && i > b));
  }
  if (!alnum) return Operand::kNone;
  if (digits) return Operand::kNumber;
  if (letters) return Operand::kWord;
  // A token that opens with a bracket, a quote or a sign of its own is code
  // only when letters or digits follow it.
  return Operand::kCode;
}

// A call that opens at token |i| ("realloc(ios," ... "X)"): an identifier
// right before a bracket, with arguments, whose bracket closes in this or a
// later token.  The index of the token that closes it and its end, or -1.
int32_t CallEnd(const char* text, const Token* tokens, int32_t count, int32_t i,
                int32_t* end) {
  const char* t = text + tokens[i].start;
  int32_t n = tokens[i].end - tokens[i].start;
  int32_t name = 0;
  while (name < n && (ascii::IsAlnum(t[name]) || t[name] == '_')) ++name;
  if (name == 0 || !ascii::IsLetter(t[0]) || name + 1 >= n || t[name] != '(') return -1;
  // "file(s)", "patch(es)", "error()": a plural's sign and an empty call are
  // no span.
  if (t[name + 1] == ')' || (n >= name + 3 && std::memcmp(t + name, "(s)", 3) == 0) ||
      (n >= name + 4 && std::memcmp(t + name, "(es)", 4) == 0))
    return -1;
  int32_t depth = 0;
  for (int32_t k = i; k < count && k < i + 8; ++k) {
    for (int32_t p = k == i ? tokens[k].start + name : tokens[k].start; p < tokens[k].end;
         ++p) {
      char c = text[p];
      if (c == '(') ++depth;
      if (c == ')' && --depth == 0) {
        *end = p + 1;
        // What follows the bracket in its token is punctuation only.
        for (int32_t r = p + 1; r < tokens[k].end; ++r)
          if (std::strchr(".,;:?!", text[r]) == nullptr) return -1;
        return k;
      }
      if (!IsCodeByte(c) && c != ',' && c != ' ' && c != '"' && c != '\'' && c != '=' &&
          c != '<' && c != '>' && c != '+' && c != '/')
        return -1;
    }
  }
  return -1;
}

// A directive of the C preprocessor and what it names: "#ifdef FOO",
// "#include <foo.h>".
bool IsDirective(const char* t, int32_t n) {
  static constexpr std::string_view kDirectives[] = {
      "#if", "#ifdef", "#ifndef", "#elif", "#define", "#undef", "#include"};
  for (std::string_view d : kDirectives)
    if (SameText(t, n, d)) return true;
  return false;
}

// The code spans of text[0, length), appended to |table|.
void AddCodeSpans(const char* text, int32_t length, SegmentTable* table) {
  constexpr int32_t kRoom = 160;
  Token tokens[kRoom];
  int32_t count = Tokens(text, 0, length, tokens, kRoom);
  if (count > kRoom) count = kRoom;
  for (int32_t i = 0; i < count;) {
    const char* t = text + tokens[i].start;
    int32_t n = tokens[i].end - tokens[i].start;
    if (IsDirective(t, n) && i + 1 < count) {
      int32_t end = 0;
      bool closes = false;
      const Token& name = tokens[i + 1];
      // "<foo.h>" as it stands, else a name.
      const char* close = static_cast<const char*>(std::memchr(
          text + name.start, '>', static_cast<size_t>(name.end - name.start)));
      bool bracketed = text[name.start] == '<' && close != nullptr;
      if (bracketed) end = static_cast<int32_t>(close - text) + 1;
      if (bracketed ||
          OperandOf(text, name.start, name.end, &end, &closes) != Operand::kNone) {
        if (!Append(table, {tokens[i].start, end - 1})) return;
        i += 2;
        continue;
      }
    }
    // An expression: operand (operator operand)*, or a call alone.
    int32_t first = tokens[i].start;
    int32_t k = i;
    int32_t end = 0;
    bool closes = false;
    bool call = false;
    Operand left = Operand::kNone;
    int32_t call_end = 0;
    int32_t closing = CallEnd(text, tokens, count, k, &call_end);
    if (closing >= 0) {
      left = Operand::kCode;
      call = true;
      end = call_end;
      closes = call_end < tokens[closing].end;
      k = closing;
    } else {
      left = OperandOf(text, tokens[k].start, tokens[k].end, &end, &closes);
      // A bracket that opens before the expression stays outside it.
      if (left == Operand::kNone && text[first] == '(') {
        left = OperandOf(text, first + 1, tokens[k].end, &end, &closes);
        ++first;
      }
    }
    if (left == Operand::kNone) {
      ++i;
      continue;
    }
    bool code = call;
    int32_t joined = 0;
    while (!closes && k + 2 < count) {
      Op op =
          OperatorOf(text + tokens[k + 1].start, tokens[k + 1].end - tokens[k + 1].start);
      if (op == Op::kNone) break;
      int32_t right_end = 0, right_close = 0;
      bool right_closes = false;
      Operand right = Operand::kNone;
      int32_t next = k + 2;
      right_close = CallEnd(text, tokens, count, next, &right_end);
      if (right_close >= 0) {
        right = Operand::kCode;
        right_closes = right_end < tokens[right_close].end;
        next = right_close;
      } else {
        right = OperandOf(text, tokens[next].start, tokens[next].end, &right_end,
                          &right_closes);
      }
      if (right == Operand::kNone) break;
      bool beside_code = left == Operand::kCode || right == Operand::kCode;
      bool beside_number = left == Operand::kNumber || right == Operand::kNumber;
      if (op == Op::kStrong || (op == Op::kCompare && (beside_code || beside_number)) ||
          (op == Op::kDash && beside_code))
        code = true;
      ++joined;
      left = right;
      end = right_end;
      closes = right_closes;
      k = next;
    }
    if (code && (joined > 0 || call)) {
      if (!Append(table, {first, end - 1})) return;
      i = k + 1;
    } else {
      ++i;
    }
  }
}

// ---- Lines of shell scripts quoted in a text ---------------------------------

// A line of a shell script that a text quotes (a maintainer script's lines in
// a policy document, a README's set-up steps): its syntax tells it, never its
// words alone.
//   - a test that opens a condition or a loop: "if [ ...", "elif test ...",
//     "while [[ ...", "if ! ...";
//   - a line that ends a condition's or a loop's head: "...; then", "...; do";
//   - a keyword of the shell alone: "then", "else", "fi", "do", "done",
//     "esac";
//   - "set" with options only: "set -e", "set -eu", "set +x";
//   - "export NAME=value".
// "If the file is missing, then ..." and "Set the option" are prose: they
// have none of those shapes.
bool ShellLine(const char* text, int32_t length, Span* span) {
  int32_t p = 0, last = 0;
  Trim(text, length, &p, &last);
  if (p >= length) return false;
  constexpr int32_t kRoom = 8;
  Token tokens[kRoom];
  int32_t n = Tokens(text, p, last + 1, tokens, kRoom);
  auto at = [&](int32_t i) { return text + tokens[i].start; };
  auto size = [&](int32_t i) { return tokens[i].end - tokens[i].start; };
  auto is = [&](int32_t i, std::string_view word) {
    return i < std::min(n, kRoom) && SameText(at(i), size(i), word);
  };
  bool shell = false;
  if (n == 1) {
    for (std::string_view keyword : {"then", "else", "fi", "do", "done", "esac"})
      shell = shell || is(0, keyword);
  } else if (n >= 2) {
    bool opens = is(0, "if") || is(0, "elif") || is(0, "while") || is(0, "until");
    shell = opens && (is(1, "[") || is(1, "[[") || is(1, "test") || is(1, "!"));
    // The head of a condition or a loop, its keyword after a semicolon.
    bool head_ends = false;
    for (std::string_view tail : {"; then", "; do", ";then", ";do"}) {
      auto t = static_cast<int32_t>(tail.size());
      head_ends =
          head_ends || (last + 1 - p > t && SameText(text + last + 1 - t, t, tail));
    }
    if (head_ends && (opens || is(0, "for") || is(0, "case"))) shell = true;
    if (is(0, "set") && n <= kRoom) {
      bool options = true;
      for (int32_t i = 1; i < n && options; ++i)
        options = size(i) >= 2 && (at(i)[0] == '-' || at(i)[0] == '+') &&
                  ascii::IsLetter(at(i)[1]);
      shell = options;
    }
    if (is(0, "export") && n == 2) {
      const char* equals =
          static_cast<const char*>(std::memchr(at(1), '=', static_cast<size_t>(size(1))));
      shell = equals != nullptr && equals > at(1);
    }
  }
  if (!shell) return false;
  *span = {p, last};
  return true;
}

// ---- Rows of character tables and the names that heads of GNU change-log
// entries give in brackets.

bool IsHexDigit(char c) {
  return ascii::IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

// A code point: "U+00E9", "U+1F600".
bool IsCodePoint(const char* t, int32_t n) {
  if (n < 6 || n > 8 || t[0] != 'U' || t[1] != '+') return false;
  for (int32_t i = 2; i < n; ++i)
    if (!IsHexDigit(t[i])) return false;
  return true;
}

// A character's or a glyph's name: "space", "Dcroat", "uni0180", "a.sc".
bool IsGlyphName(const char* t, int32_t n) {
  if (n <= 0 || !ascii::IsLetter(t[0])) return false;
  for (int32_t i = 1; i < n; ++i)
    if (!ascii::IsAlnum(t[i]) && std::strchr("._-", t[i]) == nullptr) return false;
  return true;
}

// Rows of a character table: a code point and the character's name, then
// nothing, one more name, a field that opens with a digit (a version, a
// number) or the next row's code point ("U+0110 Dcroat 1.3 (Sans, Sans
// Bold)", "U+0020 space original U+0021 exclam original").  The line passes
// through whole; prose that opens with a code point ("U+2011 is the
// non-breaking hyphen") is no row.
bool CodePointRows(const char* text, int32_t length, Span* span) {
  int32_t p = 0, last = 0;
  Trim(text, length, &p, &last);
  if (p >= length) return false;
  Token tokens[4];
  int32_t n = Tokens(text, p, last + 1, tokens, 4);
  auto at = [&](int32_t i) { return text + tokens[i].start; };
  auto size = [&](int32_t i) { return tokens[i].end - tokens[i].start; };
  if (n < 2 || !IsCodePoint(at(0), size(0)) || !IsGlyphName(at(1), size(1))) return false;
  if (n == 2 || ascii::IsDigit(at(2)[0])) {
    *span = {p, last};
    return true;
  }
  // Rows of two or three tokens each, all alike, with a name in each.
  int32_t row = 0;     // the tokens of a row
  int32_t column = 0;  // the token's place in its row
  for (int32_t q = p; q <= last;) {
    while (q <= last && IsBlank(text[q])) ++q;
    if (q > last) break;
    int32_t end = std::min(TokenEnd(text, last + 1, q), last + 1);
    bool code_point = IsCodePoint(text + q, end - q);
    if (code_point && column > 0) {
      if (row == 0) row = column;
      if (column != row) return false;
      column = 0;
    }
    if (column == 0 && !code_point) return false;
    if (column == 1 && !IsGlyphName(text + q, end - q)) return false;
    if (column == 2 && !IsGlyphName(text + q, end - q)) return false;
    if (++column > 3) return false;
    q = end;
  }
  if (row != 0 && column != row) return false;
  *span = {p, last};
  return true;
}

// A name that a GNU change log's entry gives in brackets: a function, a
// variable, a macro ("gethttp", "DISTFILES", "Foo::bar", "yylex<T>").
bool IsEntryName(const char* t, int32_t n) {
  bool letter = false;
  for (int32_t i = 0; i < n; ++i) {
    if (!ascii::IsAlnum(t[i]) && std::strchr("_.:~<>*+-/[]{}", t[i]) == nullptr)
      return false;
    letter = letter || ascii::IsLetter(t[i]);
  }
  return letter;
}

// "Xxxx": a capital and small letters only.
bool IsCapitalisedWord(const char* t, int32_t n) {
  if (n < 2 || !ascii::IsUpper(t[0])) return false;
  for (int32_t i = 1; i < n; ++i)
    if (t[i] < 'a' || t[i] > 'z') return false;
  return true;
}

// A file that an entry of a GNU change log names: a path or a name with a
// dot, a dash or an underscore ("src/http.c", "install-sh"), or one of a
// package's own files ("NEWS", "configure").
bool IsFileName(const char* t, int32_t n) {
  static constexpr std::string_view kOwnFiles[] = {
      "AUTHORS", "BUGS",   "COPYING", "ChangeLog", "INSTALL",   "MAINTAINERS", "Makefile",
      "NEWS",    "THANKS", "TODO",    "README",    "configure", "ltconfig"};
  bool mark = false;
  for (int32_t i = 0; i < n; ++i) {
    if (t[i] == '(' || t[i] == ':' || dbcs::IsLeadByte(t[i])) return false;
    mark = mark || std::strchr("./-_", t[i]) != nullptr;
  }
  if (n > 0 && mark && ascii::IsAlnum(t[n - 1])) return true;
  for (std::string_view own : kOwnFiles)
    if (SameText(t, n, own)) return true;
  return false;
}

// Whether text[b, e) is a file that the head of a GNU change log entry names,
// a comma after it allowed ("awk.h, eval.c").
bool IsHeadFile(const char* text, int32_t b, int32_t e) {
  if (e > b && text[e - 1] == ',') --e;
  return IsFileName(text + b, e - b) || IsFileToken(text, b, e);
}

// The head of an entry of a GNU change log at |p|: its bullet, the files and,
// in brackets, the functions or variables changed, up to the colon ("*
// src/http.c (gethttp, getftp):", "* Makefile.in (DISTFILES):", "* NEWS:",
// "(yylex):" or "src/http.c (gethttp):" on a line of its own).  |line_head|
// says that |p| opens the line; inside a line (an entry that the splitter
// joined to the prose before it) a head opens with its bullet and names its
// functions, and so does one with files but no bullet.  The head passes
// through as it stands, bullet included; the colon and the text after it are
// the sentence's.  A word of prose in brackets with no file ("(Note):") is no
// name.  False when no head starts at |p|.
bool EntryHeadAt(const char* text, int32_t length, int32_t p, bool line_head,
                 Span* span) {
  constexpr int32_t kMaxFiles = 8;
  constexpr int32_t kMaxGroups = 4;
  const int32_t head = p;
  bool bullet = false;
  if (p < length && text[p] == '*') {
    if (p + 1 >= length || !IsBlank(text[p + 1])) return false;
    bullet = true;
    ++p;
    while (p < length && IsBlank(text[p])) ++p;
  }
  if (!line_head && !bullet) return false;
  int32_t files = 0;
  while (p < length && text[p] != '(' && text[p] != ':') {
    int32_t end = p;
    while (end < length && !IsBlank(text[end]) && text[end] != '(') ++end;
    int32_t name_end = end > p && text[end - 1] == ':' ? end - 1 : end;
    if (++files > kMaxFiles || !IsHeadFile(text, p, name_end)) return false;
    p = name_end;
    if (p < length && text[p] == ':') break;
    while (p < length && IsBlank(text[p])) ++p;
  }
  int32_t groups = 0;
  int32_t names = 0;
  const char* only = nullptr;
  int32_t only_length = 0;
  while (p < length && text[p] == '(' && groups < kMaxGroups) {
    int32_t close = p + 1;
    while (close < length && text[close] != ')' && text[close] != '(' &&
           !dbcs::IsLeadByte(text[close]))
      ++close;
    if (close >= length || text[close] != ')' || close == p + 1) return false;
    // The names, between commas and blanks.
    for (int32_t q = p + 1; q < close;) {
      while (q < close && (IsBlank(text[q]) || text[q] == ',')) ++q;
      if (q >= close) break;
      int32_t end = q;
      while (end < close && !IsBlank(text[end]) && text[end] != ',') ++end;
      if (!IsEntryName(text + q, end - q)) return false;
      only = text + q;
      only_length = end - q;
      ++names;
      q = end;
    }
    ++groups;
    p = close + 1;
    if (p < length && text[p] == ':') break;
    while (p < length && IsBlank(text[p])) ++p;
  }
  if (p >= length || text[p] != ':' || (p + 1 < length && !IsBlank(text[p + 1])))
    return false;
  if (groups > 0 && names == 0) return false;
  // Files alone make a head only behind the bullet at a line's head.
  if (groups == 0 && (files == 0 || !bullet || !line_head)) return false;
  if (files == 0 && names == 1 && IsCapitalisedWord(only, only_length)) return false;
  int32_t last = p - 1;
  while (last > head && IsBlank(text[last])) --last;
  *span = {head, last};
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

bool IsEntryDate(const char* line, int32_t length) {
  if (line == nullptr || length <= 0) return false;
  Token tokens[3];
  int32_t n = Tokens(line, 0, length, tokens, 3);
  auto at = [&](int32_t i) { return line + tokens[i].start; };
  auto size = [&](int32_t i) { return tokens[i].end - tokens[i].start; };
  if (n == 1) return IsIsoDate(at(0), size(0));
  if (n != 3 || size(2) != 4 || !AllDigits(at(2), 4)) return false;
  // "18 January 2023", "January 18, 2023".
  if (size(0) <= 2 && AllDigits(at(0), size(0))) return IsMonthName(at(1), size(1));
  int32_t day = size(1) - (at(1)[size(1) - 1] == ',' ? 1 : 0);
  return IsMonthName(at(0), size(0)) && day >= 1 && day <= 2 && AllDigits(at(1), day);
}

int32_t AddLiteralSegments(const char* text, SegmentTable* table) {
  if (text == nullptr || table == nullptr || table->count < 0) return 0;
  int32_t length = static_cast<int32_t>(strnlen(text, kMaxTextLength));
  int16_t before = table->count;
  Span span;
  if (ByLine(text, length, &span) || DatedHead(text, length, &span) ||
      CreditLine(text, length, &span) || ShortLogHead(text, length, &span) ||
      PackageHead(text, length, &span) || CodePointRows(text, length, &span) ||
      ShellLine(text, length, &span)) {
    Append(table, span);
    return table->count - before;
  }
  // A command's synopsis after "Usage:" ("Usage: foo [OPTION]... [FILE]...")
  // is kept as written; the label is translated.
  if (int32_t synopsis = UsageSynopsisStart(text, length); synopsis > 0) {
    int32_t last = length - 1;
    while (last > synopsis && IsBlank(text[last])) --last;
    Append(table, {synopsis, last});
    return table->count - before;
  }
  int32_t head = BehindBullet(text, length, 0);
  int32_t label = HeadLabelEnd(text, length, head);
  // Inside its brackets, which keep it apart from the sentence.
  if (label > head) Append(table, {head + 1, label - 2});
  int32_t line_head = 0;
  while (line_head < length && IsBlank(text[line_head])) ++line_head;
  if (EntryHeadAt(text, length, line_head, true, &span)) Append(table, span);
  // The area that the entry is about: after the label, or the line's head.
  int32_t area_head = label > head ? label : head;
  while (area_head < length && IsBlank(text[area_head])) ++area_head;
  int32_t title = QuotedTitleStart(text, length, area_head);
  // Behind a commit's label, the word before a colon names the area too
  // ("- [x86] drm/i915: ...", "- [armel,armhf] net: ...").
  bool titled = title > area_head || label > head;
  area_head = title;
  int32_t area = AreaLabelEnd(text, length, area_head, titled);
  if (area > area_head) Append(table, {area_head, area - 1});
  for (int32_t p = 0; p < length;) {
    if (dbcs::IsLeadByte(text[p])) {
      p += 2;
      continue;
    }
    int32_t skip = CiSkipEnd(text, length, p);
    if (skip > p && (p == 0 || IsBlank(text[p - 1])) &&
        (skip == length || !(ascii::IsAlnum(text[skip]) || text[skip] == '-'))) {
      if (!Append(table, {p + 1, skip - 2})) break;
      p = skip;
      continue;
    }
    // The head of an entry that the splitter joined to the prose before it.
    if (text[p] == '*' && p > line_head && IsBlank(text[p - 1]) &&
        EntryHeadAt(text, length, p, false, &span)) {
      if (!Append(table, span)) break;
      p = span.last + 1;
      continue;
    }
    int32_t merge = MergeNoteEnd(text, length, p);
    if (merge > p) {
      // Inside its brackets, which keep it apart from the word before.
      if (!Append(table, {p + 1, merge - 2})) break;
      p = merge;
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
  AddCodeSpans(text, length, table);
  return table->count - before;
}
