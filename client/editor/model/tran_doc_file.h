// The translation document file (".edp"): a 192-byte header, four section
// blocks (translation settings, dictionary settings, the chunk index and the
// chunk text of the work file), then one record per sentence.  All numbers
// are little-endian; texts are CP949 and end in NUL.
//
// Header (every byte not listed is 0):
//   4 u8 format (3; 2 or less: the older record layout)   5 u8 marker (1)
//   8 signature "Pell Works Ltd." with its NUL, 16 bytes   24 u16 infoSize (4)
//   26 u16 headChunk   28 u16 tailChunk (0xFFFF none)      62 u8 mode
//   64 u32 recordBytes   68 u32 firstRecord   72 u16 recordCount
//   80, 96, 112, 128: the sections of the dictionary settings, translation
//   settings, chunk index and chunk text, 16 bytes each: size u32, offset
//   u32, present u16.
// Record: recordLength u32, dataLength u32, workValue u16, sourceBytes u16,
//   translationBytes u16, spansLength u16 (format 3), the info, the source
//   and translation texts with their NULs, a pad byte to make the fixed part
//   even, the packed spans, the data (the server's translation data).
//
// Writing goes to a new file beside the target, which only replaces the
// target when the header has been rewritten and everything reached the disk
// (TranDocRewriteHeader); a failed or abandoned save leaves the old file as
// it was.  Reading bounds everything by the file's size and by the buffers
// of TranDocSentence, and refuses format versions above 3.
//
// The handle keeps the code of the last failure in |status|: -2000 the file
// could not be opened or created, -2001 flushing or closing failed, -2002 a
// bad header, a bad record or a failed read, -2003 a failed seek, -2004 a
// failed write, -9998 an unknown format version, -1002 a caller's buffer too
// small.

#ifndef VELL_CLIENT_EDITOR_MODEL_TRAN_DOC_FILE_H_
#define VELL_CLIENT_EDITOR_MODEL_TRAN_DOC_FILE_H_

#include <cstdint>
#include <cstdio>
#include <string>

#include "client/editor/model/text_store.h"

namespace tran_doc {

inline constexpr uint32_t kHeaderBytes = 192;
inline constexpr uint32_t kReserved0 = 0;
inline constexpr uint32_t kFormat = 4;
inline constexpr uint32_t kMarker = 5;
inline constexpr uint32_t kSignature = 8;
inline constexpr uint32_t kSignatureBytes = 16;
inline constexpr uint32_t kInfoSize = 24;
inline constexpr uint32_t kHeadChunk = 26;
inline constexpr uint32_t kTailChunk = 28;
inline constexpr uint32_t kReserved30 = 30;
inline constexpr uint32_t kMode = 62;
inline constexpr uint32_t kRecordBytes = 64;
inline constexpr uint32_t kFirstRecord = 68;
inline constexpr uint32_t kRecordCount = 72;
inline constexpr uint32_t kRecordsRead = 74;
inline constexpr uint32_t kDictSection = 80;
inline constexpr uint32_t kTranSection = 96;
inline constexpr uint32_t kChunkIndexSection = 112;
inline constexpr uint32_t kChunkTextSection = 128;
inline constexpr uint32_t kReservedTail = 144;

inline constexpr uint32_t kSectionBytes = 16;
inline constexpr uint32_t kSectionSize = 0;
inline constexpr uint32_t kSectionOffset = 4;
inline constexpr uint32_t kSectionPresent = 8;

static_assert(kSignature + kSignatureBytes == kInfoSize);
static_assert(kInfoSize + 2 == kHeadChunk && kHeadChunk + 2 == kTailChunk);
static_assert(kTailChunk + 2 == kReserved30 && kReserved30 + 32 == kMode);
static_assert(kMode + 2 == kRecordBytes && kRecordBytes + 4 == kFirstRecord);
static_assert(kFirstRecord + 4 == kRecordCount && kRecordCount + 2 == kRecordsRead);
static_assert(kRecordsRead + 6 == kDictSection);
static_assert(kDictSection + kSectionBytes == kTranSection);
static_assert(kTranSection + kSectionBytes == kChunkIndexSection);
static_assert(kChunkIndexSection + kSectionBytes == kChunkTextSection);
static_assert(kChunkTextSection + kSectionBytes == kReservedTail);
static_assert(kReservedTail + 48 == kHeaderBytes);
static_assert(kSectionPresent + 2 + 6 == kSectionBytes);

// The record head.
inline constexpr uint32_t kRecordLength = 0;
inline constexpr uint32_t kDataLength = 4;
inline constexpr uint32_t kWorkValue = 8;
inline constexpr uint32_t kSourceBytes = 10;
inline constexpr uint32_t kTranslationBytes = 12;
inline constexpr uint32_t kSpansLength = 14;
inline constexpr uint32_t kRecordHeadBytes = 16;
static_assert(kSpansLength + 2 == kRecordHeadBytes);

inline constexpr uint8_t kCurrentFormat = 3;
inline constexpr char kSignatureText[] = "Pell Works Ltd.";
static_assert(sizeof kSignatureText <= kSignatureBytes);
inline constexpr uint16_t kSentenceInfoBytes = sizeof(SentenceInfo);

// The largest fixed part (head, info, texts, pad) of any record read: a
// record of a side of 1024 bytes and more stays far below it.
inline constexpr uint32_t kMaxFixedPart = 8096;
// The largest text of a record, with its NUL.
inline constexpr uint32_t kMaxRecordText = kMaxFixedPart - kRecordHeadBytes;
// The largest spans block (its length is a u16) and data block (the
// server's translation data of one sentence).
inline constexpr uint32_t kMaxSpansBlock = 0xFFFF;
inline constexpr uint32_t kMaxDataBlock = 65536;

// The length of a record's fixed part.
constexpr uint32_t FixedPartBytes(uint32_t infoSize, uint32_t sourceBytes,
                                  uint32_t translationBytes) {
  return (infoSize + sourceBytes + translationBytes + 17) & ~1u;
}
static_assert(FixedPartBytes(4, 4, 1) == 26);

enum Section { kTranSettings, kDictSettings, kChunkIndex, kChunkText, kSectionCount };

}  // namespace tran_doc

struct TranDocSection {
  uint32_t size = 0;
  uint32_t offset = 0;
  uint16_t present = 0;
};

struct TranDocHeader {
  uint8_t format = 0;
  uint8_t marker = 0;
  uint16_t infoSize = 0;
  uint16_t headChunk = 0;
  uint16_t tailChunk = 0;
  uint8_t mode = 0;
  uint32_t recordBytes = 0;
  uint32_t firstRecord = 0;
  uint16_t recordCount = 0;
  uint16_t recordsRead = 0;  // kept in memory only
  TranDocSection sections[tran_doc::kSectionCount];
};

// The 192 bytes of |header| as the file keeps them, and back.  Decoding
// takes every field as it stands; TranDocOpen checks them.
void EncodeTranDocHeader(const TranDocHeader& header, uint8_t* out);
void DecodeTranDocHeader(const uint8_t* bytes, TranDocHeader* header);

// One sentence record as read, in buffers large enough for any record the
// reader accepts.
struct TranDocSentence {
  uint16_t workValue = 0;
  SentenceInfo info;
  char source[tran_doc::kMaxRecordText];
  char translation[tran_doc::kMaxRecordText];
  uint16_t spansLength = 0;
  uint8_t spans[tran_doc::kMaxSpansBlock];
  uint32_t dataLength = 0;
  uint8_t data[tran_doc::kMaxDataBlock];
};

struct TranDocFile {
  std::FILE* stream = nullptr;
  TranDocHeader header;
  uint32_t writeOffset = 0;
  int32_t status = 0;
  // Reading: the file's size and where the next record starts.
  uint64_t fileSize = 0;
  uint64_t nextRecord = 0;
  // Writing: the target and the new file that replaces it.
  bool writing = false;
  bool headerRewritten = false;
  bool writeFailed = false;
  std::string target;
  std::string temporary;
};

TranDocFile* NewTranDocFile();
// Frees the handle; a save that was not finished is abandoned.
void DeleteTranDocFile(TranDocFile* file);

int TranDocCreate(TranDocFile* file, const char* path);
int TranDocWriteTranSettings(TranDocFile* file, const void* bytes, uint32_t size);
int TranDocWriteDictSettings(TranDocFile* file, const void* bytes, uint32_t size);
int TranDocWriteChunkIndex(TranDocFile* file, const void* bytes, uint32_t size);
int TranDocWriteChunkText(TranDocFile* file, const void* bytes, uint32_t size);
// Null texts are written as absent (0 bytes).  A record that the reader
// would refuse is refused here (status -1002).
int TranDocWriteSentence(TranDocFile* file, uint16_t workValue, const char* source,
                         const char* translation, const SentenceInfo& info,
                         const void* data, uint32_t dataLength, const void* spans,
                         uint32_t spansLength);
void TranDocSetHeaderInfo(TranDocFile* file, uint8_t mode, uint16_t headChunk,
                          uint16_t tailChunk);
// Writes the header again and closes; the new file then replaces the target.
int TranDocRewriteHeader(TranDocFile* file);

int TranDocOpen(TranDocFile* file, const char* path);
uint8_t TranDocGetHeaderInfo(const TranDocFile* file, uint16_t* headChunk,
                             uint16_t* tailChunk);
// The section's size when it was read, 0 for an empty section, -1 on a
// failure (and kBufferTooSmall when it is larger than |capacity|).
int64_t TranDocReadTranSettings(TranDocFile* file, void* buffer, uint32_t capacity);
int64_t TranDocReadDictSettings(TranDocFile* file, void* buffer, uint32_t capacity);
uint32_t TranDocChunkIndexSize(const TranDocFile* file);
uint32_t TranDocChunkTextSize(const TranDocFile* file);
int64_t TranDocReadChunkIndex(TranDocFile* file, void* buffer, uint32_t capacity);
int64_t TranDocReadChunkText(TranDocFile* file, void* buffer, uint32_t capacity);
// 1 a record was read, 0 no more records or a failure (status says which).
int TranDocReadSentence(TranDocFile* file, TranDocSentence* record);
// Closes; for a save that TranDocRewriteHeader did not finish the new file
// is removed and the target stays as it was.
int TranDocClose(TranDocFile* file);

#endif  // VELL_CLIENT_EDITOR_MODEL_TRAN_DOC_FILE_H_
