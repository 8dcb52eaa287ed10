// Damaged store files: every size, count and offset in them is outside input,
// so each damage must end in a status code, never in a read or write out of
// bounds (the asan preset runs these too).  Also writes the fuzzer's seeds.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lexicon/base/status.h"
#include "lexicon/store/fuzz/keyed_store_fuzz_input.h"
#include "lexicon/store/keyed_store.h"
#include "lexicon/store/keyed_store_format.h"
#include "lexicon/store/tests/keyed_store_test_util.h"
#include "platform/tests/test_files.h"

namespace {

using keyed_store::DecodeKeyFileHeader;
using keyed_store::DecodeTopEntry;
using keyed_store::LoadI32;
using keyed_store::StoreI32;
using keyed_store_test::CompareNumberKeys;
using keyed_store_test::CompareTextKeys;
using keyed_store_test::NumberKeyLength;
using keyed_store_test::ReadWholeFile;
using keyed_store_test::StoreTest;
using keyed_store_test::TextKeyLength;
using keyed_store_test::WriteWholeFile;

// Small pages spread the 40 keys over several pages; the intact test requires more than three.
constexpr int32_t kPageSize = 256;
// Used as both the top-index and heap capacity passed to Open unless a test overrides them.
constexpr int32_t kCapacity = 4096;
constexpr int kKeys = 40;

// Zero-padded to three digits, so text order matches numeric order: key000 to key039.
std::string KeyName(int i) {
  char key[16];
  std::snprintf(key, sizeof key, "key%03d", i);
  return key;
}

// Raw bytes of the key file, the directory and the data file. The one-file kind fills only data.
struct Files {
  std::vector<uint8_t> key;
  std::vector<uint8_t> dir;
  std::vector<uint8_t> data;
};

// Where things are in the intact files.
struct Layout {
  int32_t index_offset = 0;
  int32_t index_size = 0;
  int32_t heap_size = 0;
  std::vector<keyed_store::TopEntry> pages;

  // Reads the index position and size from the header. The heap size is the word at index_offset +
  // 4. Top entries are 12-byte rows after a 12-byte index head, so an index_size of 60 gives 4
  // pages.
  explicit Layout(const std::vector<uint8_t>& key_file) {
    keyed_store::KeyFileHeader header = DecodeKeyFileHeader(key_file.data());
    index_offset = header.index_offset;
    index_size = header.index_size;
    heap_size = LoadI32(key_file.data() + index_offset + 4);
    for (int32_t i = 0; i < (index_size - 12) / 12; ++i) {
      pages.push_back(DecodeTopEntry(key_file.data() + index_offset + 12 + 12 * i));
    }
  }
  // Page entries are 12-byte rows after a 16-byte page head, so Entry(1, 0) is the first entry of
  // page 1.
  int32_t Entry(size_t page, int32_t i) const {
    return pages[page].page_offset + 16 + 12 * i;
  }
};

void Set(std::vector<uint8_t>& file, int64_t offset, int32_t value) {
  StoreI32(file.data() + offset, value);
}

// A writable_expected of 0 means the writable open must give the same status as the read-only one.
struct CorruptCase {
  const char* name;
  bool one_file;
  std::function<void(Files&, const Layout&)> damage;
  Status expected;           // the first failure of open, finds and a walk
  Status writable_expected;  // the same for a writable open, when it differs
};

class CorruptStoreTest : public StoreTest {
 protected:
  // A store of kKeys keys over several pages; the one-file kind has no
  // directory, the other is a dictionary-like store with one.
  Files Build(bool one_file) {
    uint32_t flags = one_file ? 0x0104 : 0x0355;
    // A store is created only where none of its files is.
    for (const char* name : {"s.udc", "s.key", "s.dir"})
      std::filesystem::remove(Path(name));
    KeyedFile h = Open(flags, kCapacity, kCapacity);
    EXPECT_GE(h, 0);
    for (int i = 0; i < kKeys; ++i) {
      // 17 and 40 share no factor, so each of the 40 keys is inserted exactly once, in the
      // scrambled order 0, 17, 34, 11, 28 and so on.
      std::string key = KeyName(i * 17 % kKeys);
      std::string record = "rec-" + key;
      EXPECT_EQ(0, InsertKeyedRecord(h, key.c_str(), static_cast<int32_t>(record.size()),
                                     record.data(), nullptr));
    }
    if (!one_file) {
      // The directory kind also deletes one record; the call must return 1.
      EXPECT_EQ(1, DeleteKeyedRecord(h, KeyName(5).c_str()));
    }
    EXPECT_EQ(0, CloseKeyedFile(h));
    // Read back after close so the bytes are the store's final state; the one-file kind keeps
    // everything in s.udc.
    Files files{one_file ? std::vector<uint8_t>{} : ReadWholeFile(Path("s.key")),
                one_file ? std::vector<uint8_t>{} : ReadWholeFile(Path("s.dir")),
                ReadWholeFile(Path("s.udc"))};
    return files;
  }

  // top and heap are the capacities the capacity test narrows; everything else is fixed for all
  // opens.
  KeyedFile Open(uint32_t flags, int32_t top, int32_t heap) {
    return OpenKeyedFile(flags, Path("s.udc").c_str(), Path("s.key").c_str(), kPageSize,
                         TextKeyLength, CompareTextKeys, top, heap, 0);
  }

  // Overwrites the files on disk every time, so each exercise starts from exactly the given bytes.
  void Install(const Files& files, bool one_file) {
    WriteWholeFile(Path("s.udc"), files.data);
    if (!one_file) {
      WriteWholeFile(Path("s.key"), files.key);
      WriteWholeFile(Path("s.dir"), files.dir);
    }
  }

  // The first failure of: open, a find of every key, a walk.
  Status Exercise(uint32_t flags, int32_t top = kCapacity, int32_t heap = kCapacity) {
    KeyedFile h = Open(flags, top, heap);
    // A negative handle is itself the open's status code.
    if (h < 0) return h;
    Status result = 0;
    // Stops at the first failing find, so the result is the earliest failure.
    for (int i = 0; i < kKeys && result >= 0; ++i) {
      char key[kPageSize];
      std::snprintf(key, sizeof key, "%s", KeyName(i).c_str());
      char buffer[64];
      int32_t size = sizeof buffer;
      Status st = FindKeyedRecord(h, key, &size, buffer, nullptr);
      if (st < 0) result = st;
    }
    // Walks from the start. A result of 1 means a record was returned; the loop ends on 0 at the
    // end or on a negative status.
    if (result >= 0) {
      char key[kPageSize];
      char buffer[64];
      int32_t size = sizeof buffer;
      Status st = RecStoreFetch(h, key, &size, buffer, nullptr);
      while (st == 1) {
        // Reset each step because every call overwrites size with the record's size.
        size = sizeof buffer;
        st = NextKeyedRecord(h, key, &size, buffer, nullptr);
      }
      if (st < 0) result = st;
    }
    // The close status is ignored, so only open, finds and walk decide the result.
    CloseKeyedFile(h);
    return result;
  }
};

TEST_F(CorruptStoreTest, IntactFixturesReadWithoutError) {
  for (bool one_file : {false, true}) {
    Files files = Build(one_file);
    EXPECT_GT(Layout(one_file ? files.data : files.key).pages.size(), 3u);
    Install(files, one_file);
    // Both the read-only and the writable open must read the intact files without error.
    EXPECT_EQ(0, Exercise(one_file ? 0x0004 : 0x0255 | kKeyedReadOnly));
    EXPECT_EQ(0, Exercise(one_file ? 0x0004 : 0x0255));
  }
}

TEST_F(CorruptStoreTest, DamageGivesAStatusCode) {
  // Lets the damage lambdas say key(f) for the key file.
  auto key = [](Files& f) -> std::vector<uint8_t>& { return f.key; };
  const CorruptCase cases[] = {
      {"KeyFileCutInTheIndex", false,
       [&](Files& f, const Layout& l) {
         // Cuts the file 6 bytes into the 12-byte index head.
         key(f).resize(static_cast<size_t>(l.index_offset + 6));
       },
       status::kShortRead, 0},
      {"KeyFileCutInTheHeap", false,
       [&](Files& f, const Layout& l) {
         key(f).resize(static_cast<size_t>(l.index_offset + l.index_size + 3));
       },
       status::kShortRead, 0},
      {"KeyFileCutInThePages", false,
       [&](Files& f, const Layout&) { key(f).resize(300); }, status::kShortRead, 0},
      {"IndexOffsetPastTheEnd", false,
       [&](Files& f, const Layout&) {
         Set(key(f), 0, static_cast<int32_t>(key(f).size()) + 100);
       },
       status::kShortRead, 0},
      {"IndexOffsetInsideTheHeader", false,
       [&](Files& f, const Layout&) { Set(key(f), 0, 4); }, status::kNoProgress, 0},
      {"IndexSizeNotWholeEntries", false,
       [&](Files& f, const Layout& l) { Set(key(f), 4, l.index_size + 5); },
       status::kNoProgress, 0},
      {"IndexSizeNegative", false, [&](Files& f, const Layout&) { Set(key(f), 4, -24); },
       status::kNoProgress, 0},
      {"PageCountDisagrees", false,
       [&](Files& f, const Layout& l) {
         // The page count is the third word of the index head and must equal the number of top
         // entries.
         Set(key(f), l.index_offset + 8, static_cast<int32_t>(l.pages.size()) + 1);
       },
       status::kNoProgress, 0},
      {"HeapSizePastTheEnd", false,
       [&](Files& f, const Layout& l) { Set(key(f), l.index_offset + 4, 1 << 30); },
       status::kShortRead, 0},
      {"HeapSizeNegative", false,
       [&](Files& f, const Layout& l) { Set(key(f), l.index_offset + 4, -1); },
       status::kNoProgress, 0},
      {"PageOffsetPastTheIndex", false,
       [&](Files& f, const Layout& l) {
         // The second top entry's page offset is set to where the index starts, past every page.
         Set(key(f), l.index_offset + 24, l.index_offset);
       },
       status::kNoProgress, 0},
      {"PageOffsetNegative", false,
       [&](Files& f, const Layout& l) { Set(key(f), l.index_offset + 12, -5); },
       status::kNoProgress, 0},
      {"PageSizeBeyondThePageBuffer", false,
       [&](Files& f, const Layout& l) {
         // The top entry's second word is the page size; twice the page buffer gives kNoRoom
         // instead of an overrun.
         Set(key(f), l.index_offset + 16, 2 * kPageSize);
       },
       status::kNoRoom, 0},
      {"PageSizeBelowAPageHead", false,
       [&](Files& f, const Layout& l) { Set(key(f), l.index_offset + 16, 8); },
       status::kNoProgress, 0},
      {"SeparatorOutsideTheHeap", false,
       [&](Files& f, const Layout& l) {
         // The third top entry's key offset is set to the heap size, one past the heap's last
         // byte.
         Set(key(f), l.index_offset + 12 + 24 + 8, l.heap_size);
       },
       status::kNoProgress, 0},
      {"SeparatorRunsOffTheHeap", false,
       [&](Files& f, const Layout& l) {
         int32_t heap = l.index_offset + l.index_size;
         // Replaces the heap's final byte, so the last separator no longer ends inside the heap.
         key(f)[static_cast<size_t>(heap + l.heap_size - 1)] = 'x';
       },
       status::kNoProgress, 0},
      {"EntryCountHuge", false,
       [&](Files& f, const Layout& l) {
         // The page head's third word is the entry count; the second, changed below, is where its
         // free space ends.
         Set(key(f), l.pages[1].page_offset + 8, 1000000);
       },
       status::kNoProgress, 0},
      {"EntryCountNegative", false,
       [&](Files& f, const Layout& l) { Set(key(f), l.pages[0].page_offset + 8, -1); },
       status::kNoProgress, 0},
      {"FreeEndPastThePage", false,
       [&](Files& f, const Layout& l) {
         Set(key(f), l.pages[2].page_offset + 4, kPageSize + 40);
       },
       status::kNoProgress, 0},
      {"FreeEndAmongTheEntries", false,
       [&](Files& f, const Layout& l) { Set(key(f), l.pages[2].page_offset + 4, 20); },
       status::kNoProgress, 0},
      {"KeyOffsetPastThePage", false,
       [&](Files& f, const Layout& l) { Set(key(f), l.Entry(1, 0) + 8, kPageSize); },
       status::kNoProgress, 0},
      {"KeyOffsetNegative", false,
       [&](Files& f, const Layout& l) { Set(key(f), l.Entry(1, 0) + 8, -100); },
       status::kNoProgress, 0},
      {"KeyRunsOffThePage", false,
       [&](Files& f, const Layout& l) {
         // Replaces the last byte of page 1 so its last key runs to the page's end.
         key(f)[static_cast<size_t>(l.pages[1].page_offset + kPageSize - 1)] = 'x';
       },
       status::kNoProgress, 0},
      {"RecordSizeNegative", false,
       [&](Files& f, const Layout& l) { Set(key(f), l.Entry(0, 1) + 4, -4); },
       status::kNoProgress, 0},
      {"RecordSizeHuge", false,
       [&](Files& f, const Layout& l) { Set(key(f), l.Entry(0, 1) + 4, 1 << 30); },
       status::kNoRoom, 0},
      {"DirectoryOffsetPastTheDirectory", false,
       [&](Files& f, const Layout& l) {
         // In the directory kind, the entry's first word is an offset into the directory file.
         Set(key(f), l.Entry(2, 0), static_cast<int32_t>(f.dir.size()) + 100);
       },
       status::kNoProgress, 0},
      {"DirectoryOffsetInsideItsHead", false,
       [&](Files& f, const Layout& l) { Set(key(f), l.Entry(2, 0), 1); },
       status::kNoProgress, 0},
      {"RecordOffsetPastTheData", false,
       [&](Files& f, const Layout&) {
         // The directory's word at 8 is a record's offset in the data file. Past the end gives
         // kShortRead, negative gives kSeekFailed.
         Set(f.dir, 8, static_cast<int32_t>(f.data.size()) + 10);
       },
       status::kShortRead, 0},
      {"RecordOffsetNegative", false,
       [&](Files& f, const Layout&) { Set(f.dir, 8, -50); }, status::kSeekFailed, 0},
      {"DataFileCut", false,
       [&](Files& f, const Layout&) { f.data.resize(f.data.size() / 2); },
       status::kShortRead, 0},
      {"DirectoryEndPastItsFile", false,
       [&](Files& f, const Layout&) {
         // The directory's first word is its end, checked against its head and its file size.
         Set(f.dir, 0, static_cast<int32_t>(f.dir.size()) + 8);
       },
       status::kNoProgress, 0},
      {"DirectoryEndInsideItsHead", false,
       [&](Files& f, const Layout&) { Set(f.dir, 0, 2); }, status::kNoProgress, 0},
      {"DirectoryEndNegativeBeforeEntries", false,
       [&](Files& f, const Layout&) { Set(f.dir, 0, -1); }, status::kNoProgress, 0},
      {"DirectoryFileCut", false,
       [&](Files& f, const Layout&) { f.dir.erase(f.dir.end() - 5, f.dir.end()); },
       status::kNoProgress, 0},
      {"OneFileRecordPastTheEnd", true,
       [&](Files& f, const Layout& l) {
         // In the one-file kind, the entry's first word points straight into the data file.
         Set(f.data, l.Entry(1, 0), static_cast<int32_t>(f.data.size()) + 100);
       },
       status::kShortRead, 0},
      {"OneFileCutInTheIndex", true,
       [&](Files& f, const Layout& l) {
         f.data.resize(static_cast<size_t>(l.index_offset + 20));
       },
       status::kShortRead, 0},
  };
  // The intact files are built once per kind and their layout is read before any damage.
  for (bool one_file : {false, true}) {
    Files intact = Build(one_file);
    Layout layout(one_file ? intact.data : intact.key);
    for (const CorruptCase& c : cases) {
      if (c.one_file != one_file) continue;
      SCOPED_TRACE(c.name);
      // Every case damages its own copy, so one case never carries into the next.
      Files damaged = intact;
      c.damage(damaged, layout);
      Install(damaged, one_file);
      uint32_t flags = one_file ? 0x0004 : 0x0255;
      EXPECT_EQ(c.expected, Exercise(flags | kKeyedReadOnly));
      // Reinstalled because the read-only run must not decide what the writable run sees.
      Install(damaged, one_file);
      EXPECT_EQ(c.writable_expected != 0 ? c.writable_expected : c.expected,
                Exercise(flags));
    }
  }
}

TEST_F(CorruptStoreTest, IndexOrHeapBeyondTheCapacitiesIsRefused) {
  Files files = Build(false);
  Layout layout(files.key);
  Install(files, false);
  // A top capacity one entry smaller than the index, or a heap capacity one byte smaller than the
  // heap, is refused with kNoRoom.
  EXPECT_EQ(status::kNoRoom, Exercise(0x0255, layout.index_size - 12, kCapacity));
  EXPECT_EQ(status::kNoRoom, Exercise(0x0255, kCapacity, layout.heap_size - 1));
  // Read only, the buffers are sized from the file.
  EXPECT_EQ(0, Exercise(0x0255 | kKeyedReadOnly, 12, 0));
  // Capacities exactly equal to the stored sizes are enough for a writable open.
  EXPECT_EQ(0, Exercise(0x0255, layout.index_size, layout.heap_size));
}

}  // namespace
