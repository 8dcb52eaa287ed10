// How the user dictionary fuzzer reads its input as a dictionary's three
// files, shared with the test that writes its seed inputs.
//
//   bytes 0-3  size of the key file, little-endian, clipped to what follows
//   bytes 4-7  size of the directory file, likewise
//   then the key file (".key"), the directory file (".dir"), and the rest is
//   the record file (".udc", and ".ldc" for the learning dictionary).

#ifndef VELL_LEXICON_FUZZ_USER_DICT_FUZZ_INPUT_H_
#define VELL_LEXICON_FUZZ_USER_DICT_FUZZ_INPUT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace user_dict_fuzz {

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

inline std::string JoinInput(const std::string& key, const std::string& dir,
                             const std::string& data) {
  std::string out;
  for (size_t n : {key.size(), dir.size()})
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  return out + key + dir + data;
}

}  // namespace user_dict_fuzz

#endif  // VELL_LEXICON_FUZZ_USER_DICT_FUZZ_INPUT_H_
