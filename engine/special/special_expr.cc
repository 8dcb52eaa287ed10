#include "engine/special/special_expr.h"

#include <cstring>

#include "engine/control/sentence_driver.h"
#include "engine/special/special_lexer.h"
#include "engine/special/special_parse.h"
#include "engine/special/special_tokens.h"
#include "lexicon/base/char_class.h"
#include "lexicon/base/key_compare.h"
#include "lexicon/lookup/recognizer_options.h"
#include "platform/ascii.h"

namespace {

using ascii::IsDigit;

// URL schemes, tried in this order.
constexpr const char* kUrlSchemes[] = {
    "ftp:",  "http:", "https:",  "gopher:", "mailbox:", "mailto:",
    "news:", "nntp:", "telnet:", "wais:",   "file:",    "prospero:"};

// One reading of the match.
struct MatchReading {
  int32_t length = 0;
  int32_t expr_class = 0;
  uint16_t flags = 0;
  int32_t match_value = 0;
  char text[kMaxSpecialExprText + 1] = {};
};

// The state of the last match: its first reading and, when it was handed out
// first, the whole expression left for NextSpecialExprReading.
struct MatchState {
  MatchReading first;
  MatchReading whole;
  bool whole_left = false;
  int32_t last_value = 0;
};

MatchState g_state;
SpecialLexer g_lexer;
SpecialTokenLog g_log;

unsigned char Byte(const char* text, int32_t p) {
  return static_cast<unsigned char>(text[p]);
}

bool IsBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool InRange(int32_t c, int32_t low, int32_t high) { return c >= low && c <= high; }

// Copies |length| bytes of |text| as a reading's text, without blanks at
// either end and with one blank where there were more (a phrase whose parts
// were empty leaves them).
void SetText(MatchReading* r, const char* text, int32_t length) {
  while (length > 0 && IsBlank(Byte(text, 0))) {
    ++text;
    --length;
  }
  while (length > 0 && IsBlank(Byte(text, length - 1))) --length;
  if (length > static_cast<int32_t>(kMaxSpecialExprText)) length = 0;
  int32_t n = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] == ' ' && i > 0 && text[i - 1] == ' ') continue;
    r->text[n++] = text[i];
  }
  r->text[n] = '\0';
}

int32_t Give(const MatchReading& r, char* out_text, int32_t* out_class,
             uint16_t* out_flags) {
  if (out_text != nullptr) std::memcpy(out_text, r.text, std::strlen(r.text) + 1);
  if (out_class != nullptr) *out_class = r.expr_class;
  if (out_flags != nullptr) *out_flags = r.flags;
  g_state.last_value = r.match_value;
  return r.length;
}

bool IsDateClass(int32_t c) { return InRange(c, 1101, 1105) || InRange(c, 1110, 1112); }
bool IsNumberClass(int32_t c) { return InRange(c, 1200, 1299); }
bool IsMarkClass(int32_t c) { return InRange(c, 1301, 1303); }

// --- Texts kept as they stand. ----------------------------------------------

// How much of a kept text's end is punctuation of the sentence around it:
// final points, commas, quotes, and closing brackets that it did not open.
int32_t TrimTrailingPunctuation(const char* text, int32_t length) {
  while (length > 0) {
    char c = text[length - 1];
    if (std::strchr(".,;:!?'\"", c) != nullptr) {
      --length;
      continue;
    }
    const char* open = c == ')'   ? "("
                       : c == ']' ? "["
                       : c == '}' ? "{"
                       : c == '>' ? "<"
                                  : nullptr;
    if (open == nullptr) break;
    int32_t opened = 0;
    int32_t closed = 0;
    for (int32_t i = 0; i < length; ++i) {
      if (text[i] == open[0]) ++opened;
      if (text[i] == c) ++closed;
    }
    if (closed <= opened) break;
    --length;
  }
  return length;
}

// Up to the first blank (single or double-byte) or the end.
int32_t RunToBlank(const char* text) {
  int32_t n = 0;
  while (text[n] != '\0' && !IsBlank(Byte(text, n)) &&
         !(Byte(text, n) == 0xA1 && Byte(text, n + 1) == 0xA1))
    ++n;
  return n;
}

bool IsDomainByte(unsigned char c) { return ascii::IsAlnum(c) || c == '-'; }

// Labels of a domain name joined by points, the last of two letters or more;
// its length, 0 when there are not two labels.
int32_t DomainLength(const char* text) {
  int32_t n = 0;
  int32_t labels = 0;
  int32_t last_label_start = 0;
  for (;;) {
    int32_t start = n;
    while (IsDomainByte(Byte(text, n))) ++n;
    if (n == start) return 0;
    ++labels;
    last_label_start = start;
    if (text[n] != '.' || !IsDomainByte(Byte(text, n + 1))) break;
    ++n;
  }
  if (labels < 2) return 0;
  for (int32_t i = last_label_start; i < n; ++i)
    if (!ascii::IsLetter(Byte(text, i))) return 0;
  return n - last_label_start >= 2 ? n : 0;
}

int32_t EmailAddressLength(const char* text) {
  int32_t n = 0;
  while (ascii::IsAlnum(Byte(text, n)) || std::strchr("._%+-", text[n]) != nullptr) {
    if (text[n] == '\0') break;
    ++n;
  }
  if (n == 0 || text[0] == '.' || text[n] != '@') return 0;
  int32_t domain = DomainLength(text + n + 1);
  if (domain == 0) return 0;
  int32_t length = n + 1 + domain;
  return IsDelimiter(text[length]) ? length : 0;
}

// Groups of digits joined by one separator; a telephone number by the rules
// in KeptTextLength's comment.
int32_t PhoneNumberLength(const char* text) {
  int32_t p = 0;
  bool plus = text[0] == '+';
  bool area = false;
  int32_t digits = 0;
  int32_t groups = 0;
  int32_t first_group = 0;
  int32_t last_group = 0;
  if (plus) {
    p = 1;
  } else if (text[0] == '(') {
    int32_t n = 0;
    while (IsDigit(Byte(text, 1 + n))) ++n;
    if (n < 1 || n > 4 || text[1 + n] != ')') return 0;
    area = true;
    digits = n;
    p = 2 + n;
    if (text[p] == ' ') ++p;
  }
  char separator = 0;
  for (;;) {
    int32_t n = 0;
    while (IsDigit(Byte(text, p + n))) ++n;
    if (n == 0 || n > 4) return 0;
    if (groups == 0) first_group = n;
    last_group = n;
    ++groups;
    digits += n;
    p += n;
    char c = text[p];
    bool joins = c == '-' || c == '.' || (plus && c == ' ');
    if (!joins || !IsDigit(Byte(text, p + 1)) || (separator != 0 && c != separator))
      break;
    separator = c;
    ++p;
  }
  // A number of the world's plan has at most 15 digits.
  if (!IsDelimiter(text[p]) || groups > 5 || digits > 15) return 0;
  bool international = plus && groups >= 2 && digits >= 7;
  bool with_area = area && groups >= 2 && last_group == 4;
  bool long_number = !plus && !area && groups >= 3 && digits >= 9 && last_group >= 3;
  bool local_number = !plus && !area && groups == 2 && separator == '-' &&
                      first_group == 3 && last_group == 4 && text[0] != '0';
  return international || with_area || long_number || local_number ? p : 0;
}

// Two groups of digits joined by a hyphen, 7 digits or more, each group of
// 3 or more: a postal code with its extension (02110-1301), a part number.
// Korean writes them as they stand; read as numbers, the hyphen went.  Two
// groups of four are a range of years, which the grammar reads.
int32_t JoinedDigitsLength(const char* text) {
  int32_t first = 0;
  while (IsDigit(Byte(text, first))) ++first;
  if (first < 3 || text[first] != '-') return 0;
  int32_t second = 0;
  while (IsDigit(Byte(text, first + 1 + second))) ++second;
  int32_t length = first + 1 + second;
  if (second < 3 || first + second < 7 || (first == 4 && second == 4) ||
      !IsDelimiter(text[length]))
    return 0;
  return length;
}

// --- The grammar's match. ---------------------------------------------------

// How many of the first |count| logged tokens are plain capitalised words.
int32_t CapitalisedWords(int32_t count) {
  int32_t n = 0;
  for (int32_t i = 0; i < count; ++i)
    if (g_log.token[i] == special_token::kCapWord) ++n;
  return n;
}

uint16_t FlagsOf(int32_t count) {
  uint16_t flags = 0;
  for (int32_t i = 0; i < count; ++i)
    flags = static_cast<uint16_t>(flags | g_log.flags[i]);
  return flags;
}

// The first token's own reading, from the log: its length, or -1 when the
// first token was a keyword, 0 when it has no reading.
int32_t KeepFirstReading() {
  MatchReading& first = g_state.first;
  first = MatchReading();
  if (g_log.count == 0) return 0;
  if (g_log.first_keyword) return -1;
  first.expr_class = NumberTokenClass(g_log.token[0]);
  if (first.expr_class == 0 || g_log.first_text[0] == '\0') {
    first.expr_class = 0;
    return 0;
  }
  first.length = g_log.end[0];
  first.flags = g_log.flags[0];
  first.match_value = CapitalisedWords(1);
  SetText(&first, g_log.first_text, static_cast<int32_t>(std::strlen(g_log.first_text)));
  return first.length;
}

// Whether the |n| bytes at |text| are |word|, letter case aside.
bool IsWordAnyCase(const char* text, int32_t n, const char* word) {
  if (static_cast<size_t>(n) != std::strlen(word)) return false;
  for (int32_t i = 0; i < n; ++i)
    if (ascii::Lower(Byte(text, i)) != word[i]) return false;
  return true;
}

// The length of the letters, digits and joiners of a word at |text|
// ("Green", "Jean-loup", "O'Brien", "3Com").
int32_t NameWordLength(const char* text) {
  int32_t n = 0;
  while (ascii::IsAlnum(Byte(text, n)) ||
         ((text[n] == '-' || text[n] == '\'' || text[n] == '.') &&
          ascii::IsAlnum(Byte(text, n + 1))))
    ++n;
  return n;
}

// A year of a copyright notice: four digits from 1900 on (1998, 2022), or a
// range of two (2008-2019), or a year and the last two digits of another
// (1998-99).
int32_t NoticeYearLength(const char* text) {
  auto four = [&](int32_t at) {
    for (int32_t i = 0; i < 4; ++i)
      if (!IsDigit(Byte(text, at + i))) return false;
    return (text[at] == '1' && text[at + 1] == '9') ||
           (text[at] == '2' && text[at + 1] == '0');
  };
  if (!four(0) || IsDigit(Byte(text, 4))) return 0;
  if (text[4] != '-') return 4;
  if (four(5) && !IsDigit(Byte(text, 9))) return 9;
  if (IsDigit(Byte(text, 5)) && IsDigit(Byte(text, 6)) && !IsDigit(Byte(text, 7)))
    return 7;
  return 4;
}

// The sign of a copyright notice after its keyword: "(C)", "(c)", the circled
// letter of CP949 (ⓒ), or the lost mark that stands for a sign CP949 lacks
// (the workbench folds "©" so).  Its length, 0 when none.
int32_t NoticeSignLength(const char* text) {
  if (text[0] == '(' && (text[1] == 'C' || text[1] == 'c') && text[2] == ')') return 3;
  if (Byte(text, 0) == 0xA8 && Byte(text, 1) == 0xCF) return 2;  // ⓒ
  if (Byte(text, 0) == 0xA1 && Byte(text, 1) == 0xE0) return 2;  // the lost mark
  return 0;
}

// Words in small letters inside the names of a notice's holders, which end
// no name ("Anthony Green and Red Hat, Inc.", "The Regents of the University
// of California", "the Example Project and its contributors").
bool IsHolderJoiner(const char* text, int32_t n) {
  for (const char* w : {"and", "the", "of", "by", "for", "de", "van", "von", "et", "its",
                        "their", "other"})
    if (IsWordAnyCase(text, n, w) && text[0] >= 'a' && text[0] <= 'z') return true;
  return false;
}

// Nouns in small letters that may end the holders: "and its contributors".
bool IsHolderNoun(const char* text, int32_t n) {
  for (const char* w : {"contributors", "authors", "affiliates", "al"})
    if (IsWordAnyCase(text, n, w)) return true;
  return false;
}

// The words a notice's holder may end with its point: "Red Hat, Inc.".
bool IsHolderAbbreviation(const char* text, int32_t n) {
  for (const char* w :
       {"inc", "ltd", "co", "corp", "llc", "gmbh", "jr", "sr", "al", "bv", "ag"})
    if (IsWordAnyCase(text, n, w)) return true;
  return false;
}

// The length of a copyright notice at |text|: "Copyright" (any case), a sign
// or not, one year or more, and the names of its holders, which may hold an
// e-mail address in angle brackets: "Copyright (C) 2008-2019, 2021, 2022
// Anthony Green and Red Hat, Inc.", "Copyright 2004 Carol Spears".  The
// holders end at the sentence's end (a point after an abbreviation such as
// "Inc." stays theirs) or at a word in small letters that joins no names (the
// rest of a sentence around the notice).  Without a year the sign must be
// there ("Copyright (C) The GIMP Team").  0 when none starts there: a notice
// is a record, kept as written.
int32_t CopyrightNoticeLength(const char* text) {
  int32_t p = NameWordLength(text);
  if (!IsWordAnyCase(text, p, "copyright")) return 0;
  auto skip_blanks = [&](int32_t at) {
    while (text[at] == ' ' || text[at] == '\t') ++at;
    return at;
  };
  int32_t q = skip_blanks(p);
  int32_t sign = NoticeSignLength(text + q);
  if (sign > 0) q = skip_blanks(q + sign);
  int32_t years = 0;
  int32_t end = 0;  // where the notice ends so far
  for (;;) {
    int32_t y = NoticeYearLength(text + q);
    if (y == 0) break;
    ++years;
    end = q + y;
    q = end;
    if (text[q] == ',') ++q;
    q = skip_blanks(q);
  }
  if (years == 0 && sign == 0) return 0;
  if (years == 0) end = q;
  // The holders' names: capitalised words, their joiners, commas, and an
  // address in angle brackets.
  int32_t names = 0;
  while (text[q] != '\0') {
    int32_t n = NameWordLength(text + q);
    if (text[q] == '<') {
      // An address "<name@host>": no blank inside, an "@" in it.
      n = 1;
      bool at = false;
      for (; text[q + n] != '\0' && text[q + n] != '>' && !IsBlank(Byte(text, q + n));
           ++n)
        if (text[q + n] == '@') at = true;
      if (text[q + n] != '>' || !at) break;
      ++n;
    } else if (n == 0 ||
               (!(text[q] >= 'A' && text[q] <= 'Z') && !IsDigit(Byte(text, q)) &&
                !IsHolderJoiner(text + q, n) && !IsHolderNoun(text + q, n))) {
      break;
    } else if (text[q + n] == '.' && IsHolderAbbreviation(text + q, n)) {
      ++n;  // "Inc."
    }
    q += n;
    if (!IsHolderJoiner(text + q - n, n)) {
      end = q;
      ++names;
    }
    // After "Inc." only a comma goes on: "Red Hat, Inc. All rights
    // reserved" ends before "All".
    if (text[q - 1] == '.' && text[q] != ',') break;
    if (text[q] == ',') ++q;
    q = skip_blanks(q);
  }
  // The point of "Inc." that ends the sentence is the sentence's own mark.
  if (end > 0 && text[end - 1] == '.' && text[skip_blanks(end)] == '\0') --end;
  return names > 0 || years > 0 ? end : 0;
}

// The length of the arrow of a menu path at |text|, its blanks before and
// after: " → " (CP949 A1E6) or " -> "; 0 when none.
int32_t MenuArrowLength(const char* text) {
  int32_t n = 0;
  while (text[n] == ' ') ++n;
  if (Byte(text, n) == 0xA1 && Byte(text, n + 1) == 0xE6) {
    n += 2;
  } else if (text[n] == '-' && text[n + 1] == '>') {
    n += 2;
  } else {
    return 0;
  }
  while (text[n] == ' ') ++n;
  return n;
}

// The length of a menu's label at |text|: capitalised words ("Tip of the
// Day", "Image Import & Export", "Save As..."), with the small words and
// marks between them; 0 when it does not open with a capital or a digit.
int32_t MenuLabelLength(const char* text) {
  if (!((text[0] >= 'A' && text[0] <= 'Z') || IsDigit(Byte(text, 0)))) return 0;
  int32_t end = 0;
  int32_t q = 0;
  for (;;) {
    int32_t n = NameWordLength(text + q);
    if (n == 0 && text[q] == '&') n = 1;
    if (n == 0) break;
    bool capital = (text[q] >= 'A' && text[q] <= 'Z') || IsDigit(Byte(text, q));
    q += n;
    if (capital) end = q;
    if (capital && text[q] == '.' && text[q + 1] == '.') {  // "Save As..."
      while (text[q] == '.') ++q;
      end = q;
    }
    if (text[q] != ' ') break;
    // A small word goes on only before another word of the label.
    int32_t next = q + 1;
    if (!((text[next] >= 'A' && text[next] <= 'Z') ||
          (text[next] >= 'a' && text[next] <= 'z') || text[next] == '&' ||
          IsDigit(Byte(text, next))))
      break;
    q = next;
  }
  return end;
}

// The length of a menu path at |text|: labels joined by arrows, two at
// least ("Edit → Preferences → Interface", "Help → Tip of the Day"); 0 when
// none starts there.  A path is the name of a command as the program shows
// it, kept as written with its order.
int32_t MenuPathLength(const char* text) {
  int32_t first = MenuLabelLength(text);
  if (first == 0) return 0;
  // Before the first arrow stands one word, the menu's name: "Choose Edit →
  // Undo" names the menu Edit.
  if (NameWordLength(text) != first) return 0;
  int32_t end = first;
  int32_t labels = 1;
  for (;;) {
    int32_t arrow = MenuArrowLength(text + end);
    if (arrow == 0) break;
    int32_t label = MenuLabelLength(text + end + arrow);
    if (label == 0) break;
    end += arrow + label;
    ++labels;
  }
  return labels >= 2 ? end : 0;
}

}  // namespace

int32_t UrlPrefixLength(const char* text) {
  if (text == nullptr) return 0;
  bool url = false;
  for (const char* scheme : kUrlSchemes) {
    if (MatchDictKey(text, scheme, std::strlen(scheme)) == 0) {
      url = true;
      break;
    }
  }
  if (!url && ascii::Lower(Byte(text, 0)) == 'w' && ascii::Lower(Byte(text, 1)) == 'w' &&
      ascii::Lower(Byte(text, 2)) == 'w' && text[3] == '.')
    url = DomainLength(text + 4) > 0;
  if (!url) return 0;
  return TrimTrailingPunctuation(text, RunToBlank(text));
}

int32_t KeptTextLength(const char* text) {
  if (text == nullptr) return 0;
  // A link written out in angle brackets ("<https://example.org>") is kept
  // whole, its brackets with it.
  if (text[0] == '<') {
    int32_t n = UrlPrefixLength(text + 1);
    return n > 0 && text[n + 1] == '>' ? n + 2 : 0;
  }
  int32_t n = UrlPrefixLength(text);
  if (n == 0) n = EmailAddressLength(text);
  if (n == 0) n = PhoneNumberLength(text);
  if (n == 0) n = JoinedDigitsLength(text);
  if (n == 0) n = CopyrightNoticeLength(text);
  if (n == 0) n = MenuPathLength(text);
  return n;
}

int32_t SimpleNumberToken(const char* text, char* out_text, int32_t* out_class,
                          uint16_t* out_flags) {
  if (text == nullptr) return 0;
  g_lexer.Reset(text, false, Type3Flag() != 0);
  SpecialToken t = g_lexer.Next();
  if (t.keyword || !InRange(t.token, special_token::kNumBig, special_token::kNumLetter))
    return 0;
  int32_t c = special_class::kNumber;
  if (t.token == special_token::kNumF20 || t.token == special_token::kNumF20S)
    c = special_class::kOrdinal;
  else if (t.token == special_token::kNumF400)
    c = special_class::kCodeNumber;
  else if (t.token == special_token::kNumF200)
    c = special_class::kYear;
  MatchReading r;
  r.length = t.end;
  r.expr_class = c;
  r.flags = t.flags;
  SetText(&r, t.text, t.text_length);
  if (r.text[0] == '\0') return 0;
  return Give(r, out_text, out_class, out_flags);
}

int32_t MatchSpecialExpr(const char* text, int32_t sentence_start, char* out_text,
                         int32_t* out_class, uint16_t* out_flags,
                         int32_t* out_date_length) {
  if (out_text != nullptr) out_text[0] = '\0';
  if (out_class != nullptr) *out_class = 0;
  if (out_flags != nullptr) *out_flags = 0;
  if (out_date_length != nullptr) *out_date_length = 0;
  // Most positions of a sentence hold a plain word: nothing is left to hand
  // out, and the whole state need not be cleared.
  if (IsPlainSmallWord(text) && CopyrightNoticeLength(text) == 0) {
    g_state.whole_left = false;
    g_state.last_value = 0;
    return 0;
  }
  g_state = MatchState();
  if (text == nullptr || text[0] == '\0') return 0;

  MatchReading& whole = g_state.whole;
  int32_t kept = KeptTextLength(text);
  if (kept > 0 && kept <= static_cast<int32_t>(kMaxSpecialExprText)) {
    whole.length = kept;
    whole.expr_class = special_class::kKeptAsWritten;
    whole.flags = kSpecialKeepText;
    std::memcpy(whole.text, text, kept);
    whole.text[kept] = '\0';
    if (out_date_length != nullptr) *out_date_length = kept;
    return Give(whole, out_text, out_class, out_flags);
  }

  int32_t first_length = 0;  // F: -1 after a keyword
  int32_t first_end = 0;     // where the first token ends
  int32_t length = 0;        // L
  if (RecognizerOptions & kRecognizeSpecialExpr) {
    g_lexer.Reset(text, sentence_start != 0, Type3Flag() != 0);
    SpecialParseResult parse = ParseSpecialExpr(&g_lexer, &g_log);
    first_length = KeepFirstReading();
    first_end = g_log.count > 0 ? g_log.end[0] : 0;
    const MatchReading& first = g_state.first;
    bool first_stands = first_length > 0 && IsNumberClass(first.expr_class) &&
                        IsDelimiter(text[first_length]);
    if (!parse.accepted || parse.token_count < 1 || parse.token_count > g_log.count) {
      return first_stands ? Give(first, out_text, out_class, out_flags) : 0;
    }
    int32_t count = parse.token_count;
    length = g_log.end[count - 1];
    whole.expr_class = parse.result_class;
    SetText(&whole, parse.text, static_cast<int32_t>(std::strlen(parse.text)));
    if (whole.text[0] == '\0')
      return first_stands ? Give(first, out_text, out_class, out_flags) : 0;
    // Unless it is a bracket or a bar, the expression must end a word.
    if (!IsMarkClass(whole.expr_class)) {
      if (!IsDelimiter(text[first_end])) first_length = length;
      if (!IsDelimiter(text[length])) {
        // The first token may still stand on its own.
        return first_stands ? Give(first, out_text, out_class, out_flags) : 0;
      }
    }
    // A final comma is the sentence's, not the expression's.
    if (g_log.token[count - 1] == special_token::kComma) {
      --count;
      length = count > 0 ? g_log.end[count - 1] : 0;
      if (length == 0) return 0;
    }
    whole.flags = FlagsOf(count);
    whole.match_value = CapitalisedWords(count);
  } else {
    length = SimpleNumberToken(text, whole.text, &whole.expr_class, &whole.flags);
    first_length = length;
    if (length > 0 && !IsDelimiter(text[length])) length = 0;
    if (length == 0) return 0;
  }
  whole.length = length;

  if (IsDateClass(whole.expr_class)) {
    if (out_date_length != nullptr) *out_date_length = length;
    first_length = length;
  }
  if (first_length == 0) first_length = length;
  if (first_length >= 0 && first_length < length) {
    g_state.whole_left = true;
    return Give(g_state.first, out_text, out_class, out_flags);
  }
  return Give(whole, out_text, out_class, out_flags);
}

int32_t NextSpecialExprReading(char* out_text, int32_t* out_class, uint16_t* out_flags) {
  if (out_text != nullptr) out_text[0] = '\0';
  if (!g_state.whole_left) return 0;
  g_state.whole_left = false;
  return Give(g_state.whole, out_text, out_class, out_flags);
}

int32_t SpecialExprMatchValue() { return g_state.last_value; }
