// Feeds arbitrary bytes to the keyed store as its data, key and directory
// files (see keyed_store_fuzz_input.h), opens the store and reads all of it; a
// writable store is also written to.  Every outcome must be a status code.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/store/fuzz/keyed_store_fuzz_input.h"
#include "lexicon/store/keyed_store.h"
#include "lexicon/store/keyed_store_keys.h"
#include "platform/file_bytes.h"
#include "platform/process_scratch.h"

namespace {

// Filter for the matching walk: it keeps only keys whose first byte is odd.
int32_t PassOdd(const void*, const void* key) {
  return (static_cast<const uint8_t*>(key)[0] & 1) != 0 ? 1 : 0;
}

// A key of either kind for number n.
struct Key {
  // Room for any text key made here; a number key uses the first 4 bytes, and Key{} zeroes the
  // rest.
  char bytes[32];
};
Key MakeKey(bool number_keys, int n) {
  Key key{};
  if (number_keys) {
    // n * 3 - 7 spans negative and positive keys: n 0 gives -7, n 3 gives 2.
    int32_t v = n * 3 - 7;
    std::memcpy(key.bytes, &v, 4);
  } else {
    // n 27 gives "b27"; the letter wraps every 26, so text keys do not sort in n order.
    std::snprintf(key.bytes, sizeof key.bytes, "%c%d", 'a' + n % 26, n);
  }
  return key;
}

// Reads the store twice: a fetch, then NextKeyedRecord while it returns 1; then a fresh fetch and
// a walk filtered by PassOdd. Each loop stops after 4096 steps, so a looping chain in damaged
// files cannot hang the run.
void Walk(KeyedFile h, std::vector<uint8_t>& buffer, std::vector<char>& stored) {
  int32_t size = static_cast<int32_t>(buffer.size());
  Status st = RecStoreFetch(h, stored.data(), &size, buffer.data(), nullptr);
  for (int steps = 0; st == 1 && steps < 4096; ++steps) {
    // size is in and out, so it is reset to the buffer's capacity before each call.
    size = static_cast<int32_t>(buffer.size());
    st = NextKeyedRecord(h, stored.data(), &size, buffer.data(), nullptr);
  }
  size = static_cast<int32_t>(buffer.size());
  if (RecStoreFetch(h, stored.data(), &size, buffer.data(), nullptr) == 1) {
    for (int steps = 0; steps < 4096; ++steps) {
      size = static_cast<int32_t>(buffer.size());
      if (NextKeyedEntryMatching(h, stored.data(), nullptr, PassOdd, &size, nullptr) != 1)
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  // Byte 0 selects the configuration; the rest is split into the data, key and directory files.
  keyed_store_fuzz::Files files = keyed_store_fuzz::SplitInput(input, size);
  const keyed_store_fuzz::Config& c = files.config;
  std::string data_path = process_scratch::Path("fuzz_keyed_store", "store.udc");
  std::string key_path = process_scratch::Path("fuzz_keyed_store", "store.key");
  std::string dir_path = process_scratch::Path("fuzz_keyed_store", "store.dir");
  file_bytes::Write(data_path, files.data.data(), files.data.size());
  file_bytes::Write(key_path, files.key.data(), files.key.size());
  file_bytes::Write(dir_path, files.dir.data(), files.dir.size());

  // The key length and comparer follow the key kind. The 2048, 2048, 0 arguments are the same ones
  // the seed writer passes, so seeds open here the way they were written.
  KeyedFile h = OpenKeyedFile(
      keyed_store_fuzz::OpenFlags(c), data_path.c_str(), key_path.c_str(),
      keyed_store_fuzz::kPageSizes[c.page_size_index],
      c.number_keys ? keyed_keys::NumberKeyLength : keyed_keys::TextKeyLength,
      c.number_keys ? keyed_keys::CompareNumberKeys : keyed_keys::CompareTextKeys, 2048,
      2048, 0);
  // A negative handle means the store was refused; nothing was opened, so nothing is closed.
  if (h < 0) return 0;

  std::vector<uint8_t> buffer(4096);
  std::vector<char> stored(4096);
  for (int n = 0; n < 24; ++n) {
    Key key = MakeKey(c.number_keys, n);
    int32_t record_size = static_cast<int32_t>(buffer.size());
    // Looks up 24 keys; only that each call returns with a status matters, not the result.
    FindKeyedRecord(h, key.bytes, &record_size, buffer.data(), nullptr);
  }
  Walk(h, buffer, stored);

  // Writes only to a writable store: it inserts, aliases, deletes, then walks again.
  if (!c.read_only) {
    uint8_t record[64];
    std::memset(record, 'r', sizeof record);
    for (int n = 0; n < 40; n += 3) {
      Key key = MakeKey(c.number_keys, n);
      int32_t value = -1;
      // n also serves as the record size, so records are 0 to 39 bytes of the 64-byte 'r' buffer.
      if (InsertKeyedRecord(h, key.bytes, n, record, &value) == 0 && c.directory &&
          n % 2 == 0) {
        Key alias = MakeKey(c.number_keys, n + 100);
        // The alias key is 100 above n and is passed the value the insert wrote out.
        AddKeyedAlias(h, alias.bytes, n, value);
      }
    }
    for (int n = 0; n < 40; n += 7) {
      Key key = MakeKey(c.number_keys, n);
      // n 0, 7, ..., 35: only 0 and 21 were inserted above; the others delete keys not inserted
      // here.
      DeleteKeyedRecord(h, key.bytes);
    }
    Walk(h, buffer, stored);
  }
  CloseKeyedFile(h);
  return 0;
}
