// The sorted headword list and the entries made from it that the key-index
// tests write as .dky/.dkp pairs, and from which lexicon_fuzz_seeds writes
// the seeds of fuzz_key_index: case variants, shared prefixes, phrases, long
// keys and double-byte text, each entry with one record and two readings.

#ifndef VELL_LEXICON_STORE_FUZZ_KEY_INDEX_ENTRIES_H_
#define VELL_LEXICON_STORE_FUZZ_KEY_INDEX_ENTRIES_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/key_compare.h"
#include "lexicon/store/paged_dict_writer.h"
#include "platform/text_encoding.h"

namespace key_index_entries {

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

}  // namespace key_index_entries

#endif  // VELL_LEXICON_STORE_FUZZ_KEY_INDEX_ENTRIES_H_
