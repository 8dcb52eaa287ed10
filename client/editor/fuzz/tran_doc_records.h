// Document files made of raw parts, for the tests of the document reader and
// the seeds of its fuzz target: one record's fixed part with the values
// given as they stand (lengths and counts need not agree), and a file of one
// such record behind a header made by the file's own encoder.

#ifndef VELL_CLIENT_EDITOR_FUZZ_TRAN_DOC_RECORDS_H_
#define VELL_CLIENT_EDITOR_FUZZ_TRAN_DOC_RECORDS_H_

#include <cstdint>
#include <string>

#include "client/editor/model/tran_doc_file.h"
#include "platform/little_endian.h"

namespace tran_doc_records {

// A record: its length, its data block's length, the lengths of its source
// and translation (each with its NUL) and the word at 14 (the span bytes, or
// anything in the older format), then |rest|.
inline std::string Record(uint32_t length, uint32_t data, uint16_t source,
                          uint16_t translation, uint16_t spans, const std::string& rest) {
  std::string r(16, '\0');
  auto* p = reinterpret_cast<uint8_t*>(r.data());
  little_endian::StoreI32(p, static_cast<int32_t>(length));
  little_endian::StoreI32(p + 4, static_cast<int32_t>(data));
  little_endian::StoreI16(p + 10, static_cast<int16_t>(source));
  little_endian::StoreI16(p + 12, static_cast<int16_t>(translation));
  little_endian::StoreI16(p + 14, static_cast<int16_t>(spans));
  return r + rest;
}

// A file of |format| that holds |record| alone.
inline std::string OneRecordFile(uint8_t format, const std::string& record) {
  TranDocHeader h;
  h.format = format;
  h.marker = 1;
  h.infoSize = 4;
  h.headChunk = h.tailChunk = 0xFFFF;
  h.firstRecord = tran_doc::kHeaderBytes;
  h.recordCount = 1;
  h.recordBytes = static_cast<uint32_t>(record.size());
  std::string bytes(tran_doc::kHeaderBytes, '\0');
  EncodeTranDocHeader(h, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes + record;
}

}  // namespace tran_doc_records

#endif  // VELL_CLIENT_EDITOR_FUZZ_TRAN_DOC_RECORDS_H_
