// Feeds the work file what a document file hands it (a chunk index, head and
// tail numbers, a chunk pool), then entries to store, rewrite, delete and
// restore, and finally cuts the file under them.  Chunks outside the pool are
// reported, never read; entries come back as they were stored; reads of a
// cut file fail with a status, never past a buffer.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/editor/fuzz/work_file_fuzz_input.h"
#include "client/editor/model/editor_status.h"
#include "client/editor/model/text_buf.h"
#include "client/editor/model/work_file.h"
#include "platform/process_scratch.h"

namespace {

std::string Stripped(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    if (c != '\0') out.push_back(c);
  }
  return out;
}

void CheckChunks(WorkFile* wf, const std::string& pool) {
  for (int32_t number = -1; number <= wf->chunkCount; ++number) {
    TextBuf out;
    const int result = WorkFileGetChunk(wf, number, &out);
    if (result == 2) {
      const WorkChunk& chunk = wf->chunkIndex[number];
      if (uint64_t{chunk.offset} + chunk.length > pool.size()) __builtin_trap();
      const std::string got(out.bytes ? out.bytes : "", static_cast<size_t>(out.length));
      if (got != Stripped(pool.substr(chunk.offset, chunk.length))) __builtin_trap();
    } else if (out.length != 0) {
      __builtin_trap();
    }
  }
  TextBuf out;
  WorkFileGetHeadChunk(wf, &out);
  WorkFileGetTailChunk(wf, &out);
}

bool ReadsBack(WorkFile* wf, int32_t index, const std::string& part1,
               const std::string& part2) {
  std::vector<char> p1(part1.size() + 1);
  std::vector<char> p2(part2.size() + 1);
  uint32_t l1 = static_cast<uint32_t>(p1.size());
  uint32_t l2 = static_cast<uint32_t>(p2.size());
  if (WorkFileReadEntry(wf, index, nullptr, p1.data(), &l1, p2.data(), &l2) != 1)
    return false;
  return std::string(p1.data(), l1) == part1 && std::string(p2.data(), l2) == part2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SetWorkFileFolder(process_scratch::Folder("fuzz_work_file"));
    return true;
  }();
  (void)ready;
  work_file_fuzz::Input input = work_file_fuzz::SplitInput(data, size);
  WorkFile* wf = WorkFileCreate(1, true);
  if (wf == nullptr) __builtin_trap();

  const bool loaded = WorkFileLoadChunkIndex(wf, input.index.data(),
                                             static_cast<uint32_t>(input.index.size())) &&
                      WorkFileLoadChunkText(wf, input.pool.data(),
                                            static_cast<int32_t>(input.pool.size()));
  if (!loaded) __builtin_trap();  // every index a u16 count can frame is loadable
  WorkFileSetHeadTail(wf, input.head, input.tail);
  CheckChunks(wf, input.pool);
  TextBuf more;
  TextBufAppend(&more, "<p>", 3);
  const int32_t before = wf->chunkCount;
  const int appended = WorkFileAppendChunk(wf, &more);
  if (appended != (before == 0 ? kHeadChunkAppended : before) && before < kMaxChunks) {
    __builtin_trap();
  }

  const size_t entries = std::min<size_t>(input.entries.size(), 64);
  for (size_t i = 0; i < entries; ++i) {
    const auto& [part1, part2] = input.entries[i];
    if (WorkFileInsert(wf, static_cast<int32_t>(i) - 1, static_cast<uint16_t>(i),
                       part1.data(), static_cast<uint32_t>(part1.size()), part2.data(),
                       static_cast<uint32_t>(part2.size())) != 1) {
      __builtin_trap();
    }
  }
  for (size_t i = 0; i < entries; ++i) {
    if (!ReadsBack(wf, static_cast<int32_t>(i), input.entries[i].first,
                   input.entries[i].second)) {
      __builtin_trap();
    }
  }
  if (entries >= 2) {
    // The first entry takes the second's parts, in its own slot or a new one.
    const auto& [part1, part2] = input.entries[1];
    if (WorkFileWriteEntry(wf, 0, part1.data(), static_cast<uint32_t>(part1.size()),
                           part2.data(), static_cast<uint32_t>(part2.size())) != 1 ||
        !ReadsBack(wf, 0, part1, part2) ||
        !ReadsBack(wf, 1, input.entries[1].first, input.entries[1].second)) {
      __builtin_trap();
    }
    if (WorkFileDeleteEntry(wf, 1) != static_cast<int>(entries) - 1 ||
        WorkFileRestoreEntry(wf, 1) != static_cast<int>(entries) ||
        !ReadsBack(wf, 1, input.entries[1].first, input.entries[1].second)) {
      __builtin_trap();
    }
  }

  // The file cut under the entries: reads fail, they do not overrun.
  std::fflush(wf->stream);
  const uint32_t cut = wf->fileEnd == 0 ? 0 : (input.head % (wf->fileEnd + 1));
  if (::ftruncate(::fileno(wf->stream), cut) != 0) __builtin_trap();
  for (size_t i = 0; i < entries; ++i) {
    std::vector<char> p1(wf->entries[i].part1Length + 1);
    std::vector<char> p2(wf->entries[i].part2Length + 1);
    uint32_t l1 = static_cast<uint32_t>(p1.size());
    uint32_t l2 = static_cast<uint32_t>(p2.size());
    if (WorkFileReadEntry(wf, static_cast<int32_t>(i), nullptr, p1.data(), &l1, p2.data(),
                          &l2) != 1 &&
        wf->status != editor_status::kReadFailed) {
      __builtin_trap();
    }
  }
  WorkFileClose(wf);
  return 0;
}
