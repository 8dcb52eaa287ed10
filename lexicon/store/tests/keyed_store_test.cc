/*
 * Tests a keyed record store through its handle-based API. OpenKeyedFile returns a small integer
 * handle, and records are inserted, found, replaced, deleted, aliased and walked through it. After
 * CloseKeyedFile, the tests read the key, data and directory files back and check their layout.
 * The KeyedStoreTest fixture opens stores under fixed names in the StoreTest scratch directory and
 * provides Put, Get and Walk helpers that size buffers and check record text. A parameterized
 * SplitTest inserts thousands of keys in several orders to force page splits, deletes some,
 * reopens and reinserts, checking after each stage that every live key is found and walked in
 * order. Read-only tests compare file bytes before and after a session.
 */
#include "lexicon/store/keyed_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "lexicon/base/status.h"
#include "lexicon/store/keyed_store_format.h"
#include "lexicon/store/tests/keyed_store_test_util.h"

namespace {

using keyed_store_test::CompareNumberKeys;
using keyed_store_test::CompareTextKeys;
using keyed_store_test::CompareTextKeysIgnoringCase;
using keyed_store_test::NumberKeyLength;
using keyed_store_test::ReadWholeFile;
using keyed_store_test::StoreTest;
using keyed_store_test::TextKeyLength;

// The user-dictionary configuration: directory, unique keys, two files,
// stored key returned.
constexpr uint32_t kDictFlags = 0x255;
constexpr uint32_t kEditFileFlags = 0x5C;  // read only, two files, unique keys
// Used, with 0x0100 added, to create the edit files that the same test then reopens with
// kEditFileFlags.
constexpr uint32_t kEditFileWriterFlags = 0x54;

// Key file structure, as the tests inspect it after a close.
struct KeyFileView {
  // Decoded from the first bytes of the file; index_offset and index_size locate the top index,
  // and the key heap follows it.
  keyed_store::KeyFileHeader header{};
  // One decoded top entry per page, in index order, each with the page's offset, size and
  // separator key offset.
  std::vector<keyed_store::TopEntry> pages;
  // The whole file as read at construction, so a view shows the file only as of that moment; tests
  // therefore build it after CloseKeyedFile.
  std::vector<uint8_t> bytes;

  explicit KeyFileView(const std::string& path) : bytes(ReadWholeFile(path)) {
    header = keyed_store::DecodeKeyFileHeader(bytes.data());
    // The index starts with 12 bytes that the loop skips, followed by 12-byte top entries, so
    // (index_size - 12) / 12 is the page count. For example, an index_size of 36 gives two
    // entries, at index_offset + 12 and index_offset + 24.
    for (int32_t i = 0; i < (header.index_size - 12) / 12; ++i) {
      pages.push_back(
          keyed_store::DecodeTopEntry(bytes.data() + header.index_offset + 12 + 12 * i));
    }
  }
  int32_t PageCount(size_t i) const {
    // page_offset counts from the start of the file; the decoded page head gives the page's entry
    // count, which the empty-first-page test expects to be 0.
    return keyed_store::DecodePageHead(bytes.data() + pages[i].page_offset).count;
  }
  const char* Separator(size_t i) const {
    // The key heap begins right after the index, and key_offset is relative to the heap's start;
    // the separator is read as a NUL-terminated string, as EXPECT_STREQ relies on.
    int32_t heap = header.index_offset + header.index_size;
    return reinterpret_cast<const char*>(bytes.data()) + heap + pages[i].key_offset;
  }
};

class KeyedStoreTest : public StoreTest {
 protected:
  // Opens user.udc with user.key for text keys. The per-test page size, top index capacity, key
  // heap capacity and compare function let the capacity tests shrink the store until inserts
  // report kNoRoom.
  KeyedFile OpenText(uint32_t flags, int32_t page_size = 8192, int32_t top = 81920,
                     int32_t heap = 256000, KeyCompareFn compare = CompareTextKeys) {
    return OpenKeyedFile(flags, Path("user.udc").c_str(), Path("user.key").c_str(),
                         page_size, TextKeyLength, compare, top, heap, 102400);
  }

  // Creating a store needs a place where none of its files is.
  void RemoveStore() {
    // user.dir is the directory file that the store creates beside the data file; the removal lets
    // each later sub-case in a test open a fresh store.
    for (const char* name : {"user.udc", "user.key", "user.dir"})
      std::filesystem::remove(Path(name));
  }

  static Status Put(KeyedFile h, const std::string& key, const std::string& record,
                    int32_t* value = nullptr) {
    // The record length passed excludes any terminator. When value is given, it receives the
    // store's value for the record, which ReadKeyedDirEntry, AddKeyedAlias and
    // NextKeyedRecordValue are compared against.
    return InsertKeyedRecord(h, key.c_str(), static_cast<int32_t>(record.size()),
                             record.data(), value);
  }

  // 1 with the record, 0 absent, or the status.
  static Status Get(KeyedFile h, const std::string& key, std::string* record) {
    // Finding a key can copy the stored spelling back into the key buffer, so the caller's key is
    // padded with zeros to 16384 bytes to leave room for any stored key.
    std::vector<char> key_buffer(key.begin(), key.end());
    key_buffer.resize(16384, '\0');
    std::vector<char> buffer(4096);
    int32_t size = static_cast<int32_t>(buffer.size());
    int32_t value = 0;
    Status st = FindKeyedRecord(h, key_buffer.data(), &size, buffer.data(), &value);
    // Only on 1 is size the record length; on kNoRoom it holds the size needed and the record is
    // left unassigned.
    if (st == 1) record->assign(buffer.data(), static_cast<size_t>(size));
    return st;
  }

  // Every live key in key order, by a walk.  Records are "rec-" and their key;
  // the key as stored comes back only with kKeyedStoredKeyOut.
  static std::vector<std::string> Walk(KeyedFile h) {
    std::vector<std::string> keys;
    std::vector<char> key(16384, '\0');
    std::vector<char> buffer(4096);
    int32_t size = static_cast<int32_t>(buffer.size());
    // The walk starts with RecStoreFetch on a zeroed key and continues with NextKeyedRecord while
    // each call returns 1. Any other status ends the loop without a failure, so callers check the
    // returned list against what they expect.
    for (Status st = RecStoreFetch(h, key.data(), &size, buffer.data(), nullptr); st == 1;
         st = NextKeyedRecord(h, key.data(), &size, buffer.data(), nullptr)) {
      std::string record(buffer.data(), static_cast<size_t>(size));
      EXPECT_EQ(0u, record.rfind("rec-", 0)) << record;
      keys.push_back(record.substr(4));
      // The key buffer is nonzero only when the store wrote the stored key back; in that case it
      // must equal the key recovered from the record.
      if (key[0] != '\0') {
        EXPECT_EQ(keys.back(), std::string(key.data()));
      }
      // Each fetch overwrites key and size, so both are reset. Without this, a longer next record
      // would look too big for a buffer sized by the previous record.
      std::fill(key.begin(), key.end(), '\0');
      size = static_cast<int32_t>(buffer.size());
    }
    return keys;
  }
};

TEST_F(KeyedStoreTest, NewStoreIsEmptyAndTheFirstInsertMakesThePageAt12) {
  KeyedFile h = OpenText(kDictFlags | 0x8100);
  ASSERT_GE(h, 0);
  std::string record;
  EXPECT_EQ(0, Get(h, "apple", &record));
  int32_t size = 16;
  char buffer[16];
  // On an empty store both walk calls accept a null key and report 0, meaning nothing was fetched.
  EXPECT_EQ(0, RecStoreFetch(h, nullptr, &size, buffer, nullptr));
  EXPECT_EQ(0, NextKeyedRecord(h, nullptr, &size, buffer, nullptr));
  ASSERT_EQ(0, Put(h, "melon", "rec-melon"));
  ASSERT_EQ(0, CloseKeyedFile(h));

  KeyFileView view(Path("user.key"));
  ASSERT_EQ(1u, view.pages.size());
  // The single page sits right after the 12-byte file header and has the requested 8192 bytes, so
  // the index starts at 12 + 8192. The only separator is the one key inserted.
  EXPECT_EQ(12, view.pages[0].page_offset);
  EXPECT_EQ(8192, view.pages[0].page_size);
  EXPECT_STREQ("melon", view.Separator(0));
  EXPECT_EQ(12 + 8192, view.header.index_offset);
  EXPECT_EQ(1, view.header.record_count);
  // The directory's end word and its one entry {1 reference, record at 0}.
  std::vector<uint8_t> dir = ReadWholeFile(Path("user.dir"));
  ASSERT_EQ(12u, dir.size());
  EXPECT_EQ(12, keyed_store::LoadI32(dir.data()));
  EXPECT_EQ(1, keyed_store::LoadI32(dir.data() + 4));
  EXPECT_EQ(0, keyed_store::LoadI32(dir.data() + 8));
}

TEST_F(KeyedStoreTest, RecordsAreFoundReplacedDeletedAndFoundAgainAfterReopening) {
  KeyedFile h = OpenText(kDictFlags | 0x8100);
  ASSERT_GE(h, 0);
  // Four distinct keys are inserted, then fig is replaced. Deleting kiwi returns 1 the first time
  // and 0 once it is gone, just as for plum, which was never stored.
  for (const char* key : {"pear", "apple", "fig", "kiwi"}) {
    ASSERT_EQ(0, Put(h, key, std::string("first ") + key));
  }
  ASSERT_EQ(0, Put(h, "fig", "second fig"));
  ASSERT_EQ(1, DeleteKeyedRecord(h, "kiwi"));
  EXPECT_EQ(0, DeleteKeyedRecord(h, "kiwi"));
  EXPECT_EQ(0, DeleteKeyedRecord(h, "plum"));
  ASSERT_EQ(0, CloseKeyedFile(h));

  // Reopening shows that the replacement and the deletion were written to the files, not only held
  // in memory.
  h = OpenText(kDictFlags | 0x8000);
  ASSERT_GE(h, 0);
  struct Case {
    const char* key;
    Status found;
    const char* record;
  } cases[] = {{"pear", 1, "first pear"},
               {"apple", 1, "first apple"},
               {"fig", 1, "second fig"},
               {"kiwi", 0, ""},
               {"plum", 0, ""}};
  for (const auto& c : cases) {
    std::string record;
    EXPECT_EQ(c.found, Get(h, c.key, &record)) << c.key;
    if (c.found == 1) {
      EXPECT_EQ(c.record, record) << c.key;
    }
  }
  // A deleted key comes back through a new directory entry.
  int32_t next = 0;
  // NextKeyedRecordValue reports the value the next insert will get. Reinserting the deleted kiwi
  // takes that fresh value rather than its old one.
  ASSERT_EQ(0, NextKeyedRecordValue(h, &next));
  int32_t value = 0;
  ASSERT_EQ(0, Put(h, "kiwi", "second kiwi", &value));
  EXPECT_EQ(next, value);
  ASSERT_EQ(0, CloseKeyedFile(h));

  h = OpenText(kDictFlags);
  ASSERT_GE(h, 0);
  std::string record;
  EXPECT_EQ(1, Get(h, "kiwi", &record));
  EXPECT_EQ("second kiwi", record);
  int32_t record_offset = -1;
  int32_t refs = -1;
  // The revived key's new directory entry holds exactly one reference.
  ASSERT_EQ(0, ReadKeyedDirEntry(h, value, &record_offset, &refs));
  EXPECT_EQ(1, refs);
  // Replacing records and reviving keys adds no record to the count.
  ASSERT_EQ(0, CloseKeyedFile(h));
  EXPECT_EQ(4, KeyFileView(Path("user.key")).header.record_count);
}

TEST_F(KeyedStoreTest, ReplacingAppendsTheNewRecordAndDropsAReference) {
  KeyedFile h = OpenText(kDictFlags | 0x8100);
  ASSERT_GE(h, 0);
  int32_t first = 0;
  int32_t second = 0;
  // A replacement appends the new record after the old one instead of overwriting it. AAAA stays
  // at offset 0 and BBBBBB lands at 4, so the data file holds both. The first entry keeps its
  // offset but drops to 0 references.
  ASSERT_EQ(0, Put(h, "fig", "AAAA", &first));
  ASSERT_EQ(0, Put(h, "fig", "BBBBBB", &second));
  EXPECT_NE(first, second);
  int32_t offset = 0;
  int32_t refs = 0;
  ASSERT_EQ(0, ReadKeyedDirEntry(h, first, &offset, &refs));
  EXPECT_EQ(0, refs);
  EXPECT_EQ(0, offset);
  ASSERT_EQ(0, ReadKeyedDirEntry(h, second, &offset, &refs));
  EXPECT_EQ(1, refs);
  EXPECT_EQ(4, offset);
  ASSERT_EQ(0, CloseKeyedFile(h));
  std::vector<uint8_t> data = ReadWholeFile(Path("user.udc"));
  EXPECT_EQ("AAAABBBBBB", std::string(data.begin(), data.end()));
}

TEST_F(KeyedStoreTest, SmallBufferGivesTheSizeNeededAndStaysUntouched) {
  KeyedFile h = OpenText(kDictFlags | 0x8100);
  ASSERT_GE(h, 0);
  ASSERT_EQ(0, Put(h, "fig", "0123456789"));
  char key[64] = "fig";
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  int32_t size = sizeof buffer;
  // With an 8-byte buffer and a 10-byte record, both lookup paths report kNoRoom, set size to the
  // 10 bytes needed, and leave every byte of the buffer unchanged.
  EXPECT_EQ(status::kNoRoom, FindKeyedRecord(h, key, &size, buffer, nullptr));
  EXPECT_EQ(10, size);
  EXPECT_EQ(std::string(8, '#'), std::string(buffer, 8));
  size = 8;
  EXPECT_EQ(status::kNoRoom, RecStoreFetch(h, key, &size, buffer, nullptr));
  EXPECT_EQ(10, size);
  EXPECT_EQ(std::string(8, '#'), std::string(buffer, 8));
}

TEST_F(KeyedStoreTest, ThirteenthOpenAndBadHandlesGiveTheirCodes) {
  std::vector<KeyedFile> handles;
  // Handles come out in slot order, 0 to kKeyedFileSlots - 1, and the next open fails with
  // kNoHandle.
  for (int i = 0; i < kKeyedFileSlots; ++i) {
    std::string name = Path("s" + std::to_string(i));
    KeyedFile h = OpenKeyedFile(0x0114, (name + ".udc").c_str(), (name + ".key").c_str(),
                                512, TextKeyLength, CompareTextKeys, 1200, 1200, 0);
    ASSERT_EQ(i, h);
    handles.push_back(h);
  }
  EXPECT_EQ(status::kNoHandle,
            OpenKeyedFile(0x0114, Path("x.udc").c_str(), Path("x.key").c_str(), 512,
                          TextKeyLength, CompareTextKeys, 1200, 1200, 0));
  // A freed slot is the one taken next.
  ASSERT_EQ(0, CloseKeyedFile(5));
  EXPECT_EQ(5, OpenKeyedFile(0x0114, Path("x.udc").c_str(), Path("x.key").c_str(), 512,
                             TextKeyLength, CompareTextKeys, 1200, 1200, 0));
  // handles still lists 5, which now refers to the reopened x store, so each open slot is closed
  // exactly once.
  for (KeyedFile h : handles) ASSERT_EQ(0, CloseKeyedFile(h));

  char key[16] = "a";
  char buffer[16];
  int32_t size = sizeof buffer;
  int32_t value = 0;
  // Each entry point is checked with a negative handle, 12, and slot 3, which the loop above has
  // closed; all must report kNotInitialized.
  for (KeyedFile bad : {-1, 12, 3}) {  // 3 is a free slot by now
    EXPECT_EQ(status::kNotInitialized, CloseKeyedFile(bad)) << bad;
    EXPECT_EQ(status::kNotInitialized, FindKeyedRecord(bad, key, &size, buffer, &value));
    EXPECT_EQ(status::kNotInitialized, SearchKeyIndex(bad, key, &size, &value));
    EXPECT_EQ(status::kNotInitialized, RecStoreFetch(bad, key, &size, buffer, &value));
    EXPECT_EQ(status::kNotInitialized, NextKeyedRecord(bad, key, &size, buffer, &value));
    EXPECT_EQ(status::kNotInitialized, InsertKeyedRecord(bad, key, 1, "x", &value));
    EXPECT_EQ(status::kNotInitialized, DeleteKeyedRecord(bad, key));
    EXPECT_EQ(status::kNotInitialized, NextKeyedRecordValue(bad, &value));
    EXPECT_EQ(status::kNotInitialized, AddKeyedAlias(bad, key, 1, 4));
    EXPECT_EQ(status::kNotInitialized, GetKeyedFilePath(bad, buffer));
  }
}

// The edit-file configuration: number keys, read by number 0, 1, 2, ... until
// one is missing, from a store opened read only that must never be written.
TEST_F(KeyedStoreTest, ReadOnlyEditFileIsReadByNumberAndNeverWritten) {
  std::string edt = Path("doc.edt");
  std::string edx = Path("doc.edx");
  KeyedFile h = OpenKeyedFile(kEditFileWriterFlags | 0x0100, edt.c_str(), edx.c_str(),
                              16384, NumberKeyLength, CompareNumberKeys, 12000, 4000, 0);
  ASSERT_GE(h, 0);
  // Numbers are inserted out of order, with 4 missing. The record length includes the NUL, so a
  // read record can be used as a C string.
  for (int32_t n : {3, 0, 2, 1, 5}) {
    std::string record = "sentence " + std::to_string(n);
    ASSERT_EQ(0, InsertKeyedRecord(h, &n, static_cast<int32_t>(record.size() + 1),
                                   record.c_str(), nullptr));
  }
  ASSERT_EQ(0, CloseKeyedFile(h));
  std::vector<uint8_t> edt_before = ReadWholeFile(edt);
  std::vector<uint8_t> edx_before = ReadWholeFile(edx);

  h = OpenKeyedFile(kEditFileFlags, edt.c_str(), edx.c_str(), 16384, NumberKeyLength,
                    CompareNumberKeys, 12000, 4000, 0);
  ASSERT_GE(h, 0);
  std::vector<std::string> read;
  std::vector<char> buffer(61440);
  // Reading stops at the first number not found. Since 4 is absent, record 5 is never reached and
  // only 0 through 3 are read.
  for (int32_t n = 0;; ++n) {
    int32_t size = static_cast<int32_t>(buffer.size());
    int32_t key = n;
    Status st = FindKeyedRecord(h, &key, &size, buffer.data(), nullptr);
    ASSERT_GE(st, 0);
    if (st == 0) break;
    read.emplace_back(buffer.data());
  }
  EXPECT_EQ(
      (std::vector<std::string>{"sentence 0", "sentence 1", "sentence 2", "sentence 3"}),
      read);
  int32_t key = 9;
  // On a store opened with kEditFileFlags, an insert reports kBadPlug and a delete reports
  // kNotInitialized. The byte comparisons that follow show neither call changed either file.
  EXPECT_EQ(status::kBadPlug, InsertKeyedRecord(h, &key, 2, "x", nullptr));
  EXPECT_EQ(status::kNotInitialized, DeleteKeyedRecord(h, &key));
  ASSERT_EQ(0, CloseKeyedFile(h));
  EXPECT_EQ(edt_before, ReadWholeFile(edt));
  EXPECT_EQ(edx_before, ReadWholeFile(edx));
}

// Keys equal up to a "#"; what follows is a variant of the stored spelling.
int32_t CompareUpToHash(const void* a, const void* b) {
  const char* x = static_cast<const char*>(a);
  const char* y = static_cast<const char*>(b);
  while (*x != '\0' && *x != '#' && *x == *y) ++x, ++y;
  auto end = [](char c) { return c == '#' ? '\0' : c; };
  return static_cast<unsigned char>(end(*x)) - static_cast<unsigned char>(end(*y));
}

TEST_F(KeyedStoreTest, ALoneBigKeyIsReplacedOverAndOverInItsPage) {
  // One key of about a third of the page, stored again at each replacement
  // under a spelling of another length.
  KeyedFile h = OpenText(kDictFlags | 0x8100, 256, 4096, 4096, CompareUpToHash);
  ASSERT_GE(h, 0);
  std::string stem(70, 'w');
  for (int round = 0; round < 12; ++round) {
    // The key is a 70-character stem plus '#' and 1 to 3 'v's, so its length cycles through 72, 73
    // and 74. Under CompareUpToHash each round replaces the same key.
    std::string key = stem + "#" + std::string(static_cast<size_t>(1 + round % 3), 'v');
    ASSERT_EQ(0, Put(h, key, "rec-" + key)) << round;
    char found[256];
    // Searching by the bare stem matches the stored key, and FindKeyedRecord copies the stored
    // spelling back into found. The 256-byte buffer leaves room for that longer spelling.
    std::snprintf(found, sizeof found, "%s", stem.c_str());
    char buffer[128];
    int32_t size = sizeof buffer;
    ASSERT_EQ(1, FindKeyedRecord(h, found, &size, buffer, nullptr));
    EXPECT_EQ(key, found);
  }
  ASSERT_EQ(0, CloseKeyedFile(h));
  // After twelve replacements the key file still has one page, so replacing the key caused no
  // split.
  EXPECT_EQ(1u, KeyFileView(Path("user.key")).pages.size());
}

TEST_F(KeyedStoreTest, DataReadOnlyStoreReadsButNeverAdds) {
  KeyedFile h = OpenText(kDictFlags | 0x8100, 256, 4096, 4096);
  ASSERT_GE(h, 0);
  for (const char* key : {"ant", "bee", "cat"})
    ASSERT_EQ(0, Put(h, key, std::string("rec-") + key));
  ASSERT_EQ(0, CloseKeyedFile(h));
  std::vector<uint8_t> data_before = ReadWholeFile(Path("user.udc"));
  std::vector<uint8_t> dir_before = ReadWholeFile(Path("user.dir"));

  // With kKeyedDataReadOnly, the store still returns two distinct open streams and serves lookups
  // and walks. Put reports kBadPlug and a delete reports kNotInitialized, and the data and
  // directory files stay byte for byte the same.
  h = OpenText(kDictFlags | kKeyedDataReadOnly, 256, 4096, 4096);
  ASSERT_GE(h, 0);
  std::FILE* data = nullptr;
  std::FILE* keys = nullptr;
  ASSERT_EQ(0, GetKeyedFileStreams(h, &data, &keys));
  EXPECT_NE(nullptr, data);
  EXPECT_NE(nullptr, keys);
  EXPECT_NE(data, keys);
  std::string record;
  EXPECT_EQ(1, Get(h, "bee", &record));
  EXPECT_EQ("rec-bee", record);
  EXPECT_EQ(status::kBadPlug, Put(h, "dog", "rec-dog"));
  EXPECT_EQ(status::kNotInitialized, DeleteKeyedRecord(h, "ant"));
  EXPECT_EQ((std::vector<std::string>{"ant", "bee", "cat"}), Walk(h));
  ASSERT_EQ(0, CloseKeyedFile(h));
  EXPECT_EQ(data_before, ReadWholeFile(Path("user.udc")));
  EXPECT_EQ(dir_before, ReadWholeFile(Path("user.dir")));
}

TEST_F(KeyedStoreTest, AcknowledgedRecordsAreInTheFilesBeforeClose) {
  KeyedFile writer = OpenText(kDictFlags | 0x8100, 256, 8192, 8192);
  ASSERT_GE(writer, 0);
  std::vector<std::string> keys;
  for (int i = 0; i < 60; ++i) {
    // 7919 is 919 modulo 1000, and 919 shares no factor with 1000, so the 60 keys are distinct.
    // For example, i = 1 gives word919 and i = 2 gives word838.
    keys.push_back("word" + std::to_string(i * 7919 % 1000));
    ASSERT_EQ(0, Put(writer, keys.back(), "rec-" + keys.back()));
  }
  ASSERT_EQ(1, DeleteKeyedRecord(writer, keys[10].c_str()));
  // A second reader opened now, as after a crash of the writer, sees all that
  // was acknowledged.
  KeyedFile reader = OpenText(kDictFlags | kKeyedReadOnly, 256);
  ASSERT_GE(reader, 0);
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string record;
    EXPECT_EQ(i == 10 ? 0 : 1, Get(reader, keys[i], &record)) << keys[i];
    if (i != 10) {
      EXPECT_EQ("rec-" + keys[i], record);
    }
  }
  // Of the 60 keys, only keys[10] was deleted, so the walk returns 59.
  EXPECT_EQ(keys.size() - 1, Walk(reader).size());
}

TEST_F(KeyedStoreTest, OpeningNeverTruncatesAFileThatRefusesUpdate) {
  // A write-only file cannot be opened for update; it must not be recreated.
  std::string data = Path("locked.udc");
  keyed_store_test::WriteWholeFile(data, std::vector<uint8_t>(100, 'Z'));
  // Mode 0222 lets the file be written but not read, so it cannot be opened for update. The
  // scratch directory is opened up so that a lowered user can still reach it.
  ASSERT_EQ(0, ::chmod(data.c_str(), 0222));
  ASSERT_EQ(0, ::chmod(scratch_.path().c_str(), 0777));
  bool root = ::geteuid() == 0;
  // Root ignores permission bits, so a root run switches to another effective uid around the open
  // and restores root before the assertions.
  if (root && ::seteuid(65534) != 0) GTEST_SKIP() << "cannot drop root rights";
  KeyedFile h = OpenKeyedFile(0x0004, data.c_str(), nullptr, 256, TextKeyLength,
                              CompareTextKeys, 1200, 1200, 0);
  if (root) {
    ASSERT_EQ(0, ::seteuid(0));
  }
  EXPECT_EQ(status::kCannotOpen, h);
  ::chmod(data.c_str(), 0644);
  EXPECT_EQ(std::vector<uint8_t>(100, 'Z'), ReadWholeFile(data));
}

TEST_F(KeyedStoreTest, DirectoryFileSitsBesideADataFileInADottedFolder) {
  std::filesystem::create_directories(scratch_.path() / "my.dicts");
  // The data file has no extension but its folder name has a dot. The directory file must be
  // user.dir beside it, not a name derived from the dotted folder.
  std::string data = (scratch_.path() / "my.dicts" / "user").string();
  KeyedFile h = OpenKeyedFile(kDictFlags, data.c_str(), (data + ".key").c_str(), 512,
                              TextKeyLength, CompareTextKeys, 1200, 1200, 0);
  ASSERT_GE(h, 0);
  ASSERT_EQ(0, Put(h, "fig", "rec-fig"));
  char path[kKeyedPathSize];
  ASSERT_EQ(0, GetKeyedFilePath(h, path));
  // GetKeyedFilePath returns the data file path exactly as it was passed to OpenKeyedFile.
  EXPECT_EQ(data, path);
  ASSERT_EQ(0, CloseKeyedFile(h));
  EXPECT_TRUE(std::filesystem::exists(scratch_.path() / "my.dicts" / "user.dir"));
  EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "my.dir"));
}

TEST_F(KeyedStoreTest, SharedKeysCountTheirReferences) {
  KeyedFile h = OpenText(kDictFlags | 0x8100);
  ASSERT_GE(h, 0);
  int32_t value = 0;
  ASSERT_EQ(0, Put(h, "go", "rec-go", &value));
  // Each alias adds a key that points at the same directory entry as go, raising its count to 3.
  // Deleting keys lowers the count, and the record stays readable through went until the last key
  // is gone.
  ASSERT_EQ(0, AddKeyedAlias(h, "went", 6, value));
  ASSERT_EQ(0, AddKeyedAlias(h, "gone", 6, value));
  int32_t offset = 0;
  int32_t refs = 0;
  ASSERT_EQ(0, ReadKeyedDirEntry(h, value, &offset, &refs));
  EXPECT_EQ(3, refs);
  ASSERT_EQ(1, DeleteKeyedRecord(h, "go"));
  ASSERT_EQ(1, DeleteKeyedRecord(h, "gone"));
  std::string record;
  EXPECT_EQ(1, Get(h, "went", &record));
  EXPECT_EQ("rec-go", record);
  ASSERT_EQ(1, DeleteKeyedRecord(h, "went"));
  ASSERT_EQ(0, ReadKeyedDirEntry(h, value, &offset, &refs));
  EXPECT_EQ(0, refs);
  // An entry whose count has dropped to 0 refuses new aliases with kDirEntryUnused. value + 8 lies
  // past the entries written so far and is refused as a bad argument.
  EXPECT_EQ(status::kDirEntryUnused, AddKeyedAlias(h, "goes", 6, value));
  EXPECT_EQ(status::kBadArgument, AddKeyedAlias(h, "goes", 6, value + 8));
  ASSERT_EQ(0, CloseKeyedFile(h));

  // Without a directory there is neither deleting nor sharing.
  h = OpenKeyedFile(0x0114, Path("plain.udc").c_str(), Path("plain.key").c_str(), 512,
                    TextKeyLength, CompareTextKeys, 1200, 1200, 0);
  ASSERT_GE(h, 0);
  ASSERT_EQ(0, Put(h, "go", "x"));
  EXPECT_EQ(status::kNotInitialized, DeleteKeyedRecord(h, "go"));
  EXPECT_EQ(status::kNotInitialized, AddKeyedAlias(h, "went", 1, 4));
  EXPECT_EQ(status::kNotInitialized, ReadKeyedDirEntry(h, 4, &offset, &refs));
}

// data points at the stop letter. The function returns -1 to end the walk at a key starting with
// that letter, 1 to pass over a key starting with a vowel, and 0 to accept the key.
int32_t SkipVowelKeys(const void* data, const void* key) {
  const char* text = static_cast<const char*>(key);
  if (text[0] == *static_cast<const char*>(data)) return -1;  // the stop letter
  return std::strchr("aeiou", text[0]) != nullptr ? 1 : 0;
}

TEST_F(KeyedStoreTest, MatchingWalkPassesOverAcceptsAndStops) {
  KeyedFile h = OpenText(kDictFlags | 0x8100, 128, 4096, 4096);
  ASSERT_GE(h, 0);
  for (const char* key :
       {"ant", "bee", "cat", "eel", "elk", "fox", "gnu", "owl", "yak", "zebu"}) {
    ASSERT_EQ(0, Put(h, key, std::string("rec-") + key));
  }
  ASSERT_EQ(1, DeleteKeyedRecord(h, "fox"));
  char key[64];
  char buffer[64];
  int32_t size = sizeof buffer;
  // The walk is positioned on ant, the first key; the matching walk below starts after it.
  ASSERT_EQ(1, RecStoreFetch(h, key, &size, buffer, nullptr));
  EXPECT_STREQ("ant", key);
  const char stop = 'y';
  std::vector<std::string> accepted;
  // From ant the walk accepts bee and cat, passes over eel and elk, and accepts gnu. It then
  // passes over owl and stops at yak. fox would have been accepted, so its absence shows that
  // deleted keys are not offered. Each size is the record length: "rec-" plus the key.
  for (;;) {
    size = sizeof buffer;
    Status st = NextKeyedEntryMatching(h, key, &stop, SkipVowelKeys, &size, nullptr);
    ASSERT_GE(st, 0);
    if (st == 0) break;
    accepted.emplace_back(key);
    EXPECT_EQ(static_cast<int32_t>(std::strlen(key) + 4), size);
  }
  EXPECT_EQ((std::vector<std::string>{"bee", "cat", "gnu"}), accepted);
}

// The caller's text matches every stored key that begins with it.
int32_t ComparePrefixIgnoringCase(const void* a, const void* b) {
  // a is the caller's text and b the stored key. The stored key is cut to the caller's length,
  // then compared ignoring case. For example, "BUS" against "busan" compares "BUS" with "bus",
  // which is equal.
  size_t n = std::strlen(static_cast<const char*>(a));
  std::string head(static_cast<const char*>(b), strnlen(static_cast<const char*>(b), n));
  return CompareTextKeysIgnoringCase(a, head.c_str());
}

TEST_F(KeyedStoreTest, StoredKeyComesBackAndOwnCompareFindsIt) {
  KeyedFile h =
      OpenText(kDictFlags | 0x8100, 8192, 81920, 256000, CompareTextKeysIgnoringCase);
  ASSERT_GE(h, 0);
  ASSERT_EQ(0, Put(h, "Seoul", "rec-Seoul"));
  ASSERT_EQ(0, Put(h, "busan", "rec-busan"));
  char key[64] = "SEOUL";
  char buffer[64];
  int32_t size = sizeof buffer;
  // The case-insensitive compare finds Seoul for SEOUL and overwrites key with the stored
  // spelling.
  ASSERT_EQ(1, FindKeyedRecord(h, key, &size, buffer, nullptr));
  EXPECT_STREQ("Seoul", key);
  // Replacing stores the new spelling of the key.
  ASSERT_EQ(0, Put(h, "SeOuL", "rec-SeOuL"));
  std::strcpy(key, "seoul");
  size = sizeof buffer;
  ASSERT_EQ(1, SearchKeyIndex(h, key, &size, nullptr));
  EXPECT_STREQ("SeOuL", key);
  // 9 is the length of "rec-SeOuL", the record that replaced the first one.
  EXPECT_EQ(9, size);
  // A prefix search in place of the store's own compare.
  char stored[64] = {};
  size = sizeof buffer;
  EXPECT_EQ(
      0, FindKeyedEntryBy(h, "cat", stored, ComparePrefixIgnoringCase, &size, nullptr));
  EXPECT_EQ(
      1, FindKeyedEntryBy(h, "BUS", stored, ComparePrefixIgnoringCase, &size, nullptr));
  EXPECT_STREQ("busan", stored);
  EXPECT_EQ(9, size);
}

TEST_F(KeyedStoreTest, WithoutTheWriteFlagOnlyTheKeyIsMade) {
  KeyedFile h = OpenKeyedFile(0x0114, Path("d.udc").c_str(), Path("d.key").c_str(), 512,
                              TextKeyLength, CompareTextKeys, 1200, 1200, 0);
  ASSERT_GE(h, 0);
  ASSERT_EQ(0, Put(h, "one", "11111"));
  int32_t next = 0;
  ASSERT_EQ(0, NextKeyedRecordValue(h, &next));
  // With no directory, the next value is the end of the data written so far: 5, after the 5-byte
  // record "11111".
  EXPECT_EQ(5, next);
  int32_t value = 0;
  // With the final argument 0 and no record, only the key is made. It takes value 5, but nothing
  // is written, so the next value stays 5, the data file stays 5 bytes, and the record count stays
  // 1.
  ASSERT_EQ(0, RecStoreInsert(h, "two", 3, nullptr, &value, 0));
  EXPECT_EQ(5, value);
  ASSERT_EQ(0, NextKeyedRecordValue(h, &next));
  EXPECT_EQ(5, next);
  int32_t size = 16;
  char key[16] = "two";
  ASSERT_EQ(1, SearchKeyIndex(h, key, &size, &value));
  EXPECT_EQ(3, size);
  ASSERT_EQ(0, CloseKeyedFile(h));
  EXPECT_EQ(5u, ReadWholeFile(Path("d.udc")).size());
  EXPECT_EQ(1, KeyFileView(Path("d.key")).header.record_count);
}

TEST_F(KeyedStoreTest, WithoutUniqueKeysAnEqualKeyIsAddedBesideTheFirst) {
  KeyedFile h = OpenKeyedFile(0x0110, Path("d.udc").c_str(), Path("d.key").c_str(), 512,
                              TextKeyLength, CompareTextKeys, 1200, 1200, 0);
  ASSERT_GE(h, 0);
  ASSERT_EQ(0, Put(h, "run", "rec-run"));
  ASSERT_EQ(0, Put(h, "run", "rec-run"));
  ASSERT_EQ(0, Put(h, "go", "rec-go"));
  // Without unique keys the second "run" is added as a separate entry beside the first. The walk
  // returns both copies and the count is 3.
  EXPECT_EQ((std::vector<std::string>{"go", "run", "run"}), Walk(h));
  ASSERT_EQ(0, CloseKeyedFile(h));
  EXPECT_EQ(3, KeyFileView(Path("d.key")).header.record_count);
}

TEST_F(KeyedStoreTest, FullCapacitiesGiveNoRoom) {
  // A key that cannot share an empty page with its entry.
  KeyedFile h = OpenText(kDictFlags | 0x8100, 64, 1200, 1200);
  ASSERT_GE(h, 0);
  EXPECT_EQ(status::kNoRoom, Put(h, std::string(35, 'k'), "x"));
  EXPECT_EQ(0, Put(h, std::string(34, 'k'), "x"));
  ASSERT_EQ(0, CloseKeyedFile(h));
  RemoveStore();

  // A top index with room for one page only.
  h = OpenText(kDictFlags | 0x8100, 128, 24, 1200);
  ASSERT_GE(h, 0);
  Status st = 0;
  int added = 0;
  for (; added < 20 && (st = Put(h, "key" + std::to_string(added), "x")) == 0; ++added) {
  }
  EXPECT_EQ(status::kNoRoom, st);
  EXPECT_GT(added, 1);
  std::string record;
  for (int i = 0; i < added; ++i)
    EXPECT_EQ(1, Get(h, "key" + std::to_string(i), &record));
  ASSERT_EQ(0, CloseKeyedFile(h));
  RemoveStore();

  // A key heap with room for the first separator only.
  h = OpenText(kDictFlags | 0x8100, 128, 1200, 5);
  ASSERT_GE(h, 0);
  for (added = 0; added < 20 && (st = Put(h, "key" + std::to_string(added), "x")) == 0;
       ++added) {
  }
  EXPECT_EQ(status::kNoRoom, st);
  EXPECT_GT(added, 1);
}

// ---- page splits ------------------------------------------------------------------

enum class Order { kRandom, kAscending, kDescending };

struct SplitCase {
  const char* name;
  uint32_t flags;
  int32_t page_size;
  int key_count;
  // Each key is followed by up to this many repeated letters, which varies key length and so where
  // pages split.
  int max_padding;  // keys grow by up to this many bytes
  Order order;
  // Seeds the shuffle; only random orders use it.
  unsigned seed;
  // Keys are counted in sorted order from index 0, so, for example, 5 deletes keys 0, 5, 10 and so
  // on.
  int delete_every;  // with a directory: delete every n-th key (0: none)
};

// Lets gtest print a parameter by its name in failure messages instead of as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitTest : public KeyedStoreTest, public ::testing::WithParamInterface<SplitCase> {
 protected:
  // The zero-padded, fixed-width head makes string order match numeric order, whatever padding
  // follows. For example, i = 2 with max_padding 12 pads by 74 % 13 = 9 letters of 'c', giving
  // "k000002ccccccccc".
  static std::string KeyText(int i, int max_padding) {
    char head[16];
    std::snprintf(head, sizeof head, "k%06d", i);
    int padding = max_padding == 0 ? 0 : (i * 37) % (max_padding + 1);
    return head + std::string(static_cast<size_t>(padding), 'a' + i % 26);
  }

  // sorted must be in key order, which KeyText guarantees. Each key is checked by lookup, and then
  // the walk must return exactly the live keys in the same order.
  void ExpectAll(KeyedFile h, const std::vector<std::string>& sorted,
                 const std::vector<bool>& deleted, const char* when) {
    std::vector<std::string> live;
    for (size_t i = 0; i < sorted.size(); ++i) {
      std::string record;
      Status st = Get(h, sorted[i], &record);
      if (deleted[i]) {
        EXPECT_EQ(0, st) << when << ": " << sorted[i];
      } else {
        EXPECT_EQ(1, st) << when << ": " << sorted[i];
        EXPECT_EQ("rec-" + sorted[i], record) << when;
        live.push_back(sorted[i]);
      }
    }
    EXPECT_EQ(live, Walk(h)) << when;
  }
};

TEST_P(SplitTest, EveryKeyStaysFindableInOrder) {
  const SplitCase& c = GetParam();
  std::vector<int> numbers(static_cast<size_t>(c.key_count));
  for (int i = 0; i < c.key_count; ++i) numbers[static_cast<size_t>(i)] = i;
  if (c.order == Order::kDescending) std::reverse(numbers.begin(), numbers.end());
  if (c.order == Order::kRandom)
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(c.seed));
  std::vector<std::string> sorted;
  for (int i = 0; i < c.key_count; ++i) sorted.push_back(KeyText(i, c.max_padding));
  std::vector<bool> deleted(sorted.size(), false);

  // The first session opens with 0x0100 added; the reopening below uses the case's flags alone.
  KeyedFile h = OpenText(c.flags | 0x0100, c.page_size);
  ASSERT_GE(h, 0);
  for (size_t n = 0; n < numbers.size(); ++n) {
    const std::string& key = sorted[static_cast<size_t>(numbers[n])];
    ASSERT_EQ(0, Put(h, key, "rec-" + key)) << key;
    // Now and then every key so far must be findable.
    if (n % 97 == 0) {
      for (size_t m = 0; m <= n; ++m) {
        std::string record;
        ASSERT_EQ(1, Get(h, sorted[static_cast<size_t>(numbers[m])], &record))
            << "after " << n << " inserts";
      }
    }
  }
  if (c.delete_every > 0) {
    for (size_t i = 0; i < sorted.size(); i += static_cast<size_t>(c.delete_every)) {
      ASSERT_EQ(1, DeleteKeyedRecord(h, sorted[i].c_str()));
      deleted[i] = true;
    }
  }
  ExpectAll(h, sorted, deleted, "before close");
  ASSERT_EQ(0, CloseKeyedFile(h));
  // Pages live in the key file when kKeyedTwoFiles is set and in the data file otherwise. More
  // than four pages shows that splits occurred.
  KeyFileView view(Path((c.flags & kKeyedTwoFiles) != 0 ? "user.key" : "user.udc"));
  EXPECT_GT(view.pages.size(), 4u);

  h = OpenText(c.flags, c.page_size);
  ASSERT_GE(h, 0);
  ExpectAll(h, sorted, deleted, "after reopening");
  // Deleted keys come back, and further inserts still split correctly.
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (!deleted[i]) continue;
    ASSERT_EQ(0, Put(h, sorted[i], "rec-" + sorted[i]));
    deleted[i] = false;
  }
  ExpectAll(h, sorted, deleted, "after re-inserting");
  ASSERT_EQ(0, CloseKeyedFile(h));
}

// Each case's name becomes its test name, so names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(
    Splits, SplitTest,
    ::testing::Values(
        SplitCase{"DictionaryRandom", kDictFlags, 8192, 3000, 40, Order::kRandom, 1, 5},
        SplitCase{"DictionaryDescending", kDictFlags, 8192, 2000, 40, Order::kDescending,
                  0, 0},
        SplitCase{"SmallPagesRandom", kDictFlags, 256, 600, 12, Order::kRandom, 2, 3},
        SplitCase{"SmallPagesAscending", kDictFlags, 256, 400, 12, Order::kAscending, 0,
                  0},
        SplitCase{"SmallPagesDescending", kDictFlags, 256, 400, 12, Order::kDescending, 0,
                  4},
        SplitCase{"BigKeysOneOrTwoAPage", kDictFlags, 256, 150, 100, Order::kRandom, 3,
                  2},
        SplitCase{"OneFileNoDirectory", 0x0004, 128, 500, 8, Order::kRandom, 4, 0},
        SplitCase{"OneFileDescending", 0x0004, 128, 300, 8, Order::kDescending, 0, 0},
        SplitCase{"WriteThrough", kDictFlags | 0x8000, 256, 400, 12, Order::kRandom, 5,
                  7},
        SplitCase{"FirstOfEqualSearch", 0x0010, 256, 400, 12, Order::kRandom, 6, 0}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST_F(KeyedStoreTest, WalkStartsBehindAnEmptyFirstPage) {
  // Seven keys of 20 bytes fill a 256-byte page.  Deleting the lowest three and
  // adding an eighth splits it: the first page keeps only dead entries, which
  // its rebuild drops.
  KeyedFile h = OpenText(kDictFlags | 0x8100, 256, 4096, 4096);
  ASSERT_GE(h, 0);
  // Each key is "k", 17 'a's and one digit, and the keys order by that digit.
  auto key = [](int i) { return "k" + std::string(17, 'a') + std::to_string(i); };
  for (int i = 0; i < 7; ++i) ASSERT_EQ(0, Put(h, key(i), "rec-" + key(i)));
  for (int i = 0; i < 3; ++i) ASSERT_EQ(1, DeleteKeyedRecord(h, key(i).c_str()));
  ASSERT_EQ(0, Put(h, key(7), "rec-" + key(7)));
  std::vector<std::string> expected = {key(3), key(4), key(5), key(6), key(7)};
  EXPECT_EQ(expected, Walk(h));
  ASSERT_EQ(0, CloseKeyedFile(h));

  KeyFileView view(Path("user.key"));
  ASSERT_EQ(2u, view.pages.size());
  // The first page survives in the index with zero entries, and the walk must step past it.
  EXPECT_EQ(0, view.PageCount(0));
  h = OpenText(kDictFlags, 256, 4096, 4096);
  ASSERT_GE(h, 0);
  EXPECT_EQ(expected, Walk(h));
  // Keys that order before every other one go into the empty first page.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(0, Put(h, "a" + std::to_string(i), "rec-a" + std::to_string(i)));
  }
  expected.insert(expected.begin(), {"a0", "a1", "a2"});
  EXPECT_EQ(expected, Walk(h));
}

}  // namespace
