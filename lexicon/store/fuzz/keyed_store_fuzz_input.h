// How the keyed store fuzzer reads its input as a store's three files, shared
// with the test that writes its seed inputs.
//
//   byte 0     configuration (below)
//   then the three files in the framing of store_files_fuzz_input.h.
//
// Configuration bits: 0 record directory, 1 unique keys, 2 read only,
// 3 number keys (else text keys), 4-5 page size (64, 128, 256, 1024),
// 6 two files, 7 stored key returned.

#ifndef VELL_LEXICON_STORE_FUZZ_KEYED_STORE_FUZZ_INPUT_H_
#define VELL_LEXICON_STORE_FUZZ_KEYED_STORE_FUZZ_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/store/fuzz/store_files_fuzz_input.h"
#include "lexicon/store/keyed_store.h"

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

struct Files : store_files_fuzz::Files {
  Config config;
};

inline Files SplitInput(const uint8_t* input, size_t size) {
  Files files;
  if (size == 0) return files;
  files.config = DecodeConfig(input[0]);
  static_cast<store_files_fuzz::Files&>(files) =
      store_files_fuzz::SplitInput(input + 1, size - 1);
  return files;
}

inline std::vector<uint8_t> JoinInput(const Files& files) {
  auto view = [](const std::vector<uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  std::string framed =
      store_files_fuzz::JoinInput(view(files.key), view(files.dir), view(files.data));
  std::vector<uint8_t> out;
  out.push_back(EncodeConfig(files.config));
  out.insert(out.end(), framed.begin(), framed.end());
  return out;
}

}  // namespace keyed_store_fuzz

#endif  // VELL_LEXICON_STORE_FUZZ_KEYED_STORE_FUZZ_INPUT_H_
