// Fixture of the look-up tests: a small system dictionary written for the
// test, the look-up modules opened over it, and the readings of a look-up
// shown as "text/category" (the sentence's bytes that a reading covers and
// its category name).

#ifndef VELL_LEXICON_LOOKUP_TESTS_LOOKUP_FIXTURE_H_
#define VELL_LEXICON_LOOKUP_TESTS_LOOKUP_FIXTURE_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/sys_dict_writer.h"
#include "lexicon/dictionaries/tests/dict_record_fixture.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/lookup_caches.h"
#include "lexicon/lookup/lookup_pass.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/token_lookup.h"
#include "platform/text_encoding.h"

namespace lookup_fixture {

// The fixture's words: headword, then reading texts (UTF-8).
inline std::vector<std::vector<std::string>> FixtureWords() {
  return {
      {"\"", " sym:::: {\"}"},
      {"'", " sym:::: {'}"},
      {"(", " prl:::: {(}"},
      {")", " prr:::: {)}"},
      {",", " cma:::: {,}"},
      {".", " per:::: {.}"},
      {"====", " sym:::: {=}"},
      {"=====", " sym:::: {=}"},
      {"Apple", " namc:::: {애플}"},
      {"John", " namc:::: {존}"},
      {"U.S.", " namc:::: {미국}"},
      {"apple", " nouc:::: {사과}"},
      {"bone", " nouc:::: {뼈}"},
      {"city", " nouc:::: {도시}"},
      {"dogs", " noup:::: {개들}"},
      {"etc.", " av1:::: {등}"},
      {"f(x)", " nouc:::: {에프엑스}"},
      {"fruit", " nouc:::: {과일}"},
      {"has", " vt1s::::VHSS{가지다}"},
      {"he", " prnc:::: {그}"},
      {"is", " vi1s::::VHSS{이다}"},
      {"new", " adj::::AH{새}"},
      {"new york", " namc:::: {뉴욕}"},
      {"new york city", " namc:::: {뉴욕 시}"},
      {"pie", " nouc:::: {파이}"},
      {"said", " vt1c::::VHSS{말하다}"},
      {"the", " det:::: {그}"},
      {"tis", " vi1s::::VHSS{이다}"},
      {"x", " nouc:::: {엑스}"},
      {"yes", " int:::: {예}"},
      {"york", " namc:::: {요크}"},
      // Words that contractions and joined words are made of.
      {"/", " slh:::: {/}"},
      {"I", " prnc:::: {나}"},
      {"and", " cco:::: {그리고}"},
      {"can", " aux:::: {수 있다}", " nouc:::: {깡통}"},
      {"do", " aux:::: {하다}", " vt1p::::VHSS{하다}"},
      {"had", " aux:::: {었다}"},
      {"know", " vt1p::::VHSS{알다}"},
      {"not", " av1:::: {않다}"},
      {"or", " cco:::: {또는}"},
      {"well known", " adj::::AH{유명한}"},
      {"would", " aux:::: {겠다}"},
  };
}

// A base name of this test's own.
inline std::string DictBase() {
  return ::testing::TempDir() + "lookup_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
         std::to_string(getpid());
}

inline Status WriteWords(const std::string& base,
                         const std::vector<std::vector<std::string>>& words) {
  std::vector<SysDictWord> list;
  for (const auto& w : words) {
    SysDictWord d;
    d.headword = text_encoding::Cp949(w[0]);
    for (size_t i = 1; i < w.size(); ++i)
      d.readings.push_back(text_encoding::Cp949(w[i]));
    list.push_back(d);
  }
  return WriteSysDict(base.c_str(), list, "99-02-01 00:00:00");
}

// The grammar codes, the symbols and the look-up modules over a dictionary
// of FixtureWords (or the words a test gives to Reopen).
class LookUpTest : public dict_fixture::LexicalTablesTest {
 protected:
  void SetUp() override {
    LexicalTablesTest::SetUp();
    base_ = DictBase();
    // The number units, which the look-up modules read beside the symbols.
    dict_fixture::WriteFile(symbols_ + "n", text_encoding::Cp949("HUMAN 명\n"));
    Reopen(FixtureWords());
  }
  void TearDown() override {
    Close();
    std::remove((symbols_ + "n").c_str());
    for (const char* ext : {".Dbs", ".dky", ".dkp"}) std::remove((base_ + ext).c_str());
    SetDefaultCaseMode(kCaseExact);
    KeyCaseMode = kCaseExact;
    LexicalTablesTest::TearDown();
  }

  void Close() {
    CloseLookUpCaches();
    CloseLookUpModules();
    CloseSysDict();
  }

  void Reopen(const std::vector<std::vector<std::string>>& words) {
    Close();
    ASSERT_EQ(0, WriteWords(base_, words));
    ASSERT_EQ(0, OpenLookUpModules(base_.c_str(), "", symbols_.c_str()));
    ASSERT_EQ(0, OpenSysDict(base_.c_str(), "", nullptr, 0));
  }

  // Looks up |utf8| whole; the result, with the out-values in start_ and
  // length_.
  Status LookUp(const std::string& utf8, int32_t mode = 0, int32_t first_word = 1) {
    text_ = text_encoding::Cp949(utf8);
    start_ = 0;
    length_ = static_cast<int16_t>(text_.size());
    count_ = LookUpSentence(text_.c_str(), readings_, sizeof readings_, &start_, &length_,
                            mode, first_word);
    return count_;
  }

  // The readings of the last look-up as "text/category".
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < count_; ++i) out.push_back(Show(readings_[i]));
    return out;
  }

  std::string Show(const Reading& r) const {
    char tag[kPosTagSize];
    FormatPosTag(static_cast<PosCode>(r.posCode), tag);
    std::string text =
        text_.substr(static_cast<size_t>(r.start), static_cast<size_t>(r.length));
    return text_encoding::Utf8(text) + "/" + std::string(tag + 1);
  }

  // The translation of a reading, through its record.
  std::string Translation(const Reading& r) const {
    DictRecord* record = nullptr;
    if (GetDictRecord(r.sourceKind, r.recordRef, &record) < 0) return "?";
    DictRecordSections s;
    if (SplitDictRecord(record, &s) < 0 || r.readingIndex >= s.record->readingCount)
      return "?";
    return text_encoding::Utf8(s.texts + s.readings[r.readingIndex].translation);
  }

  std::string base_;
  std::string text_;
  alignas(Reading) Reading readings_[256];
  Status count_ = 0;
  int16_t start_ = 0;
  int16_t length_ = 0;
};

}  // namespace lookup_fixture

#endif  // VELL_LEXICON_LOOKUP_TESTS_LOOKUP_FIXTURE_H_
