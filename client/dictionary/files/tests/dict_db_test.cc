/*
 * Tests DictDb over files that WriteDictDbFile writes into scratch paths, covering exact finds,
 * ordered walks both ways, placement on missing and equal keys, open modes, memory images,
 * deletion written back on close, writer exclusion, and damaged files that must fail with a
 * status. PlainDb supplies the one comparison DictDb needs, so the expected orders are plain byte
 * orders. Each test writes its own file, opens it with DictDbOpenFile and reads records back
 * through the small helpers below, which expect each record to be a NUL-terminated key followed by
 * "tail".
 */
#include "client/dictionary/files/dict_db.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/dictionary/files/dict_db_writer.h"
#include "platform/file_bytes.h"

namespace {

// Keys in byte order.
class PlainDb : public DictDb {
 public:
  // strcmp makes byte order the key order, so the lowercase keys of kKeys are already sorted.
  int DictDbCompareKeys(const char* key, const char* stored) const override {
    return std::strcmp(key, stored);
  }
};

// Tests reuse a name across loop passes, so each pass overwrites the previous file at the same
// path.
std::string Scratch(const std::string& name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/dict_db_" + name;
}

// Each record is the key, a NUL, then "tail", so reading a record as a C string gives just its
// key. Record n carries first = 1000 + n and second = 2000 + n, which lets a test tell which of
// several equal keys it landed on.
std::vector<DictDbWriterRecord> Records(const std::vector<std::string>& keys) {
  std::vector<DictDbWriterRecord> records;
  uint32_t n = 0;
  for (const std::string& key : keys) {
    DictDbWriterRecord r;
    r.record = key + '\0' + "tail";
    r.first = 1000 + n;
    r.second = 2000 + n;
    ++n;
    records.push_back(r);
  }
  return records;
}

std::string CurrentKey(const DictDb& db) {
  char buffer[256];
  uint32_t size = sizeof buffer;
  if (db.DictDbReadRecord(&size, buffer) != 1) return "<none>";
  return buffer;
}

// DictDbGetRecordValues puts the record's second value in its first argument and its first value
// in its second (see the checks of a and b below), so b holds "first".
uint32_t CurrentFirst(const DictDb& db) {
  uint32_t a = 0, b = 0;
  db.DictDbGetRecordValues(&a, &b);
  return b;
}

// A failed read leaves the result empty.
std::string Bytes(const std::string& path) {
  std::string bytes;
  file_bytes::Read(path, &bytes);
  return bytes;
}

void Store(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(file_bytes::Write(path, bytes));
}

// Little-endian: bytes 01 02 03 04 at |at| give 0x04030201, built from the highest byte down.
uint32_t Le32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

void PutLe32(std::string* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<char>(v >> (8 * i));
}

// With 3 records per block these ten keys fill blocks [apple banana cherry] [date elder fig]
// [grape kiwi lemon] [mango], so walks and searches cross block borders.
const std::vector<std::string> kKeys = {"apple", "banana", "cherry", "date",  "elder",
                                        "fig",   "grape",  "kiwi",   "lemon", "mango"};

// The parameter chooses the big-endian file; kFlagSwapped is expected exactly for that one.
class DictDbOrderTest : public testing::TestWithParam<bool> {};

// Every key is found with its values, in both byte orders, and the walk
// forward and back meets every record in order across block borders.
TEST_P(DictDbOrderTest, FindsEveryKeyAndWalksBothWays) {
  const std::string path = Scratch(GetParam() ? "big.db" : "little.db");
  ASSERT_EQ(WriteDictDbFile(path, Records(kKeys), 3, GetParam()), 0);
  PlainDb db;
  ASSERT_EQ(db.DictDbOpenFile(path, "r", 0, 0, 0), 0);
  EXPECT_EQ((db.flags() & dictdb::kFlagSwapped) != 0, GetParam());
  for (size_t i = 0; i < kKeys.size(); ++i) {
    ASSERT_EQ(db.DictDbFind(kKeys[i].c_str()), 1) << kKeys[i];
    EXPECT_EQ(CurrentKey(db), kKeys[i]);
    uint32_t a = 0, b = 0;
    ASSERT_EQ(db.DictDbGetRecordValues(&a, &b), 1);
    EXPECT_EQ(a, 2000 + i);
    EXPECT_EQ(b, 1000 + i);
  }
  std::vector<std::string> forward, back;
  // DictDbFirst and DictDbNext return 1 while a record is current, and any other result ends the
  // walk.
  for (int32_t st = db.DictDbFirst(); st == 1; st = db.DictDbNext())
    forward.push_back(CurrentKey(db));
  EXPECT_EQ(forward, kKeys);
  for (int32_t st = db.DictDbLast(); st == 1; st = db.DictDbPrev())
    back.insert(back.begin(), CurrentKey(db));
  EXPECT_EQ(back, kKeys);
  EXPECT_EQ(db.DictDbClose(), 0);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, DictDbOrderTest, testing::Bool());

// A missing key leaves the file between its neighbours: the next step gives
// the following key, in the same block or the next one.
TEST(DictDbTest, MissingKeyStandsBetweenItsNeighbours) {
  // Traced with the blocks of kKeys: "bb" falls inside the first block and is followed by cherry;
  // "coconut" falls after its last record, so the next step must cross to date in the second
  // block; "zzz" lies past mango, the last record.
  const std::string path = Scratch("neighbours.db");
  ASSERT_EQ(WriteDictDbFile(path, Records(kKeys), 3, false), 0);
  const struct {
    const char* sought;
    const char* next;  // nullptr: none follows
  } kCases[] = {
      {"aaa", "apple"},    {"bb", "cherry"}, {"coconut", "date"},
      {"durian", "elder"}, {"zzz", nullptr},
  };
  PlainDb db;
  ASSERT_EQ(db.DictDbOpenFile(path, "r", 0, 0, 0), 0);
  for (const auto& c : kCases) {
    // A miss returns 0 and leaves no current record, yet DictDbNext still moves on to the upper
    // neighbour.
    ASSERT_EQ(db.DictDbFind(c.sought), 0) << c.sought;
    EXPECT_EQ(CurrentKey(db), "<none>");
    if (c.next == nullptr) {
      EXPECT_EQ(db.DictDbNext(), 0) << c.sought;
    } else {
      ASSERT_EQ(db.DictDbNext(), 1) << c.sought;
      EXPECT_EQ(CurrentKey(db), c.next) << c.sought;
    }
  }
}

// Equal keys across a block border: the find positions on the first of
// them, at the end of the block before.
TEST(DictDbTest, FindGoesBackToEqualRecordsOfTheBlockBefore) {
  const std::string path = Scratch("equal.db");
  // Two records per block give [a b] [b b] [c]; the first "b" is record 1, the last record of the
  // first block.
  ASSERT_EQ(WriteDictDbFile(path, Records({"a", "b", "b", "b", "c"}), 2, false), 0);
  PlainDb db;
  ASSERT_EQ(db.DictDbOpenFile(path, "r", 0, 0, 0), 0);
  ASSERT_EQ(db.DictDbFind("b"), 1);
  EXPECT_EQ(CurrentFirst(db), 1001u);  // the second record, in the first block
  ASSERT_EQ(db.DictDbNext(), 1);
  EXPECT_EQ(CurrentFirst(db), 1002u);
  // The first record of a block whose block before holds no equal key.
  ASSERT_EQ(db.DictDbFind("c"), 1);
  // Record 4 opens the third block; the block before ends with "b", so the find stays where it is.
  EXPECT_EQ(CurrentFirst(db), 1004u);
}

TEST(DictDbTest, SearchOfAnEmptyTableGivesTheNeighboursBeforeEverything) {
  const std::string path = Scratch("empty_table.db");
  ASSERT_EQ(WriteDictDbFile(path, {}, 4, false), 0);
  PlainDb db;
  ASSERT_EQ(db.DictDbOpenFile(path, "r", 0, 0, 0), 0);
  // A hand-made table over an eight-byte buffer that holds no records.
  uint8_t head[8] = {8, 0, 0, 0, 0, 0, 0, 0};
  DictDbTable table;
  table.base = head;
  table.capacity = sizeof head;
  // Searching it returns 0 with lower 0 and upper 1, which puts the upper neighbour past the end.
  EXPECT_EQ(db.DictDbSearch(&table, head, "x"), 0u);
  EXPECT_EQ(table.lower, 0u);
  EXPECT_EQ(table.upper, 1u);
  EXPECT_EQ(table.StepNext(), 0);  // the upper neighbour is past the end
  EXPECT_EQ(db.DictDbFind("x"), 0);
}

TEST(DictDbTest, RecordBufferTooSmallCopiesNothingAndSaysTheSize) {
  const std::string path = Scratch("small.db");
  ASSERT_EQ(WriteDictDbFile(path, Records({"abcdef"}), 4, false), 0);
  PlainDb db;
  ASSERT_EQ(db.DictDbOpenFile(path, "r", 0, 0, 0), 0);
  ASSERT_EQ(db.DictDbFind("abcdef"), 1);
  char buffer[4] = {'x', 'x', 'x', 'x'};
  uint32_t size = sizeof buffer;
  // The record "abcdef\0tail" needs 11 bytes, so the 4-byte buffer is refused, |size| is set to
  // the length needed, and the buffer is not touched.
  EXPECT_EQ(db.DictDbReadRecord(&size, buffer), dictdb::kTooLarge);
  EXPECT_EQ(size, 11u);  // "abcdef", NUL, "tail"
  EXPECT_EQ(buffer[0], 'x');
}

TEST(DictDbTest, EmptyFileBecomesANewDatabaseInTheWritingModesOnly) {
  for (const char* mode : {"r+", "w+"}) {
    // mode[0] gives "new_r.db" and "new_w.db".
    const std::string path = Scratch(std::string("new_") + mode[0] + ".db");
    Store(path, "");
    PlainDb db;
    ASSERT_EQ(db.DictDbOpenFile(path, mode, 0, 0, 0), 0) << mode;
    EXPECT_TRUE(db.flags() & dictdb::kFlagNewFile);
    EXPECT_EQ(db.DictDbClose(), 0);
    const std::string bytes = Bytes(path);
    // A new file's close writes the header only; its index offset at byte 32 equals kHeaderSize,
    // so the index begins right after the header.
    ASSERT_EQ(bytes.size(), dictdb::kHeaderSize) << mode;
    EXPECT_EQ(bytes.substr(0, 4), "DBII");
    EXPECT_EQ(Le32(bytes, 32), dictdb::kHeaderSize);  // the index offset
  }
  const std::string path = Scratch("new_read.db");
  Store(path, "");
  PlainDb db;
  // Read-only mode does not create a database from an empty file and reports a short read.
  EXPECT_EQ(db.DictDbOpenFile(path, "r", 0, 0, 0), dictdb::kShortRead);
  EXPECT_FALSE(db.is_open());
  EXPECT_EQ(db.DictDbOpenFile(path, "a", 0, 0, 0), dictdb::kBadMode);
  EXPECT_EQ(db.DictDbOpenFile(Scratch("no/such/file"), "r", 0, 0, 0),
            dictdb::kOpenFailed);
}

TEST(DictDbTest, MemoryImageReadsTheSameRecords) {
  const std::string path = Scratch("image.db");
  ASSERT_EQ(WriteDictDbFile(path, Records(kKeys), 2, false), 0);
  PlainDb db;
  // A mode with a numeric suffix; the test expects it to read the same records as the plain "r"
  // mode.
  ASSERT_EQ(db.DictDbOpenFile(path, "r1048576", 0, 0, 0), 0);
  for (const std::string& key : kKeys) {
    ASSERT_EQ(db.DictDbFind(key.c_str()), 1) << key;
    EXPECT_EQ(CurrentKey(db), key);
  }
}

// A record deleted in an update is gone when the file is read again; the
// other records stay.
TEST(DictDbTest, DeletedRecordIsWrittenBackOnClose) {
  for (const char* mode : {"r+", "r+65536"}) {
    const std::string path = Scratch("delete.db");
    // Each pass writes a fresh file, so the second mode does not start from the first pass's
    // deletion.
    ASSERT_EQ(WriteDictDbFile(path, Records(kKeys), 4, false), 0);
    {
      PlainDb db;
      ASSERT_EQ(db.DictDbOpenFile(path, mode, 0, 0, 0), 0);
      ASSERT_EQ(db.DictDbFind("banana"), 1);
      EXPECT_EQ(db.DictDbDeleteRecord(), 0);
      // The inner scope ends the writer before the file is read again.
      EXPECT_EQ(db.DictDbClose(), 0);
    }
    PlainDb db;
    ASSERT_EQ(db.DictDbOpenFile(path, "r", 0, 0, 0), 0);
    EXPECT_EQ(db.DictDbFind("banana"), 0) << mode;
    EXPECT_EQ(db.DictDbFind("cherry"), 1) << mode;
    EXPECT_EQ(db.DictDbFind("apple"), 1) << mode;
    // A second reader opens the file while |db| still holds it.
    PlainDb reader;
    ASSERT_EQ(reader.DictDbOpenFile(path, "r", 0, 0, 0), 0);
    // kBadMode comes back even though this reader has found no record.
    EXPECT_EQ(reader.DictDbDeleteRecord(), dictdb::kBadMode);  // read-only
  }
}

TEST(DictDbTest, SecondWriterIsKeptOut) {
  const std::string path = Scratch("locked.db");
  ASSERT_EQ(WriteDictDbFile(path, Records(kKeys), 4, false), 0);
  PlainDb writer, second, reader;
  ASSERT_EQ(writer.DictDbOpenFile(path, "r+", 0, 0, 0), 0);
  // While |writer| holds the file in "r+", a second "r+" open fails, but a reader still gets in.
  EXPECT_EQ(second.DictDbOpenFile(path, "r+", 0, 0, 0), dictdb::kOpenFailed);
  EXPECT_EQ(reader.DictDbOpenFile(path, "r", 0, 0, 0), 0);
}

// Damaged files: the open or the look-up fails with its status, and nothing
// is read outside the file's buffers (the sanitizer builds check that).
TEST(DictDbTest, DamagedFilesFailWithTheirStatus) {
  const std::string good_path = Scratch("good.db");
  ASSERT_EQ(WriteDictDbFile(good_path, Records(kKeys), 3, false), 0);
  const std::string good = Bytes(good_path);
  // As this test reads the header, the index size is at byte 8, the pool size at byte 12, and the
  // first block's offset is at byte 44 (36 + 8), the start of the index entries.
  const uint32_t index_size = Le32(good, 8);
  const uint32_t pool_size = Le32(good, 12);
  const size_t first_block = Le32(good, 36 + 8);
  struct Case {
    const char* name;
    void (*damage)(std::string* b, size_t index_size, size_t pool_size, size_t block);
    int32_t open_status;
    int32_t find_status;
  };
  const Case kCases[] = {
      {"version 2", [](std::string* b, size_t, size_t, size_t) { (*b)[4] = 2; },
       dictdb::kBadFormat, 0},
      {"signature", [](std::string* b, size_t, size_t, size_t) { (*b)[0] = 'X'; },
       dictdb::kBadFormat, 0},
      {"header cut", [](std::string* b, size_t, size_t, size_t) { b->resize(20); },
       dictdb::kShortRead, 0},
      {"index size beyond the file",
       [](std::string* b, size_t, size_t, size_t) { PutLe32(b, 8, 0x7FFFFFF0); },
       dictdb::kBadFormat, 0},
      {"index count beyond the index",
       [](std::string* b, size_t, size_t, size_t) { PutLe32(b, 36 + 4, 1000); },
       dictdb::kBadFormat, 0},
      {"key offset beyond the pool",
       [](std::string* b, size_t, size_t pool, size_t) {
         // Points the first index entry's key offset five bytes past the end of the pool.
         PutLe32(b, 36 + 8 + 8, static_cast<uint32_t>(pool + 5));
       },
       dictdb::kBadFormat, 0},
      {"index key without its NUL",
       [](std::string* b, size_t index, size_t pool, size_t) {
         // The pool follows the index, from byte 36 + index size; replacing every NUL in it leaves
         // every index key unterminated.
         for (size_t i = 36 + index; i < 36 + index + pool; ++i)
           if ((*b)[i] == '\0') (*b)[i] = 'z';
       },
       dictdb::kBadFormat, 0},
      {"block length beyond the block buffer",
       [](std::string* b, size_t, size_t, size_t) { PutLe32(b, 36 + 8 + 4, 0x10000); },
       dictdb::kBadFormat, 0},
      {"block past the end of the file",
       [](std::string* b, size_t, size_t, size_t) {
         // The first block starts four bytes before the end, so the open still succeeds and only
         // the look-up reads short.
         PutLe32(b, 36 + 8, static_cast<uint32_t>(b->size() - 4));
       },
       0, dictdb::kShortRead},
      {"record count beyond the block",
       [](std::string* b, size_t, size_t, size_t block) { PutLe32(b, block + 8, 500); },
       0, dictdb::kBadFormat},
      {"record past the block",
       [](std::string* b, size_t, size_t, size_t block) {
         // Moves the offset of the first record of the first block far past the block.
         PutLe32(b, block + 12 + 8, 4000);
       },
       0, dictdb::kBadFormat},
      {"record length that does not fit",
       [](std::string* b, size_t, size_t, size_t block) {
         PutLe32(b, block + 12 + 12, 0xFFFFFFF0);
       },
       0, dictdb::kBadFormat},
      {"record key without its NUL",
       [](std::string* b, size_t, size_t, size_t block) {
         // The first record's bytes run from block + offset for its length; each NUL in them is
         // replaced.
         const size_t at = Le32(*b, block + 12 + 8);
         const size_t n = Le32(*b, block + 12 + 12);
         for (size_t i = block + at; i < block + at + n; ++i)
           if ((*b)[i] == '\0') (*b)[i] = 'q';
       },
       0, dictdb::kBadFormat},
  };
  for (const Case& c : kCases) {
    std::string bytes = good;
    // Every case damages a fresh copy of the good file, so no two cases are combined.
    c.damage(&bytes, index_size, pool_size, first_block);
    const std::string path = Scratch("damaged.db");
    Store(path, bytes);
    PlainDb db;
    const int32_t opened = db.DictDbOpenFile(path, "r", 0, 0, 0);
    EXPECT_EQ(opened, c.open_status) << c.name;
    // A failed open must leave the database closed.
    if (opened < 0) {
      EXPECT_FALSE(db.is_open()) << c.name;
      continue;
    }
    EXPECT_EQ(db.DictDbFind("apple"), c.find_status) << c.name;
    // A failed look-up also leaves no current record.
    EXPECT_EQ(CurrentKey(db), "<none>") << c.name;
    // The other blocks still read.
    EXPECT_EQ(db.DictDbFind("mango"), 1) << c.name;
  }
}

}  // namespace
