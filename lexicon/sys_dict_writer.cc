/*
 * Builds the system dictionary files from headwords and their reading texts. Write merges the
 * readings of equal headwords in a map ordered by exact-case key comparison. It compiles each word
 * into a record appended to a record file image after a 24-byte header, and makes a key entry
 * pointing at that record's offset. The key entries go to WritePagedDict, then the image goes to
 * base + ".Dbs". WriteSysDict checks the arguments and turns an allocation failure into kNoMemory.
 */
#include "lexicon/sys_dict_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>

#include "engine/grammar_codes.h"
#include "lexicon/case_mode.h"
#include "lexicon/dict_record.h"
#include "lexicon/key_compare.h"
#include "lexicon/paged_dict_writer.h"
#include "lexicon/token_readings.h"

namespace {

constexpr int32_t kRecordFileHeaderBytes = 24;

struct ExactOrder {
  bool operator()(const std::string& a, const std::string& b) const {
    // Exact case keeps "Run" and "run" apart as separate headwords, whatever case mode is set
    // elsewhere.
    ScopedCaseMode exact(kCaseExact);
    return CompareDictKeys(a.c_str(), b.c_str()) < 0;
  }
};

// The readings of every headword, merged, in key order.
using WordTable = std::map<std::string, std::vector<std::string>, ExactOrder>;

PosCode CodeOfReading(const DictReading& reading) {
  // The tag is zero-filled, then gets the weight byte at 0 and the four category bytes at 1 to 4.
  char tag[kPosTagSize] = {};
  tag[0] = reading.weight;
  std::memcpy(tag + 1, reading.category, 4);
  return ParsePosTag(tag);
}

// Compiles one word's record and its key entry; status::kBadRecord when no
// reading compiled.
Status CompileWord(const std::string& headword, const std::vector<std::string>& texts,
                   int32_t offset, std::string* record_bytes, KeyIndexEntry* entry) {
  // More texts than a record holds gives kNoRoom, which Write returns, stopping the whole write.
  if (texts.size() > static_cast<size_t>(kMaxDictRecordItems)) return status::kNoRoom;
  std::vector<const char*> pointers;
  for (const std::string& t : texts) pointers.push_back(t.c_str());
  // A uint32_t buffer gives 4-byte alignment for the DictRecord cast.
  std::vector<uint32_t> words(kDictRecordMaxBytes / 4);
  auto* record = reinterpret_cast<DictRecord*>(words.data());
  Status size = CompileEntriesToRecord(headword.c_str(), 0, pointers.data(),
                                       static_cast<int32_t>(pointers.size()), record,
                                       kDictRecordMaxBytes, nullptr);
  if (size < 0) return size;
  if (record->readingCount == 0) return status::kBadRecord;
  DictRecordSections s;
  if (SplitDictRecord(record, &s) < 0) return status::kBadRecord;
  entry->key = headword;
  entry->references.push_back(MainDictReference(offset));
  // Every reading names reference index 0, the word's one main-dictionary reference, and its own
  // position i as its reading index.
  for (int32_t i = 0; i < s.record->readingCount; ++i)
    entry->readings.push_back({CodeOfReading(s.readings[i]), 0, static_cast<uint8_t>(i)});
  // Only the header and the record's stated length are kept, not the whole buffer.
  record_bytes->assign(reinterpret_cast<const char*>(record),
                       kDictRecordHeaderSize + static_cast<size_t>(record->length));
  return status::kOk;
}

Status WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return status::kCannotOpen;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // A failed close counts as a short write, since buffered bytes may not have reached the file.
  if (std::fclose(f) != 0) ok = false;
  return ok ? status::kOk : status::kShortWrite;
}

Status Write(const char* base, const std::vector<SysDictWord>& words, const char* stamp) {
  WordTable table;
  for (const SysDictWord& w : words) {
    // Empty headwords and headwords holding a NUL are refused before anything is written.
    if (w.headword.empty() || w.headword.find('\0') != std::string::npos)
      return status::kBadArgument;
    // A repeated headword adds its readings after the earlier ones, in input order.
    auto& readings = table[w.headword];
    readings.insert(readings.end(), w.readings.begin(), w.readings.end());
  }
  std::string file(kRecordFileHeaderBytes, ' ');
  // The header is 24 spaces. Stamp characters 0-7 go to bytes 0-7, and characters 9-16, after the
  // space at 8, go to bytes 8-15; bytes 16-23 stay spaces.
  std::memcpy(&file[0], stamp, 8);
  std::memcpy(&file[8], stamp + 9, 8);
  std::vector<KeyIndexEntry> entries;
  for (const auto& [headword, texts] : table) {
    std::string record;
    KeyIndexEntry entry;
    Status s =
        CompileWord(headword, texts, static_cast<int32_t>(file.size()), &record, &entry);
    // A word none of whose readings compiled is left out, and the rest are still written.
    if (s == status::kBadRecord) continue;
    if (s < 0) return s;
    file += record;
    entries.push_back(std::move(entry));
  }
  // The key files are written first, so if the record file then fails they stay on disk.
  Status s = WritePagedDict(base, entries);
  if (s < 0) return s;
  return WriteBytes(std::string(base) + ".Dbs", file);
}

}  // namespace

Status WriteSysDict(const char* base, const std::vector<SysDictWord>& words,
                    const char* stamp) {
  // The stamp must be exactly kSysDictStampLength characters with a space at index 8, the
  // separator Write skips.
  if (base == nullptr || stamp == nullptr ||
      strnlen(stamp, kSysDictStampLength + 1) != kSysDictStampLength || stamp[8] != ' ')
    return status::kBadArgument;
  try {
    return Write(base, words, stamp);
  } catch (const std::bad_alloc&) {
    return status::kNoMemory;
  }
}
