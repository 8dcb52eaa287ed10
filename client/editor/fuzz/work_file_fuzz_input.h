// A work file's outside input framed as one fuzz input, as the work file
// fuzz target reads it and the tests that write its seeds join it: the
// chunk index, head and tail chunk numbers and chunk text that a document
// file hands to the work file, then entries to store and read back.
//
//   u16 chunk count, then count {offset u32, length u32}
//   u16 head chunk, u16 tail chunk
//   u32 pool size, then the pool
//   then entries: u16 part 1 length, u16 part 2 length, part 1, part 2
// Every number is little-endian and every length is clipped to what follows.

#ifndef VELL_CLIENT_EDITOR_FUZZ_WORK_FILE_FUZZ_INPUT_H_
#define VELL_CLIENT_EDITOR_FUZZ_WORK_FILE_FUZZ_INPUT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace work_file_fuzz {

struct Chunk {
  uint32_t offset = 0;
  uint32_t length = 0;
};

struct Input {
  std::vector<uint8_t> index;  // as a document file keeps it
  uint16_t head = 0;
  uint16_t tail = 0;
  std::string pool;
  std::vector<std::pair<std::string, std::string>> entries;
};

inline void PutNumber(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::vector<uint8_t> IndexBytes(const std::vector<Chunk>& chunks) {
  std::string bytes;
  for (const Chunk& c : chunks) {
    PutNumber(&bytes, c.offset, 4);
    PutNumber(&bytes, c.length, 4);
  }
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

inline Input SplitInput(const uint8_t* data, size_t size) {
  Input input;
  size_t at = 0;
  auto number = [&](int bytes) {
    uint32_t n = 0;
    for (int i = 0; i < bytes && at < size; ++i, ++at) n |= uint32_t{data[at]} << (8 * i);
    return n;
  };
  auto take = [&](size_t n) {
    n = std::min(n, size - at);
    std::string bytes(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return bytes;
  };
  const uint32_t chunks = number(2);
  const std::string index = take(size_t{chunks} * 8);
  input.index.assign(index.begin(), index.end());
  input.head = static_cast<uint16_t>(number(2));
  input.tail = static_cast<uint16_t>(number(2));
  input.pool = take(number(4));
  while (at < size) {
    const uint32_t first = number(2);
    const uint32_t second = number(2);
    std::string part1 = take(first);
    std::string part2 = take(second);
    input.entries.emplace_back(std::move(part1), std::move(part2));
  }
  return input;
}

inline std::string JoinInput(
    const std::vector<Chunk>& chunks, uint16_t head, uint16_t tail, std::string_view pool,
    const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string out;
  PutNumber(&out, static_cast<uint32_t>(chunks.size()), 2);
  const std::vector<uint8_t> index = IndexBytes(chunks);
  out.append(index.begin(), index.end());
  PutNumber(&out, head, 2);
  PutNumber(&out, tail, 2);
  PutNumber(&out, static_cast<uint32_t>(pool.size()), 4);
  out.append(pool);
  for (const auto& [part1, part2] : entries) {
    PutNumber(&out, static_cast<uint32_t>(part1.size()), 2);
    PutNumber(&out, static_cast<uint32_t>(part2.size()), 2);
    out += part1;
    out += part2;
  }
  return out;
}

}  // namespace work_file_fuzz

#endif  // VELL_CLIENT_EDITOR_FUZZ_WORK_FILE_FUZZ_INPUT_H_
