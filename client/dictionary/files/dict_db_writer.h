// Writes a complete DictDb file (dict_db.h) from records sorted in the key
// order of the file's kind.  The reference dictionary builder uses it; the
// readers never insert.

#ifndef VELL_CLIENT_DICTIONARY_FILES_DICT_DB_WRITER_H_
#define VELL_CLIENT_DICTIONARY_FILES_DICT_DB_WRITER_H_

#include <cstdint>
#include <string>
#include <vector>

struct DictDbWriterRecord {
  std::string record;  // the key, its NUL, and what follows it
  uint32_t first = 0;  // the record entry's first and second values
  uint32_t second = 0;
};

// Writes |records| in their order, |per_block| to a block, little-endian
// ("DBII") or big-endian ("DBMM").  0, or dictdb::kOpenFailed,
// dictdb::kShortWrite, dictdb::kCloseFailed, or dictdb::kBadFormat for a
// record without a NUL or a file beyond 32-bit offsets.
int32_t WriteDictDbFile(const std::string& path,
                        const std::vector<DictDbWriterRecord>& records,
                        uint32_t per_block, bool big_endian);

#endif  // VELL_CLIENT_DICTIONARY_FILES_DICT_DB_WRITER_H_
