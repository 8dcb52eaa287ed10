/*
 * Builds a whole DictDb file in memory and then writes it in one pass: the 36-byte header, the
 * index, the key pool, then the blocks. Records are cut into runs of per_block. Each run becomes
 * one block, whose record entries hold the caller's two values and each record's offset and length
 * from the block start. The first key of each block goes into the pool for that block's index
 * entry. Nothing is sorted here, so the caller's order becomes the file's order.
 */
#include "client/dictionary/files/dict_db_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/dictionary/files/dict_db.h"

namespace {

using namespace dictdb;

// Appends |v| as four bytes, most significant first when |big|: 0x01020304 gives 01 02 03 04, and
// otherwise 04 03 02 01.
void Put(std::vector<uint8_t>* out, uint32_t v, bool big) {
  for (int i = 0; i < 4; ++i) {
    const int shift = big ? 24 - 8 * i : 8 * i;
    out->push_back(static_cast<uint8_t>(v >> shift));
  }
}

}  // namespace

int32_t WriteDictDbFile(const std::string& path,
                        const std::vector<DictDbWriterRecord>& records,
                        uint32_t per_block, bool big_endian) {
  // A zero would divide by zero in the block count below, so it becomes one record per block.
  if (per_block == 0) per_block = 1;
  for (const DictDbWriterRecord& r : records)
    if (r.record.find('\0') == std::string::npos) return kBadFormat;
  // Rounds up: 10 records at 4 per block give 3 blocks, the last holding 2. No records give no
  // blocks and an 8-byte index.
  const size_t block_count = (records.size() + per_block - 1) / per_block;
  // Blocks, laid out after the header, the index and the pool.
  std::vector<std::vector<uint8_t>> blocks;
  std::string pool;
  std::vector<uint32_t> key_offsets;
  uint32_t largest = 0;
  for (size_t b = 0; b < block_count; ++b) {
    const size_t first = b * per_block;
    const size_t n = std::min<size_t>(per_block, records.size() - first);
    std::vector<uint8_t> block;
    // Records begin after the block head and the n entries: with n = 2 and records of 5 and 7
    // bytes, the offsets are 44 and 49 and the block length is 56.
    uint64_t at = kBlockHead + kEntrySize * n;
    uint64_t length = at;
    for (size_t i = 0; i < n; ++i) length += records[first + i].record.size();
    if (length > UINT32_MAX) return kBadFormat;
    Put(&block, static_cast<uint32_t>(length), big_endian);
    Put(&block, static_cast<uint32_t>(kTableHead + kEntrySize * n), big_endian);
    Put(&block, static_cast<uint32_t>(n), big_endian);
    for (size_t i = 0; i < n; ++i) {
      const DictDbWriterRecord& r = records[first + i];
      Put(&block, r.first, big_endian);
      Put(&block, r.second, big_endian);
      Put(&block, static_cast<uint32_t>(at), big_endian);
      Put(&block, static_cast<uint32_t>(r.record.size()), big_endian);
      at += r.record.size();
    }
    for (size_t i = 0; i < n; ++i)
      block.insert(block.end(), records[first + i].record.begin(),
                   records[first + i].record.end());
    key_offsets.push_back(static_cast<uint32_t>(pool.size()));
    const std::string& key = records[first].record;
    // Only the key, up to the record's first NUL, goes into the pool.
    pool.append(key.c_str(), std::strlen(key.c_str()) + 1);
    largest = std::max(largest, static_cast<uint32_t>(length));
    blocks.push_back(std::move(block));
  }
  const uint64_t index_size = kTableHead + kEntrySize * block_count;
  uint64_t offset = kHeaderSize + index_size + pool.size();
  std::vector<uint8_t> index;
  Put(&index, static_cast<uint32_t>(index_size), big_endian);
  Put(&index, static_cast<uint32_t>(block_count), big_endian);
  for (size_t b = 0; b < block_count; ++b) {
    // The index stores block offsets as signed 32-bit words, so every block must end at or below
    // INT32_MAX.
    if (offset + blocks[b].size() > INT32_MAX) return kBadFormat;
    Put(&index, static_cast<uint32_t>(offset), big_endian);
    Put(&index, static_cast<uint32_t>(blocks[b].size()), big_endian);
    Put(&index, key_offsets[b], big_endian);
    Put(&index, 0, big_endian);
    offset += blocks[b].size();
  }
  DictDbHeader header{};
  std::memcpy(header.signature, big_endian ? kSignatureBig : kSignatureLittle, 4);
  header.version = kVersion;
  header.index_size = static_cast<uint32_t>(index_size);
  header.pool_size = static_cast<uint32_t>(pool.size());
  header.block_size = largest;
  header.index_offset = kHeaderSize;
  uint8_t raw[kHeaderSize];
  EncodeDictDbHeader(header, big_endian, raw);

  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return kOpenFailed;
  bool ok = std::fwrite(raw, 1, sizeof raw, f) == sizeof raw &&
            std::fwrite(index.data(), 1, index.size(), f) == index.size() &&
            std::fwrite(pool.data(), 1, pool.size(), f) == pool.size();
  for (const std::vector<uint8_t>& block : blocks)
    ok = ok && std::fwrite(block.data(), 1, block.size(), f) == block.size();
  // The file is closed even after a failed write, and a short write is reported ahead of a close
  // failure.
  const bool closed = std::fclose(f) == 0;
  if (!ok) return kShortWrite;
  return closed ? 0 : kCloseFailed;
}
