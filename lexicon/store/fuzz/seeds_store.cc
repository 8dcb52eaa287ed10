// Seeds of the store's fuzz targets: small valid keyed stores, each checked
// to read back as the same files and to open with the fuzzer's own flags with
// every live record found; and small valid key-index pairs, each checked to
// load and to walk through every key it was written with.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/fuzz/seeds.h"
#include "lexicon/store/fuzz/key_index_entries.h"
#include "lexicon/store/fuzz/keyed_store_fuzz_input.h"
#include "lexicon/store/keyed_store.h"
#include "lexicon/store/keyed_store_keys.h"
#include "lexicon/store/paged_dict.h"
#include "lexicon/store/paged_dict_writer.h"
#include "platform/file_bytes.h"
#include "platform/fuzz_seeds.h"
#include "platform/process_scratch.h"

namespace lexicon_seeds {

namespace {

// Gives a file's bytes as a vector, the form keyed_store_fuzz::Files holds.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::string bytes;
  file_bytes::Read(path, &bytes);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Repeats the fuzzer's OpenKeyedFile arguments, with the flags left to the caller, so a seed
// written with writable flags can be reopened with exactly the fuzzer's.
KeyedFile OpenStore(uint32_t flags, const keyed_store_fuzz::Config& c,
                    const std::string& data, const std::string& key) {
  using namespace keyed_keys;
  return OpenKeyedFile(
      flags, data.c_str(), key.c_str(), keyed_store_fuzz::kPageSizes[c.page_size_index],
      c.number_keys ? NumberKeyLength : TextKeyLength,
      c.number_keys ? CompareNumberKeys : CompareTextKeys, 2048, 2048, 0);
}

// The keys of the pair under |base| in file order, walked from the first as
// the fuzzer walks them; false when it does not load or an entry is refused.
bool WalkKeys(const std::string& base, std::vector<std::string>* keys) {
  PagedDict* d = nullptr;
  if (LoadPagedDict(base.c_str(), &d) != 0) return false;
  // Exact case mode, the mode SortKeys orders keys in, so the walk gives keys back as they were
  // written.
  ScopedCaseMode exact(kCaseExact);
  Status s = PagedDictFindFirst(d, "", 0);
  while (s >= 0 && PagedDictKey(d) != nullptr) {
    keys->push_back(PagedDictKey(d));
    s = PagedDictNextEntry(d);
  }
  ClosePagedDict(d);
  // A negative status that ended the walk marks the pair as refused.
  return s >= 0;
}

}  // namespace

// For each seed configuration, builds a store with writable flags, fills and closes it, packs its
// files as fuzzer input and checks that the input splits back into the same files. It then writes
// the seed, reopens the store with the fuzzer's flags and counts the live records. A failure at
// any step marks the result false but moves on to the next seed.
bool WriteKeyedStores(const std::filesystem::path& folder) {
  namespace fuzz = keyed_store_fuzz;
  const std::string data = process_scratch::Path("lexicon_fuzz_seeds", "f.udc");
  const std::string key = process_scratch::Path("lexicon_fuzz_seeds", "f.key");
  const std::string dir = process_scratch::Path("lexicon_fuzz_seeds", "f.dir");
  // Config fields in order: directory, unique, read_only, number_keys, page_size_index, two_files,
  // stored_key_out.
  struct Seed {
    const char* name;
    fuzz::Config config;
    int keys;
  } table[] = {
      {"dictionary", {true, true, false, false, 1, true, true}, 24},
      {"dictionary-read-only", {true, true, true, false, 2, true, true}, 30},
      {"edit-file", {false, true, true, true, 0, true, false}, 20},
      {"one-file", {false, true, false, false, 0, false, false}, 16},
      {"duplicates", {false, false, false, true, 1, true, false}, 20},
  };
  bool ok = true;
  for (const Seed& seed : table) {
    const std::string name = seed.name;
    const fuzz::Config& c = seed.config;
    // A read-only seed is written through a writable copy of its configuration and reopened read
    // only later.
    fuzz::Config writer = c;
    writer.read_only = false;
    // Removes the files first so each store is created from nothing.
    for (const std::string& file : {data, key, dir}) std::remove(file.c_str());
    KeyedFile h = OpenStore(fuzz::OpenFlags(writer), c, data, key);
    if (!fuzz_seeds::Check(h >= 0, "cannot make the store " + name)) {
      ok = false;
      continue;
    }
    bool made = true;
    for (int i = 0; i < seed.keys && made; ++i) {
      // The key counts 24, 30, 20, 16 and 20 are not multiples of 7, so i * 7 % keys visits each n
      // once, out of order: for 20 keys n runs 0, 7, 14, 1, 8, and so on.
      int n = i * 7 % seed.keys;
      char stored_key[16];
      // The same formulas as the fuzzer's MakeKey, so seeds hold keys the fuzzer looks up.
      int32_t number = n * 3 - 7;  // the fuzzer's number keys
      if (c.number_keys) {
        std::memcpy(stored_key, &number, 4);
      } else {
        std::snprintf(stored_key, sizeof stored_key, "%c%d", 'a' + n % 26, n);
      }
      std::string record = "record " + std::to_string(n);
      // With a directory, each n divisible by 5 is inserted and then deleted, which leaves dead
      // records in the files; that delete must return 1.
      made = InsertKeyedRecord(h, stored_key, static_cast<int32_t>(record.size()),
                               record.data(), nullptr) == 0 &&
             (!c.directory || n % 5 != 0 || DeleteKeyedRecord(h, stored_key) == 1);
    }
    // A failed fill stays failed, and the close must succeed as well.
    made &= CloseKeyedFile(h) == 0;
    if (!fuzz_seeds::Check(made, "cannot fill the store " + name)) {
      ok = false;
      continue;
    }
    fuzz::Files files;
    files.config = c;
    files.data = ReadBytes(data);
    // Files the configuration does not use stay empty in the input.
    if (c.two_files) files.key = ReadBytes(key);
    if (c.directory) files.dir = ReadBytes(dir);
    std::vector<uint8_t> input = fuzz::JoinInput(files);
    // The fuzzer reads the input back as the same files.
    fuzz::Files back = fuzz::SplitInput(input.data(), input.size());
    ok &= fuzz_seeds::Check(
              back.key == files.key && back.dir == files.dir && back.data == files.data,
              name + " does not read back as its files") &&
          fuzz_seeds::Write(folder / name, std::string(input.begin(), input.end()));

    // The fuzzer opens the seed with its own flags and finds every live record.
    h = OpenStore(fuzz::OpenFlags(c), c, data, key);
    if (!fuzz_seeds::Check(h >= 0, "the fuzzer cannot open " + name)) {
      ok = false;
      continue;
    }
    char stored[64];
    char buffer[64];
    int32_t size = sizeof buffer;
    int live = 0;
    // size is in and out, so it is reset after each record.
    for (Status st = RecStoreFetch(h, stored, &size, buffer, nullptr); st == 1;
         st = NextKeyedRecord(h, stored, &size, buffer, nullptr)) {
      ++live;
      size = sizeof buffer;
    }
    // Of 0 to keys - 1, (keys + 4) / 5 values are divisible by 5: for 24 keys that is 0, 5, 10,
    // 15, 20, 28 / 5 = 5, so 19 records stay live.
    int expected = c.directory ? seed.keys - (seed.keys + 4) / 5 : seed.keys;
    ok &= fuzz_seeds::Check(live == expected, name + " holds " + std::to_string(live) +
                                                  " live records, not " +
                                                  std::to_string(expected));
    ok &= fuzz_seeds::Check(CloseKeyedFile(h) == 0, "cannot close " + name);
  }
  return ok;
}

// The key-index fuzzer's input: a little-endian u16 size of the block index,
// the block index, the key file.
bool WriteKeyIndexPairs(const std::filesystem::path& folder) {
  using namespace key_index_entries;
  // One scratch base path is reused for every pair, each write replacing the last.
  const std::string base = process_scratch::Path("lexicon_fuzz_seeds", "keys");
  const std::vector<std::string> few = {"a",   "new",     "new york", "new york city",
                                        "run", "run away"};
  std::vector<std::string> many = FixtureWords();
  // The first 60 of the sorted fixture words.
  many.resize(60);
  // A key without readings, between two case variants.
  std::vector<KeyIndexEntry> hidden = EntriesFor({"Apple", "apple", "apple pie"});
  // The middle entry keeps its record but has no readings.
  hidden[1].readings.clear();
  // The seeds vary the size, the record file ("second"), a key without readings and an empty pair.
  const std::pair<const char*, std::vector<KeyIndexEntry>> seeds[] = {
      {"few", EntriesFor(few)},
      {"many", EntriesFor(many)},
      {"all", EntriesFor(FixtureWords())},
      {"second", EntriesFor(few, true)},
      {"hidden", hidden},
      {"empty", {}},
  };
  bool ok = true;
  for (const auto& [name, entries] : seeds) {
    const std::string what = std::string("the key-index pair ") + name;
    std::string dkp;
    std::string dky;
    // The block index has to fit the input's u16 size prefix, hence the 0xFFFF limit.
    if (!fuzz_seeds::Check(WritePagedDict(base.c_str(), entries) == 0 &&
                               file_bytes::Read(base + ".dkp", &dkp) &&
                               file_bytes::Read(base + ".dky", &dky),
                           "cannot write " + what) ||
        !fuzz_seeds::Check(dkp.size() <= 0xFFFF, what + " has too long a block index")) {
      ok = false;
      continue;
    }
    std::vector<std::string> keys;
    std::vector<std::string> written;
    for (const KeyIndexEntry& e : entries) written.push_back(e.key);
    // The walk must give back exactly the written keys, in the order they were written.
    ok &= fuzz_seeds::Check(WalkKeys(base, &keys), what + " does not load whole") &&
          fuzz_seeds::Check(keys == written,
                            what + " walks through " + std::to_string(keys.size()) +
                                " keys, not " + std::to_string(written.size()));
    std::string framed;
    // Low byte first, as the fuzzer reads data[0] | data[1] << 8.
    framed.push_back(static_cast<char>(dkp.size() & 0xFF));
    framed.push_back(static_cast<char>(dkp.size() >> 8));
    ok &= fuzz_seeds::Write(folder / name, framed + dkp + dky);
  }
  // The pair files are shared by all seeds and removed once at the end.
  std::remove((base + ".dkp").c_str());
  std::remove((base + ".dky").c_str());
  return ok;
}

}  // namespace lexicon_seeds
