#include "lexicon/lookup/letter_tokens.h"

#include <cstring>

#include "lexicon/entries/entry_templates.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/lookup_hooks.h"
#include "lexicon/lookup/part_lookup.h"
#include "lexicon/lookup/prefixed_words.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_runs.h"
#include "lexicon/lookup/recognizer_options.h"
#include "platform/ascii.h"
#include "platform/dbcs.h"

// Each pair stands in both directions, and (but for "in'") in capitals too.
const SpellingVariantRow SpellingVariantTable[kSpellingVariantCount] = {
    {"in'", "ing", 1},
    {"se", "ze", 1},
    {"ze", "se", 1},
    {"SE", "ZE", 1},
    {"ZE", "SE", 1},
    {"sationing", "zationing", 1},
    {"zationing", "sationing", 1},
    {"SATIONING", "ZATIONING", 1},
    {"ZATIONING", "SATIONING", 1},
    {"sation", "zation", 1},
    {"zation", "sation", 1},
    {"SATION", "ZATION", 1},
    {"ZATION", "SATION", 1},
    {"sing", "zing", 1},
    {"zing", "sing", 1},
    {"SING", "ZING", 1},
    {"ZING", "SING", 1},
    {"ters", "tres", 1},
    {"tres", "ters", 1},
    {"TERS", "TRES", 1},
    {"TRES", "TERS", 1},
    {"sed", "zed", 1},
    {"zed", "sed", 1},
    {"SED", "ZED", 1},
    {"ZED", "SED", 1},
    {"ser", "zer", 1},
    {"zer", "ser", 1},
    {"SER", "ZER", 1},
    {"ZER", "SER", 1},
    {"ses", "zes", 1},
    {"zes", "ses", 1},
    {"SES", "ZES", 1},
    {"ZES", "SES", 1},
    {"ter", "tre", 1},
    {"tre", "ter", 1},
    {"TER", "TRE", 1},
    {"TRE", "TER", 1},
    {"disk", "disc", 0},
    {"disc", "disk", 0},
    {"DISK", "DISC", 0},
    {"DISC", "DISK", 0},
    {"gram", "gramme", 0},
    {"gramme", "gram", 0},
    {"GRAM", "GRAMME", 0},
    {"GRAMME", "GRAM", 0},
    {"gment", "gement", 0},
    {"gement", "gment", 0},
    {"GMENT", "GEMENT", 0},
    {"GEMENT", "GMENT", 0},
    {"ction", "xion", 0},
    {"xion", "ction", 0},
    {"CTION", "XION", 0},
    {"XION", "CTION", 0},
    {"our", "or", 0},
    {"or", "our", 0},
    {"OUR", "OR", 0},
    {"OR", "OUR", 0},
    {"ll", "l", 0},
    {"l", "ll", 0},
    {"LL", "L", 0},
    {"L", "LL", 0},
};

namespace {

constexpr int32_t kMinSplitToken = 3;
constexpr int32_t kMaxSplitToken = 2049;
// A token is at least this much longer than a word-end row or a prefix.
constexpr size_t kLongerBy = 2;

bool SpanOk(const char* text, const TokenSpan* span, const ReadingList* list) {
  return text != nullptr && span != nullptr && list != nullptr && span->start >= 0 &&
         span->length > 0;
}

// Writes token[0, at) + to + token[at + fromLength, length) into |out|; its
// length, or 0 when it does not fit.
int32_t Replace(const char* token, size_t length, size_t at, size_t fromLength,
                const char* to, char* out, size_t outSize) {
  size_t to_length = std::strlen(to);
  size_t n = length - fromLength + to_length;
  if (n + 1 > outSize) return 0;
  std::memcpy(out, token, at);
  std::memcpy(out + at, to, to_length);
  std::memcpy(out + at + to_length, token + at + fromLength, length - at - fromLength);
  out[n] = '\0';
  return static_cast<int32_t>(n);
}

// Whether |at| begins a character of |token|.
bool CharStart(const char* token, size_t at) {
  size_t i = 0;
  while (i < at) i += dbcs::IsLeadByte(token[i]) ? 2 : 1;
  return i == at;
}

// Looks |part| up in full (no guesses) and places its readings on the whole
// token.
Status ReadAsWhole(const char* part, int32_t partLength, TokenSpan* span,
                   ReadingList* list, bool check) {
  int32_t first = ReadingCount(list);
  TokenSpan found_span;
  Status found = LookUpPartText(part, partLength, span->flags,
                                span->mode & ~kModeFallback, list, &found_span);
  if (found <= 0) return found;
  Reading* run = RunAt(list, first);
  SetRunStart(run, found, span->start);
  SetRunLength(run, found, span->length);
  if (check) {
    Status checked = CurrentLookUpHooks().check_readings(run, found);
    if (checked < 0) return checked;
  }
  span->firstLength = span->length;
  span->longestLength = span->length;
  return found;
}

}  // namespace

int32_t SpellingVariant(const char* token, size_t length, char* out, size_t outSize) {
  for (const SpellingVariantRow& row : SpellingVariantTable) {
    if (!row.atEnd) continue;
    size_t n = std::strlen(row.from);
    if (length >= n + kLongerBy && std::memcmp(token + length - n, row.from, n) == 0)
      return Replace(token, length, length - n, n, row.to, out, outSize);
  }
  // Row by row, so that an earlier row anywhere in the word wins over a later
  // row further left ("colour": "our" before "l").
  for (const SpellingVariantRow& row : SpellingVariantTable) {
    if (row.atEnd) continue;
    size_t n = std::strlen(row.from);
    for (size_t at = 1; at + n <= length; ++at)
      if (std::memcmp(token + at, row.from, n) == 0 && CharStart(token, at))
        return Replace(token, length, at, n, row.to, out, outSize);
  }
  return 0;
}

namespace {

// A verb's past form written with an apostrophe before its "d" or "ed", as
// code's verbs often are ("free'd", "cache'd", "mmap'ed", "malloc'd"): read
// as the form itself ("freed", "cached", "zeroed", "gzipped") when the
// dictionary holds it.  Else, when the verb is code (a word no dictionary
// holds, or one they hold only as a name: malloc, mmap, ifdef, strdup), its
// past form and participle are the verb written as it stands with 하다
// (malloc'd: malloc했다, malloc된 버퍼), as Korean writes a code verb.  Any
// other word (a noun's "'d") is left to the readers after this.  A pronoun's
// "'d" (I'd) is a contraction, read before this.  The number of readings
// appended, 0 when the token is not of this kind.
Status ElidedPastReadings(const char* token, size_t length, TokenSpan* span,
                          ReadingList* list) {
  size_t stem = 0;
  if (length >= 4 && token[length - 2] == '\'' && (token[length - 1] | 0x20) == 'd')
    stem = length - 2;
  else if (length >= 5 && token[length - 3] == '\'' &&
           (token[length - 2] | 0x20) == 'e' && (token[length - 1] | 0x20) == 'd')
    stem = length - 3;
  if (stem < 2 || length > kMaxSplitToken) return 0;
  for (size_t i = 0; i < stem; ++i)
    if (!ascii::IsLetter(token[i])) return 0;
  // The forms English writes: "freed" (stem + d after e), "cached",
  // "mmaped", "gzipped" (the last consonant doubled).
  static char form[kMaxSplitToken + 8];
  std::memcpy(form, token, stem);
  char last = token[stem - 1];
  bool capitals = ascii::IsUpper(last);
  const char* ed = capitals ? "ED" : "ed";
  size_t n = stem;
  if ((last | 0x20) != 'e') form[n++] = ed[0];
  form[n++] = ed[1];
  form[n] = '\0';
  Status found = ReadAsWhole(form, static_cast<int32_t>(n), span, list, false);
  if (found != 0) return found;
  if (std::strchr("aeiouAEIOU", last) == nullptr) {
    n = stem;
    form[n++] = last;
    form[n++] = ed[0];
    form[n++] = ed[1];
    form[n] = '\0';
    found = ReadAsWhole(form, static_cast<int32_t>(n), span, list, false);
    if (found != 0) return found;
  }
  // The verb as code: no dictionary holds its word but as a name.
  std::memcpy(form, token, stem);
  form[stem] = '\0';
  static Reading scratch[64];
  ReadingList held;
  InitReadingList(&held, scratch, sizeof(scratch));
  TokenSpan held_span;
  Status count = LookUpPartText(form, static_cast<int32_t>(stem), span->flags,
                                span->mode & ~kModeFallback, &held, &held_span);
  for (Status i = 0; i < count; ++i) {
    char tag[kPosTagSize];
    FormatPosTag(static_cast<PosCode>(scratch[i].posCode), tag);
    if (!(tag[1] == 'n' && tag[2] == 'a')) return 0;
  }
  static const TemplateList kCodeVerb = {
      " pt1::::VH00{%s하다} [ON]{을}",
      " vt1c::::VH00{%s하다} [ON]{을}",
  };
  EntryTextBatch batch;
  for (int32_t i = 0; i < kCodeVerb.size(); ++i) batch.Add(kCodeVerb[i], {form});
  Status added =
      batch.Compile(list, kSourceSynthesized, token, static_cast<int32_t>(length),
                    span->start, static_cast<int32_t>(length),
                    static_cast<uint16_t>(span->flags | kTokenSynthesized), 0);
  if (added <= 0) return added;
  span->firstLength = span->length;
  span->longestLength = span->length;
  return added;
}

}  // namespace

Status LetterTokenReadings(const char* text, TokenSpan* span, ReadingList* list) {
  if (!SpanOk(text, span, list)) return status::kBadArgument;
  const char* token = text + span->start;
  auto length = static_cast<size_t>(span->length);
  Status elided = ElidedPastReadings(token, length, span, list);
  if (elided != 0) return elided;
  bool final_quote = token[length - 1] == '\'';
  size_t letters = final_quote ? length - 1 : length;
  if (letters == 0) return 0;
  for (size_t i = 0; i < letters; ++i)
    if (!ascii::IsLetter(token[i])) return 0;

  static char variant[kMaxSplitToken + 8];
  int32_t n = SpellingVariant(token, length, variant, sizeof variant);
  if (n > 0) {
    Status found = ReadAsWhole(variant, n, span, list, false);
    if (found != 0) return found;
  }
  if (final_quote) return 0;
  return SplitWordReadings(text, span, list);
}

Status SplitWordReadings(const char* text, TokenSpan* span, ReadingList* list) {
  if (!SpanOk(text, span, list)) return status::kBadArgument;
  int32_t length = span->length;
  if (length < kMinSplitToken || length > kMaxSplitToken) return 0;
  const char* token = text + span->start;
  ScopedRecognizerOptions no_expressions(
      static_cast<int16_t>(RecognizerOptions & ~kRecognizeSpecialExpr));

  static char phrase[kMaxSplitToken + 2];
  for (int32_t at = 2; at < length; ++at) {
    if (!CharStart(token, static_cast<size_t>(at))) continue;
    std::memcpy(phrase, token, static_cast<size_t>(at));
    phrase[at] = ' ';
    std::memcpy(phrase + at + 1, token + at, static_cast<size_t>(length - at));
    phrase[length + 1] = '\0';
    Status found = ReadAsWhole(phrase, length + 1, span, list, false);
    if (found != 0) return found;
  }
  return PrefixAndStemReadings(text, span, list);
}
