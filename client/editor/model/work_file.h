// The per-window work file: per-sentence data that can be large (the
// server's translation data for the sentence and its packed marked spans),
// kept in a temporary file through an in-memory table with one entry per
// sentence, and, for a document read from an HTML page, the markup around
// the sentences as numbered chunks in a text pool.
//
// Each entry points to a slot of the file that holds part 1 (translation
// data), then part 2 (packed spans), padded with zero bytes to a multiple of
// 32.  A slot too small for new parts is left behind and the entry gets a new
// one at the end; the file only grows while it is open.
//
// The file lives in a folder of this user's alone (mode 0700): "work" under
// the folder set by SetWorkFileFolder (the program's writable data folder),
// or a private temporary folder when none was set.  Its name is "#EJ" and
// the number in five digits, with a unique suffix, created exclusively, so
// that no other program or window can make it write elsewhere.
//
// Operations answer 1 or 0 as stated and keep the code of the last failure
// in |status|: -1000 a table could not grow, -1002 a caller's buffer too
// small, -2002 a failed read, -2003 a failed seek, -2004 a failed write.

#ifndef VELL_CLIENT_EDITOR_MODEL_WORK_FILE_H_
#define VELL_CLIENT_EDITOR_MODEL_WORK_FILE_H_

#include <cstdint>
#include <cstdio>
#include <string>

#include "client/editor/model/text_buf.h"

inline constexpr int32_t kWorkFileInitialEntries = 256;
inline constexpr int32_t kWorkFileInitialChunks = 256;
// Slots are rounded up to this many bytes.
inline constexpr uint32_t kWorkSlotAlign = 32;
// Chunk numbers are 16-bit and 0xFFFF means "none".
inline constexpr uint16_t kNoChunk = 0xFFFF;
inline constexpr int32_t kMaxChunks = kNoChunk;
// WorkFileAppendChunk's answer for the first chunk of a file, which becomes
// the head chunk: as a 16-bit work value it reads 0xFFFF, "the markup before
// this sentence is the head chunk".  Failures are other negative codes.
inline constexpr int kHeadChunkAppended = -1;
// WorkFileAppendChunk on a work file without a chunk index.
inline constexpr int kNoChunkIndex = -1001;
// One chunk index entry in a document file: offset, length (u32 each).
inline constexpr int32_t kChunkIndexEntryBytes = 8;

struct WorkFileEntry {
  uint32_t slot = 0;         // file offset of the entry's slot
  uint32_t part2Length = 0;  // packed spans
  uint16_t value = 0;        // the sentence's work value
  uint32_t part1Length = 0;  // translation data
};

struct WorkChunk {
  uint32_t offset = 0;  // in the pool
  uint32_t length = 0;
};

struct WorkFile {
  std::FILE* stream = nullptr;
  TextBuf pool;
  uint32_t fileEnd = 0;
  uint32_t poolOffset = 0;
  uint32_t number = 0;
  int32_t status = 0;
  uint16_t headChunk = kNoChunk;
  uint16_t tailChunk = kNoChunk;
  int32_t entryCount = 0;
  int32_t entryCapacity = 0;
  int32_t chunkCount = 0;
  int32_t chunkCapacity = 0;
  // entryCapacity + 1 places: the one past the last entry keeps the entry
  // deleted last, for WorkFileRestoreEntry.
  WorkFileEntry* entries = nullptr;
  WorkChunk* chunkIndex = nullptr;
  std::string path;
};

// The folder under which "work" is made (the program's writable data
// folder); an empty or null folder goes back to a private temporary folder.
void SetWorkFileFolder(const char* folder);
// The folder the next work file goes to: |base| + "/work" (one slash), or
// the private temporary folder for an empty base.
std::string WorkFileFolderFor(const std::string& base);

WorkFile* WorkFileCreate(uint32_t number, bool withChunkIndex);
void WorkFileClose(WorkFile* workFile);

int WorkFileInsert(WorkFile* workFile, int32_t after, uint16_t value, const void* part1,
                   uint32_t part1Length, const void* part2, uint32_t part2Length);
int WorkFileWriteEntry(WorkFile* workFile, int32_t index, const void* part1,
                       uint32_t part1Length, const void* part2, uint32_t part2Length);
// Reads entry |index|; a null buffer skips its part.  The lengths are in/out:
// the buffer's capacity in, the part's length out (0 with status -1002 and
// nothing read when the part is longer).  Null value or lengths are skipped.
int WorkFileReadEntry(WorkFile* workFile, int32_t index, uint16_t* value, void* part1,
                      uint32_t* part1Length, void* part2, uint32_t* part2Length);
int WorkFileDeleteEntry(WorkFile* workFile, int32_t index);
int WorkFileRestoreEntry(WorkFile* workFile, int32_t index);
// Puts back at |index| an entry taken out earlier, as it was: its slot still
// holds its parts, since slots are never reused.  The new count, or -1.
int WorkFilePutBackEntry(WorkFile* workFile, int32_t index, const WorkFileEntry& entry);

// Offset of the appended text in the pool, or -1 for n below 1.
int64_t WorkFileAppendText(WorkFile* workFile, const char* bytes, int32_t n);
// The chunk's number; kHeadChunkAppended for the first chunk; kNoChunkIndex
// or -1000 on failure.
int WorkFileAppendChunk(WorkFile* workFile, const TextBuf* text);
void WorkFileAppendTailChunk(WorkFile* workFile, const TextBuf* text);
// Makes the index hold (bytes + 7) / 8 entries; 0 when that is more than the
// chunk numbers can name or memory runs out.
int WorkFileSizeChunkIndex(WorkFile* workFile, uint32_t bytes);
int WorkFileReserveChunkText(WorkFile* workFile, int32_t n);
void WorkFileSetHeadTail(WorkFile* workFile, uint16_t head, uint16_t tail);
void WorkFileGetHeadTail(const WorkFile* workFile, uint16_t* head, uint16_t* tail);
// 2 copied; 1 the chunk lies outside the pool; 0 number out of range or no
// pool.  |out| is emptied first.
int WorkFileGetChunk(WorkFile* workFile, int32_t number, TextBuf* out);
int WorkFileGetHeadChunk(WorkFile* workFile, TextBuf* out);
int WorkFileGetTailChunk(WorkFile* workFile, TextBuf* out);
int32_t WorkFileChunkIndexSize(const WorkFile* workFile);

// The chunk index and pool as a document file keeps them.  The index is
// little-endian {offset, length} pairs; the pool is taken byte for byte.
// Both refuse (0) what they cannot hold; the chunks are checked against the
// pool when they are read.
int WorkFileLoadChunkIndex(WorkFile* workFile, const uint8_t* bytes, uint32_t size);
void WorkFileStoreChunkIndex(const WorkFile* workFile, uint8_t* out);
int WorkFileLoadChunkText(WorkFile* workFile, const char* bytes, int32_t size);

#endif  // VELL_CLIENT_EDITOR_MODEL_WORK_FILE_H_
