#include "lexicon/lookup/joined_words.h"

#include <algorithm>
#include <cstring>

#include "lexicon/entries/entry_templates.h"
#include "lexicon/lookup/part_lookup.h"
#include "lexicon/lookup/reading_runs.h"
#include "lexicon/lookup/recognizer_options.h"
#include "lexicon/lookup/word_guess.h"
#include "platform/dbcs.h"

namespace {

// Longer tokens are not read as joined words.
constexpr int32_t kMaxJoinedToken = 2048;
// Guesses for the rest of a joined token are this much weaker.
constexpr int kRestGuessWeakening = 5;

// Whether a dictionary holds the |length| bytes of the token at |span| whole,
// slash and all ("and/or"): the slash reader leaves such a word to the
// ordinary look-up.
bool HeldWhole(const char* text, const TokenSpan& span, int32_t length) {
  static Reading scratch[64];
  ReadingList list;
  if (InitReadingList(&list, scratch, sizeof(scratch)) < 0) return false;
  TokenSpan whole = span;
  whole.length = static_cast<int16_t>(length);
  whole.end = static_cast<int16_t>(span.start + length);
  whole.mode &= ~kModeFallback;
  return LookUpPart(text, &whole, &list) > 0 && whole.longestLength == length;
}

bool SpanOk(const char* text, const TokenSpan* span, const ReadingList* list) {
  return text != nullptr && span != nullptr && list != nullptr && span->start >= 0 &&
         span->length > 0;
}

bool EndsHyphenPair(char next) {
  return next == '\0' || next == '-' || next == ')' || next == ']' || next == '}' ||
         next == ' ' || (next >= '\t' && next <= '\r');
}

// One synthesized reading of the dash at |start|.
Status DashReading(const char* text, int32_t start, const TokenSpan& span,
                   ReadingList* list) {
  static const char* const kDash[] = {" sym:::: {%s}"};
  TokenSpan dash = span;
  dash.start = static_cast<int16_t>(start);
  dash.length = 1;
  dash.firstLength = 0;
  dash.longestLength = 0;
  return EntryTemplateReadings(kDash, 1, text, &dash, list, kSourceSynthesized);
}

// The lengths found over the new readings from |first| on: the shortest of
// those at the token's start and the furthest end.
void MeasureReadings(ReadingList* list, int32_t first, int32_t start, int16_t* shortest,
                     int16_t* furthest) {
  *shortest = 0;
  *furthest = 0;
  for (int32_t i = first; i < ReadingCount(list); ++i) {
    const Reading& r = *RunAt(list, i);
    if (r.start == start && (*shortest == 0 || r.length < *shortest))
      *shortest = r.length;
    *furthest =
        static_cast<int16_t>(std::max<int32_t>(*furthest, r.start + r.length - start));
  }
}

// Looks the token up as it stands, without guesses; when it is found, the
// span takes the lengths read.
Status LookUpAsItStands(const char* text, TokenSpan* span, ReadingList* list) {
  TokenSpan as_is = *span;
  as_is.mode &= ~kModeFallback;
  Status found = LookUpPart(text, &as_is, list);
  if (found != 0) {
    span->firstLength = as_is.firstLength;
    span->longestLength = as_is.longestLength;
  }
  return found;
}

// The length of the option name at |token| ("-v", "--all", "--dry-run",
// "-o"): one or two dashes, a letter, then letters, digits, '-' and '_' to
// the token's end; 0 when the token is not one.
int32_t OptionNameLength(const char* token, int32_t length) {
  int32_t dashes = 0;
  while (dashes < length && token[dashes] == '-') ++dashes;
  if (dashes < 1 || dashes > 2 || dashes >= length) return 0;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!letter(token[dashes])) return 0;
  for (int32_t i = dashes + 1; i < length; ++i) {
    char c = token[i];
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '_') return 0;
  }
  return token[length - 1] == '-' ? 0 : length;
}

// A token that begins with '-'.
Status LeadingDash(const char* text, TokenSpan* span, ReadingList* list) {
  Status found = LookUpAsItStands(text, span, list);
  if (found != 0) return found;
  // An option name is a name that stands as it is written.
  if (OptionNameLength(text + span->start, span->length) > 0) {
    static const char* const kOption[] = {"+namc:::: {%s}", "=nouc:::: {%s}"};
    span->firstLength = span->longestLength = span->length;
    return EntryTemplateReadings(kOption, 2, text, span, list, kSourceSynthesized);
  }
  int32_t run = 0;
  while (span->start + run < span->end && text[span->start + run] == '-') ++run;
  if (run <= 1) {
    span->length = 1;
    return DashReading(text, span->start, *span, list);
  }
  span->length = static_cast<int16_t>(run);
  return LookUpPart(text, span, list);
}

// The forms of a hyphen-joined token: hyphens turned into blanks, and
// removed; |removed| marks the hyphens' offsets.
struct JoinedForms {
  char blank[kMaxJoinedToken + 1];
  char joined[kMaxJoinedToken + 1];
  bool removed[kMaxJoinedToken];
  int32_t first_hyphen;
};

// False when the token has no single hyphen.
bool MakeForms(const char* token, int32_t length, JoinedForms* f) {
  f->first_hyphen = -1;
  int32_t j = 0;
  for (int32_t i = 0; i < length;) {
    if (dbcs::IsLeadByte(token[i]) && i + 1 < length) {
      f->blank[i] = token[i];
      f->blank[i + 1] = token[i + 1];
      f->removed[i] = f->removed[i + 1] = false;
      f->joined[j++] = token[i];
      f->joined[j++] = token[i + 1];
      i += 2;
      continue;
    }
    bool single =
        i > 0 && token[i] == '-' && token[i - 1] != '-' && !EndsHyphenPair(token[i + 1]);
    f->removed[i] = single;
    f->blank[i] = single ? ' ' : token[i];
    if (single) {
      if (f->first_hyphen < 0) f->first_hyphen = i;
    } else {
      f->joined[j++] = token[i];
    }
    ++i;
  }
  f->blank[length] = '\0';
  f->joined[j] = '\0';
  return f->first_hyphen > 0;
}

// The token offset behind the first |n| bytes of the joined form.
int32_t TokenOffset(const JoinedForms& f, int32_t length, int32_t n) {
  int32_t at = 0;
  for (int32_t kept = 0; at < length && kept < n; ++at)
    if (!f.removed[at]) ++kept;
  return at;
}

}  // namespace

Status JoinedWordReadings(const char* text, TokenSpan* span, ReadingList* list) {
  if (!SpanOk(text, span, list)) return status::kBadArgument;
  const char* token = text + span->start;
  int32_t length = span->length;
  if (token[0] == '-') return LeadingDash(text, span, list);
  if (length > kMaxJoinedToken) return 0;
  static JoinedForms forms;
  if (!MakeForms(token, length, &forms)) return 0;

  Status found = LookUpAsItStands(text, span, list);
  if (found != 0) return found;

  int32_t first = ReadingCount(list);
  int32_t mode = span->mode & ~kModeFallback;
  TokenSpan part;
  found = LookUpPartText(forms.blank, 1, span->flags, mode, list, &part);
  if (found < 0) return found;
  SetRunStart(RunAt(list, first), found, span->start);
  if (found == 0 && (span->mode & kModeFallback) == 0) {
    TokenSpan guess = *span;
    found = UnknownWordEntries(text, &guess, list);
    if (found < 0) return found;
  }

  int32_t joined_first = ReadingCount(list);
  found = LookUpPartText(forms.joined, 1, span->flags, mode, list, &part);
  if (found < 0) return found;
  for (int32_t i = 0; i < found; ++i) {
    Reading* r = RunAt(list, joined_first + i);
    r->start = span->start;
    r->length = static_cast<int16_t>(TokenOffset(forms, length, r->length));
  }

  int16_t shortest = 0;
  int16_t furthest = 0;
  MeasureReadings(list, first, span->start, &shortest, &furthest);
  if ((span->mode & kModeFallback) != 0 &&
      (RecognizerOptions & kRecognizeWordGuesses) != 0 && furthest < length) {
    int32_t rest = furthest;
    if (token[rest] == '-') ++rest;
    if (rest < length) {
      TokenSpan guess = *span;
      guess.start = static_cast<int16_t>(span->start + rest);
      guess.length = static_cast<int16_t>(length - rest);
      int32_t guess_first = ReadingCount(list);
      Status guessed = GuessPartByEnding(text, &guess, list);
      if (guessed < 0) return guessed;
      ShiftRunSubclass(RunAt(list, guess_first), guessed, kRestGuessWeakening);
    }
  }

  if (shortest > 0 && shortest < length && token[shortest] == '-') {
    Status dash = DashReading(text, span->start + shortest, *span, list);
    if (dash < 0) return dash;
    span->length = static_cast<int16_t>(shortest + 1);
  } else {
    span->length = static_cast<int16_t>(shortest > 0 ? shortest : forms.first_hyphen);
  }
  MeasureReadings(list, first, span->start, &span->firstLength, &span->longestLength);
  return ReadingCount(list) - first;
}

Status SlashWordReadings(const char* text, TokenSpan* span, ReadingList* list) {
  if (!SpanOk(text, span, list)) return status::kBadArgument;
  const char* token = text + span->start;
  int32_t length = span->length;
  int32_t slash = dbcs::FindSingleByte(token, length, '/');
  if (slash < 0) return 0;
  if (slash == 0) {
    span->length = 1;
    return LookUpPart(text, span, list);
  }
  if (HeldWhole(text, *span, length)) return 0;

  int32_t first = ReadingCount(list);
  TokenSpan part = *span;
  part.end = static_cast<int16_t>(span->start + slash);
  part.length = 1;
  part.mode &= ~kModeFallback;
  Status found = LookUpPart(text, &part, list);
  if (found < 0) return found;
  int32_t longest = found > 0 ? part.longestLength : 0;
  if (longest < slash) {
    bool guess_part = found > 0 || ((span->mode & kModeFallback) != 0 &&
                                    (RecognizerOptions & kRecognizeWordGuesses) != 0);
    if (!guess_part) {
      span->length = static_cast<int16_t>(slash);
      return 0;
    }
    TokenSpan guess = *span;
    guess.length = static_cast<int16_t>(slash);
    Status guessed = UnknownWordEntries(text, &guess, list);
    if (guessed < 0) return guessed;
    if (guessed > 0) longest = slash;
  }
  if (longest < length) {
    TokenSpan rest = *span;
    rest.start = static_cast<int16_t>(span->start + longest);
    rest.length = static_cast<int16_t>(length - longest);
    Status guessed = GuessPartAsNoun(text, &rest, list);
    if (guessed < 0) return guessed;
  }
  span->length = static_cast<int16_t>(slash);
  MeasureReadings(list, first, span->start, &span->firstLength, &span->longestLength);
  return ReadingCount(list) - first;
}
