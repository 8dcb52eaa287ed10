#include "lexicon/store/keyed_store.h"

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "lexicon/base/server_hooks.h"
#include "lexicon/store/file_extension.h"
#include "lexicon/store/keyed_store_file.h"
#include "lexicon/store/keyed_store_format.h"
#include "lexicon/store/keyed_store_page.h"

namespace {

using keyed_store::DecodeDirEntry;
using keyed_store::DecodeKeyFileHeader;
using keyed_store::DecodeTopEntry;
using keyed_store::DecodeTopIndexHead;
using keyed_store::DirEntry;
using keyed_store::EncodeDirEntry;
using keyed_store::EncodeKeyFileHeader;
using keyed_store::EncodeTopEntry;
using keyed_store::EncodeTopIndexHead;
using keyed_store::GetPageEntry;
using keyed_store::GetPageHead;
using keyed_store::kDirEntrySize;
using keyed_store::kDirHeadSize;
using keyed_store::KeyFileHeader;
using keyed_store::kKeyFileHeaderSize;
using keyed_store::kPageEntrySize;
using keyed_store::kPageHeadSize;
using keyed_store::kTopEntrySize;
using keyed_store::kTopIndexHeadSize;
using keyed_store::OpenMode;
using keyed_store::PageEntry;
using keyed_store::PageHead;
using keyed_store::ReadAt;
using keyed_store::SetPageEntry;
using keyed_store::SetPageHead;
using keyed_store::TopEntry;
using keyed_store::TopIndexHead;
using keyed_store::WriteAt;

// An insert splits a full page at most this many times.
constexpr int32_t kMaxSplitsPerInsert = 10;
// A shared key is given more rounds; each split at least halves the page that
// receives the key, so this is only a guard against a misbehaving callback.
constexpr int32_t kMaxSplitsPerAlias = 64;
// Offsets in the files are signed 32-bit numbers.
constexpr int64_t kMaxOffset = std::numeric_limits<int32_t>::max();
// A page must hold its head, one entry and a key of some length.
constexpr int32_t kMinPageSize = 32;
constexpr int32_t kMaxPageSize = 1 << 24;

using Buffer = std::unique_ptr<uint8_t[]>;

// Zeroed bytes, or nullptr when memory is short.
Buffer Allocate(int64_t size) {
  return Buffer(new (std::nothrow) uint8_t[static_cast<size_t>(size)]());
}

struct Slot {
  int32_t in_use = 0;
  uint32_t flags = 0;
  int32_t dir_capacity = 0;  // kept; no effect
  int32_t dir_end = 0;       // next free offset in the directory file
  int32_t page_size = 0;
  KeyLengthFn key_length = nullptr;
  KeyCompareFn compare = nullptr;
  int32_t data_end = 0;  // where the next record is written
  // Where the next page, or the next copy of the top index, is appended.  It
  // lies behind everything in the key file, so nothing that the header on
  // disk refers to is ever written over.
  int32_t key_end = 0;
  int32_t index_offset = 0;  // of the top index that the header on disk names
  int32_t top_capacity = 0;
  int32_t loaded_page = 0;  // key-file offset of the page in `page`, 0 when none
  int32_t loaded_page_size = 0;
  Buffer top;      // top index, laid out as in the file
  Buffer page;     // the loaded page, page_size + guard bytes
  Buffer spare;    // the new page of a split
  Buffer scratch;  // the old page rebuilt at a split
  int32_t heap_capacity = 0;
  int32_t heap_used = 0;
  Buffer heap;  // separator keys, heap_capacity + guard bytes
  char data_path[kKeyedPathSize] = {};
  char key_path[kKeyedPathSize] = {};
  char dir_path[kKeyedPathSize] = {};
  std::FILE* data_file = nullptr;
  std::FILE* key_file = nullptr;  // the data file itself without kKeyedTwoFiles
  std::FILE* dir_file = nullptr;
  int32_t top_cursor = -1;   // top-index entry of the loaded page
  int32_t page_cursor = -1;  // entry of the loaded page
  int32_t record_count = 0;
  // The header on disk names a top index and key heap equal to those in
  // memory, so a new header alone brings the file up to date.
  bool index_on_disk = false;
  // The files that this open made, removed again when the open fails.
  bool made_data = false;
  bool made_key = false;
  bool made_dir = false;
};

std::array<Slot, kKeyedFileSlots> g_slots;

bool Has(const Slot& s, uint32_t flag) { return (s.flags & flag) != 0; }
bool ReadOnly(const Slot& s) { return Has(s, kKeyedReadOnly); }
bool RefusesWrites(const Slot& s) { return Has(s, kKeyedReadOnly | kKeyedDataReadOnly); }
bool Unique(const Slot& s) { return Has(s, kKeyedUniqueKeys); }
// Pages and the index are written back unless the key file was opened for
// reading (a read-only store, or a one-file store whose data file is).
bool WritesKeyFile(const Slot& s) {
  return !ReadOnly(s) && (Has(s, kKeyedTwoFiles) || !Has(s, kKeyedDataReadOnly));
}

Slot* OpenSlot(KeyedFile handle) {
  if (handle < 0 || handle >= kKeyedFileSlots) return nullptr;
  Slot& s = g_slots[handle];
  return s.in_use != 0 ? &s : nullptr;
}

// ---- top index -------------------------------------------------------------

int32_t TopCount(const Slot& s) { return DecodeTopIndexHead(s.top.get()).page_count; }

TopEntry TopEntryAt(const Slot& s, int32_t i) {
  return DecodeTopEntry(s.top.get() + kTopIndexHeadSize + i * kTopEntrySize);
}

void InsertTopEntry(Slot& s, int32_t position, const TopEntry& entry) {
  int32_t count = TopCount(s);
  uint8_t* row = s.top.get() + kTopIndexHeadSize + position * kTopEntrySize;
  std::memmove(row + kTopEntrySize, row,
               static_cast<size_t>(count - position) * kTopEntrySize);
  EncodeTopEntry(entry, row);
  ++count;
  EncodeTopIndexHead({kTopIndexHeadSize + count * kTopEntrySize, s.heap_used, count},
                     s.top.get());
}

// The top-index entry of the page that holds key, or -1 with no pages.  The
// first page takes every key that orders before the second page's separator;
// its own separator is never consulted, because keys inserted there later may
// order before it.
int32_t RoutePage(const Slot& s, const void* key, KeyCompareFn compare) {
  int32_t count = TopCount(s);
  if (count <= 1) return count - 1;
  const uint8_t* rows = s.top.get() + kTopIndexHeadSize + kTopEntrySize;
  SortedSearch found =
      Unique(s) ? SearchSorted(key, rows, count - 1, s.heap.get(), compare)
                : SearchSortedFirst(key, rows, count - 1, s.heap.get(), compare);
  if (found.match >= 0) return found.match + 1;
  return found.predecessor + 1;
}

// ---- key file writes ---------------------------------------------------------
//
// The key file changes so that it is whole after every single write, whatever
// write a crash stops at:
//   - a page that the header's index names is only ever written whole, in its
//     place, and only with entries whose records and directory entries are
//     already written;
//   - new pages (both halves of a split) and each new copy of the top index
//     with its key heap are appended behind everything else;
//   - the header, written last, switches to the new index in one write.
// Until the header is written the file still reads as it was before the
// operation; the space of pages and indexes that were replaced is not reused.

Status WriteHeader(Slot& s) {
  uint8_t bytes[kKeyFileHeaderSize];
  EncodeKeyFileHeader(
      {s.index_offset, kTopIndexHeadSize + TopCount(s) * kTopEntrySize, s.record_count},
      bytes);
  return WriteAt(s.key_file, 0, bytes, kKeyFileHeaderSize);
}

// Appends bytes to the key file (with one file, the data file) at the key end.
Status AppendToKeyFile(Slot& s, const void* bytes, int32_t count, int32_t* offset) {
  if (int64_t{s.key_end} + count > kMaxOffset) return status::kNoRoom;
  *offset = s.key_end;
  if (count == 0) return status::kOk;
  Status st = WriteAt(s.key_file, s.key_end, bytes, count);
  if (st < 0) return st;
  s.key_end += count;
  if (!Has(s, kKeyedTwoFiles)) s.data_end = s.key_end;
  return status::kOk;
}

// Makes the header on disk name the index in memory: a new copy of the top
// index and the heap behind everything, then the header; only the header
// when the index on disk is current already.
Status CommitIndex(Slot& s) {
  if (s.index_on_disk) return WriteHeader(s);
  int32_t count = TopCount(s);
  int32_t index_size = kTopIndexHeadSize + count * kTopEntrySize;
  if (int64_t{s.key_end} + index_size + s.heap_used > kMaxOffset) return status::kNoRoom;
  EncodeTopIndexHead({index_size, s.heap_used, count}, s.top.get());
  int32_t index_at = 0;
  Status st = AppendToKeyFile(s, s.top.get(), index_size, &index_at);
  if (st < 0) return st;
  int32_t heap_at = 0;
  st = AppendToKeyFile(s, s.heap.get(), s.heap_used, &heap_at);
  if (st < 0) return st;
  int32_t previous = s.index_offset;
  s.index_offset = index_at;
  st = WriteHeader(s);
  if (st < 0) {
    s.index_offset = previous;
    return st;
  }
  s.index_on_disk = true;
  return status::kOk;
}

Status WriteLoadedPage(Slot& s) {
  return WriteAt(s.key_file, s.loaded_page, s.page.get(), s.loaded_page_size);
}

Status WriteDirEnd(Slot& s) {
  uint8_t bytes[kDirHeadSize];
  keyed_store::StoreI32(bytes, s.dir_end);
  return WriteAt(s.dir_file, 0, bytes, kDirHeadSize);
}

// Brings the files up to date with memory after a writing operation, in an
// order that leaves them whole at every step: the directory end (so that the
// entries the page refers to are inside the directory), the loaded page, and
// last the index with the header.  Every write is flushed.
Status SyncStore(Slot& s) {
  if (!WritesKeyFile(s)) return status::kOk;
  Status result = status::kOk;
  auto keep = [&result](Status st) {
    if (result >= 0 && st < 0) result = st;
  };
  if (Has(s, kKeyedDirectory) && !Has(s, kKeyedDataReadOnly)) keep(WriteDirEnd(s));
  if (result < 0) return result;
  if (s.loaded_page != 0) keep(WriteLoadedPage(s));
  if (result < 0) return result;
  keep(CommitIndex(s));
  return result;
}

// ---- directory -----------------------------------------------------------------

bool IsDirEntry(const Slot& s, int32_t offset) {
  return offset >= kDirHeadSize && offset <= s.dir_end - kDirEntrySize;
}

// An entry that a key refers to; -1003 for an offset outside the directory.
Status ReadDir(Slot& s, int32_t offset, DirEntry* entry) {
  if (!IsDirEntry(s, offset)) return status::kNoProgress;
  uint8_t bytes[kDirEntrySize];
  Status st = ReadAt(s.dir_file, offset, bytes, kDirEntrySize);
  if (st < 0) return st;
  *entry = DecodeDirEntry(bytes);
  return status::kOk;
}

Status WriteDir(Slot& s, int32_t offset, const DirEntry& entry) {
  if (!IsDirEntry(s, offset)) return status::kNoProgress;
  uint8_t bytes[kDirEntrySize];
  EncodeDirEntry(entry, bytes);
  return WriteAt(s.dir_file, offset, bytes, kDirEntrySize);
}

// Appends {1, record_offset} and gives its offset.
Status AppendDir(Slot& s, int32_t record_offset, int32_t* offset) {
  if (int64_t{s.dir_end} + kDirEntrySize > kMaxOffset) return status::kNoRoom;
  uint8_t bytes[kDirEntrySize];
  EncodeDirEntry({1, record_offset}, bytes);
  Status st = WriteAt(s.dir_file, s.dir_end, bytes, kDirEntrySize);
  if (st < 0) return st;
  *offset = s.dir_end;
  s.dir_end += kDirEntrySize;
  return status::kOk;
}

// One reference fewer, never below 0.
Status DropReference(Slot& s, int32_t offset) {
  DirEntry entry;
  Status st = ReadDir(s, offset, &entry);
  if (st < 0) return st;
  if (entry.ref_count > 0) --entry.ref_count;
  return WriteDir(s, offset, entry);
}

// ---- pages ---------------------------------------------------------------------

// Makes the page of top entry `index` the loaded one, writing back the page it
// replaces.  The page read is checked before anything trusts it.
Status LoadPage(Slot& s, int32_t index) {
  TopEntry entry = TopEntryAt(s, index);
  if (s.loaded_page != 0 && s.loaded_page == entry.page_offset &&
      s.loaded_page_size == entry.page_size) {
    s.top_cursor = index;
    return status::kOk;
  }
  if (WritesKeyFile(s) && s.loaded_page != 0) {
    Status st = WriteLoadedPage(s);
    if (st < 0) return st;
  }
  s.loaded_page = 0;
  s.top_cursor = -1;
  s.page_cursor = -1;
  if (entry.page_size > s.page_size) return status::kNoRoom;
  std::memset(s.page.get(), 0, static_cast<size_t>(s.page_size) + kKeyedKeyGuard);
  Status st = ReadAt(s.key_file, entry.page_offset, s.page.get(), entry.page_size);
  if (st < 0) return st;
  st = keyed_store::ValidatePage(s.page.get(), entry.page_size, s.key_length);
  if (st < 0) return st;
  s.loaded_page = entry.page_offset;
  s.loaded_page_size = entry.page_size;
  s.top_cursor = index;
  return status::kOk;
}

// Loads the page of key and searches it; the page cursor goes to the match, or
// else to the predecessor, or else to the successor.  1 found, 0 not.
Status FindInPage(Slot& s, const void* key, KeyCompareFn compare, SortedSearch* where) {
  *where = SortedSearch{};
  int32_t index = RoutePage(s, key, compare);
  if (index < 0) return 0;
  Status st = LoadPage(s, index);
  if (st < 0) return st;
  *where = keyed_store::SearchPage(s.page.get(), key, compare, Unique(s));
  s.page_cursor = where->match >= 0         ? where->match
                  : where->predecessor >= 0 ? where->predecessor
                                            : where->successor;
  return where->match >= 0 ? 1 : 0;
}

// The first page of a new store, with key as its separator.  The page is
// appended; the header names it when the operation syncs.
Status MakeFirstPage(Slot& s, const void* key, int32_t key_length) {
  if (WritesKeyFile(s) && s.loaded_page != 0) {
    Status st = WriteLoadedPage(s);
    if (st < 0) return st;
  }
  if (kTopIndexHeadSize + kTopEntrySize > s.top_capacity) return status::kNoRoom;
  if (int64_t{s.heap_used} + key_length > s.heap_capacity) return status::kNoRoom;
  s.loaded_page = 0;
  s.top_cursor = -1;
  s.page_cursor = -1;
  keyed_store::MakeEmptyPage(s.page.get(), s.page_size);
  int32_t page_at = 0;
  Status st = AppendToKeyFile(s, s.page.get(), s.page_size, &page_at);
  if (st < 0) return st;
  std::memcpy(s.heap.get() + s.heap_used, key, static_cast<size_t>(key_length));
  InsertTopEntry(s, 0, {page_at, s.page_size, s.heap_used});
  s.heap_used += key_length;
  s.loaded_page = page_at;
  s.loaded_page_size = s.page_size;
  s.top_cursor = 0;
  s.index_on_disk = false;
  return status::kOk;
}

// Rebuilds the loaded page with its live entries only and its keys packed.
void RebuildLoadedPage(Slot& s) {
  keyed_store::CompactPage(s.page.get(), s.loaded_page_size, s.scratch.get(),
                           s.key_length);
  std::memcpy(s.page.get(), s.scratch.get(),
              static_cast<size_t>(s.loaded_page_size) + kKeyedKeyGuard);
}

// Splits the loaded page on the way to inserting key.  The upper half of the
// entries moves to a new page whose top entry goes right behind the split
// page's; the lower half, rebuilt without dead entries, becomes the split
// page's new copy.  Both halves are appended to the key file and the page on
// disk is left as it was, so the file reads as before until the header names
// the new index (SyncStore).  A page of one entry keeps it and takes a new
// page for a key that orders after it, or gives it up to a new page for a key
// that orders before it, so that a split always makes room and never yields
// two equal separators.
Status SplitLoadedPage(Slot& s, const void* key, int32_t key_length) {
  const uint8_t* page = s.page.get();
  PageHead head = GetPageHead(page);
  if (s.loaded_page == 0 || head.count == 0) return status::kNoRoom;
  int32_t pages = TopCount(s);
  if (int64_t{kTopEntrySize} * (pages + 2) > s.top_capacity) return status::kNoRoom;
  int32_t half = head.count / 2;
  if (head.count == 1) {
    half = s.compare(key, page + GetPageEntry(page, 0).key_offset) > 0 ? 1 : 0;
  }
  const uint8_t* separator = static_cast<const uint8_t*>(key);
  int32_t separator_length = key_length;
  if (half < head.count) {
    separator = page + GetPageEntry(page, half).key_offset;
    separator_length = s.key_length(separator);
  }
  if (int64_t{s.heap_used} + separator_length > s.heap_capacity) return status::kNoRoom;

  // The two halves in the spare buffers; the loaded page is not touched until
  // both are in the file.
  uint8_t* upper = s.spare.get();
  uint8_t* lower = s.scratch.get();
  keyed_store::MakeEmptyPage(upper, s.page_size);
  keyed_store::MovePageEntries(page, half, upper, s.key_length);
  keyed_store::CompactPage(page, half, s.loaded_page_size, lower, s.key_length);
  int32_t lower_at = 0;
  Status st = AppendToKeyFile(s, lower, s.loaded_page_size, &lower_at);
  if (st < 0) return st;
  int32_t upper_at = 0;
  st = AppendToKeyFile(s, upper, s.page_size, &upper_at);
  if (st < 0) return st;

  int32_t position = s.top_cursor + 1;
  int32_t separator_offset = s.heap_used;
  std::memcpy(s.heap.get() + s.heap_used, separator,
              static_cast<size_t>(separator_length));
  s.heap_used += separator_length;
  uint8_t* row = s.top.get() + kTopIndexHeadSize + s.top_cursor * kTopEntrySize;
  TopEntry split = DecodeTopEntry(row);
  split.page_offset = lower_at;
  EncodeTopEntry(split, row);
  InsertTopEntry(s, position, {upper_at, s.page_size, separator_offset});
  s.index_on_disk = false;

  if (s.compare(key, s.heap.get() + separator_offset) >= 0) {
    std::memcpy(s.page.get(), upper, static_cast<size_t>(s.page_size) + kKeyedKeyGuard);
    s.loaded_page = upper_at;
    s.loaded_page_size = s.page_size;
    s.top_cursor = position;
  } else {
    std::memcpy(s.page.get(), lower,
                static_cast<size_t>(s.loaded_page_size) + kKeyedKeyGuard);
    s.loaded_page = lower_at;
  }
  s.page_cursor = -1;
  return status::kOk;
}

// Bytes that the key needs in its page: a new entry takes a row and the key; a
// replaced entry only stores a changed key, and with kKeyedStoredKeyOut.
int32_t RoomNeeded(const Slot& s, int32_t key_length, bool replace, int32_t match) {
  if (!replace) return key_length + kPageEntrySize;
  if (!Has(s, kKeyedStoredKeyOut)) return 0;
  const uint8_t* page = s.page.get();
  int32_t stored = s.key_length(page + GetPageEntry(page, match).key_offset);
  return stored == key_length ? 0 : key_length;
}

bool HasRoom(const uint8_t* page, int32_t needed) {
  return needed == 0 || keyed_store::PageRoom(page) > needed;
}

// What goes into the key's entry: a record (written to the data file when
// write is set) or, for a shared key, an existing directory entry.
struct EntryValue {
  bool alias = false;
  int32_t dir_offset = 0;
  bool write = false;
  const void* record = nullptr;
};

// The insert proper: the first page, the page of the key, splits until the key
// fits, then the entry.  A replaced record's directory entry goes to
// *released (-1 when none): it loses its reference only once the page that no
// longer refers to it is in the file (ReleaseReference).
Status PlaceKey(Slot& s, const void* key, int32_t size, const EntryValue& what,
                int32_t max_splits, int32_t* value, int32_t* released) {
  *released = -1;
  int32_t key_length = s.key_length(key);
  if (key_length <= 0) return status::kBadArgument;
  // A key that would not fit an empty page with its row can never be stored.
  if (key_length + kPageEntrySize >= s.page_size - kPageHeadSize) return status::kNoRoom;

  Status st;
  if (TopCount(s) == 0) {
    st = MakeFirstPage(s, key, key_length);
    if (st < 0) return st;
  }
  st = LoadPage(s, RoutePage(s, key, s.compare));
  if (st < 0) return st;

  SortedSearch where;
  bool replace = false;
  bool rebuilt = false;
  for (int32_t splits = 0;;) {
    where = keyed_store::SearchPage(s.page.get(), key, s.compare, Unique(s));
    replace = where.match >= 0 && Unique(s);
    if (HasRoom(s.page.get(), RoomNeeded(s, key_length, replace, where.match))) break;
    if (GetPageHead(s.page.get()).count == 1 && where.match >= 0) {
      // A split would only move the lone equal entry to a new page along with
      // the key; dropping the stale keys of earlier replacements may make room.
      if (rebuilt) return status::kNoRoom;
      RebuildLoadedPage(s);
      rebuilt = true;
      continue;
    }
    if (splits == max_splits) return status::kNoRoom;
    ++splits;
    ReturnZero();
    st = SplitLoadedPage(s, key, key_length);
    if (st < 0) return st;
  }
  ReturnZero();

  // The record goes first, so that no entry ever points at a record that
  // failed to reach the data file.
  if (what.write) {
    if (int64_t{s.data_end} + size > kMaxOffset) return status::kNoRoom;
    st = WriteAt(s.data_file, s.data_end, what.record, size);
    if (st < 0) return st;
  }

  uint8_t* page = s.page.get();
  int32_t new_value = what.alias ? what.dir_offset : s.data_end;
  int32_t position;
  if (replace) {
    position = where.match;
    PageEntry entry = GetPageEntry(page, position);
    if (!what.alias && Has(s, kKeyedDirectory)) {
      st = AppendDir(s, s.data_end, &new_value);
      if (st < 0) return st;
      if (entry.value >= 0) *released = entry.value;
    }
    entry.value = new_value;
    entry.size = size;
    if (Has(s, kKeyedStoredKeyOut)) {
      if (s.key_length(page + entry.key_offset) == key_length) {
        std::memcpy(page + entry.key_offset, key, static_cast<size_t>(key_length));
      } else {
        entry.key_offset = keyed_store::StorePageKey(page, key, key_length);
      }
    }
    SetPageEntry(page, position, entry);
  } else {
    position = where.match >= 0 ? where.match : where.predecessor + 1;
    if (!what.alias && Has(s, kKeyedDirectory)) {
      st = AppendDir(s, s.data_end, &new_value);
      if (st < 0) return st;
    }
    int32_t key_offset = keyed_store::StorePageKey(page, key, key_length);
    PageHead head = GetPageHead(page);
    if (head.first_key == 0) {
      head.first_key = key_offset;
      SetPageHead(page, head);
    }
    keyed_store::InsertPageEntry(page, position, {new_value, size, key_offset});
    if (!what.alias && what.write) ++s.record_count;
  }
  if (what.write) {
    s.data_end += size;
    if (!Has(s, kKeyedTwoFiles)) s.key_end = s.data_end;
  }
  s.page_cursor = position;
  if (value != nullptr) *value = new_value;
  return status::kOk;
}

// ---- reading records -------------------------------------------------------------

Status ReadRecord(Slot& s, const PageEntry& entry, void* buffer) {
  int32_t offset = entry.value;
  if (Has(s, kKeyedDirectory)) {
    DirEntry dir;
    Status st = ReadDir(s, entry.value, &dir);
    if (st < 0) return st;
    offset = dir.record_offset;
  }
  if (entry.size == 0) return status::kOk;
  if (buffer == nullptr) return status::kBadArgument;
  return ReadAt(s.data_file, offset, buffer, entry.size);
}

void CopyStoredKey(const Slot& s, const PageEntry& entry, void* out) {
  if (out == nullptr || !Has(s, kKeyedStoredKeyOut)) return;
  const uint8_t* stored = s.page.get() + entry.key_offset;
  std::memcpy(out, stored, static_cast<size_t>(s.key_length(stored)));
}

// Find, search and fetch by key.
Status Lookup(KeyedFile handle, const void* key, void* key_out, KeyCompareFn compare,
              int32_t* size, void* buffer, int32_t* value, bool read) {
  Slot* s = OpenSlot(handle);
  if (s == nullptr) return status::kNotInitialized;
  if (key == nullptr || size == nullptr || compare == nullptr)
    return status::kBadArgument;
  SortedSearch where;
  Status st = FindInPage(*s, key, compare, &where);
  if (st <= 0) return st;
  PageEntry entry = GetPageEntry(s->page.get(), where.match);
  if (entry.value < 0) return 0;
  CopyStoredKey(*s, entry, key_out);
  if (*size < entry.size) {
    *size = entry.size;
    return status::kNoRoom;
  }
  if (read) {
    st = ReadRecord(*s, entry, buffer);
    if (st < 0) return st;
  }
  *size = entry.size;
  if (value != nullptr) *value = entry.value;
  return 1;
}

// Moves the page cursor to the first live entry at or after entry `from` of the
// loaded page, crossing into the following pages (empty ones included); match,
// when given, passes entries over or ends the walk.  1 found, 0 at the end.
Status SeekLive(Slot& s, int32_t from, const void* data, KeyMatchFn match) {
  for (;;) {
    const uint8_t* page = s.page.get();
    int32_t count = GetPageHead(page).count;
    for (int32_t i = from; i < count; ++i) {
      PageEntry entry = GetPageEntry(page, i);
      if (entry.value < 0) continue;
      int32_t verdict = match != nullptr ? match(data, page + entry.key_offset) : 0;
      if (verdict > 0) continue;
      s.page_cursor = i;
      return verdict < 0 ? 0 : 1;
    }
    if (s.top_cursor + 1 >= TopCount(s)) return 0;  // the last page: cursors stay
    Status st = LoadPage(s, s.top_cursor + 1);
    if (st < 0) return st;
    from = 0;
  }
}

// The entry under the page cursor, given to the caller of a walk.
Status GiveCursorEntry(Slot& s, void* stored_key, int32_t* size, void* buffer,
                       int32_t* value, bool read) {
  PageEntry entry = GetPageEntry(s.page.get(), s.page_cursor);
  if (*size < entry.size) {
    *size = entry.size;
    return status::kNoRoom;
  }
  CopyStoredKey(s, entry, stored_key);
  if (read) {
    Status st = ReadRecord(s, entry, buffer);
    if (st < 0) return st;
  }
  *size = entry.size;
  if (value != nullptr) *value = entry.value;
  return 1;
}

bool HasCursor(const Slot& s) {
  return s.loaded_page != 0 && s.top_cursor >= 0 && s.page_cursor >= 0;
}

// ---- open and close -------------------------------------------------------------

Status CloseFiles(Slot& s) {
  Status result = status::kOk;
  auto close = [&result](std::FILE*& file) {
    if (file != nullptr && std::fclose(file) != 0 && result >= 0)
      result = status::kCloseFailed;
    file = nullptr;
  };
  if (s.key_file == s.data_file) s.key_file = nullptr;
  close(s.key_file);
  close(s.data_file);
  close(s.dir_file);
  return result;
}

// Closes what the open opened and removes the files it made, so that a
// failed open leaves the folder as it found it.
Status FailOpen(Slot& s, Status st) {
  CloseFiles(s);
  if (s.made_data) std::remove(s.data_path);
  if (s.made_key) std::remove(s.key_path);
  if (s.made_dir) std::remove(s.dir_path);
  s = Slot{};
  return st;
}

Status CopyPath(const char* path, char* block) {
  size_t length = std::strlen(path);
  if (length >= static_cast<size_t>(kKeyedPathSize)) return status::kNoRoom;
  std::memcpy(block, path, length + 1);
  return status::kOk;
}

// A writable store is made anew (every file created where nothing has its
// name) or opened whole (every file there already); a store of which some
// files exist and some not is neither, and is refused rather than completed
// with empty files that would lose what the others refer to.
enum class StoreFiles { kNone, kAll, kSome };

StoreFiles ExistingFiles(const Slot& s) {
  int32_t files = 1;
  int32_t found = keyed_store::StoreFileExists(s.data_path) ? 1 : 0;
  if (Has(s, kKeyedTwoFiles)) {
    ++files;
    found += keyed_store::StoreFileExists(s.key_path) ? 1 : 0;
  }
  if (Has(s, kKeyedDirectory)) {
    ++files;
    found += keyed_store::StoreFileExists(s.dir_path) ? 1 : 0;
  }
  if (found == 0) return StoreFiles::kNone;
  return found == files ? StoreFiles::kAll : StoreFiles::kSome;
}

// Opens one of the store's files; *made is set when the file was created.
std::FILE* OpenFile(const char* path, OpenMode mode, bool* made) {
  std::FILE* file = keyed_store::OpenStoreFile(path, mode);
  *made = file != nullptr && mode == OpenMode::kCreate;
  return file;
}

OpenMode DataFileMode(const Slot& s, bool create) {
  if (RefusesWrites(s)) return OpenMode::kRead;
  return create ? OpenMode::kCreate : OpenMode::kUpdate;
}

OpenMode KeyFileMode(const Slot& s, bool create) {
  if (!WritesKeyFile(s)) return OpenMode::kRead;
  return create ? OpenMode::kCreate : OpenMode::kUpdate;
}

// Reads (and checks against the file and the capacities) the header, the top
// index and the key heap, or sets up an empty store.
Status LoadIndex(Slot& s) {
  int64_t key_size = keyed_store::StoreFileSize(s.key_file);
  if (key_size < 0) return static_cast<Status>(key_size);
  int64_t data_size = key_size;
  if (Has(s, kKeyedTwoFiles)) {
    data_size = keyed_store::StoreFileSize(s.data_file);
    if (data_size < 0) return static_cast<Status>(data_size);
  }
  if (key_size > kMaxOffset || data_size > kMaxOffset) return status::kNoRoom;

  KeyFileHeader header{};
  if (key_size >= kKeyFileHeaderSize) {
    uint8_t bytes[kKeyFileHeaderSize];
    Status st = ReadAt(s.key_file, 0, bytes, kKeyFileHeaderSize);
    if (st < 0) return st;
    header = DecodeKeyFileHeader(bytes);
  }
  if (header.index_size == 0) {  // a new store
    if (ReadOnly(s)) {
      s.top = Allocate(kTopIndexHeadSize);
      s.heap = Allocate(kKeyedKeyGuard);
      if (!s.top || !s.heap) return status::kNoMemory;
      s.top_capacity = kTopIndexHeadSize;
    }
    EncodeTopIndexHead({kTopIndexHeadSize, 0, 0}, s.top.get());
    s.key_end = kKeyFileHeaderSize;
    s.data_end =
        Has(s, kKeyedTwoFiles) ? static_cast<int32_t>(data_size) : kKeyFileHeaderSize;
    s.heap_used = 0;
    s.record_count = 0;
    s.index_on_disk = false;
    return status::kOk;
  }

  if (header.index_offset < kKeyFileHeaderSize || header.index_size < kTopIndexHeadSize ||
      (header.index_size - kTopIndexHeadSize) % kTopEntrySize != 0) {
    return status::kNoProgress;
  }
  if (int64_t{header.index_offset} + header.index_size > key_size)
    return status::kShortRead;
  if (!ReadOnly(s) && header.index_size > s.top_capacity) return status::kNoRoom;
  uint8_t head_bytes[kTopIndexHeadSize];
  Status st = ReadAt(s.key_file, header.index_offset, head_bytes, kTopIndexHeadSize);
  if (st < 0) return st;
  TopIndexHead head = DecodeTopIndexHead(head_bytes);
  int32_t pages = (header.index_size - kTopIndexHeadSize) / kTopEntrySize;
  if (head.index_size != header.index_size || head.page_count != pages ||
      head.heap_size < 0) {
    return status::kNoProgress;
  }
  int64_t heap_offset = int64_t{header.index_offset} + header.index_size;
  if (heap_offset + head.heap_size > key_size) return status::kShortRead;
  if (!ReadOnly(s) && head.heap_size > s.heap_capacity) return status::kNoRoom;
  if (ReadOnly(s)) {
    s.top = Allocate(header.index_size);
    s.heap = Allocate(int64_t{head.heap_size} + kKeyedKeyGuard);
    if (!s.top || !s.heap) return status::kNoMemory;
    s.top_capacity = header.index_size;
    s.heap_capacity = head.heap_size;
  }
  st = ReadAt(s.key_file, header.index_offset, s.top.get(), header.index_size);
  if (st < 0) return st;
  st = ReadAt(s.key_file, heap_offset, s.heap.get(), head.heap_size);
  if (st < 0) return st;

  for (int32_t i = 0; i < pages; ++i) {
    TopEntry entry = TopEntryAt(s, i);
    if (entry.page_offset < kKeyFileHeaderSize || entry.page_size < kPageHeadSize ||
        int64_t{entry.page_offset} + entry.page_size > header.index_offset) {
      return status::kNoProgress;
    }
    if (entry.key_offset < 0 || entry.key_offset >= head.heap_size)
      return status::kNoProgress;
    int32_t length = s.key_length(s.heap.get() + entry.key_offset);
    if (length <= 0 || length > head.heap_size - entry.key_offset)
      return status::kNoProgress;
  }
  s.heap_used = head.heap_size;
  // Whatever lies behind the index (pages and an index that a crash kept the
  // header from naming) is left alone: new bytes go behind all of it.
  s.index_offset = header.index_offset;
  s.key_end = static_cast<int32_t>(key_size);
  s.data_end = static_cast<int32_t>(data_size);
  s.record_count = header.record_count;
  s.index_on_disk = true;
  return status::kOk;
}

// Opens the record directory and reads its end word; a new (or empty)
// directory of a writable store gets the end word 4.
Status OpenDirectory(Slot& s, bool create) {
  s.dir_file = OpenFile(s.dir_path, DataFileMode(s, create), &s.made_dir);
  if (s.dir_file == nullptr) return status::kCannotOpen;
  int64_t size = keyed_store::StoreFileSize(s.dir_file);
  if (size < 0) return static_cast<Status>(size);
  if (size >= kDirHeadSize) {
    uint8_t bytes[kDirHeadSize];
    Status st = ReadAt(s.dir_file, 0, bytes, kDirHeadSize);
    if (st < 0) return st;
    int32_t end = keyed_store::LoadI32(bytes);
    if (end > 0) {
      if (end < kDirHeadSize || end > size) return status::kNoProgress;
      s.dir_end = end;
      return status::kOk;
    }
    // Entries behind an end word that claims none: not a directory to reset.
    if (size > kDirHeadSize) return status::kNoProgress;
  }
  s.dir_end = kDirHeadSize;
  if (RefusesWrites(s)) return status::kOk;
  return WriteDirEnd(s);
}

}  // namespace

KeyedFile OpenKeyedFile(uint32_t flags, const char* data_path, const char* key_path,
                        int32_t page_size, KeyLengthFn key_length, KeyCompareFn compare,
                        int32_t top_capacity, int32_t heap_capacity,
                        int32_t dir_capacity) {
  bool two_files = (flags & kKeyedTwoFiles) != 0;
  bool read_only = (flags & kKeyedReadOnly) != 0;
  if (data_path == nullptr || key_length == nullptr || compare == nullptr ||
      (two_files && key_path == nullptr)) {
    return status::kBadArgument;
  }
  if (page_size < kMinPageSize || page_size > kMaxPageSize) return status::kBadArgument;
  if (!read_only && (top_capacity < kTopIndexHeadSize || heap_capacity < 0)) {
    return status::kBadArgument;
  }
  KeyedFile handle = 0;
  while (handle < kKeyedFileSlots && g_slots[handle].in_use != 0) ++handle;
  if (handle == kKeyedFileSlots) return status::kNoHandle;
  Slot& s = g_slots[handle];
  s = Slot{};

  Status st = CopyPath(data_path, s.data_path);
  if (st >= 0 && two_files) st = CopyPath(key_path, s.key_path);
  if (st >= 0 && (flags & kKeyedDirectory) != 0) {
    st = ChangeExtension(data_path, "dir", s.dir_path, kKeyedPathSize);
  }
  if (st < 0) return FailOpen(s, st);
  s.flags = flags;
  s.page_size = page_size;
  s.key_length = key_length;
  s.compare = compare;
  s.dir_capacity = dir_capacity;

  int64_t page_bytes = int64_t{page_size} + kKeyedKeyGuard;
  s.page = Allocate(page_bytes);
  if (!s.page) return FailOpen(s, status::kNoMemory);
  if (!read_only) {
    s.top_capacity = top_capacity;
    s.heap_capacity = heap_capacity;
    s.top = Allocate(top_capacity);
    s.heap = Allocate(int64_t{heap_capacity} + kKeyedKeyGuard);
    s.spare = Allocate(page_bytes);
    s.scratch = Allocate(page_bytes);
    if (!s.top || !s.heap || !s.spare || !s.scratch)
      return FailOpen(s, status::kNoMemory);
    EncodeTopIndexHead({kTopIndexHeadSize, 0, 0}, s.top.get());
  }
  keyed_store::MakeEmptyPage(s.page.get(), page_size);

  // A store is created with kKeyedCreate, or without it when none of its
  // files exists yet; a read-only store is only ever read.
  bool create = false;
  if (!RefusesWrites(s)) {
    StoreFiles existing = ExistingFiles(s);
    if (existing == StoreFiles::kSome && (flags & kKeyedCreate) == 0)
      return FailOpen(s, status::kCannotOpen);
    create = (flags & kKeyedCreate) != 0 || existing == StoreFiles::kNone;
  }
  s.data_file = OpenFile(s.data_path, DataFileMode(s, create), &s.made_data);
  if (s.data_file == nullptr) return FailOpen(s, status::kCannotOpen);
  if (two_files) {
    s.key_file = OpenFile(s.key_path, KeyFileMode(s, create), &s.made_key);
    if (s.key_file == nullptr) return FailOpen(s, status::kCannotOpen);
  } else {
    s.key_file = s.data_file;
  }
  st = LoadIndex(s);
  if (st < 0) return FailOpen(s, st);
  s.loaded_page = 0;
  s.top_cursor = -1;
  s.page_cursor = -1;
  ReturnZero();

  if ((flags & kKeyedDirectory) != 0) {
    st = OpenDirectory(s, create);
    if (st < 0) return FailOpen(s, st);
  }
  s.in_use = 1;
  return handle;
}

Status CloseKeyedFile(KeyedFile handle) {
  Slot* s = OpenSlot(handle);
  if (s == nullptr) return status::kNotInitialized;
  Status result = status::kOk;
  auto keep = [&result](Status st) {
    if (result >= 0 && st < 0) result = st;
  };
  keep(SyncStore(*s));
  ReturnZero();
  keep(CloseFiles(*s));
  *s = Slot{};
  return result;
}

Status FindKeyedRecord(KeyedFile handle, void* key, int32_t* size, void* buffer,
                       int32_t* value) {
  Slot* s = OpenSlot(handle);
  return Lookup(handle, key, key, s != nullptr ? s->compare : nullptr, size, buffer,
                value, true);
}

Status SearchKeyIndex(KeyedFile handle, void* key, int32_t* size, int32_t* value) {
  Slot* s = OpenSlot(handle);
  return Lookup(handle, key, key, s != nullptr ? s->compare : nullptr, size, nullptr,
                value, false);
}

Status FindKeyedEntryBy(KeyedFile handle, const void* key, void* stored_key,
                        KeyCompareFn compare, int32_t* size, int32_t* value) {
  return Lookup(handle, key, stored_key, compare, size, nullptr, value, false);
}

Status RecStoreFetch(KeyedFile handle, void* stored_key, int32_t* size, void* buffer,
                     int32_t* value) {
  Slot* s = OpenSlot(handle);
  if (s == nullptr) return status::kNotInitialized;
  if (size == nullptr) return status::kBadArgument;
  if (TopCount(*s) == 0) return 0;
  Status st = LoadPage(*s, 0);
  if (st < 0) return st;
  s->page_cursor = -1;
  st = SeekLive(*s, 0, nullptr, nullptr);
  if (st <= 0) return st;
  return GiveCursorEntry(*s, stored_key, size, buffer, value, true);
}

Status NextKeyedRecord(KeyedFile handle, void* stored_key, int32_t* size, void* buffer,
                       int32_t* value) {
  Slot* s = OpenSlot(handle);
  if (s == nullptr) return status::kNotInitialized;
  if (size == nullptr) return status::kBadArgument;
  if (!HasCursor(*s)) return 0;
  Status st = SeekLive(*s, s->page_cursor + 1, nullptr, nullptr);
  if (st <= 0) return st;
  return GiveCursorEntry(*s, stored_key, size, buffer, value, true);
}

Status NextKeyedEntryMatching(KeyedFile handle, void* stored_key, const void* data,
                              KeyMatchFn match, int32_t* size, int32_t* value) {
  Slot* s = OpenSlot(handle);
  if (s == nullptr) return status::kNotInitialized;
  if (size == nullptr || match == nullptr) return status::kBadArgument;
  if (!HasCursor(*s)) return 0;
  Status st = SeekLive(*s, s->page_cursor + 1, data, match);
  if (st <= 0) return st;
  return GiveCursorEntry(*s, stored_key, size, nullptr, value, false);
}

Status SeekKeyedEntry(KeyedFile handle, const void* key, KeyCompareFn compare,
                      void* stored_key, int32_t* size, int32_t* value) {
  Slot* s = OpenSlot(handle);
  if (s == nullptr) return status::kNotInitialized;
  if (key == nullptr || size == nullptr || compare == nullptr)
    return status::kBadArgument;
  int32_t pages = TopCount(*s);
  if (pages == 0) return 0;
  // Keys of the page before the first separator at or after key may order at
  // or after it too; the pages before that hold only smaller keys.
  SortedSearch top =
      SearchSortedFirst(key, s->top.get() + kTopIndexHeadSize + kTopEntrySize, pages - 1,
                        s->heap.get(), compare);
  int32_t index = top.match >= 0 ? top.match : top.predecessor + 1;
  Status st = LoadPage(*s, index);
  if (st < 0) return st;
  SortedSearch where = keyed_store::SearchPage(s->page.get(), key, compare, false);
  s->page_cursor = -1;
  st = SeekLive(*s, where.match >= 0 ? where.match : where.predecessor + 1, nullptr,
                nullptr);
  if (st <= 0) return st;
  return GiveCursorEntry(*s, stored_key, size, nullptr, value, false);
}

Status RecStoreInsert(KeyedFile handle, const void* key, int32_t size, const void* record,
                      int32_t* value, int32_t write) {
  Slot* s = OpenSlot(handle);
  if (s == nullptr) return status::kNotInitialized;
  if (RefusesWrites(*s)) return status::kBadPlug;
  if (key == nullptr || size < 0 || (write != 0 && size > 0 && record == nullptr)) {
    return status::kBadArgument;
  }
  EntryValue what;
  what.write = write != 0;
  what.record = record;
  int32_t released = -1;
  Status st = PlaceKey(*s, key, size, what, kMaxSplitsPerInsert, value, &released);
  Status synced = SyncStore(*s);
  if (st < 0) return st;
  if (synced < 0) return synced;
  // The replaced record's entry loses its reference once no page names it.
  if (released >= 0) {
    st = DropReference(*s, released);
    if (st < 0) return st;
  }
  return status::kOk;
}

Status InsertKeyedRecord(KeyedFile handle, const void* key, int32_t size,
                         const void* record, int32_t* value) {
  return RecStoreInsert(handle, key, size, record, value, 1);
}

Status RecStoreSplitLeaf(KeyedFile handle, const void* key) {
  Slot* s = OpenSlot(handle);
  if (s == nullptr) return status::kNotInitialized;
  if (RefusesWrites(*s)) return status::kBadPlug;
  if (key == nullptr) return status::kBadArgument;
  int32_t key_length = s->key_length(key);
  if (key_length <= 0) return status::kBadArgument;
  Status st = SplitLoadedPage(*s, key, key_length);
  Status synced = SyncStore(*s);
  if (st < 0) return st;
  return synced < 0 ? synced : status::kOk;
}

Status DeleteKeyedRecord(KeyedFile handle, const void* key) {
  Slot* s = OpenSlot(handle);
  if (s == nullptr || !Has(*s, kKeyedDirectory) || RefusesWrites(*s)) {
    return status::kNotInitialized;
  }
  if (key == nullptr) return status::kBadArgument;
  SortedSearch where;
  Status st = FindInPage(*s, key, s->compare, &where);
  if (st <= 0) return st;
  uint8_t* page = s->page.get();
  PageEntry entry = GetPageEntry(page, where.match);
  if (entry.value < 0) return 0;
  if (!IsDirEntry(*s, entry.value)) return status::kNoProgress;
  int32_t dir_offset = entry.value;
  entry.value = -entry.value;
  SetPageEntry(page, where.match, entry);
  PageHead head = GetPageHead(page);
  head.compaction = 1;
  SetPageHead(page, head);
  // The page first: a crash between the two writes leaves a reference too
  // many, never a live key whose directory entry has none.
  st = SyncStore(*s);
  if (st < 0) return st;
  st = DropReference(*s, dir_offset);
  return st < 0 ? st : 1;
}

Status NextKeyedRecordValue(KeyedFile handle, int32_t* value) {
  Slot* s = OpenSlot(handle);
  if (s == nullptr) return status::kNotInitialized;
  if (value == nullptr) return status::kBadArgument;
  *value = Has(*s, kKeyedDirectory) ? s->dir_end : s->data_end;
  return status::kOk;
}

Status AddKeyedAlias(KeyedFile handle, const void* key, int32_t size,
                     int32_t dir_offset) {
  Slot* s = OpenSlot(handle);
  if (s == nullptr || !Has(*s, kKeyedDirectory) || RefusesWrites(*s)) {
    return status::kNotInitialized;
  }
  if (key == nullptr || size < 0 || !IsDirEntry(*s, dir_offset))
    return status::kBadArgument;
  DirEntry dir;
  Status st = ReadDir(*s, dir_offset, &dir);
  if (st < 0) return st;
  if (dir.ref_count <= 0) return status::kDirEntryUnused;
  EntryValue what;
  what.alias = true;
  what.dir_offset = dir_offset;
  int32_t released = -1;
  st = PlaceKey(*s, key, size, what, kMaxSplitsPerAlias, nullptr, &released);
  if (st >= 0) {
    ++dir.ref_count;
    st = WriteDir(*s, dir_offset, dir);
  }
  Status synced = SyncStore(*s);
  if (st < 0) return st;
  return synced < 0 ? synced : status::kOk;
}

Status ReadKeyedDirEntry(KeyedFile handle, int32_t dir_offset, int32_t* record_offset,
                         int32_t* ref_count) {
  Slot* s = OpenSlot(handle);
  if (s == nullptr || !Has(*s, kKeyedDirectory)) return status::kNotInitialized;
  if (!IsDirEntry(*s, dir_offset)) return status::kBadArgument;
  DirEntry dir;
  Status st = ReadDir(*s, dir_offset, &dir);
  if (st < 0) return st;
  if (record_offset != nullptr) *record_offset = dir.record_offset;
  if (ref_count != nullptr) *ref_count = dir.ref_count;
  return status::kOk;
}

Status GetKeyedFilePath(KeyedFile handle, char* buffer) {
  Slot* s = OpenSlot(handle);
  if (s == nullptr) return status::kNotInitialized;
  if (buffer == nullptr) return status::kBadArgument;
  std::memcpy(buffer, s->data_path, kKeyedPathSize);
  return status::kOk;
}

Status GetKeyedFileStreams(KeyedFile handle, std::FILE** data_file,
                           std::FILE** key_file) {
  Slot* s = OpenSlot(handle);
  if (s == nullptr) return status::kNotInitialized;
  if (data_file != nullptr) *data_file = s->data_file;
  if (key_file != nullptr) *key_file = s->key_file;
  return status::kOk;
}
