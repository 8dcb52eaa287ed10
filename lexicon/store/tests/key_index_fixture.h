// Key-index fixtures: sorted headword lists written as .dky/.dkp pairs with
// the writer, a base path per test, and the plain reference search that the
// block index must agree with.

#ifndef VELL_LEXICON_STORE_TESTS_KEY_INDEX_FIXTURE_H_
#define VELL_LEXICON_STORE_TESTS_KEY_INDEX_FIXTURE_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/key_compare.h"
#include "lexicon/store/paged_dict_writer.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace key_index_fixture {

// A base name of its own for each test process (tests run side by side).
inline std::string BasePath(const std::string& tag) {
  return ::testing::TempDir() + "keyindex_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + tag +
         "_" + std::to_string(getpid());
}

inline void RemovePair(const std::string& base) {
  std::remove((base + ".dky").c_str());
  std::remove((base + ".dkp").c_str());
}

using test_files::ReadFile;
using test_files::WriteFile;

// The PosCode that the fixture gives the i-th reading of a key: unique per
// key, so a reading tells which entry it came from.
inline PosCode PosFor(size_t key_number, int reading) {
  return static_cast<PosCode>(((key_number + 1) << 4) | static_cast<unsigned>(reading));
}

// The record offset that the fixture gives a key.
inline int32_t RecordFor(size_t key_number) {
  return static_cast<int32_t>(24 + 64 * key_number);
}

// Sorts keys in key-file order (exact case mode).
inline void SortKeys(std::vector<std::string>* keys) {
  ScopedCaseMode exact(kCaseExact);
  std::sort(keys->begin(), keys->end(), [](const std::string& a, const std::string& b) {
    return CompareDictKeys(a.c_str(), b.c_str()) < 0;
  });
  keys->erase(std::unique(keys->begin(), keys->end()), keys->end());
}

// One entry per key with one record and two readings; |second| references
// records of the second record file.
inline std::vector<KeyIndexEntry> EntriesFor(const std::vector<std::string>& keys,
                                             bool second = false) {
  std::vector<KeyIndexEntry> entries;
  for (size_t i = 0; i < keys.size(); ++i) {
    KeyIndexEntry e;
    e.key = keys[i];
    int32_t record = RecordFor(i);
    e.references.push_back(second ? SecondDictReference(record)
                                  : MainDictReference(record));
    e.readings.push_back({PosFor(i, 0), 0, 0});
    e.readings.push_back({PosFor(i, 1), 0, 1});
    entries.push_back(e);
  }
  return entries;
}

// Shifts every entry after the first by 4 x |extra| bytes (unused references
// on the first entry), which moves the block boundaries across the keys.
inline void Shift(std::vector<KeyIndexEntry>* entries, int extra) {
  for (int i = 0; i < extra; ++i) entries->front().references.push_back(0);
}

// Words with case variants, shared prefixes, phrases, long keys sharing
// their first 14 bytes, punctuation and double-byte text.
inline std::vector<std::string> FixtureWords() {
  std::vector<std::string> keys = {"a",
                                   "A",
                                   "an",
                                   "apple",
                                   "Apple",
                                   "APPLE",
                                   "apples",
                                   "apple pie",
                                   "Polish",
                                   "polish",
                                   "polisher",
                                   "polishing",
                                   "RUN",
                                   "Run",
                                   "run",
                                   "run away",
                                   "run-in",
                                   "run,",
                                   "runner",
                                   "running",
                                   "rung",
                                   "new",
                                   "New",
                                   "new york",
                                   "New York",
                                   "new york city",
                                   "newark",
                                   "international",
                                   "international business",
                                   "international businessman",
                                   "international business machines",
                                   "internationally",
                                   "us",
                                   "US",
                                   "U.S.",
                                   "may",
                                   "May",
                                   "mayor",
                                   "zoo",
                                   "zebra",
                                   text_encoding::Cp949("가"),
                                   text_encoding::Cp949("가방"),
                                   text_encoding::Cp949("나")};
  // Fillers spread over the alphabet, so that the file spans many blocks.
  const char* const stems[] = {"b", "c", "d", "e", "f", "g", "h", "k",
                               "l", "m", "o", "p", "r", "s", "t", "w"};
  const char* const tails[] = {"ab", "ent", "ion", "or", "ust", "y"};
  for (const char* stem : stems) {
    for (const char* tail : tails) {
      keys.push_back(std::string(stem) + "ar" + tail);
      keys.push_back(std::string(stem) + "o" + tail);
      keys.push_back(std::string(stem) + "ill" + tail);
    }
  }
  SortKeys(&keys);
  return keys;
}

// The first key, searching the whole list from its start, that does not sort
// before the text under the current case mode: its index when it matches,
// -1 when it does not or none is left.  What the block index must find.
inline int ReferenceFirst(const std::vector<std::string>& keys, const std::string& text,
                          size_t minimum) {
  for (size_t i = 0; i < keys.size(); ++i) {
    int c =
        MatchKeyAtText(text.c_str(), keys[i].c_str(), std::max(keys[i].size(), minimum));
    if (c > 0) continue;
    return c == 0 ? static_cast<int>(i) : -1;
  }
  return -1;
}

// Texts to search for: each key alone, followed by a word, by a comma and by
// a letter, with its first or every letter's case changed, and cut short.
inline std::vector<std::string> TextsFor(const std::vector<std::string>& keys) {
  std::vector<std::string> texts;
  for (const std::string& k : keys) {
    std::string upper = k, first = k;
    for (char& c : upper)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    first[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(first[0])));
    for (const std::string& t : {k, upper, first}) {
      texts.push_back(t);
      texts.push_back(t + " and more");
      texts.push_back(t + ",");
      texts.push_back(t + "s");
    }
    if (k.size() > 2) texts.push_back(k.substr(0, k.size() - 1));
  }
  return texts;
}

// The length of the text's first word (at least 1), the look-up's usual
// minimum.
inline size_t FirstWordLength(const std::string& text) {
  size_t n = 0;
  while (n < text.size() && text[n] != ' ' && text[n] != ',') ++n;
  return n == 0 ? 1 : n;
}

}  // namespace key_index_fixture

#endif  // VELL_LEXICON_STORE_TESTS_KEY_INDEX_FIXTURE_H_
