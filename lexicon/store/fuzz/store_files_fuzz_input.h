// The three files of a keyed store framed as one fuzz input, as the keyed
// store and user dictionary fuzz targets read it and the tests that write
// their seeds join it:
//
//   bytes 0-3  size of the key file, little-endian, clipped to what follows
//   bytes 4-7  size of the directory file, likewise
//   then the key file, the directory file, and the rest is the data file.

#ifndef VELL_LEXICON_STORE_FUZZ_STORE_FILES_FUZZ_INPUT_H_
#define VELL_LEXICON_STORE_FUZZ_STORE_FILES_FUZZ_INPUT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace store_files_fuzz {

struct Files {
  std::vector<uint8_t> key;
  std::vector<uint8_t> dir;
  std::vector<uint8_t> data;
};

inline Files SplitInput(const uint8_t* input, size_t size) {
  Files files;
  size_t at = 0;
  auto take_size = [&]() -> size_t {
    uint32_t n = 0;
    for (int i = 0; i < 4 && at < size; ++i, ++at) n |= uint32_t{input[at]} << (8 * i);
    return n;
  };
  size_t key_size = take_size();
  size_t dir_size = take_size();
  auto take = [&](size_t n, std::vector<uint8_t>* out) {
    n = std::min(n, size - at);
    out->assign(input + at, input + at + n);
    at += n;
  };
  take(key_size, &files.key);
  take(dir_size, &files.dir);
  take(size - at, &files.data);
  return files;
}

inline std::string JoinInput(std::string_view key, std::string_view dir,
                             std::string_view data) {
  std::string out;
  for (size_t n : {key.size(), dir.size()})
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  out.append(key);
  out.append(dir);
  out.append(data);
  return out;
}

}  // namespace store_files_fuzz

#endif  // VELL_LEXICON_STORE_FUZZ_STORE_FILES_FUZZ_INPUT_H_
