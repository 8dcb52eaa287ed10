// The system dictionary that the build makes from data/system_dictionary:
// every headword of the entry file and every inflected form is found through
// the engine's key search, under the case modes, and nothing else is.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/sys_dict_keys.h"
#include "lexicon/entries/entry_text.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/lookup_caches.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/sys_dict_source.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

// Path of a file in the built system dictionary folder.
std::string DictFile(const char* name) {
  std::string path = VELL_DATA_DIR "/sys/";
  path += name;
  return path;
}

class SampleDictionary : public ::testing::Test {
 protected:
  // The grammar codes and symbol table are loaded before the dictionary keys and records are
  // opened.
  void SetUp() override {
    ASSERT_EQ(0, LoadGrammarCodes(DictFile("grammar").c_str()));
    ASSERT_EQ(0, LoadSymbolTable(DictFile("sys.ft").c_str()));
    ASSERT_EQ(0, OpenSysDictKeys(DictFile("sys").c_str(), ""));
    ASSERT_EQ(0, OpenSysDict(DictFile("sys").c_str(), "", nullptr, 0));
  }
  // Closes the keys and the dictionary, then the lookup caches, and frees the symbol table and
  // grammar codes last.
  void TearDown() override {
    CloseSysDictKeys();
    CloseSysDict();
    CloseLookUpCaches();
    FreeSymbolTable();
    FreeGrammarCodes();
  }

  // The headwords (CP949) of the entry file, read with the entry parser.
  static std::set<std::string> Headwords() {
    std::ifstream in(VELL_SOURCE_DIR "/data/system_dictionary/entries.txt");
    std::set<std::string> out;
    // The parse buffers are heap-allocated and reused for every line; the memory is cleared once
    // before the first parse.
    auto memory = std::make_unique<EntryLineMemory>();
    auto parsed = std::make_unique<ParsedEntry>();
    ClearEntryLineMemory(memory.get());
    std::string line;
    while (std::getline(in, line)) {
      std::string text = Cp949(line);
      // Only lines that parse with result 0 count; any other line adds no headword.
      if (ParseEntryLine(text.c_str(), parsed.get(), memory.get(), false, false) == 0)
        out.insert(parsed->headword);
    }
    return out;
  }

  // The length of the first key that matches all of |text| (CP949); the
  // headwords of the records its readings come from in |records|.
  static int32_t Find(const std::string& text, std::set<std::string>* records = nullptr) {
    auto n = static_cast<int32_t>(text.size());
    // The search covers the whole text; the result is the length of the first matching key, or 0
    // or less when there is none.
    int32_t length = SysDictFirst(text.c_str(), n, n);
    // With no match, or with no set to fill, only the length is returned.
    if (length <= 0 || records == nullptr) return length;
    alignas(Reading) Reading items[64];
    ReadingList list;
    InitReadingList(&list, items, sizeof items);
    // The readings of the key just matched are gathered into the 64-item list.
    int32_t count = SysDictReadings(&list, length, 0, 0, 0);
    for (int32_t i = 0; i < count; ++i) {
      DictRecord* record = nullptr;
      DictRecordSections s;
      // The record of each reading is fetched and split. When its reading index is within range,
      // the record's first text, its headword, is added to the set.
      if (GetDictRecord(items[i].sourceKind, items[i].recordRef, &record) == 0 &&
          SplitDictRecord(record, &s) == 0 &&
          items[i].readingIndex < record->readingCount)
        records->insert(s.texts);
    }
    return length;
  }
};

TEST_F(SampleDictionary, FindsEveryHeadwordOfTheEntryFile) {
  std::set<std::string> headwords = Headwords();
  ASSERT_FALSE(headwords.empty());
  // Exact case mode, so each headword must match with its own capitalization.
  ScopedCaseMode exact(kCaseExact);
  for (const std::string& headword : headwords) {
    std::set<std::string> records;
    EXPECT_EQ(static_cast<int32_t>(headword.size()), Find(headword, &records))
        << Utf8(headword);
    // The headword must be among the records behind its own key.
    EXPECT_EQ(1u, records.count(headword)) << Utf8(headword);
    // The sentence caches are cleared before the next headword is searched.
    ResetSentenceCaches();
  }
}

// Each form must match over its full length. Its readings must come from exactly the listed
// headwords, and a form that is also an entry of its own adds its own record.
TEST_F(SampleDictionary, FindsTheInflectedFormsThroughTheirHeadwords) {
  struct Case {
    const char* form;
    std::set<std::string> records;
  } cases[] = {
      {"ran", {"run"}},
      {"running", {"run"}},
      {"runs", {"run"}},
      {"went", {"go"}},
      {"gone", {"go"}},
      {"goes", {"go"}},
      {"was", {"was", "be"}},
      {"been", {"be", "been"}},  // and its own auxiliary of the perfect
      {"is", {"is", "be"}},
      {"being", {"be", "being"}},
      {"had", {"had", "have"}},
      {"has", {"has", "have"}},
      {"did", {"did", "do"}},
      {"does", {"does", "do"}},
      {"done", {"do", "done"}},  // and "Done" alone, the interjection
      {"children", {"child"}},
      {"people", {"people", "person"}},
      {"teeth", {"tooth"}},
      {"mice", {"mouse"}},
      {"women", {"woman"}},
      {"knives", {"knife"}},
      {"leaves", {"leaf", "leave"}},
      {"left", {"left", "leave"}},
      {"saw", {"saw", "see"}},
      {"better", {"good", "well"}},
      {"worst", {"bad"}},
      {"more", {"many", "more", "much"}},
      {"bigger", {"big"}},
      {"happiest", {"happy"}},
      {"stopped", {"stop"}},
      {"studies", {"study"}},
      {"tried", {"try"}},
      {"making", {"make"}},
      {"written", {"write", "written"}},
      {"bought", {"buy"}},
      {"opened", {"open"}},
      {"opens", {"open"}},
      {"planned", {"plan"}},
      {"fish", {"fish"}},
  };
  ScopedCaseMode exact(kCaseExact);
  for (const Case& c : cases) {
    std::set<std::string> records;
    EXPECT_EQ(static_cast<int32_t>(std::strlen(c.form)), Find(c.form, &records))
        << c.form;
    EXPECT_EQ(c.records, records) << c.form;
    ResetSentenceCaches();
  }
}

// Wrong inflections and forms that are not words give no match at all.
TEST_F(SampleDictionary, FindsNothingElse) {
  ScopedCaseMode exact(kCaseExact);
  for (const char* word : {"runz", "runned", "goed", "childs", "mouses", "gooder",
                           "openned", "writed", "buyed", "informations", "bookz"})
    EXPECT_EQ(0, Find(word)) << word;
  // The key "run" does not match in "runs": the first match is "runs" itself.
  EXPECT_EQ(4, SysDictFirst("runs", 3, 4));
  // After the four-letter match no further key is found.
  EXPECT_EQ(0, SysDictNext("runs", 4));
}

// Exact mode matches "Korea" but not "korea" or "Went". First-letter mode allows only a capital
// first letter, so "WENT" fails. Any-letter mode allows full capitals, but "CHILDRENZ" still has
// no key.
TEST_F(SampleDictionary, CaseModes) {
  struct Case {
    int32_t mode;
    const char* text;
    int32_t length;
  } cases[] = {
      {kCaseExact, "Went", 0},         {kCaseFirstLetter, "Went", 4},
      {kCaseFirstLetter, "WENT", 0},   {kCaseAnyLetter, "WENT", 4},
      {kCaseExact, "korea", 0},        {kCaseExact, "Korea", 5},
      {kCaseAnyLetter, "CHILDREN", 8}, {kCaseAnyLetter, "CHILDRENZ", 0},
  };
  for (const Case& c : cases) {
    // The mode applies only to this case and ends when the scope ends.
    ScopedCaseMode mode(c.mode);
    EXPECT_EQ(c.length, Find(c.text)) << c.mode << " " << c.text;
  }
}

}  // namespace
