// Fixture of the synthesized-reading and special-token tests: the grammar
// codes, a symbol table with the features the entries name, the record
// buffer, the number module over a unit file of the test's own, a reading
// list, and a small dictionary that stands in for the token look-up.

#ifndef VELL_LEXICON_LOOKUP_TESTS_SYNTH_FIXTURE_H_
#define VELL_LEXICON_LOOKUP_TESTS_SYNTH_FIXTURE_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/char_class.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/tests/dict_record_fixture.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/fallback_readings.h"
#include "lexicon/lookup/part_lookup.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/recognizer_options.h"
#include "lexicon/lookup/token_span.h"
#include "lexicon/numbers/number_units.h"
#include "platform/text_encoding.h"

namespace synth_fixture {

using dict_fixture::Cp;

// The features that synthesized entries name, and two of the units.
inline std::string SymbolFile() {
  std::vector<std::string> names = {
      "$claim$", "ANIMAL", "DAY",     "DIGIT",    "ERA",    "FRACTION", "HOUR",
      "HUMAN",   "IN_DAY", "LABEL",   "LOCATION", "MINUTE", "MOMENT",   "MONEY",
      "MONTH",   "NUMBER", "ORDINAL", "TIME",     "UNIT",   "YEAR_NUM"};
  std::sort(names.begin(), names.end());
  std::string file;
  int number = 100;
  for (const auto& n : names) file += n + " " + std::to_string(number++) + "\n";
  return file;
}

inline constexpr const char* kUnits = "HUMAN 명\nANIMAL 마리\n";

// One word of the stand-in dictionary: its text and the tags of its readings.
struct Word {
  std::string text;
  std::vector<std::string> tags;
};

// The stand-in dictionary of the current test.
inline std::vector<Word>& Words() {
  static std::vector<Word> words;
  return words;
}

// Every span the stand-in look-up was asked for, with its text.
struct Call {
  std::string text;
  TokenSpan span;
  int16_t options;  // RecognizerOptions during the call
};
inline std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}

inline bool FoldedEqual(const char* text, const std::string& key, bool fold_first,
                        bool fold_all) {
  for (size_t i = 0; i < key.size(); ++i) {
    char t = text[i];
    char k = key[i];
    if (t == k) continue;
    bool fold = fold_all || (fold_first && i == 0);
    if (!fold || t < 'A' || t > 'Z' || t - 'A' + 'a' != k) return false;
  }
  return true;
}

// The token look-up over Words(): every word at span->start, of at least
// span->length bytes and within the room, that ends at a delimiter or at the
// room's end (a key of delimiters only needs no end), shortest first; with the learned
// word-class filter (0x200) of the mode; with the fallback of the mode.
inline Status StandInLookUp(const char* text, TokenSpan* span, ReadingList* list) {
  Calls().push_back(
      {std::string(text + span->start, static_cast<size_t>(span->end - span->start)),
       *span, RecognizerOptions});
  std::vector<const Word*> words;
  for (const Word& w : Words()) words.push_back(&w);
  std::stable_sort(words.begin(), words.end(), [](const Word* a, const Word* b) {
    return a->text.size() < b->text.size();
  });
  bool fold_first = (span->flags & kTokenFirstWord) || (span->mode & kModeFoldFirst);
  bool fold_all = (span->mode & kModeFoldAll) != 0;
  int32_t room = span->end - span->start;
  int32_t count = 0;
  span->firstLength = 0;
  span->longestLength = 0;
  for (const Word* w : words) {
    auto n = static_cast<int32_t>(w->text.size());
    if (n < span->length || n > room) continue;
    const char* at = text + span->start;
    if (!FoldedEqual(at, w->text, fold_first, fold_all)) continue;
    // A word ends at a delimiter, unless the key is all delimiters ("--").
    bool all_delimiters = std::all_of(w->text.begin(), w->text.end(), IsDelimiter);
    if (n < room && !IsDelimiter(at[n]) && !all_delimiters) continue;
    bool any = false;
    for (const std::string& tag : w->tags) {
      PosCode code = ParsePosTag(tag.c_str());
      if ((span->mode & 0x200) &&
          PosCodeWordClass(code >> kPosCategoryShift) != ((span->mode >> 12) & 0xFF))
        continue;
      Reading r = {};
      r.start = span->start;
      r.length = static_cast<int16_t>(n);
      r.posCode = static_cast<int16_t>(code);
      r.sourceKind = 128;
      r.recordRef = static_cast<int32_t>(w - Words().data());
      r.flags = span->flags;
      Status put = BufInsert(list, list->base + list->used, &r, sizeof r);
      if (put < 0) return put;
      ++count;
      any = true;
    }
    if (!any) continue;
    if (span->firstLength == 0) span->firstLength = static_cast<int16_t>(n);
    span->longestLength = static_cast<int16_t>(n);
  }
  if (count == 0 && (span->mode & kModeFallback)) {
    count = FallbackReadings(text, span, list);
    if (count > 0) span->firstLength = span->longestLength = span->length;
  }
  return count;
}

// A reading's tag and where it lies.
struct Placed {
  std::string tag;
  int start;
  int length;
  bool operator==(const Placed&) const = default;
};

inline void PrintTo(const Placed& p, std::ostream* os) {
  *os << "{\"" << p.tag << "\" " << p.start << "," << p.length << "}";
}

inline std::string TempFile(const std::string& suffix) {
  return dict_fixture::TestFile(suffix);
}

class SynthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, LoadGrammarCodes(dict_fixture::GrammarBase().c_str()));
    feature_path_ = TempFile(".ft");
    dict_fixture::WriteFile(feature_path_, SymbolFile());
    ASSERT_EQ(0, LoadSymbolTable(feature_path_.c_str()));
    dict_fixture::WriteFile(feature_path_ + "n", Cp(kUnits));
    ASSERT_EQ(0, OpenNumberModule(feature_path_.c_str()));
    base_ = TempFile("");
    dict_fixture::WriteFile(base_ + ".Dbs", dict_fixture::RecordFile({}));
    ASSERT_EQ(0, OpenSysDict(base_.c_str(), "", nullptr, 0));
    ASSERT_EQ(0, InitReadingList(&list_, readings_, sizeof readings_));
    Words().clear();
    Calls().clear();
    previous_look_up_ = SetPartLookUp(&StandInLookUp);
    saved_options_ = RecognizerOptions;
    saved_case_ = KeyCaseMode;
    KeyCaseMode = 0;
  }
  void TearDown() override {
    SetPartLookUp(previous_look_up_);
    RecognizerOptions = saved_options_;
    KeyCaseMode = saved_case_;
    CloseSysDict();
    CloseNumberModule();
    FreeSymbolTable();
    FreeGrammarCodes();
    std::remove((base_ + ".Dbs").c_str());
    std::remove(feature_path_.c_str());
    std::remove((feature_path_ + "n").c_str());
  }

  // A span over |text| (CP949 bytes, kept by the fixture) at |start| for
  // |length| bytes, the room reaching the text's end.
  TokenSpan Span(const std::string& text, int start, int length, uint16_t flags = 0,
                 int32_t mode = kModeFallback) {
    text_ = text;
    TokenSpan s = {};
    s.start = static_cast<int16_t>(start);
    s.end = static_cast<int16_t>(text.size());
    s.length = static_cast<int16_t>(length);
    s.flags = flags;
    s.mode = mode;
    return s;
  }
  const char* text() const { return text_.c_str(); }

  int Count() const { return static_cast<int>(list_.used / sizeof(Reading)); }
  const Reading& At(int i) const { return readings_[i]; }

  static std::string Tag(const Reading& r) {
    char tag[kPosTagSize];
    FormatPosTag(static_cast<PosCode>(r.posCode), tag);
    return tag;
  }
  // The tags of the readings from |first| on.
  std::vector<std::string> Tags(int first = 0) const {
    std::vector<std::string> tags;
    for (int i = first; i < Count(); ++i) tags.push_back(Tag(At(i)));
    return tags;
  }

  // Tag and place of the readings from |first| on.
  std::vector<Placed> Placements(int first = 0) const {
    std::vector<Placed> out;
    for (int i = first; i < Count(); ++i)
      out.push_back({Tag(At(i)), At(i).start, At(i).length});
    return out;
  }

  // The record of a synthesized reading.
  static DictRecordSections Record(const Reading& r) {
    DictRecordSections s = {};
    DictRecord* record = nullptr;
    EXPECT_EQ(0, GetDictRecord(r.sourceKind, r.recordRef, &record));
    if (record != nullptr) {
      EXPECT_EQ(0, SplitDictRecord(record, &s));
    }
    return s;
  }
  // The translation (UTF-8) of the reading's own entry.
  static std::string Translation(const Reading& r) {
    DictRecordSections s = Record(r);
    if (s.record == nullptr) return "<no record>";
    return text_encoding::Utf8(s.texts + s.readings[r.readingIndex].translation);
  }
  // The translations (UTF-8) of every entry of the reading's record.
  static std::vector<std::string> RecordTranslations(const Reading& r) {
    std::vector<std::string> out;
    DictRecordSections s = Record(r);
    if (s.record == nullptr) return out;
    for (int i = 0; i < s.record->readingCount; ++i)
      out.push_back(text_encoding::Utf8(s.texts + s.readings[i].translation));
    return out;
  }
  // The headword (CP949) of the reading's record.
  static std::string Headword(const Reading& r) {
    DictRecordSections s = Record(r);
    return s.record == nullptr ? "<no record>" : std::string(s.texts);
  }

  std::string feature_path_;
  std::string base_;
  std::string text_;
  Reading readings_[512];
  ReadingList list_;
  PartLookUp previous_look_up_ = nullptr;
  int16_t saved_options_ = 0;
  int32_t saved_case_ = 0;
};

}  // namespace synth_fixture

#endif  // VELL_LEXICON_LOOKUP_TESTS_SYNTH_FIXTURE_H_
