/*
 * Validates a sorted list of headword entries and writes it as two files: a key file of packed
 * entries and a block index with one row per fixed-size block of that key file. WritePagedDict
 * checks every entry first. Write then builds the whole key file in memory, recording where each
 * entry starts, and BuildRows turns those offsets into index rows. Nothing reaches disk until
 * every entry is encoded, and the key file is written before the index.
 */
#include "lexicon/store/paged_dict_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/key_compare.h"
#include "lexicon/store/paged_dict_format.h"

namespace {

using namespace paged_dict_format;

constexpr char kHeaderTag[4] = {'V', 'K', 'E', 'Y'};

// Refuses what the encoding cannot hold: a NUL would end the stored C-string key early, and each
// reading's reference must index one of the entry's own references.
bool IsWellFormed(const KeyIndexEntry& e) {
  if (e.key.empty() || e.key.find('\0') != std::string::npos) return false;
  if (e.references.size() > static_cast<size_t>(kMaxReferences)) return false;
  if (e.readings.size() > static_cast<size_t>(kMaxReadingItems)) return false;
  for (const KeyIndexReading& r : e.readings) {
    if (r.reference >= e.references.size()) return false;
  }
  return true;
}

// Must match AppendEntry byte for byte: the header, one slot per reference, one item per reading,
// then the key and its terminating NUL.
size_t EntryBytes(const KeyIndexEntry& e) {
  return sizeof(KeyEntryHeader) + kRecordReferenceBytes * e.references.size() +
         sizeof(KeyReadingItem) * e.readings.size() + e.key.size() + 1;
}

Status CheckEntries(const std::vector<KeyIndexEntry>& entries) {
  ScopedCaseMode exact(kCaseExact);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!IsWellFormed(entries[i])) return status::kBadArgument;
    if (EntryBytes(entries[i]) > static_cast<size_t>(kWindowBytes))
      return status::kBadArgument;
    // Each key must order strictly after the one before it, so duplicate keys are refused as well
    // as unsorted ones.
    if (i > 0 && CompareDictKeys(entries[i - 1].key.c_str(), entries[i].key.c_str()) >= 0)
      return status::kBadArgument;
  }
  return status::kOk;
}

template <typename T>
void Append(std::vector<uint8_t>* out, const T& value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  out->insert(out->end(), p, p + sizeof value);
}

void AppendEntry(std::vector<uint8_t>* out, const KeyIndexEntry& e) {
  KeyEntryHeader h;
  h.length = static_cast<int16_t>(EntryBytes(e));
  // The reference count and the flag are ORed into the same byte.
  h.references = static_cast<uint8_t>(e.references.size() | (e.flag ? kEntryFlag : 0));
  h.readings = static_cast<uint8_t>(e.readings.size());
  Append(out, h);
  for (int32_t ref : e.references) Append(out, ref);
  for (const KeyIndexReading& r : e.readings) {
    KeyReadingItem item{static_cast<int16_t>(r.posCode), r.reference, r.readingIndex};
    Append(out, item);
  }
  out->insert(out->end(), e.key.begin(), e.key.end());
  out->push_back(0);
}

BlockIndexRow RowFor(int16_t offset, const std::string& key) {
  BlockIndexRow row{};
  row.offset = offset;
  // The row starts zeroed and at most size minus one bytes are copied, so the stored key always
  // ends in a NUL; longer keys are cut short.
  std::memcpy(row.key, key.data(), std::min(key.size(), sizeof row.key - 1));
  return row;
}

// One row per 512-byte block: the first entry that starts in it; a block where
// none starts repeats the previous row's key, so the rows stay in key order.
std::vector<BlockIndexRow> BuildRows(const std::vector<KeyIndexEntry>& entries,
                                     const std::vector<int64_t>& starts,
                                     int64_t file_size) {
  // Example: a 1100-byte key file gives 3 rows. Entries starting at 8, 300 and 700 put entry 0 at
  // offset 8 in row 0 and skip entry 1. Entry 2 goes in row 1 at offset 188. Row 2 gets
  // kNoEntryInBlock with entry 2's key.
  auto blocks = static_cast<size_t>((file_size + kBlockBytes - 1) / kBlockBytes);
  std::vector<BlockIndexRow> rows(blocks);
  size_t next = 0;
  std::string last_key;
  for (size_t b = 0; b < blocks; ++b) {
    int64_t block_end = int64_t{kBlockBytes} * static_cast<int64_t>(b + 1);
    if (next < entries.size() && starts[next] < block_end) {
      auto offset = static_cast<int16_t>(starts[next] - (block_end - kBlockBytes));
      rows[b] = RowFor(offset, entries[next].key);
      last_key = entries[next].key;
      while (next < entries.size() && starts[next] < block_end) ++next;
    } else {
      rows[b] = RowFor(kNoEntryInBlock, last_key);
    }
  }
  return rows;
}

Status WriteFile(const std::string& path, const void* data, size_t bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return status::kCannotOpen;
  bool ok = std::fwrite(data, 1, bytes, f) == bytes;
  // A failed close also counts as a short write, because buffered bytes may only reach the file at
  // close.
  if (std::fclose(f) != 0) ok = false;
  return ok ? status::kOk : status::kShortWrite;
}

Status Write(const char* base, const std::vector<KeyIndexEntry>& entries) {
  std::vector<uint8_t> keys;
  keys.insert(keys.end(), kHeaderTag, kHeaderTag + sizeof kHeaderTag);
  Append(&keys, static_cast<int32_t>(entries.size()));
  std::vector<int64_t> starts;
  starts.reserve(entries.size());
  for (const KeyIndexEntry& e : entries) {
    starts.push_back(static_cast<int64_t>(keys.size()));
    AppendEntry(&keys, e);
    // Checked after every append, so entry offsets stay within 32-bit range before anything is
    // written.
    if (keys.size() > static_cast<size_t>(INT32_MAX)) return status::kBadArgument;
  }
  std::vector<BlockIndexRow> rows =
      BuildRows(entries, starts, static_cast<int64_t>(keys.size()));
  std::vector<uint8_t> index;
  Append(&index, static_cast<int32_t>(rows.size()));
  for (const BlockIndexRow& row : rows) Append(&index, row);

  std::string b(base);
  Status s = WriteFile(b + kKeyFileExtension, keys.data(), keys.size());
  if (s != status::kOk) return s;
  return WriteFile(b + kBlockIndexExtension, index.data(), index.size());
}

}  // namespace

Status WritePagedDict(const char* base, const std::vector<KeyIndexEntry>& entries) {
  if (base == nullptr) return status::kBadArgument;
  try {
    Status s = CheckEntries(entries);
    if (s != status::kOk) return s;
    return Write(base, entries);
  } catch (const std::bad_alloc&) {
    return status::kNoMemory;
  }
}
