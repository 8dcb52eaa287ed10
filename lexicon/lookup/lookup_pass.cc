#include "lexicon/lookup/lookup_pass.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "lexicon/base/char_class.h"
#include "lexicon/base/sentence_openers.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/user_dict_list.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/code_tokens.h"
#include "lexicon/lookup/contractions.h"
#include "lexicon/lookup/lookup_hooks.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/reading_runs.h"
#include "lexicon/lookup/recognizer_options.h"
#include "lexicon/lookup/token_lookup.h"
#include "lexicon/lookup/token_span.h"
#include "platform/dbcs.h"

namespace {

constexpr int kWeakerReading = 5;
constexpr int kPosFlagEndsSentence = 1;
constexpr uint8_t kIdeographicSpaceByte = 0xA1;

// What a trailing recognizer does with the bytes it takes.
enum class Action { kNone, kLookUp, kPossessive };

struct Recognized {
  int32_t length = 0;  // 0: nothing recognized
  QuoteState quoteBits = 0;
  uint16_t flagBits = 0;
  bool fallback = false;
  Action action = Action::kNone;
  char twin = 0;  // a typographic quote's ASCII twin, read in its place
};

// One look-up pass over one sentence.
struct Pass {
  const char* text;
  const char* marked;  // the caller's text where |text| is its unmarked copy
  int32_t end;         // the sentence's end
  ReadingList list;
  TokenSpan span;
  QuoteState quotes;
  int32_t mode;  // the caller's
};

bool IsAsciiAlnum(unsigned char c) { return (CharClassTable[c] & kClassAlnum) != 0; }
bool IsAsciiLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSpaceByte(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The byte at |p|, NUL at or beyond the end.
unsigned char At(const Pass& pass, int32_t p) {
  return p >= 0 && p < pass.end ? static_cast<unsigned char>(pass.text[p]) : 0;
}

unsigned char ByteAt(const char* text, int32_t end, int32_t p) {
  return p >= 0 && p < end ? static_cast<unsigned char>(text[p]) : 0;
}

// The typographic quotes CP949 holds (A1AE-A1B1), read as their ASCII
// twins: an opening or closing single quote (the closing one also the
// apostrophe), an opening or closing double quote.  Each is two bytes.
enum class Curly { kNone, kOpenSingle, kCloseSingle, kOpenDouble, kCloseDouble };
constexpr int32_t kCurlyLength = 2;

// The typographic quote at |p|, which must be a character's start.
Curly CurlyAt(const char* text, int32_t end, int32_t p) {
  if (ByteAt(text, end, p) != 0xA1) return Curly::kNone;
  switch (ByteAt(text, end, p + 1)) {
    case 0xAE:
      return Curly::kOpenSingle;
    case 0xAF:
      return Curly::kCloseSingle;
    case 0xB0:
      return Curly::kOpenDouble;
    case 0xB1:
      return Curly::kCloseDouble;
    default:
      return Curly::kNone;
  }
}

bool DelimiterAt(const char* text, int32_t end, int32_t p) {
  return (CharClassTable[ByteAt(text, end, p)] & kDelimiterMask) != 0 ||
         CurlyAt(text, end, p) != Curly::kNone;
}

// The apostrophe at |p|: 1 for ', 2 for the typographic one, else 0.
int32_t ApostropheLength(const char* text, int32_t end, int32_t p) {
  if (ByteAt(text, end, p) == '\'') return 1;
  return CurlyAt(text, end, p) == Curly::kCloseSingle ? kCurlyLength : 0;
}

// The bytes of white space at |p|: 1, 2 for the ideographic space, else 0.
int32_t BlankLength(const char* text, int32_t end, int32_t p) {
  unsigned char c = ByteAt(text, end, p);
  if (IsSpaceByte(c)) return 1;
  if (c == kIdeographicSpaceByte && ByteAt(text, end, p + 1) == kIdeographicSpaceByte)
    return 2;
  return 0;
}

int32_t RunOf(const char* text, int32_t end, int32_t p, const char* bytes) {
  int32_t n = 0;
  while (ByteAt(text, end, p + n) != 0 &&
         std::strchr(bytes, ByteAt(text, end, p + n)) != nullptr)
    ++n;
  return n;
}

int32_t RunOfEqual(const char* text, int32_t end, int32_t p) {
  unsigned char c = ByteAt(text, end, p);
  int32_t n = 0;
  while (c != 0 && ByteAt(text, end, p + n) == c) ++n;
  return n;
}

// --- Recognizers. ----------------------------------------------------------

// Whether the dashes at |p| begin an option name ("--all"): two dashes at
// the start of a token with a letter behind them.
bool OptionStart(const char* text, int32_t end, int32_t p) {
  bool token_start = p == 0 || BlankLength(text, end, p - 1) > 0 ||
                     ByteAt(text, end, p - 1) == '(' || ByteAt(text, end, p - 1) == '"';
  return token_start && ByteAt(text, end, p + 1) == '-' &&
         IsAsciiLetter(ByteAt(text, end, p + 2));
}

Recognized Leading(const char* text, int32_t end, int32_t p) {
  unsigned char c = ByteAt(text, end, p);
  unsigned char next = ByteAt(text, end, p + 1);
  Recognized r;
  Curly curly = CurlyAt(text, end, p);
  if ((c == '\'' && next == '\'') || (c == '`' && next == '`')) {
    r.length = 2;
    r.flagBits = kTokenFirstWord;
  } else if (curly == Curly::kOpenDouble || curly == Curly::kCloseDouble) {
    r.length = kCurlyLength;
    r.flagBits = kTokenFirstWord;
    r.twin = '"';
  } else if (curly == Curly::kOpenSingle) {
    r.length = kCurlyLength;
    r.quoteBits = kSingleQuoteOpen;
    r.flagBits = kTokenFirstWord;
    r.twin = '\'';
  } else if (c == '"') {
    r.length = 1;
    r.flagBits = kTokenFirstWord;
  } else if (c == '\'' || c == '`') {
    r.length = 1;
    r.quoteBits = kSingleQuoteOpen;
    r.flagBits = kTokenFirstWord;
  } else if ((c == '(' || c == '[' || c == '{') &&
             !(c == '{' && BraceListLength(text + p, end - p) > 0)) {
    // A list in braces opens a token of code ("{a,b,c}.txt"), no passage.
    r.length = 1;
    r.fallback = true;
  } else if (c == '-' && next == '-' && !OptionStart(text, end, p)) {
    // A dash of two or more, not an option name's ("--all").
    r.length = RunOf(text, end, p, "-");
    r.fallback = true;
  } else if (c == '.' && next == '.' &&
             IsAsciiLetter(ByteAt(text, end, p + RunOf(text, end, p, ".")))) {
    // Dots that open a word ("...this"): an ellipsis, not part of the word.
    r.length = RunOf(text, end, p, ".");
    r.fallback = true;
  }
  return r;
}

Recognized Trailing(const char* text, int32_t end, int32_t p, QuoteState quotes) {
  unsigned char c = ByteAt(text, end, p);
  unsigned char next = ByteAt(text, end, p + 1);
  Recognized r;
  // No trailing mark begins with a letter or a digit.
  if (IsAsciiAlnum(c)) return r;
  auto take = [&r](int32_t length, Action action) {
    r.length = length;
    r.action = action;
    return r;
  };
  if (c == '"' && DelimiterAt(text, end, p + 1)) return take(1, Action::kNone);
  Curly curly = CurlyAt(text, end, p);
  if ((curly == Curly::kCloseDouble || curly == Curly::kOpenDouble) &&
      DelimiterAt(text, end, p + kCurlyLength))
    return take(kCurlyLength, Action::kNone);
  if ((quotes & kSingleQuoteOpen) && curly == Curly::kCloseSingle &&
      DelimiterAt(text, end, p + kCurlyLength)) {
    r.quoteBits = kSingleQuoteOpen;
    return take(kCurlyLength, Action::kNone);
  }
  if (((c == '\'' && next == '\'') || (c == '`' && next == '`')) &&
      DelimiterAt(text, end, p + 2))
    return take(2, Action::kNone);
  if ((quotes & kSingleQuoteOpen) && (c == '\'' || c == '`') &&
      DelimiterAt(text, end, p + 1)) {
    r.quoteBits = kSingleQuoteOpen;
    return take(1, Action::kNone);
  }
  if ((c == ')' || c == ']' || c == '}') && DelimiterAt(text, end, p + 1))
    return take(1, Action::kLookUp);
  if (c == '-' && next == '-' && !OptionStart(text, end, p))
    return take(RunOf(text, end, p, "-"), Action::kLookUp);
  if (c == '.') {
    if (next == 0 ||
        (CharClassTable[next] & (kClassControl | kClassQuote | kClassCloseBracket)) != 0)
      return take(1, Action::kLookUp);
    // A period and a colon after it at the end ("... the LICENSE file.:").
    unsigned char after = ByteAt(text, end, p + 2);
    if (next == ':' && (after == 0 || IsSpaceByte(after)))
      return take(1, Action::kLookUp);
    int32_t run = RunOf(text, end, p, ".");
    if (run >= 3) return take(run, Action::kLookUp);
  }
  if (c == '?' || c == '!') return take(RunOf(text, end, p, "?!"), Action::kLookUp);
  if (c == ':' || c == ';') return take(1, Action::kLookUp);
  if (c == ',' && !IsAsciiAlnum(next)) return take(1, Action::kLookUp);
  int32_t apostrophe = ApostropheLength(text, end, p);
  unsigned char after = ByteAt(text, end, p + apostrophe);
  if (apostrophe > 0 && (after == 's' || after == 'S') &&
      DelimiterAt(text, end, p + apostrophe + 1))
    return take(apostrophe + 1, Action::kPossessive);
  if ((quotes & kSingleQuoteOpen) == 0 && apostrophe > 0 && p > 0 &&
      (ByteAt(text, end, p - 1) == 's' || ByteAt(text, end, p - 1) == 'S') &&
      DelimiterAt(text, end, p + apostrophe))
    return take(apostrophe, Action::kNone);
  return r;
}

// --- The readings of the current token. ------------------------------------

int32_t Count(const ReadingList& list) { return ReadingCount(&list); }

int32_t EndOf(const Reading& r) { return r.start + r.length; }

// The reading lies inside the sentence (readers place readings themselves).
bool InText(const Pass& pass, const Reading& r) {
  return r.start >= 0 && r.length >= 0 && EndOf(r) <= pass.end;
}

void RaiseSubclass(Reading* r, int n) {
  r->posCode =
      static_cast<int16_t>(ShiftPosSubclass(static_cast<PosCode>(r->posCode), n));
}

// Inserts a copy of readings [first, first + n) right behind them; the copies'
// index.
Status CopyRun(ReadingList* list, int32_t first, int32_t n) {
  // The run is copied out first: BufInsert copies a source inside its own
  // buffer only up to a limit.
  Reading run[64];
  int32_t done = 0;
  while (done < n) {
    int32_t chunk = std::min<int32_t>(n - done, 64);
    std::memcpy(run, RunAt(list, first + done), chunk * sizeof(Reading));
    Status s = BufInsert(list, RunAt(list, first + n + done), run,
                         static_cast<uint32_t>(chunk * sizeof(Reading)));
    if (s < 0) return s;
    done += chunk;
  }
  return first + n;
}

// A possessive "'s" or plural "'" right after each group of equal length.
Status MarkPossessives(Pass* pass, int32_t first) {
  int32_t i = first;
  while (i < Count(pass->list)) {
    Reading head = *RunAt(&pass->list, i);
    int32_t n = 1;
    while (i + n < Count(pass->list) && RunAt(&pass->list, i + n)->length == head.length)
      ++n;
    int32_t after = EndOf(head);
    int32_t apostrophe =
        InText(*pass, head) ? ApostropheLength(pass->text, pass->end, after) : 0;
    if (apostrophe == 0) {
      i += n;
      continue;
    }
    unsigned char s = At(*pass, after + apostrophe);
    if ((s == 's' || s == 'S') &&
        DelimiterAt(pass->text, pass->end, after + apostrophe + 1)) {
      Status copies = CopyRun(&pass->list, i, n);
      if (copies < 0) return copies;
      for (int32_t k = 0; k < n; ++k) {
        Reading* r = RunAt(&pass->list, copies + k);
        r->length = static_cast<int16_t>(r->length + apostrophe + 1);
        r->flags |= kReadingPossessiveCopy;
      }
      i += 2 * n;
      continue;
    }
    unsigned char last = At(*pass, after - 1);
    // Two apostrophes close a double quote opened by two backticks
    // (``as is''): the word before them is no plural possessive.
    const bool closes_quote = At(*pass, after) == '\'' && At(*pass, after + 1) == '\'';
    if ((last == 's' || last == 'S') && !closes_quote &&
        DelimiterAt(pass->text, pass->end, after + apostrophe) &&
        (pass->quotes & kSingleQuoteOpen) == 0) {
      for (int32_t k = 0; k < n; ++k) {
        Reading* r = RunAt(&pass->list, i + k);
        r->length = static_cast<int16_t>(r->length + apostrophe);
        r->flags |= kReadingPluralPossessive;
      }
    }
    i += n;
  }
  return 0;
}

// A match that ends the sentence with its own final period ("etc.") is also
// read without it, so that the period can end the sentence.
Status SplitFinalPeriod(Pass* pass, int32_t first) {
  int32_t count = Count(pass->list);
  if (first >= count || (RunAt(&pass->list, first)->flags & kTokenNestedUnit)) return 0;
  const int32_t end = pass->span.end;
  int32_t longest_end = -1;
  for (int32_t i = first; i < count; ++i) {
    const Reading& r = *RunAt(&pass->list, i);
    if (InText(*pass, r)) longest_end = std::max(longest_end, EndOf(r));
  }
  if (longest_end != end || longest_end - pass->span.start <= 1) return 0;
  int32_t q = longest_end - 1;
  while (q > pass->span.start && (CharClassTable[At(*pass, q)] & kClassQuote)) --q;
  if (At(*pass, q) != '.' || q <= pass->span.start) return 0;

  int32_t run = first;
  while (run < count && EndOf(*RunAt(&pass->list, run)) != end) ++run;
  if (run == count) return 0;
  const Reading head = *RunAt(&pass->list, run);
  if (q <= head.start) return 0;
  int32_t n = 1;
  while (run + n < count) {
    const Reading& r = *RunAt(&pass->list, run + n);
    if (EndOf(r) != end || r.start != head.start) break;
    ++n;
  }
  if (TestPosFlags(static_cast<PosCode>(head.posCode), kPosFlagEndsSentence) != 0)
    return 0;
  Status copies = CopyRun(&pass->list, run, n);
  if (copies < 0) return copies;
  // The readings that keep the period cost more: a parse that ends the
  // sentence with it ("It takes 10 s approx.": ... 걸린다.) is the better.
  for (int32_t k = 0; k < n; ++k) {
    RunAt(&pass->list, run + k)->length = static_cast<int16_t>(q - head.start);
    RaiseSubclass(RunAt(&pass->list, copies + k), kWeakerReading);
  }
  int32_t offset = q - pass->span.start;
  if (pass->span.length > offset) pass->span.length = static_cast<int16_t>(offset);
  if (pass->span.firstLength > offset)
    pass->span.firstLength = static_cast<int16_t>(offset);
  return 0;
}

void MarkPunctuation(Pass* pass, int32_t first) {
  for (int32_t i = first; i < Count(pass->list); ++i) {
    Reading* r = RunAt(&pass->list, i);
    if (!InText(*pass, *r)) continue;
    for (int32_t p = r->start; p < EndOf(*r); ++p) {
      unsigned char c = At(*pass, p);
      if (c == ',') r->flags |= kReadingHoldsComma;
      if (c == '.') r->flags |= kReadingHoldsPeriod;
      if (c == '/') r->flags |= kReadingHoldsSlash;
    }
  }
}

// Weakens readings that lie inside a longer learnt or user match, and sets
// the span's shortest and longest lengths from the new readings.
void FinishReadings(Pass* pass, int32_t first) {
  LookUpMatchSpan learnt = LongestLearnMatch();
  int32_t shortest = -1;
  int32_t longest = 0;
  for (int32_t i = first; i < Count(pass->list); ++i) {
    Reading* r = RunAt(&pass->list, i);
    int32_t s = r->start;
    int32_t e = EndOf(*r);
    if (r->sourceKind == kSourceLearnDict && learnt.end > 0 &&
        ((s >= learnt.start && e < learnt.end) || (s > learnt.start && e <= learnt.end)))
      RaiseSubclass(r, kWeakerReading);
    int32_t demotion = UserDictSpanRelation(r->sourceKind, s, e);
    if (demotion > 0) RaiseSubclass(r, demotion);
    if (shortest < 0 || r->length < shortest) shortest = r->length;
    longest = std::max<int32_t>(longest, r->length);
  }
  pass->span.firstLength = static_cast<int16_t>(std::max(shortest, 0));
  pass->span.longestLength = static_cast<int16_t>(longest);
  if (pass->span.length < pass->span.firstLength)
    pass->span.length = pass->span.firstLength;
}

// --- Steps of one turn. ----------------------------------------------------

void ResetSpan(Pass* pass) {
  pass->span.mode = pass->mode;
  pass->span.length = 0;
  pass->span.firstLength = 0;
  pass->span.longestLength = 0;
  pass->span.end = static_cast<int16_t>(pass->end);
  pass->span.flags = 0;
}

void Advance(Pass* pass, int32_t n) {
  int32_t to = std::min(pass->end, pass->span.start + std::max(n, 0));
  pass->span.start = static_cast<int16_t>(to);
}

// Sets the token's extent after the leading step.
void SetTokenExtent(Pass* pass) {
  TokenSpan& span = pass->span;
  int32_t fit = CurrentLookUpHooks().fit_token_to_edited_word(&span, 1);
  if (fit > 0) return;
  int32_t length = TokenLength(pass->text, span.start, pass->end, pass->quotes);
  if (fit < 0) {
    span.length = static_cast<int16_t>(std::min(length, span.end - span.start));
    return;
  }
  int32_t next_unit = CurrentLookUpHooks().next_nested_unit_start(span.start);
  if (next_unit > span.start && next_unit < span.end)
    span.end = static_cast<int16_t>(next_unit);
  span.length = static_cast<int16_t>(std::min(length, span.end - span.start));
}

// The readings of the typographic quote at the span's start: those of its
// ASCII twin, read in a copy of the sentence, over both of its bytes.
Status LookUpTwin(Pass* pass, char twin) {
  static char copy[kMaxLookUpText + 1];
  TokenSpan& span = pass->span;
  std::memcpy(copy, pass->text, static_cast<size_t>(pass->end));
  copy[pass->end] = '\0';
  copy[span.start] = twin;
  copy[span.start + 1] = ' ';
  int32_t first = Count(pass->list);
  span.length = 1;
  Status n = LookUpToken(copy, &span, &pass->list);
  span.length = kCurlyLength;
  if (n < 0) return n;
  for (int32_t i = first; i < Count(pass->list); ++i) {
    Reading* r = RunAt(&pass->list, i);
    if (r->start == span.start && r->length == 1) r->length = kCurlyLength;
  }
  if (span.firstLength == 1) span.firstLength = kCurlyLength;
  if (span.longestLength == 1) span.longestLength = kCurlyLength;
  return n;
}

// Opening quotes, brackets and dashes; the readings appended.
Status LeadingStep(Pass* pass) {
  TokenSpan& span = pass->span;
  int32_t count = 0;
  for (;;) {
    if (At(*pass, span.start) == 0) return count;
    if (CurrentLookUpHooks().match_nested_unit(pass->text, &span)) return count;
    int32_t blank = BlankLength(pass->text, pass->end, span.start);
    if (blank > 0) {
      Advance(pass, blank);
      continue;
    }
    if (CurrentLookUpHooks().fit_token_to_edited_word(&span, 0) > 0) return count;
    Recognized r = Leading(pass->text, pass->end, span.start);
    if (r.length == 0) break;
    span.length = static_cast<int16_t>(r.length);
    int32_t mode = span.mode;
    span.mode = r.fallback ? (mode | kModeFallback) : (mode & ~kModeFallback);
    Status n = r.twin != 0 ? LookUpTwin(pass, r.twin)
                           : LookUpToken(pass->text, &span, &pass->list);
    span.mode = mode;
    if (n < 0) return n;
    pass->quotes |= r.quoteBits;
    span.flags |= r.flagBits;
    int32_t step = std::max<int32_t>(r.length, span.firstLength);
    bool by_longest =
        (RecognizerOptions & kRecognizeWordGuesses) == 0 && span.longestLength > step;
    Advance(pass, by_longest ? span.longestLength : step);
    span.length = 0;
    span.firstLength = 0;
    span.longestLength = 0;
    count += n;
  }
  SetTokenExtent(pass);
  return count;
}

// Closing quotes, brackets and punctuation; the readings appended.
Status TrailingStep(Pass* pass) {
  TokenSpan& span = pass->span;
  int32_t count = 0;
  for (;;) {
    if (At(*pass, span.start) == 0) return count;
    // The closing emphasis mark read as a blank: what follows it closes the
    // word as it would right after it ("*yes*\"", "*not*.").
    if (pass->marked != pass->text && pass->text[span.start] == ' ' &&
        (pass->marked[span.start] == '*' || pass->marked[span.start] == '_')) {
      Advance(pass, 1);
      continue;
    }
    TokenSpan probe = span;
    if (CurrentLookUpHooks().match_nested_unit(pass->text, &probe)) return count;
    Recognized r = Trailing(pass->text, pass->end, span.start, pass->quotes);
    if (r.length == 0) return count;
    Status n = 0;
    if (r.action == Action::kLookUp) {
      span.length = static_cast<int16_t>(r.length);
      n = LookUpToken(pass->text, &span, &pass->list);
    } else if (r.action == Action::kPossessive) {
      span.length = static_cast<int16_t>(r.length);
      n = ContractedSReadings(pass->text, &span, &pass->list);
      if (n == 0) n = PossessiveSReadings(&span, &pass->list);
    }
    if (n < 0) return n;
    pass->quotes &= static_cast<QuoteState>(~r.quoteBits);
    Advance(pass, r.length);
    span.length = 0;
    span.firstLength = 0;
    span.longestLength = 0;
    count += n;
  }
}

// The token step and what follows it.  1 when the token was read, 0 when it
// got no reading, or a negative status.
Status TokenStep(Pass* pass) {
  TokenSpan& span = pass->span;
  int32_t first = Count(pass->list);
  Status n = LookUpWordAt(pass->text, &span, &pass->list);
  if (n < 0) return n;
  if (Count(pass->list) == first) return 0;
  Status s = MarkPossessives(pass, first);
  if (s < 0) return s;
  s = SplitFinalPeriod(pass, first);
  if (s < 0) return s;
  MarkPunctuation(pass, first);
  FinishReadings(pass, first);
  int32_t step = span.length;
  if ((RecognizerOptions & kRecognizeWordGuesses) == 0 && span.longestLength > step)
    step = span.longestLength;
  Advance(pass, step);
  return 1;
}

// --- Emphasis marks. ---------------------------------------------------------
//
// A word between a pair of stars or underscores, with no blank inside ("is
// *not* available", "**only** once", "_never_"), is the word emphasised as
// plain text writes it.  The pass reads the marks as blanks, so the word is
// read as it stands and opens its sentence as it would without them; Korean
// prose does not mark a word so, and the translation drops them.  Marks
// against a quote are left alone (see EndsEmphasis).  Two stars
// are bold; underscores come single only, as two of them wrap a name
// ("__init__").  A star or an underscore that opens no such pair stays in
// its token (globs, pointers, identifiers: "*.txt", "char*", "_XReply",
// "snake_case").

constexpr int32_t kLongestEmphasisMark = 2;

// Whether the byte at |p| may follow a closing mark: the end, a blank, a
// closing bracket, punctuation.  A quoted piece is translated as a unit of
// its own over the text as written, so marks inside quotes stay as they are.
bool EndsEmphasis(const char* text, int32_t end, int32_t p) {
  unsigned char c = ByteAt(text, end, p);
  return c == 0 || BlankLength(text, end, p) > 0 ||
         std::strchr(".,;:!?)]}", c) != nullptr;
}

// Whether the byte before |p| may stand before an opening mark: the text's
// start, a blank, an opening bracket.
bool StartsEmphasis(const char* text, int32_t begin, int32_t end, int32_t p) {
  if (p == begin) return true;
  unsigned char c = ByteAt(text, end, p - 1);
  return IsSpaceByte(c) || std::strchr("([{", c) != nullptr;
}

// The length of the mark at |p| that opens an emphasised word, with the
// position of its closing mark in *|close|: one or two stars or one
// underscore, a word of letters (an apostrophe or a hyphen between two
// letters may join them: "*don't*", "*read-only*") and the same mark closing
// it; else 0.
int32_t EmphasisAt(const char* text, int32_t begin, int32_t end, int32_t p,
                   int32_t* close) {
  unsigned char c = ByteAt(text, end, p);
  if ((c != '*' && c != '_') || !StartsEmphasis(text, begin, end, p)) return 0;
  int32_t length = RunOfEqual(text, end, p);
  if (length > (c == '*' ? kLongestEmphasisMark : 1)) return 0;
  int32_t q = p + length;
  if (!IsAsciiLetter(ByteAt(text, end, q))) return 0;
  for (;;) {
    while (IsAsciiLetter(ByteAt(text, end, q))) ++q;
    unsigned char joint = ByteAt(text, end, q);
    if ((joint == '\'' || joint == '-') && IsAsciiLetter(ByteAt(text, end, q + 1))) {
      ++q;
      continue;
    }
    break;
  }
  if (ByteAt(text, end, q) != c || RunOfEqual(text, end, q) != length ||
      !EndsEmphasis(text, end, q + length))
    return 0;
  *close = q;
  return length;
}

// The text from |begin| to |end| copied into |copy| with the marks of every
// emphasised word written as blanks; whether there was any.  Only single-byte
// text is scanned: a double-byte character's trail byte is never taken for a
// mark.
bool BlankEmphasisMarks(const char* text, int32_t begin, int32_t end, char* copy) {
  bool any = false;
  for (int32_t p = begin; p < end;) {
    auto c = static_cast<unsigned char>(text[p]);
    if (dbcs::IsLeadByte(c)) {
      p += 2;
      continue;
    }
    int32_t close = 0;
    int32_t length = EmphasisAt(text, begin, end, p, &close);
    if (length == 0) {
      ++p;
      continue;
    }
    if (!any) std::memcpy(copy, text, static_cast<size_t>(end));
    copy[end] = '\0';
    any = true;
    std::memset(copy + p, ' ', static_cast<size_t>(length));
    std::memset(copy + close, ' ', static_cast<size_t>(length));
    p = close + length;
  }
  return any;
}

// Whether the capitalised word at |p| opens the clause after a label and its
// colon at |colon| ("Note: Read the file.", "* src/http.c (gethttp): Fix
// the crash."): one to four tokens stand before the colon from |begin|.
bool AfterALabel(const char* text, int32_t begin, int32_t colon, int32_t p) {
  unsigned char first = static_cast<unsigned char>(text[p]);
  unsigned char second = static_cast<unsigned char>(text[p + 1]);
  if (first < 'A' || first > 'Z' || second < 'a' || second > 'z') return false;
  int32_t tokens = 0;
  bool in_token = false;
  for (int32_t i = begin; i < colon; ++i) {
    bool blank = text[i] == ' ' || text[i] == '\t';
    if (!blank && !in_token && ++tokens > 4) return false;
    in_token = !blank;
  }
  return tokens > 0;
}

// Whether the token at |p| opens a sentence inside the text, so that its
// capital is folded as the first word's is: behind a sentence's final mark
// and a blank ("...closed. We went home."), behind a label's colon ("Note:
// Read it."), or behind a bracketed label that
// stands there or at the text's start ("...closed. (3) We went home.").
// The text before |p| is scanned back from |p| to |begin|; the marks and
// blanks tested never occur as the trail byte of a double-byte character.
bool OpensSentence(const char* text, int32_t begin, int32_t p) {
  int32_t q = p;
  auto skip_blanks = [&] {
    while (q > begin && (text[q - 1] == ' ' || text[q - 1] == '\t')) --q;
  };
  skip_blanks();
  if (q == p || q == begin) return false;
  if (text[q - 1] == ')' || text[q - 1] == ']') {
    // A commit's label in square brackets may be longer ("[OTLayout]"), and
    // one has a blank ("[ci skip]").
    bool square = text[q - 1] == ']';
    const int32_t longest_label = square ? 24 : 6;
    char open = square ? '[' : '(';
    int32_t r = q - 1;
    while (r > begin && q - r <= longest_label && text[r - 1] != open) {
      if ((text[r - 1] == ' ' || text[r - 1] == '\t') &&
          !(square && q - r == 5 && r - 3 >= begin &&
            std::memcmp(text + r - 3, "ci skip]", 8) == 0) &&
          !(square && q - r == 3 && r - 5 >= begin &&
            std::memcmp(text + r - 5, "skip ci]", 8) == 0))
        return false;
      --r;
    }
    if (r <= begin || text[r - 1] != open) return false;
    q = r - 1;
    int32_t label = q;
    skip_blanks();
    if (q == begin) return true;
    // A list item's bullet before the label: "- [arm64] Fix ...".
    if (square && q < label &&
        (text[q - 1] == '-' || text[q - 1] == '*' || text[q - 1] == '+')) {
      --q;
      skip_blanks();
      if (q == begin) return true;
    }
    if (q == label) return false;
  }
  char c = text[q - 1];
  if (c == ':') return AfterALabel(text, begin, q - 1, p);
  return c == '.' || c == '?' || c == '!';
}

// Whether the capitalised word at |p| is a label of one word: a colon right
// after it, then a blank or the end ("Next: ...", "..., Previous:").  A
// label names what follows as a sentence's first word does; its capital is
// folded as that word's is, so that it is read as the word, not a name.
bool IsOneWordLabel(const char* text, int32_t end, int32_t p) {
  unsigned char first = ByteAt(text, end, p);
  if (first < 'A' || first > 'Z') return false;
  int32_t q = p + 1;
  while (ByteAt(text, end, q) >= 'a' && ByteAt(text, end, q) <= 'z') ++q;
  if (q == p + 1 || ByteAt(text, end, q) != ':') return false;
  unsigned char after = ByteAt(text, end, q + 1);
  return after == 0 || after == ' ' || after == '\t';
}

// Initials ("H.J") whose last period, at |p|, has a blank and a capital after
// it: the period is the name's, not the sentence's end ("by H.J. Lu").
bool InitialsBeforeName(const char* text, int32_t end, int32_t start, int32_t p) {
  // The token so far and the period at |p|, which the caller has read.
  if (!sentence_openers::IsInitials(
          std::string_view(text + start, static_cast<size_t>(p + 1 - start))))
    return false;
  unsigned char after = ByteAt(text, end, p + 2);
  return ByteAt(text, end, p + 1) == ' ' && after >= 'A' && after <= 'Z' &&
         !sentence_openers::OpensSentence(text + p + 2, end - p - 2);
}

}  // namespace

int32_t TokenLength(const char* text, int32_t position, int32_t end, QuoteState quotes) {
  unsigned char c = ByteAt(text, end, position);
  if (!IsAsciiAlnum(c) && !dbcs::IsLeadByte(c)) {
    int32_t run = RunOfEqual(text, end, position);
    if (run > 4) return run;
  }
  // Brackets ( [ { opened inside the token close inside it.
  static constexpr char kOpen[] = "([{";
  static constexpr char kClose[] = ")]}";
  int32_t depth[3] = {0, 0, 0};
  int32_t p = position;
  while ((c = ByteAt(text, end, p)) != 0) {
    // A letter or a digit, most of a token, goes on it.
    if (IsAsciiAlnum(c)) {
      ++p;
      continue;
    }
    if (BlankLength(text, end, p) > 0) break;
    if (CurlyAt(text, end, p) != Curly::kNone &&
        Trailing(text, end, p, quotes).length > 0)
      break;
    if (dbcs::IsLeadByte(c)) {
      p += ByteAt(text, end, p + 1) != 0 ? 2 : 1;
      continue;
    }
    const char* open = std::strchr(kOpen, c);
    if (open != nullptr) {
      ++depth[open - kOpen];
      ++p;
      continue;
    }
    const char* close = std::strchr(kClose, c);
    if (close != nullptr && depth[close - kClose] > 0) {
      --depth[close - kClose];
      ++p;
      continue;
    }
    // Two hyphens inside a name ("bisect--helper") are no dash.
    if (c == '-' && JoinsNameParts(text, position, p, end)) {
      p += 2;
      continue;
    }
    if (c == '.' && InitialsBeforeName(text, end, position, p)) {
      ++p;
      break;
    }
    if (Trailing(text, end, p, quotes).length > 0) break;
    ++p;
  }
  return p - position;
}

bool WrittenInCapitals(const char* text, int32_t start, int32_t end) {
  int32_t capitals = 0;
  int32_t p = start;
  while (p < end && text[p] != '\0') {
    while (p < end && IsSpaceByte(static_cast<unsigned char>(text[p]))) ++p;
    int32_t q = p;
    while (q < end && text[q] != '\0' &&
           !IsSpaceByte(static_cast<unsigned char>(text[q])))
      ++q;
    // The token without the punctuation around it.
    int32_t a = p, b = q;
    while (a < b && !IsAsciiAlnum(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && !IsAsciiAlnum(static_cast<unsigned char>(text[b - 1]))) --b;
    int32_t upper = 0, lower = 0;
    bool code = false;
    for (int32_t i = a; i < b; ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (c >= 'A' && c <= 'Z') {
        ++upper;
      } else if (c >= 'a' && c <= 'z') {
        ++lower;
      } else if (c != '\'' && c != '-') {
        code = true;  // a digit, '_', '/', '.', a double-byte character...
      }
    }
    if (!code && lower > 0) return false;
    if (!code && upper >= 2) ++capitals;
    p = q;
  }
  return capitals >= 2;
}

Status LookUpSentence(const char* text, void* readingBuffer, int32_t bufferBytes,
                      int16_t* inOutStart, int16_t* inOutLength, int32_t mode,
                      int32_t firstWord) {
  if (text == nullptr || readingBuffer == nullptr || inOutStart == nullptr ||
      inOutLength == nullptr || bufferBytes < 0)
    return status::kBadArgument;
  if (reinterpret_cast<uintptr_t>(readingBuffer) % alignof(Reading) != 0)
    return status::kBadArgument;
  int32_t start = *inOutStart;
  int32_t end = *inOutLength;
  if (end > kMaxLookUpText) return status::kTextTooLong;
  if (start < 0 || end < start) return status::kBadArgument;
  // The text ends at its NUL when that comes first.
  end = static_cast<int32_t>(strnlen(text, static_cast<size_t>(end)));
  if (start > end) return status::kBadArgument;

  ResetSentenceCaches();
  static char unmarked[kMaxLookUpText + 1];
  const char* marked = text;
  if (BlankEmphasisMarks(text, start, end, unmarked)) text = unmarked;
  Pass pass{};
  pass.text = text;
  pass.marked = marked;
  pass.end = end;
  pass.mode = WrittenInCapitals(text, start, end) ? (mode | kModeFoldAll) : mode;
  pass.quotes = 0;
  InitReadingList(&pass.list, readingBuffer, static_cast<uint32_t>(bufferBytes));
  ResetSpan(&pass);
  pass.span.start = static_cast<int16_t>(start);
  pass.span.flags = firstWord ? kTokenFirstWord : 0;
  ResetLookUpState();

  while (pass.span.start < pass.end) {
    int32_t turn_start = pass.span.start;
    pass.span.length = 0;
    pass.span.firstLength = 0;
    pass.span.longestLength = 0;
    pass.span.end = static_cast<int16_t>(pass.end);
    Status s = LeadingStep(&pass);
    if (s < 0) return s;
    if (At(pass, pass.span.start) == 0) break;
    if (pass.span.length == 0) pass.span.length = 1;
    if (OpensSentence(text, start, pass.span.start) ||
        IsOneWordLabel(text, pass.end, pass.span.start))
      pass.span.flags |= kTokenFirstWord;
    s = TokenStep(&pass);
    if (s < 0) return s;
    if (s == 0) {
      *inOutStart = pass.span.start;
      *inOutLength = pass.span.length;
      return 0;
    }
    ResetSpan(&pass);
    s = TrailingStep(&pass);
    if (s < 0) return s;
    if (pass.span.start == turn_start) return status::kNoProgress;
  }
  int32_t total = Count(pass.list);
  if (total > 0) {
    *inOutStart = 0;
    *inOutLength = 0;
  } else {
    *inOutStart = pass.span.start;
    *inOutLength = pass.span.length;
  }
  return total;
}
