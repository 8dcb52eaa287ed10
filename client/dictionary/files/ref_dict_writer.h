// Writes a reference dictionary (ref_dict_file.h) whole: the data file with
// its header and scrambled entry records, and the index in the key order of
// the dictionary's kind.  The reference dictionary builder (tools/) uses it.

#ifndef VELL_CLIENT_DICTIONARY_FILES_REF_DICT_WRITER_H_
#define VELL_CLIENT_DICTIONARY_FILES_REF_DICT_WRITER_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/dictionary/files/ref_dict_file.h"

// One entry: its key (CP949, no NUL) and its fields in order.
struct RefDictWriterEntry {
  std::string key;
  std::vector<std::pair<uint8_t, std::string>> fields;
};

// The plain record of |fields| (two leading zero bytes, the fields, code 0);
// not scrambled.
std::string MakeRefDictRecord(const std::vector<std::pair<uint8_t, std::string>>& fields);

class RefDictWriter {
 public:
  enum Kind { kEnglish, kDoubleByte };
  explicit RefDictWriter(Kind kind) : kind_(kind) {}

  RefDictInfo& info() { return info_; }
  // Entries with the same key become homographs, numbered in the order
  // added.
  void Add(RefDictWriterEntry entry) { entries_.push_back(std::move(entry)); }
  size_t size() const { return entries_.size(); }

  // Writes base + ".ewx"/".ewd" (or ".wex"/".wed").  0, or a status with
  // |message| saying what failed.
  int32_t Write(const std::string& base, uint32_t per_block, bool big_endian_index,
                std::string* message);

 private:
  Kind kind_;
  RefDictInfo info_;
  std::vector<RefDictWriterEntry> entries_;
};

#endif  // VELL_CLIENT_DICTIONARY_FILES_REF_DICT_WRITER_H_
