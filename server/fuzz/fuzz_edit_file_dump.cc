// Edit files whose records hold anything: the dump must stay inside each
// record whatever its header's offsets say.
//
// The input is a list of records, each a length byte and that many bytes,
// stored under the numbers 0, 1, 2, ... through the keyed record store, so
// that what is exercised is the dump's reading of the records.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "lexicon/store/keyed_store.h"
#include "lexicon/store/keyed_store_keys.h"
#include "platform/process_scratch.h"
#include "server/edit_file_dump.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string base = process_scratch::Path("fuzz_edit_file_dump", "doc");
  // A store is made only where none of its files is.
  std::remove((base + ".edt").c_str());
  std::remove((base + ".edx").c_str());
  KeyedFile store =
      OpenKeyedFile(kKeyedCreate | kKeyedMarker | kKeyedTwoFiles | kKeyedUniqueKeys,
                    (base + ".edt").c_str(), (base + ".edx").c_str(), kEditFilePageSize,
                    keyed_keys::NumberKeyLength, keyed_keys::CompareNumberKeys,
                    kEditFileTopCapacity, kEditFileHeapCapacity, 0);
  if (store < 0) return 0;
  int32_t number = 0;
  for (size_t at = 0; at < size && number < 200;) {
    size_t length = data[at++];
    if (length > size - at) length = size - at;
    InsertKeyedRecord(store, &number, static_cast<int32_t>(length), data + at, nullptr);
    at += length;
    ++number;
  }
  CloseKeyedFile(store);
  DumpEdtFile((base + ".edt").c_str(), (base + ".txt").c_str());
  return 0;
}
