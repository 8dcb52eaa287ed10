// How the keyed store fuzzer reads its input as a store's three files, shared
// with the test that writes its seed inputs.
//
//   byte 0     configuration (below)
//   bytes 1-4  size of the key file, little-endian, clipped to what follows
//   bytes 5-8  size of the directory file, likewise
//   then the key file, the directory file, and the rest is the data file.
//
// Configuration bits: 0 record directory, 1 unique keys, 2 read only,
// 3 number keys (else text keys), 4-5 page size (64, 128, 256, 1024),
// 6 two files, 7 stored key returned.

#ifndef VELL_LEXICON_FUZZ_KEYED_STORE_FUZZ_INPUT_H_
#define VELL_LEXICON_FUZZ_KEYED_STORE_FUZZ_INPUT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lexicon/keyed_store.h"

namespace keyed_store_fuzz {

struct Config {
  bool directory = false;
  bool unique = false;
  bool read_only = false;
  bool number_keys = false;
  int page_size_index = 0;
  bool two_files = false;
  bool stored_key_out = false;
};

inline constexpr int32_t kPageSizes[4] = {64, 128, 256, 1024};

inline Config DecodeConfig(uint8_t bits) {
  Config c;
  c.directory = (bits & 0x01) != 0;
  c.unique = (bits & 0x02) != 0;
  c.read_only = (bits & 0x04) != 0;
  c.number_keys = (bits & 0x08) != 0;
  c.page_size_index = (bits >> 4) & 0x03;
  c.two_files = (bits & 0x40) != 0;
  c.stored_key_out = (bits & 0x80) != 0;
  return c;
}

inline uint8_t EncodeConfig(const Config& c) {
  return static_cast<uint8_t>((c.directory ? 0x01 : 0) | (c.unique ? 0x02 : 0) |
                              (c.read_only ? 0x04 : 0) | (c.number_keys ? 0x08 : 0) |
                              (c.page_size_index << 4) | (c.two_files ? 0x40 : 0) |
                              (c.stored_key_out ? 0x80 : 0));
}

// The store's open flags for a configuration.
inline uint32_t OpenFlags(const Config& c) {
  return kKeyedMarker | (c.directory ? kKeyedDirectory : 0) |
         (c.unique ? kKeyedUniqueKeys : 0) | (c.read_only ? kKeyedReadOnly : 0) |
         (c.two_files ? kKeyedTwoFiles : 0) | (c.stored_key_out ? kKeyedStoredKeyOut : 0);
}

struct Files {
  Config config;
  std::vector<uint8_t> key;
  std::vector<uint8_t> dir;
  std::vector<uint8_t> data;
};

inline Files SplitInput(const uint8_t* input, size_t size) {
  Files files;
  if (size == 0) return files;
  files.config = DecodeConfig(input[0]);
  size_t at = 1;
  auto take_size = [&]() -> size_t {
    uint32_t n = 0;
    for (int i = 0; i < 4 && at < size; ++i, ++at) n |= uint32_t{input[at]} << (8 * i);
    return n;
  };
  size_t key_size = take_size();
  size_t dir_size = take_size();
  key_size = std::min(key_size, size - at);
  files.key.assign(input + at, input + at + key_size);
  at += key_size;
  dir_size = std::min(dir_size, size - at);
  files.dir.assign(input + at, input + at + dir_size);
  at += dir_size;
  files.data.assign(input + at, input + size);
  return files;
}

inline std::vector<uint8_t> JoinInput(const Files& files) {
  std::vector<uint8_t> out;
  out.push_back(EncodeConfig(files.config));
  for (size_t n : {files.key.size(), files.dir.size()}) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
  }
  out.insert(out.end(), files.key.begin(), files.key.end());
  out.insert(out.end(), files.dir.begin(), files.dir.end());
  out.insert(out.end(), files.data.begin(), files.data.end());
  return out;
}

}  // namespace keyed_store_fuzz

#endif  // VELL_LEXICON_FUZZ_KEYED_STORE_FUZZ_INPUT_H_
