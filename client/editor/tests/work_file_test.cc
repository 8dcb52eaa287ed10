/*
 * Checks the text buffer and the work-file model through their C functions. It covers buffer
 * growth and NUL handling, where work files live and how they are named, how entries keep their
 * two parts in reusable slots, how a deleted entry comes back, and how chunks and a loaded chunk
 * index are read against the pool. Every test gets its file from editor_fixtures::PrivateWorkFile
 * and holds it in a WorkFilePtr, so WorkFileClose runs whenever the test returns, after a failed
 * ASSERT too. The tests rely on the fixture's TestWorkBase as the folder setting, and the one test
 * that changes it sets it back.
 */
#include "client/editor/model/work_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/editor/fuzz/work_file_fuzz_input.h"
#include "client/editor/model/editor_status.h"
#include "client/editor/model/text_buf.h"
#include "client/editor/tests/editor_fixtures.h"
#include "platform/tests/test_files.h"

namespace {

using editor_fixtures::PrivateWorkFile;

// Lets std::unique_ptr give the file back through WorkFileClose; the first naming test shows that
// closing also removes the file from disk.
struct Closer {
  void operator()(WorkFile* wf) const { WorkFileClose(wf); }
};
using WorkFilePtr = std::unique_ptr<WorkFile, Closer>;

// A buffer that was never appended to has no bytes, and reads here as "" so that comparisons never
// touch a null pointer.
std::string Text(const TextBuf& buf) {
  return buf.bytes ? std::string(buf.bytes, buf.length) : "";
}

TEST(TextBufTest, GrowsByStepsAndLeavesOutNuls) {
  TextBuf buf;
  // The first byte allocates one step of 4000 bytes.
  ASSERT_EQ(TextBufAppendChar(&buf, 'x'), 1);
  EXPECT_EQ(buf.capacity, 4000);
  // A NUL character is refused with 0 and the length stays at 1, so the buffer's text never holds
  // a NUL of its own.
  EXPECT_EQ(TextBufAppendChar(&buf, '\0'), 0);
  EXPECT_EQ(buf.length, 1);
  TextBufClear(&buf);
  // The append succeeds, but its NUL is left out, and the text stays terminated one byte past its
  // length.
  ASSERT_EQ(TextBufAppend(&buf, "a\0b", 3), 1);
  EXPECT_EQ(Text(buf), "ab");
  EXPECT_EQ(buf.bytes[buf.length], '\0');
  TextBufDropFront(&buf, 1);
  EXPECT_EQ(Text(buf), "b");
  TextBuf empty;
  // A reservation rounds up to whole steps: 9000 needs three steps of 4000, which gives 12000. A
  // negative size is refused.
  ASSERT_EQ(TextBufReserve(&empty, 9000), 1);
  EXPECT_EQ(empty.capacity, 12000);
  EXPECT_EQ(TextBufReserve(&empty, -1), 0);
}

TEST(WorkFileTest, LivesInAPrivateFolderUnderAUniqueName) {
  // The folder is the base with "work" added, whether or not the base ends in a slash.
  EXPECT_EQ(WorkFileFolderFor("/x/prog"), "/x/prog/work");
  EXPECT_EQ(WorkFileFolderFor("/x/prog/"), "/x/prog/work");
  // Two files with the same number still get different paths.
  WorkFilePtr first(PrivateWorkFile(7, false));
  WorkFilePtr second(PrivateWorkFile(7, false));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->path, second->path);
  const std::filesystem::path path(first->path);
  EXPECT_EQ(path.parent_path(), WorkFileFolderFor(editor_fixtures::TestWorkBase()));
  // rfind with position 0 tests for a prefix: the number 7 appears zero-padded to five digits.
  EXPECT_EQ(path.filename().string().rfind("#EJ00007.", 0), 0u) << path;
  struct stat st;
  ASSERT_EQ(::stat(path.parent_path().c_str(), &st), 0);
  // Only the permission bits are compared, so the folder must be open to its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::string name = first->path;
  // The reset runs WorkFileClose, and the file is gone afterwards.
  first.reset();
  EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(WorkFileTest, RefusesAFolderThatOthersCanReplace) {
  test_files::ScratchFolder scratch("work-link");
  const std::string base = scratch.Path("base");
  std::filesystem::create_directories(scratch.Path("elsewhere"));
  std::filesystem::create_directories(base);
  // The "work" folder is a symbolic link to another folder, so creation must fail and write
  // nothing through the link.
  std::filesystem::create_directory_symlink(scratch.Path("elsewhere"), base + "/work");
  SetWorkFileFolder(base.c_str());
  EXPECT_EQ(WorkFileCreate(1, false), nullptr);
  // The fixture's folder is set back before the last check, so the tests that follow run against
  // it.
  SetWorkFileFolder(editor_fixtures::TestWorkBase().c_str());
  EXPECT_TRUE(std::filesystem::is_empty(scratch.Path("elsewhere")));
}

TEST(WorkFileTest, EntriesKeepTheirPartsInSlots) {
  WorkFilePtr wf(PrivateWorkFile(1, false));
  ASSERT_TRUE(wf);
  // Inserting at i - 1 adds empty entries with no parts; the 257 of them leave room for 512
  // entries.
  for (int i = 0; i < 257; ++i)
    ASSERT_EQ(WorkFileInsert(wf.get(), i - 1, 0, nullptr, 0, nullptr, 0), 1);
  EXPECT_EQ(wf->entryCapacity, 512);
  // Entries without parts take no bytes in the file.
  EXPECT_EQ(wf->fileEnd, 0u);
  // 40 bytes do not fit the empty slot: a new slot of 64 at the end.
  const std::string part1(30, 'd');
  const std::string part2(10, 's');
  ASSERT_EQ(WorkFileWriteEntry(wf.get(), 5, part1.data(), 30, part2.data(), 10), 1);
  // The slot is a byte offset in the file: entry 5 got the first slot, at 0.
  EXPECT_EQ(wf->entries[5].slot, 0u);
  EXPECT_EQ(wf->fileEnd, 64u);
  // Smaller parts reuse the slot.
  ASSERT_EQ(WorkFileWriteEntry(wf.get(), 5, "abc", 3, "de", 2), 1);
  EXPECT_EQ(wf->fileEnd, 64u);
  // Entry 5 still holds the slot at 0, so the next 40 bytes get a new slot of 64 at offset 64.
  ASSERT_EQ(WorkFileWriteEntry(wf.get(), 6, part1.data(), 30, part2.data(), 10), 1);
  EXPECT_EQ(wf->entries[6].slot, 64u);

  char p1[8];
  char p2[8];
  uint32_t l1 = sizeof p1;
  uint32_t l2 = sizeof p2;
  uint16_t value = 9;
  // Entry 5 was inserted with value 0, so the 9 set before the call shows that the value is
  // overwritten.
  ASSERT_EQ(WorkFileReadEntry(wf.get(), 5, &value, p1, &l1, p2, &l2), 1);
  EXPECT_EQ(std::string(p1, l1), "abc");
  EXPECT_EQ(std::string(p2, l2), "de");
  EXPECT_EQ(value, 0);
  // A buffer too small for a part is refused, not overrun.
  l1 = sizeof p1;
  // Part one of entry 6 is 30 bytes and p1 holds 8, so the read fails, records kBufferTooSmall and
  // sets the length to 0.
  EXPECT_EQ(WorkFileReadEntry(wf.get(), 6, nullptr, p1, &l1, nullptr, nullptr), 0);
  EXPECT_EQ(wf->status, editor_status::kBufferTooSmall);
  EXPECT_EQ(l1, 0u);
  // Index 257 is one past the last of the 257 entries.
  EXPECT_EQ(WorkFileReadEntry(wf.get(), 257, nullptr, nullptr, nullptr, nullptr, nullptr),
            0);
}

TEST(WorkFileTest, DeletedEntryComesBack) {
  WorkFilePtr wf(PrivateWorkFile(2, false));
  ASSERT_TRUE(wf);
  for (uint16_t v = 1; v <= 3; ++v)
    ASSERT_EQ(WorkFileInsert(wf.get(), 100, v, "x", 1, "y", 1), 1);
  // Deleting entry 1 (value 2) returns 2 and moves value 3 into its place; the results 2 and 4
  // here equal the number of entries after each call.
  EXPECT_EQ(WorkFileDeleteEntry(wf.get(), 1), 2);
  EXPECT_EQ(wf->entries[1].value, 3);
  // An insertion in between keeps the deleted entry too.
  ASSERT_EQ(WorkFileInsert(wf.get(), -1, 9, nullptr, 0, nullptr, 0), 1);
  EXPECT_EQ(WorkFileRestoreEntry(wf.get(), 2), 4);
  // The restored entry brings back both its value and its part length.
  EXPECT_EQ(wf->entries[2].value, 2);
  EXPECT_EQ(wf->entries[2].part1Length, 1u);
  // Index 9 lies past the four entries, so both calls give -1.
  EXPECT_EQ(WorkFileDeleteEntry(wf.get(), 9), -1);
  EXPECT_EQ(WorkFileRestoreEntry(wf.get(), 9), -1);
}

TEST(WorkFileTest, FirstChunkIsTheHeadAndNotAFailure) {
  WorkFilePtr wf(PrivateWorkFile(3, true));
  ASSERT_TRUE(wf);
  TextBuf head;
  TextBufAppend(&head, "<html>", 6);
  TextBuf middle;
  TextBufAppend(&middle, "<p>", 3);
  // The first chunk of a chunked file becomes its head chunk and reports kHeadChunkAppended, which
  // converted to 16 bits equals kNoChunk.
  EXPECT_EQ(WorkFileAppendChunk(wf.get(), &head), kHeadChunkAppended);
  EXPECT_EQ(static_cast<uint16_t>(kHeadChunkAppended), kNoChunk);
  EXPECT_EQ(wf->headChunk, 0);
  // The chunk after the head is numbered 1, and the tail chunk that follows is numbered 2.
  EXPECT_EQ(WorkFileAppendChunk(wf.get(), &middle), 1);
  WorkFileAppendTailChunk(wf.get(), &head);
  EXPECT_EQ(wf->tailChunk, 2);
  TextBuf out;
  // A successful read of a chunk returns 2.
  EXPECT_EQ(WorkFileGetHeadChunk(wf.get(), &out), 2);
  EXPECT_EQ(Text(out), "<html>");
  EXPECT_EQ(WorkFileGetChunk(wf.get(), 1, &out), 2);
  EXPECT_EQ(Text(out), "<p>");
  // Three chunks at 8 index bytes each make 24 bytes.
  EXPECT_EQ(WorkFileChunkIndexSize(wf.get()), 24);

  WorkFilePtr plain(PrivateWorkFile(4, false));
  ASSERT_TRUE(plain);
  // A file made without chunks refuses the head chunk with a failure value other than
  // kHeadChunkAppended, so a caller can tell a refusal from a head.
  const int failed = WorkFileAppendChunk(plain.get(), &head);
  EXPECT_LT(failed, 0);
  EXPECT_NE(failed, kHeadChunkAppended);
}

TEST(WorkFileTest, ChunksFromAFileAreCheckedAgainstThePool) {
  WorkFilePtr wf(PrivateWorkFile(5, true));
  ASSERT_TRUE(wf);
  const std::vector<work_file_fuzz::Chunk> chunks = {
      {0, 3}, {3, 2}, {4, 2}, {6, 0}, {7, 1}, {0xFFFFFFFF, 2}, {2, 0xFFFFFFFF}};
  std::vector<uint8_t> index = work_file_fuzz::IndexBytes(chunks);
  ASSERT_EQ(
      WorkFileLoadChunkIndex(wf.get(), index.data(), static_cast<uint32_t>(index.size())),
      1);
  ASSERT_EQ(WorkFileLoadChunkText(wf.get(), "abc\0ef", 6), 1);
  struct Case {
    int32_t number;
    int result;
    std::string text;
  } cases[] = {{0, 2, "abc"}, {1, 2, "e"}, {2, 2, "ef"}, {3, 2, ""}, {4, 1, ""},
               {5, 1, ""},    {6, 1, ""},  {7, 0, ""},   {-1, 0, ""}};
  for (const Case& c : cases) {
    TextBuf out;
    EXPECT_EQ(WorkFileGetChunk(wf.get(), c.number, &out), c.result) << c.number;
    EXPECT_EQ(Text(out), c.text) << c.number;
  }
  // More chunks than the 16-bit chunk numbers can name are refused.
  EXPECT_EQ(WorkFileSizeChunkIndex(wf.get(), 8u * 70000), 0);
  EXPECT_EQ(wf->chunkCount, 7);
  // The pool is kept byte for byte, NULs and all.
  EXPECT_EQ(wf->pool.length, 6);
  EXPECT_EQ(std::memcmp(wf->pool.bytes, "abc\0ef", 6), 0);
}

}  // namespace
