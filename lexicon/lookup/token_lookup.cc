#include "lexicon/lookup/token_lookup.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/server_hooks.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/learn_dict.h"
#include "lexicon/dictionaries/sys_dict_keys.h"
#include "lexicon/dictionaries/user_dict_list.h"
#include "lexicon/entries/code_letters.h"
#include "lexicon/entries/entry_templates.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/code_tokens.h"
#include "lexicon/lookup/fallback_readings.h"
#include "lexicon/lookup/joined_words.h"
#include "lexicon/lookup/learn_dict_lookup.h"
#include "lexicon/lookup/learned_category_filter.h"
#include "lexicon/lookup/lookup_hooks.h"
#include "lexicon/lookup/multi_word_table.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_runs.h"
#include "lexicon/lookup/result_cache.h"
#include "lexicon/lookup/special_expr_source.h"
#include "lexicon/lookup/sys_dict_source.h"
#include "lexicon/lookup/user_dict_lookup.h"
#include "lexicon/lookup/word_guess.h"
#include "lexicon/numbers/number_entries.h"
#include "lexicon/numbers/number_units.h"
#include "platform/text_encoding.h"

int32_t NumcCategory = 0;

namespace {

// Flags of a token that a longer match no longer carries.
constexpr uint16_t kShortSpanFlags = 0x0002 | 0x0008;
// Subclass steps by which a weaker reading is marked.
constexpr int kWeakerReading = 5;

// The cursors of one LookUpToken call: the length of each source's current
// match (0: no further match).
struct Cursors {
  int32_t multi = 0;
  int32_t learn = 0;
  int32_t user = 0;
  int32_t sys = 0;
  int32_t special = 0;
  int32_t current = 0;
  int32_t smallest_dict = 0;
  // The word class that the learning dictionary gave, and where.
  int32_t learned_index = -1;
  int32_t learned_length = -1;
  int32_t learned_position = -1;
};

// What one call looks at.
struct Request {
  const char* text;  // the whole sentence
  const char* at;    // the token's position in it
  int32_t start;
  int32_t minimum;
  int32_t room;
};

LookUpMatchSpan g_longest_learn{0, 0};
LookUpMatchSpan g_longest_sys{0, 0};
LookUpMatchSpan g_longest_special{0, 0};

int32_t SmallestPositive(std::initializer_list<int32_t> values) {
  int32_t best = 0;
  for (int32_t v : values) {
    if (v > 0 && (best == 0 || v < best)) best = v;
  }
  return best;
}

void Widen(LookUpMatchSpan* span, int32_t start, int32_t length) {
  if (length > 0 && start + length > span->end) *span = {start, start + length};
}

void RecordLongest(const Request& r, const Cursors& c) {
  Widen(&g_longest_learn, r.start, c.learn);
  Widen(&g_longest_sys, r.start, c.sys);
  Widen(&g_longest_special, r.start, c.special);
}

void RaiseSubclass(Reading* r, int n) {
  r->posCode =
      static_cast<int16_t>(ShiftPosSubclass(static_cast<PosCode>(r->posCode), n));
}

// Runs the learned-span filter over readings [first, end of list); the number
// left of them, or a status of BufDelete.
Status FilterLearnedSpan(ReadingList* list, int32_t first) {
  int32_t n = ReadingCount(list) - first;
  if (g_longest_learn.end <= 0) return n;
  int32_t i = first;
  while (i < ReadingCount(list)) {
    Reading* r = RunAt(list, i);
    int32_t verdict = LearnedSpanFilter(*r, g_longest_learn.start, g_longest_learn.end);
    if (verdict == 2) {
      Status s = BufDelete(list, r, sizeof(Reading));
      if (s < 0) return s;
      continue;
    }
    if (verdict == 1) RaiseSubclass(r, kWeakerReading);
    ++i;
  }
  return ReadingCount(list) - first;
}

// The special readings of one length against those the dictionaries gave for
// it: a number stays, a category that a dictionary already gave goes, any
// other stays weaker.
Status WeighSpecialReadings(ReadingList* list, int32_t earlier, int32_t first) {
  if (first == earlier) return 0;
  int32_t i = first;
  while (i < ReadingCount(list)) {
    Reading* r = RunAt(list, i);
    auto code = static_cast<uint16_t>(r->posCode);
    if ((code & 0xFF0) == NumcCategory) {
      ++i;
      continue;
    }
    bool same = false;
    for (int32_t k = earlier; k < first && !same; ++k) {
      auto other = static_cast<uint16_t>(RunAt(list, k)->posCode);
      same = ((code & 0xFF00) >> 4) == ((other & 0xFF00) >> 4);
    }
    if (same) {
      Status s = BufDelete(list, r, sizeof(Reading));
      if (s < 0) return s;
      continue;
    }
    RaiseSubclass(r, kWeakerReading);
    ++i;
  }
  return 0;
}

// Appends the readings of the matches of length |length|; their number or a
// negative status.
Status ReadingsOfLength(const Request& r, ReadingList* list, int32_t length,
                        uint16_t flags, int32_t mode, Cursors* c) {
  int32_t before = ReadingCount(list);
  bool multi = c->multi == length;
  if (multi) {
    Status s = MultiWordReadings(list, length, r.start, flags);
    if (s < 0) return s;
  }
  if (!multi && c->learn == length) {
    int32_t category = -1;
    Status s = LearnDictAddReadings(list, r.start, length, flags, mode, &category);
    if (s < 0) return s;
    if (category >= 0) {
      c->learned_index = category;
      c->learned_length = length;
      c->learned_position = r.start;
    }
    if (s == 0) g_longest_learn.end = -1;
  }
  // A part of speech that the learning dictionary remembers for this word
  // narrows what the other sources give for it.
  int32_t source_mode = mode;
  if (c->learned_index >= 0 && c->learned_length == length &&
      c->learned_position == r.start && (mode & 0x10) == 0 && (mode & kFilterBits) == 0)
    source_mode = (mode & 0xFF) | kFilterWordClass | (c->learned_index << 12);

  if (!multi && c->user == length) {
    int32_t first = ReadingCount(list);
    Status s = UserDictsAddReadings(list, r.start, length, flags, source_mode);
    if (s < 0) return s;
    s = FilterLearnedSpan(list, first);
    if (s < 0) return s;
  }
  if (!multi && c->sys == length && length >= c->smallest_dict) {
    int32_t first = ReadingCount(list);
    Status s = SysDictReadings(list, length, r.start, flags, source_mode);
    if (s < 0) return s;
    s = FilterLearnedSpan(list, first);
    if (s < 0) return s;
  }
  if (!multi && c->special == length) {
    int32_t first = ReadingCount(list);
    Status s = AnalyzeNumberToken(list, length, r.start, flags, source_mode);
    if (s < 0) return s;
    s = WeighSpecialReadings(list, before, first);
    if (s < 0) return s;
    s = FilterLearnedSpan(list, first);
    if (s < 0) return s;
  }
  return ReadingCount(list) - before;
}

Status FirstMatch(const Request& r, Cursors* c) {
  c->multi = MultiWordFirst(r.at, r.minimum);
  const ResultCacheEntry* found = nullptr;
  int32_t marks =
      r.minimum <= kResultCacheMaxMinimum ? ResultCacheFind(r.at, r.minimum, &found) : 0;
  if (marks != 0 && found != nullptr) {
    // The entry may move when a source records; each source gets a copy.
    ResultCacheEntry cached = *found;
    c->learn = (marks & kMarkLearnDict)
                   ? LearnDictMatchFirstAlt(r.at, r.minimum, r.room, r.start, &cached)
                   : 0;
    c->user = (marks & kMarkUserDict)
                  ? UserDictsMatchFirstAlt(r.at, r.minimum, r.room, r.start, &cached)
                  : 0;
    c->sys = (marks & (kMarkPrimaryDict | kMarkSecondaryDict))
                 ? SysDictFirstCached(r.at, r.minimum, r.room, &cached)
                 : 0;
  } else {
    c->learn = LearnDictMatchFirst(r.at, r.minimum, r.room, r.start, 1);
    c->user = UserDictsMatchFirst(r.at, r.minimum, r.room, r.start);
    c->sys = SysDictFirst(r.at, r.minimum, r.room);
  }
  if (c->learn < 0) return c->learn;
  if (c->user < 0) return c->user;
  if (c->sys < 0) return c->sys;
  c->smallest_dict = SmallestPositive({c->learn, c->user, c->sys});
  c->special = SpecialExprFirst(r.text, r.start, r.minimum, r.room);
  if (c->special < 0) return c->special;
  c->current = SmallestPositive({c->smallest_dict, c->special});
  if (c->multi > 0) return c->multi;
  RecordLongest(r, *c);
  return c->current;
}

// Moves every source that stands at or below the current length to its next
// match; the new current length or a negative status.
Status NextMatch(const Request& r, Cursors* c) {
  auto due = [c](int32_t length) { return length > 0 && length <= c->current; };
  if (due(c->multi)) c->multi = MultiWordNext(r.at, c->multi);
  if (due(c->learn)) c->learn = LearnDictMatchNext(r.at, r.room, r.start);
  if (c->learn < 0) return c->learn;
  if (due(c->user)) c->user = UserDictsMatchNext(r.at, r.room, r.start);
  if (c->user < 0) return c->user;
  if (due(c->sys)) c->sys = SysDictNext(r.at, r.room);
  if (c->sys < 0) return c->sys;
  if (due(c->special)) c->special = SpecialExprNext(r.minimum, r.room);
  if (c->special < 0) return c->special;
  c->current = SmallestPositive({c->special, c->learn, c->sys, c->user, c->multi});
  RecordLongest(r, *c);
  return c->current;
}

void SetTokenCaseMode(const TokenSpan& span, int32_t mode) {
  if (span.flags & kTokenFirstWord) mode |= kModeFoldFirst;
  int32_t token_mode = (mode & kModeFoldAll) ? kCaseAnyLetter : (mode & kModeFoldFirst);
  KeyCaseMode = (mode & kModeDefaultCase) && DefaultCaseMode > token_mode
                    ? DefaultCaseMode
                    : token_mode;
}

// A small "a" standing alone before a comma, a semicolon, a closing bracket
// or the end ("[a, b]", "a, b or c", "(a)") is the letter: no article stands
// there.  Read as the article, it was said as nothing.  A span cut short
// where a nested unit opens (a page's inline element, "a <b>very</b> good
// program") has not reached the end: the word there follows the article.
Status ListLetterReadings(const char* text, TokenSpan* span, ReadingList* list) {
  if (span->length != 1 || text[span->start] != 'a') return 0;
  int32_t p = span->start + 1;
  while (p < span->end && text[p] == ' ') ++p;
  if (p == span->end && std::isalnum(static_cast<unsigned char>(text[p]))) return 0;
  char next = p < span->end ? text[p] : '\0';
  if (next != '\0' && std::strchr(",;)]}", next) == nullptr) return 0;
  static const char* const kLetter[] = {" nouc:::: {%s}"};
  return EntryTemplateReadings(kLetter, 1, text, span, list, kSourceSynthesized);
}

// A word inside a sentence written with a capital and small letters
// ("Rotate", "Select"), which every capital folded read only as a verb: the
// name of a tool, a filter or a command ("a tool called Rotate", "the Fuzzy
// Select tool", "click Edit").  The first such verb reading; null when the
// token is none of these.
const Reading* FoldedCommandVerb(const char* text, const TokenSpan& span,
                                 ReadingList* list, int32_t first) {
  if (KeyCaseMode != kCaseAnyLetter || (span.flags & kTokenFirstWord) != 0 ||
      span.length < 2)
    return nullptr;
  const char* word = text + span.start;
  if (word[0] < 'A' || word[0] > 'Z') return nullptr;
  // A whole word after a blank, a quote or a bracket, never a part of a
  // hyphened or slashed one ("Back-references" opening its sentence).
  if (span.start == 0 || std::strchr(" \"'(", text[span.start - 1]) == nullptr ||
      word[span.length] == '-' || word[span.length] == '/')
    return nullptr;
  for (int32_t i = 1; i < span.length; ++i)
    if (word[i] < 'a' || word[i] > 'z') return nullptr;
  const Reading* verb = nullptr;
  for (int32_t i = first; i < ReadingCount(list); ++i) {
    const Reading* r = RunAt(list, i);
    if (r->start != span.start || r->length != span.length) continue;
    char tag[kPosNameSize] = {};
    PosCodeName(static_cast<uint16_t>(r->posCode) >> kPosCategoryShift, tag);
    // A noun needs no name beside it; a colour or a state ("Red",
    // "Animated") is more often the word than a name.
    if (tag[0] == 'n' || (tag[0] == 'a' && tag[1] == 'd')) return nullptr;
    if (verb == nullptr && tag[0] == 'v') verb = r;
  }
  return verb;
}

// The noun a program's menus name a command by, made of its verb's Korean
// (CP949): a verb of 하다 by its noun (선택하다: 선택), a verb of 시키다 by
// what it does (회전시키다: 회전), any other by its noun in 기 (자르다:
// 자르기).  False when the verb's record cannot be read or the noun does
// not fit.
bool CommandNoun(const Reading& verb, char* noun, size_t size) {
  DictRecord* record = nullptr;
  DictRecordSections s;
  if (GetDictRecord(verb.sourceKind, verb.recordRef, &record) < 0 ||
      SplitDictRecord(record, &s) != 0 || verb.readingIndex >= record->readingCount)
    return false;
  const DictReading& entry = s.readings[verb.readingIndex];
  const char* stem = DictRecordText(s, entry.translation);
  if (stem == nullptr || static_cast<unsigned char>(stem[0]) < 0x80 ||
      std::strchr(stem, ' ') != nullptr || std::strchr(stem, '%') != nullptr)
    return false;
  static const std::string kDoes = text_encoding::Cp949("시키");
  static const std::string kNounEnding = text_encoding::Cp949("기");
  std::string out = stem;
  int row = entry.conj_class;
  char letter = row > 0 && row < kConjClassCount ? ConjClassTable()[row].letter : 0;
  if (out.size() > kDoes.size() &&
      out.compare(out.size() - kDoes.size(), kDoes.size(), kDoes) == 0) {
    out.resize(out.size() - kDoes.size());
  } else if (letter != 'H') {
    out += kNounEnding;
  }
  if (out.size() >= size) return false;
  std::memcpy(noun, out.c_str(), out.size() + 1);
  return true;
}

// The command's noun as a reading of the token beside its verb readings.
Status CommandNounReading(const char* text, TokenSpan* span, ReadingList* list,
                          const Reading& verb) {
  char noun[kEntrySlotBytes / 2];
  if (!CommandNoun(verb, noun, sizeof noun)) return 0;
  EntryTextBatch batch;
  batch.Add(" nouc:::: {%s}", {noun});
  return batch.Compile(list, kSourceSynthesized, text + span->start, span->length,
                       span->start, span->length,
                       static_cast<uint16_t>(span->flags | kTokenSynthesized), 0);
}

}  // namespace

Status LookUpToken(const char* text, TokenSpan* span, ReadingList* list) {
  if (text == nullptr || span == nullptr || list == nullptr) return status::kBadArgument;
  if (span->start < 0 || span->length < 0) return status::kBadArgument;
  SetTokenCaseMode(*span, span->mode);
  span->firstLength = 0;
  span->longestLength = 0;
  Request r{text, text + span->start, span->start, std::max<int32_t>(span->length, 1),
            span->end - span->start};
  Cursors c;
  int32_t count = 0;
  int32_t first = 0;
  int32_t longest = 0;
  if (r.room > 0) {
    Status length = FirstMatch(r, &c);
    if (length < 0) return length;
    uint16_t flags = span->flags;
    if (length > 0 && (flags & kShortSpanFlags) && length > span->length)
      flags &= static_cast<uint16_t>(~kShortSpanFlags);
    first = length;
    while (length > 0) {
      Status n = ReadingsOfLength(r, list, length, flags, span->mode, &c);
      if (n < 0) return n;
      count += n;
      longest = std::max(longest, length);
      length = NextMatch(r, &c);
      if (length < 0) return length;
    }
  }
  if (count > 0 && first == span->length) {
    const Reading* verb =
        FoldedCommandVerb(text, *span, list, ReadingCount(list) - count);
    if (verb != nullptr) {
      Reading copy = *verb;
      Status n = CommandNounReading(text, span, list, copy);
      if (n < 0) return n;
      count += n;
    }
  }
  if (count == 0 && (span->mode & kModeFallback)) {
    Status n = FallbackReadings(text, span, list);
    if (n < 0) return n;
    span->firstLength = span->length;
    span->longestLength = span->length;
    return n;
  }
  span->firstLength = static_cast<int16_t>(first);
  span->longestLength = static_cast<int16_t>(longest);
  return count;
}

Status LookUpWordAt(const char* text, TokenSpan* span, ReadingList* list) {
  span->mode &= 0xFF;
  const LookUpHooks& hooks = CurrentLookUpHooks();
  hooks.edited_word_code(span);
  Status n = hooks.look_up_edited_word(span, list);
  if (n != 0) return n;
  if (span->flags & kTokenEditedWord) {
    n = EditedWordEntry(text, span, list);
    if (n != 0) return n;
  }
  if (span->flags & kTokenNestedUnit) {
    n = hooks.look_up_nested_unit(text, span, list);
    if (n != 0) return n;
  }
  int16_t length = span->length;
  // An adjective made of a word and a suffix-like word (BSD-style, file-based),
  // before a first word that no dictionary holds makes the token code.
  n = SuffixCompoundReadings(text, span, list);
  if (n != 0) return n;
  // A path, a file name or a package name passes through as it is written,
  // before the readers of hyphens and slashes take it apart.
  n = CodeTokenReadings(text, span, list, false);
  if (n != 0) return n;
  // A bare verb after "type" is the command typed.
  n = TypedCommandReadings(text, span, list);
  if (n != 0) return n;
  n = ListLetterReadings(text, span, list);
  if (n != 0) return n;
  n = PrefixedWordReadings(text, span, list);
  if (n != 0) return n;
  n = JoinedWordReadings(text, span, list);
  if (n != 0) return n;
  n = SlashWordReadings(text, span, list);
  if (n != 0) return n;
  if ((span->mode & kModeFallback) == 0 && span->length != length) return 0;
  return LookUpToken(text, span, list);
}

Status OpenLookUpModules(const char* mainDictBase, const char* secondDictBase,
                         const char* featurePath) {
  if (mainDictBase == nullptr || featurePath == nullptr) return status::kBadArgument;
  ClearMultiWordTable();
  ReturnZero();
  Status s = ClearUserDictList();
  if (s < 0) return s;
  // A new start knows nothing of the last sentence looked up before it.
  ResetLookUpState();
  s = OpenSysDictKeys(mainDictBase, secondDictBase);
  if (s < 0) return s;
  s = OpenNumberModule(featurePath);
  if (s < 0) return s;
  NumcCategory = (FindPosCode("numc") << kPosCategoryShift) & 0xFF0;
  return 0;
}

void CloseLookUpModules() {
  ClearMultiWordTable();
  CloseLearnDict();
  CloseUserDicts();
  CloseSysDictKeys();
  CloseNumberModule();
  CurrentLookUpHooks().clear_edited_words();
  ResetLookUpState();
}

void SetDefaultCaseMode(int32_t mode) { DefaultCaseMode = mode; }

void ResetLookUpState() {
  g_longest_learn = {0, 0};
  g_longest_sys = {0, 0};
  g_longest_special = {0, 0};
  ResetUserDictSpans();
}

LookUpMatchSpan LongestLearnMatch() { return g_longest_learn; }
LookUpMatchSpan LongestSysDictMatch() { return g_longest_sys; }
LookUpMatchSpan LongestSpecialExprMatch() { return g_longest_special; }
