// Fixture of the user and learning dictionary tests: the tables that entry
// lines need, a scratch folder, and the dictionary list and the learning
// dictionary closed after each test.

#ifndef VELL_LEXICON_DICTIONARIES_TESTS_USER_DICT_FIXTURE_H_
#define VELL_LEXICON_DICTIONARIES_TESTS_USER_DICT_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/dictionaries/learn_dict.h"
#include "lexicon/dictionaries/user_dict_entries.h"
#include "lexicon/dictionaries/user_dict_files.h"
#include "lexicon/dictionaries/user_dict_list.h"
#include "lexicon/entries/tests/entry_text_fixture.h"

namespace user_dict_fixture {

using dict_fixture::Cp;
using text_encoding::Utf8;

class UserDictTest : public entry_fixture::EntryTextTest {
 protected:
  void SetUp() override {
    entry_fixture::EntryTextTest::SetUp();
    ClearUserDictList();
    SetLearnFlags(0);
  }
  void TearDown() override {
    CloseUserDicts();
    CloseLearnDict();
    SetLearnFlags(0);
    entry_fixture::EntryTextTest::TearDown();
  }

  // A base path in the scratch folder.
  std::string Path(const std::string& name) { return scratch_.Path(name); }

  // The entry text of a headword in the dictionary (UTF-8 in and out).
  std::string Entry(KeyedFile handle, const std::string& headword) {
    std::vector<char> out(8192);
    Status st =
        UserDictGetEntry(handle, Cp(headword.c_str()).c_str(), out.size(), out.data());
    EXPECT_GE(st, 0);
    return Utf8(out.data());
  }

  // Every entry in listing order as "headword=lines" (UTF-8).
  std::vector<std::string> Listing(KeyedFile handle) {
    std::vector<std::string> seen;
    char order[kListedHeadwordSize];
    std::vector<char> out(8192);
    Status st = UserDictFirstEntry(handle, order, out.size(), out.data());
    while (st == 1) {
      seen.push_back(Utf8(order) + "=" + Utf8(out.data()));
      st = UserDictNextEntry(handle, order, out.size(), out.data());
    }
    EXPECT_EQ(0, st);
    return seen;
  }

  // Adds a UTF-8 text.
  Status Add(KeyedFile handle, const std::string& utf8) {
    return UserDictAddEntries(handle, Cp(utf8.c_str()).c_str());
  }
};

}  // namespace user_dict_fixture

#endif  // VELL_LEXICON_DICTIONARIES_TESTS_USER_DICT_FIXTURE_H_
