// Edit files for tests, written through the keyed record store as the
// program that makes them would: records keyed by 32-bit numbers, each a
// 14-byte header (flags, then the offsets of two NUL-ended texts at bytes 10
// and 12) followed by the texts.

#ifndef VELL_SERVER_TESTS_EDIT_FILE_FIXTURE_H_
#define VELL_SERVER_TESTS_EDIT_FILE_FIXTURE_H_

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "lexicon/store/keyed_store.h"
#include "lexicon/store/keyed_store_keys.h"
#include "platform/little_endian.h"
#include "server/edit_file_dump.h"

namespace edit_file_fixture {

// A record whose header offsets are given as they are, whatever they point at.
inline std::string RawRecord(int16_t first_at, int16_t second_at, const std::string& body,
                             uint8_t flags = 0) {
  std::string record(kEditRecordHeaderBytes, '\0');
  auto* header = reinterpret_cast<uint8_t*>(record.data());
  header[0] = flags;
  little_endian::StoreI16(header + 10, first_at);
  little_endian::StoreI16(header + 12, second_at);
  return record + body;
}

// A record of two texts, the first right behind the header.
inline std::string Record(const std::string& first, const std::string& second,
                          uint8_t flags = 0) {
  int16_t first_at = kEditRecordHeaderBytes;
  auto second_at = static_cast<int16_t>(first_at + first.size() + 1);
  return RawRecord(first_at, second_at, first + '\0' + second + '\0', flags);
}

// Writes base + ".edt" and base + ".edx" with the records under their numbers,
// in place of any edit file of that name.  0 or the store's failure.
inline Status Write(const std::string& base,
                    const std::vector<std::pair<int32_t, std::string>>& records) {
  std::remove((base + ".edt").c_str());
  std::remove((base + ".edx").c_str());
  constexpr uint32_t kWriterFlags =
      kKeyedCreate | kKeyedMarker | kKeyedTwoFiles | kKeyedUniqueKeys;
  KeyedFile store = OpenKeyedFile(
      kWriterFlags, (base + ".edt").c_str(), (base + ".edx").c_str(), kEditFilePageSize,
      keyed_keys::NumberKeyLength, keyed_keys::CompareNumberKeys, kEditFileTopCapacity,
      kEditFileHeapCapacity, 0);
  if (store < 0) return store;
  for (const auto& [number, record] : records) {
    int32_t key = number;
    Status st = InsertKeyedRecord(store, &key, static_cast<int32_t>(record.size()),
                                  record.data(), nullptr);
    if (st < 0) {
      CloseKeyedFile(store);
      return st;
    }
  }
  return CloseKeyedFile(store);
}

}  // namespace edit_file_fixture

#endif  // VELL_SERVER_TESTS_EDIT_FILE_FIXTURE_H_
