// Feeds arbitrary bytes as a token to the readers that synthesize readings:
// number entries and special expressions, word guesses, the fallback chain
// and the special tokens (joined words, contractions, letter tokens,
// possessives, code tokens, prefixed words, suffix compounds), over the
// built grammar and number units, with a small dictionary standing in for the
// token look-up.
//
// Every reading must lie inside the text, every synthesized one must resolve
// to its record, and a token written into an entry must come back as the
// entry's translation whatever bytes it holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/char_class.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/entries/entry_templates.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/code_tokens.h"
#include "lexicon/lookup/contractions.h"
#include "lexicon/lookup/fallback_readings.h"
#include "lexicon/lookup/fuzz/synth_token_fuzz_input.h"
#include "lexicon/lookup/joined_words.h"
#include "lexicon/lookup/letter_tokens.h"
#include "lexicon/lookup/part_lookup.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/recognizer_options.h"
#include "lexicon/lookup/word_guess.h"
#include "lexicon/numbers/number_entries.h"
#include "lexicon/numbers/number_units.h"
#include "lexicon/numbers/special_expr_reading.h"
#include "platform/dbcs.h"
#include "platform/file_bytes.h"
#include "platform/process_scratch.h"

namespace {

constexpr size_t kMaxText = 2000;

struct Word {
  const char* text;
  const char* tag;
};
constexpr Word kWords[] = {
    {"do", " aux"},     {"not", " av1"},  {"I", " prns"},         {"would", " aux"},
    {"had", " vt1c"},   {"well", " av1"}, {"well known", " adj"}, {"and", " cco"},
    {"/", " slh"},      {"--", " cma"},   {"color", " nouc"},     {"any one", " prns"},
    {"write", " vt1p"}, {"is", " aux"},   {"has", " vt1s"},
};

// The token look-up over kWords: words at span->start that end at a
// delimiter or at the room's end, with the fallback of the mode.
Status StandIn(const char* text, TokenSpan* span, ReadingList* list) {
  int32_t room = span->end - span->start;
  int32_t count = 0;
  span->firstLength = 0;
  span->longestLength = 0;
  for (const Word& w : kWords) {
    auto n = static_cast<int32_t>(std::strlen(w.text));
    if (n < span->length || n > room) continue;
    const char* at = text + span->start;
    if (std::memcmp(at, w.text, static_cast<size_t>(n)) != 0) continue;
    if (n < room && !IsDelimiter(at[n]) && !IsDelimiter(w.text[0])) continue;
    Reading r = {};
    r.start = span->start;
    r.length = static_cast<int16_t>(n);
    r.posCode = static_cast<int16_t>(ParsePosTag(w.tag));
    r.sourceKind = kSourceSysDict;
    r.flags = span->flags;
    Status put = BufInsert(list, list->base + list->used, &r, sizeof r);
    if (put < 0) return put;
    ++count;
    if (span->firstLength == 0 || n < span->firstLength)
      span->firstLength = static_cast<int16_t>(n);
    span->longestLength = std::max<int16_t>(span->longestLength, static_cast<int16_t>(n));
  }
  if (count == 0 && (span->mode & kModeFallback)) {
    count = FallbackReadings(text, span, list);
    if (count > 0) span->firstLength = span->longestLength = span->length;
  }
  return count;
}

bool Setup() {
  if (LoadGrammarCodes(VELL_DATA_DIR "/sys/grammar") != 0) return false;
  if (OpenNumberModule(VELL_DATA_DIR "/sys/sys.ft") != 0) return false;
  // A record file of the header alone.
  std::string base = process_scratch::Path("fuzz_synth_token", "sys");
  static const char kHeader[24] = "99-02-0100:00:00";
  if (!file_bytes::Write(base + ".Dbs", kHeader, sizeof kHeader)) return false;
  bool opened = OpenSysDict(base.c_str(), "", nullptr, 0) == 0;
  SetPartLookUp(&StandIn);
  return opened;
}

Reading g_readings[2048];

void CheckList(const ReadingList& list, int32_t textLength) {
  for (uint32_t i = 0; i < list.used / sizeof(Reading); ++i) {
    const Reading& r = g_readings[i];
    if (r.start < 0 || r.length < 0 || r.start + r.length > textLength) std::abort();
    if ((r.sourceKind & kSourceBufferBit) == 0) continue;
    DictRecord* record = nullptr;
    if (GetDictRecord(r.sourceKind, r.recordRef, &record) != 0) std::abort();
    if (r.readingIndex >= record->readingCount) std::abort();
  }
}

// Any status but a broken argument is an answer.
void CheckStatus(Status s) {
  if (s == status::kBadArgument) std::abort();
}

// The token written into an entry comes back as its translation (less a
// lead byte cut off at its end).
void CheckRoundTrip(const char* text, TokenSpan span, ReadingList* list) {
  static const char* const kTemplate[] = {" nouc:::: {%s}"};
  list->used = 0;
  Status added = EntryTemplateReadings(kTemplate, 1, text, &span, list, kSourceGuessed);
  if (added != 1) return;  // a record that does not fit
  DictRecord* record = nullptr;
  DictRecordSections s;
  if (GetDictRecord(g_readings[0].sourceKind, g_readings[0].recordRef, &record) != 0 ||
      SplitDictRecord(record, &s) != 0)
    std::abort();
  std::string token(text + span.start, static_cast<size_t>(span.length));
  std::string expected;
  for (size_t i = 0; i < token.size();) {
    if (dbcs::IsLeadByte(token[i])) {
      if (i + 1 < token.size()) expected.append(token, i, 2);
      i += 2;
    } else {
      expected += token[i++];
    }
  }
  if (expected != s.texts + s.readings[g_readings[0].readingIndex].translation)
    std::abort();
}

// The code-token reader before the dictionaries are asked, and after they
// missed.
Status CodeTokensAsked(const char* text, TokenSpan* span, ReadingList* list) {
  return CodeTokenReadings(text, span, list, false);
}
Status CodeTokensMissed(const char* text, TokenSpan* span, ReadingList* list) {
  return CodeTokenReadings(text, span, list, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  if (!ready) std::abort();
  if (size < 3) return 0;
  uint8_t options = data[0];
  uint8_t look_up = data[1];
  std::string text(reinterpret_cast<const char*>(data + 2), std::min(size - 2, kMaxText));
  text = text.substr(0, text.find('\0'));
  auto length = static_cast<int32_t>(text.size());
  int32_t start = std::min<int32_t>(look_up >> 4, length);
  if (start >= length) return 0;

  ScopedRecognizerOptions scoped(static_cast<int16_t>(options & 0x3F));
  ScopedCaseMode case_mode((look_up & synth_token_fuzz::kFoldCase) ? 1 : 0);
  TokenSpan base = {};
  base.start = static_cast<int16_t>(start);
  base.end = static_cast<int16_t>(length);
  base.length = static_cast<int16_t>(length - start);
  base.flags = static_cast<uint16_t>(
      ((look_up & synth_token_fuzz::kFirstWord) ? kTokenFirstWord : 0) |
      ((look_up & synth_token_fuzz::kEditedWord) ? kTokenEditedWord : 0));
  base.mode = (look_up & synth_token_fuzz::kFallback) ? kModeFallback : 0;

  using Reader = Status (*)(const char*, TokenSpan*, ReadingList*);
  const Reader readers[] = {
      UnknownWordEntries, EditedWordEntry,   NumberFallbackReadings, FallbackReadings,
      JoinedWordReadings, SlashWordReadings, ContractionReadings,    LetterTokenReadings,
      SplitWordReadings,  GuessPartByEnding, GuessPartAsNoun,        PrefixedWordReadings,
      CodeTokensAsked,    CodeTokensMissed,  SuffixCompoundReadings,
  };
  ReadingList list;
  for (Reader read : readers) {
    ResetSentenceCaches();
    InitReadingList(&list, g_readings, sizeof g_readings);
    TokenSpan span = base;
    CheckStatus(read(text.c_str(), &span, &list));
    if (span.length < 0 || span.start + span.length > length) std::abort();
    CheckList(list, length);
  }

  // The possessive reader is called on the "'s" that the look-up found.
  if (text.compare(static_cast<size_t>(start), 2, "'s") == 0) {
    ResetSentenceCaches();
    InitReadingList(&list, g_readings, sizeof g_readings);
    TokenSpan span = base;
    CheckStatus(PossessiveSReadings(&span, &list));
    CheckList(list, length);
  }

  // The text as a number and as the reading of each class of expression.
  const char* token = text.c_str() + start;
  static const int32_t kClasses[] = {1001, 1002, 1003, 1101, 1102, 1103, 1104,
                                     1110, 1200, 1201, 1202, 1206, 1207, 1208,
                                     1211, 1301, 1304, 1305, 9999};
  for (int32_t expr_class : kClasses) {
    ResetSentenceCaches();
    InitReadingList(&list, g_readings, sizeof g_readings);
    SpecialExprReading expr = {token, expr_class, static_cast<uint16_t>(options << 4),
                               look_up & 3};
    CheckStatus(
        SpecialExprEntries(&list, base.length, start, base.flags, base.mode, expr));
    CheckList(list, length);
  }

  ResetSentenceCaches();
  CheckRoundTrip(text.c_str(), base, &list);
  return 0;
}
