#include "lexicon/store/paged_dict.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "lexicon/base/key_compare.h"
#include "platform/ascii.h"
#include "platform/regular_file.h"

namespace {

using namespace paged_dict_format;

// The longest key-file size whose offsets fit the i32 positions.
constexpr int64_t kMaxKeyFileSize = INT32_MAX;

using ascii::Lower;

KeyEntryHeader EntryHeaderAt(const PagedDict* d, int32_t position) {
  KeyEntryHeader h;
  std::memcpy(&h, d->window + position, sizeof h);
  return h;
}

// The length field alone, which is all that may lie in the window's last bytes.
int16_t EntryLengthAt(const PagedDict* d, int32_t position) {
  int16_t length;
  std::memcpy(&length, d->window + position + offsetof(KeyEntryHeader, length),
              sizeof length);
  return length;
}

int32_t KeyStart(const KeyEntryHeader& h) {
  return static_cast<int32_t>(sizeof(KeyEntryHeader)) +
         kRecordReferenceBytes * (h.references & kReferenceCountMask) +
         static_cast<int32_t>(sizeof(KeyReadingItem)) * h.readings;
}

// The entry at the current position must lie wholly in the window: a length
// that covers its header, references, reading items and the key's NUL.
Status CheckCurrentEntry(PagedDict* d) {
  int32_t available = d->window_bytes - d->position;
  if (available >= static_cast<int32_t>(sizeof(KeyEntryHeader))) {
    KeyEntryHeader h = EntryHeaderAt(d, d->position);
    int32_t key_start = KeyStart(h);
    if (h.length >= kMinEntryBytes && h.length <= available && key_start < h.length &&
        std::memchr(d->window + d->position + key_start, '\0',
                    static_cast<size_t>(h.length - key_start)) != nullptr) {
      return status::kOk;
    }
  }
  d->position = -1;
  return status::kBadRecord;
}

// Places the window at key-file offset |offset| (at most kWindowBytes, fewer
// at the file's end); the current entry is its first.
Status ReadWindow(PagedDict* d, int64_t offset) {
  d->position = -1;
  if (offset < 0) return status::kSeekFailed;
  if (offset >= d->key_file_size) return status::kShortRead;
  d->window = d->key_bytes.data() + offset;
  d->window_start = offset;
  d->window_bytes =
      static_cast<int32_t>(std::min<int64_t>(kWindowBytes, d->key_file_size - offset));
  d->position = 0;
  return status::kOk;
}

int CompareCurrent(const PagedDict* d, const char* text, size_t n) {
  const char* key = PagedDictKey(d);
  return MatchKeyAtText(text, key, std::max(std::strlen(key), n));
}

// Steps over the entries that sort before the text.
Status ScanFrom(PagedDict* d, const char* text, size_t n) {
  int c = CompareCurrent(d, text, n);
  while (c > 0) {
    Status s = PagedDictNextEntry(d);
    if (s <= 0) return s;
    c = CompareCurrent(d, text, n);
  }
  return c == 0 ? 1 : 0;
}

// Binary search over the rows with the text's first bytes |p| (|m| bytes):
// the last middle row, or the row before it when the last comparison was
// negative, or zero with a full-length prefix (the key may begin in an earlier
// block).
int32_t BlockSearch(const PagedDict* d, const char* p, size_t m) {
  int32_t low = 0, high = d->row_count - 1, middle = 0;
  int r = 0;
  while (low <= high) {
    middle = low + (high - low) / 2;
    const char* key = d->rows[static_cast<size_t>(middle)].key;
    r = MatchDictWord(p, key, std::max(std::strlen(key), m));
    if (r < 0) {
      high = middle - 1;
    } else if (r > 0) {
      low = middle + 1;
    } else {
      break;
    }
  }
  bool back = r < 0 || (r == 0 && m == static_cast<size_t>(kRowKeyBytes));
  if (back && middle > 0) --middle;
  return middle;
}

// True when every key that begins with |p| (letters folded) sorts after the
// first key of the row: the row key is below p in the folded order and, when
// it is a prefix of p, short enough to be a whole key.
bool RowSurelyBefore(const char* row_key, const char* p) {
  size_t i = 0;
  for (; row_key[i] != '\0' && p[i] != '\0'; ++i) {
    int a = Lower(static_cast<unsigned char>(row_key[i]));
    int b = Lower(static_cast<unsigned char>(p[i]));
    if (a != b) return a < b;
  }
  return row_key[i] == '\0' && p[i] != '\0' && i <= static_cast<size_t>(kWholeRowKeyMax);
}

// The row to read from: |row| or an earlier one.  The comparison of the block
// search calls a key that differs from the text only in case "after" it, so
// it may land past keys such as "Polish" for the text "polish" or "Run" for
// "run" under a case mode that matches them; step back until the row's first
// key surely sorts before every key that could match.  Rows where no entry
// starts are passed over; -1 when no earlier row has an entry.
int32_t StartRow(const PagedDict* d, int32_t row, const char* p) {
  for (;;) {
    while (row >= 0 && d->rows[static_cast<size_t>(row)].offset == kNoEntryInBlock) --row;
    if (row <= 0) return row;
    if (RowSurelyBefore(d->rows[static_cast<size_t>(row)].key, p)) return row;
    --row;
  }
}

int64_t RowOffset(const PagedDict* d, int32_t row) {
  return int64_t{kBlockBytes} * row + d->rows[static_cast<size_t>(row)].offset;
}

// Reads the whole key file into memory.
Status OpenKeyFile(PagedDict* d) {
  std::string path = d->base + kKeyFileExtension;
  std::FILE* f = regular_file::OpenStream(path.c_str(), regular_file::Access::kRead);
  if (f == nullptr) return status::kCannotOpen;
  Status s = status::kOk;
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) != 0 || (size = std::ftell(f)) < 0 ||
      std::fseek(f, 0, SEEK_SET) != 0) {
    s = status::kSeekFailed;
  } else if (size < kKeyFileHeaderBytes) {
    s = status::kShortRead;
  } else if (size > kMaxKeyFileSize) {
    s = status::kBadRecord;
  } else {
    d->key_bytes.resize(static_cast<size_t>(size));
    if (std::fread(d->key_bytes.data(), 1, d->key_bytes.size(), f) != d->key_bytes.size())
      s = status::kShortRead;
    d->key_file_size = size;
  }
  std::fclose(f);
  return s;
}

// A row points at an entry start inside its own block, behind the key file's
// header, with room for the smallest entry before the file ends.
bool RowIsSound(const PagedDict* d, int32_t row, int16_t offset) {
  if (offset == kNoEntryInBlock) return true;
  if (offset < 0 || offset >= kBlockBytes) return false;
  if (row == 0 && offset < kKeyFileHeaderBytes) return false;
  return int64_t{kBlockBytes} * row + offset + kMinEntryBytes <= d->key_file_size;
}

Status ReadRows(PagedDict* d, std::FILE* f) {
  int32_t count;
  if (std::fread(&count, sizeof count, 1, f) != 1) return status::kShortRead;
  int64_t blocks = (d->key_file_size + kBlockBytes - 1) / kBlockBytes;
  if (count != blocks) return status::kBadRecord;
  d->row_count = count;
  d->rows.resize(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    BlockIndexRow row;
    if (std::fread(&row, sizeof row, 1, f) != 1) return status::kShortRead;
    if (!RowIsSound(d, i, row.offset)) return status::kBadRecord;
    PagedDictRow& kept = d->rows[static_cast<size_t>(i)];
    kept.offset = row.offset;
    std::memcpy(kept.key, row.key, sizeof row.key);
    kept.key[kRowKeyBytes] = '\0';
  }
  if (std::fgetc(f) != EOF) return status::kBadRecord;
  return status::kOk;
}

Status ReadBlockIndex(PagedDict* d) {
  std::string path = d->base + kBlockIndexExtension;
  std::FILE* f = regular_file::OpenStream(path.c_str(), regular_file::Access::kRead);
  if (f == nullptr) return status::kCannotOpen;
  Status s = ReadRows(d, f);
  std::fclose(f);
  return s;
}

// The whole key file, entry by entry from behind the header to its end: each
// entry lies inside the file and within a window's size, its key ends in a
// NUL inside it and its reading items name references it has; every row of
// the index points at an entry's start.  A key file that fails here (a
// damaged or foreign one) would fail the look-ups later, one by one.
Status CheckKeyEntries(const PagedDict* d) {
  std::vector<bool> starts(d->key_bytes.size(), false);
  const uint8_t* bytes = d->key_bytes.data();
  int64_t size = d->key_file_size;
  for (int64_t at = kKeyFileHeaderBytes; at < size;) {
    if (size - at < static_cast<int64_t>(sizeof(KeyEntryHeader)))
      return status::kBadRecord;
    KeyEntryHeader h;
    std::memcpy(&h, bytes + at, sizeof h);
    int32_t key_start = KeyStart(h);
    if (h.length < kMinEntryBytes || h.length > kWindowBytes || h.length > size - at ||
        key_start >= h.length ||
        std::memchr(bytes + at + key_start, '\0',
                    static_cast<size_t>(h.length - key_start)) == nullptr)
      return status::kBadRecord;
    int32_t references = h.references & kReferenceCountMask;
    const uint8_t* items =
        bytes + at + sizeof(KeyEntryHeader) + kRecordReferenceBytes * references;
    for (int32_t i = 0; i < h.readings; ++i) {
      KeyReadingItem item;
      std::memcpy(&item, items + sizeof item * static_cast<size_t>(i), sizeof item);
      if ((item.reference & kReferenceCountMask) >= references) return status::kBadRecord;
    }
    starts[static_cast<size_t>(at)] = true;
    at += h.length;
  }
  for (int32_t row = 0; row < d->row_count; ++row) {
    int16_t offset = d->rows[static_cast<size_t>(row)].offset;
    if (offset != kNoEntryInBlock &&
        !starts[static_cast<size_t>(int64_t{kBlockBytes} * row + offset)])
      return status::kBadRecord;
  }
  return status::kOk;
}

Status Load(const char* base, PagedDict* d) {
  d->base = base;
  d->window_start = -1;
  d->position = -1;
  d->window = nullptr;
  d->window_bytes = 0;
  d->row_count = 0;
  d->key_file_size = 0;
  // The key file first: the index is checked against its size.
  Status s = OpenKeyFile(d);
  if (s != status::kOk) return s;
  s = ReadBlockIndex(d);
  if (s != status::kOk) return s;
  return CheckKeyEntries(d);
}

}  // namespace

Status LoadPagedDict(const char* base, PagedDict** out) {
  *out = nullptr;
  if (base == nullptr) return status::kBadArgument;
  auto* d = new (std::nothrow) PagedDict;
  if (d == nullptr) return status::kNoMemory;
  Status s;
  try {
    s = Load(base, d);
  } catch (const std::bad_alloc&) {
    s = status::kNoMemory;
  }
  if (s != status::kOk) {
    ClosePagedDict(d);
    return s;
  }
  *out = d;
  return status::kOk;
}

PagedDict* OpenPagedDict(const char* base) {
  PagedDict* d;
  return LoadPagedDict(base, &d) == status::kOk ? d : nullptr;
}

void ClosePagedDict(PagedDict* dict) { delete dict; }

int IsPagedDictFile(const char* base) {
  PagedDict* d = OpenPagedDict(base);
  if (d == nullptr) return 0;
  ClosePagedDict(d);
  return 1;
}

Status PagedDictFindFirst(PagedDict* dict, const char* text, int32_t minimum) {
  dict->position = -1;
  size_t n = minimum > 0 ? static_cast<size_t>(minimum) : 0;
  char p[kRowKeyBytes + 1] = {};
  size_t m = strnlen(text, std::min(n, static_cast<size_t>(kRowKeyBytes)));
  std::memcpy(p, text, m);

  int32_t row = StartRow(dict, BlockSearch(dict, p, m), p);
  for (;;) {
    if (row < 0) return 0;
    Status s = ReadWindow(dict, RowOffset(dict, row));
    if (s == status::kOk) s = CheckCurrentEntry(dict);
    if (s != status::kOk) return s;
    // A text of a full prefix's length may begin in an earlier block.
    if (n >= static_cast<size_t>(kRowKeyBytes) && row > 0 &&
        CompareCurrent(dict, text, n) < 0) {
      int32_t earlier = row - 1;
      while (earlier >= 0 &&
             dict->rows[static_cast<size_t>(earlier)].offset == kNoEntryInBlock)
        --earlier;
      if (earlier >= 0) {
        row = earlier;
        continue;
      }
    }
    return ScanFrom(dict, text, n);
  }
}

Status PagedDictResume(PagedDict* dict, int32_t offset, const char* text,
                       int32_t minimum) {
  dict->position = -1;
  if (offset < kKeyFileHeaderBytes || offset >= dict->key_file_size)
    return status::kBadArgument;
  Status s = ReadWindow(dict, offset);
  if (s == status::kOk) s = CheckCurrentEntry(dict);
  if (s != status::kOk) return s;
  return ScanFrom(dict, text, minimum > 0 ? static_cast<size_t>(minimum) : 0);
}

Status PagedDictNextEntry(PagedDict* dict) {
  if (dict->position < 0) return 0;
  int32_t next = dict->position + EntryHeaderAt(dict, dict->position).length;
  int32_t remain = dict->window_bytes - next;
  // An entry that does not lie wholly inside the window (one that ends at its
  // very end included) is read again at the start of a new window.
  if (remain > 2 && EntryLengthAt(dict, next) < remain) {
    dict->position = next;
  } else if (ReadWindow(dict, dict->window_start + next) != status::kOk) {
    return 0;
  }
  return CheckCurrentEntry(dict) == status::kOk ? 1 : status::kBadRecord;
}

const char* PagedDictKey(const PagedDict* dict) {
  if (dict->position < 0) return nullptr;
  KeyEntryHeader h = EntryHeaderAt(dict, dict->position);
  return reinterpret_cast<const char*>(dict->window + dict->position + KeyStart(h));
}

int32_t PagedDictPosition(const PagedDict* dict) {
  if (dict->position < 0) return -1;
  return static_cast<int32_t>(dict->window_start + dict->position);
}

int32_t PagedDictReadingCount(const PagedDict* dict) {
  if (dict->position < 0) return -1;
  return EntryHeaderAt(dict, dict->position).readings;
}

int32_t PagedDictReadings(const PagedDict* dict, SysKeyReading* out, int32_t capacity) {
  if (dict->position < 0) return status::kShortRead;
  const uint8_t* entry = dict->window + dict->position;
  KeyEntryHeader h = EntryHeaderAt(dict, dict->position);
  int32_t references = h.references & kReferenceCountMask;
  if (h.readings > capacity) return status::kNoRoom;
  const uint8_t* refs = entry + sizeof(KeyEntryHeader);
  const uint8_t* items = refs + kRecordReferenceBytes * references;
  for (int32_t i = 0; i < h.readings; ++i) {
    KeyReadingItem item;
    std::memcpy(&item, items + sizeof item * static_cast<size_t>(i), sizeof item);
    int32_t which = item.reference & kReferenceCountMask;
    if (which >= references) return status::kBadRecord;
    int32_t ref;
    std::memcpy(&ref, refs + kRecordReferenceBytes * which, sizeof ref);
    SysKeyReading& r = out[i];
    r.posCode = static_cast<PosCode>(item.posCode);
    r.readingIndex = item.readingIndex;
    if (ref >= 0) {
      r.recordRef = static_cast<uint32_t>(ref);
      r.sourceKind = kSourceMainDict;
    } else {
      r.recordRef = static_cast<uint32_t>(~ref);
      r.sourceKind = kSourceSecondDict;
    }
  }
  return h.readings;
}
