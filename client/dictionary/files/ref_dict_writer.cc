/*
 * Builds plain entry records and writes a whole reference dictionary from the entries collected by
 * RefDictWriter. Write first checks every entry, then sorts the entries in the kind's key order
 * and groups keys that compare equal into homographs. It then writes the data file, the header
 * followed by one scrambled record per entry, while gathering each index record's key, count,
 * offset and length. The index is written through WriteDictDbFile only after the data file has
 * closed without error.
 */
#include "client/dictionary/files/ref_dict_writer.h"

#include <algorithm>
#include <cstdio>

#include "client/dictionary/files/dict_db_writer.h"
#include "client/dictionary/files/ref_dict_keys.h"

std::string MakeRefDictRecord(
    const std::vector<std::pair<uint8_t, std::string>>& fields) {
  // Example: {{10, "run"}} becomes 00 00 0A r u n 00 00, eight bytes.
  std::string record(refdict::kLeadingBytes, '\0');
  for (const auto& [code, text] : fields) {
    record += static_cast<char>(code);
    record.append(text.c_str());  // a text ends at its first NUL
    record += '\0';
  }
  record += '\0';
  return record;
}

int32_t RefDictWriter::Write(const std::string& base, uint32_t per_block,
                             bool big_endian_index, std::string* message) {
  const bool english = kind_ == kEnglish;
  auto compare = english ? CompareEngKeys : CompareDbcsKeys;
  // Every entry is checked before any file is opened, so a refused entry leaves nothing written.
  for (const RefDictWriterEntry& e : entries_) {
    for (const auto& field : e.fields) {
      if (!refdict::IsFieldCode(field.first)) {
        *message = "the entry \"" + e.key + "\" has the unknown field code " +
                   std::to_string(field.first);
        return refdict::kBadRecord;
      }
    }
    // Byte 1 is the homograph mark, so a key holding it could not be told apart from a numbered
    // homograph.
    if (e.key.empty() || e.key.find('\0') != std::string::npos ||
        e.key.find(kHomographMark) != std::string::npos) {
      *message = "an entry has an empty key or one with a control byte";
      return refdict::kBadRecord;
    }
  }
  // Entries whose keys sort as one are homographs: each key's record counts
  // them, and English keys carry their number after the homograph mark.
  std::vector<const RefDictWriterEntry*> sorted;
  for (const RefDictWriterEntry& e : entries_) sorted.push_back(&e);
  // The stable sort keeps entries with equal keys in the order they were added, which fixes their
  // homograph numbers.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](const RefDictWriterEntry* a, const RefDictWriterEntry* b) {
                     return compare(a->key.c_str(), b->key.c_str()) < 0;
                   });
  struct Keyed {
    std::string key;
    uint8_t count;
    const RefDictWriterEntry* entry;
  };
  std::vector<Keyed> keyed;
  for (size_t i = 0; i < sorted.size();) {
    size_t end = i + 1;
    // A group runs while keys compare equal to its first one; keys that differ only in case, like
    // "US" and "us", are not equal and form separate groups.
    while (end < sorted.size() &&
           compare(sorted[i]->key.c_str(), sorted[end]->key.c_str()) == 0)
      ++end;
    // The count and the English homograph number each take one byte, hence the limit of 255.
    if (end - i > 255) {
      *message = "the key \"" + sorted[i]->key + "\" has more than 255 entries";
      return refdict::kBadRecord;
    }
    for (size_t k = i; k < end; ++k) {
      std::string key = sorted[k]->key;
      // A lone English entry keeps its plain key; double-byte homographs keep identical keys and
      // carry only their count.
      if (english && end - i > 1) {
        key += kHomographMark;
        key += static_cast<char>(k - i + 1);
      }
      keyed.push_back({key, static_cast<uint8_t>(end - i), sorted[k]});
    }
    i = end;
  }

  const std::string data_path = base + (english ? ".ewd" : ".wed");
  const std::string index_path = base + (english ? ".ewx" : ".wex");
  FILE* data = std::fopen(data_path.c_str(), "wb");
  if (data == nullptr) {
    *message = "cannot write " + data_path;
    return refdict::kDataOpenFailed;
  }
  uint8_t header[refdict::kHeaderSize];
  EncodeRefDictHeader(info_, header);
  bool ok = std::fwrite(header, 1, sizeof header, data) == sizeof header;
  // Records follow the 256-byte header: the first starts at offset 256, and an 8-byte record moves
  // the next one to 264.
  uint64_t offset = sizeof header;
  std::vector<DictDbWriterRecord> records;
  records.reserve(keyed.size());
  for (const Keyed& k : keyed) {
    std::string record = MakeRefDictRecord(k.entry->fields);
    ScrambleRecord(reinterpret_cast<uint8_t*>(record.data()), record.size());
    ok = ok && std::fwrite(record.data(), 1, record.size(), data) == record.size();
    DictDbWriterRecord r;
    r.record = k.key;
    r.record += '\0';
    r.record += static_cast<char>(k.count);
    r.first = static_cast<uint32_t>(offset);
    r.second = static_cast<uint32_t>(record.size());
    records.push_back(std::move(r));
    offset += record.size();
  }
  // The file is closed even after a failed write, and a failed close also fails the whole write.
  ok = std::fclose(data) == 0 && ok;
  // The index holds 32-bit offsets, so a data file that ends past UINT32_MAX bytes is refused.
  if (!ok || offset > UINT32_MAX) {
    *message = "cannot write " + data_path;
    return refdict::kShortWrite;
  }
  const int32_t st = WriteDictDbFile(index_path, records, per_block, big_endian_index);
  if (st < 0) {
    *message = "cannot write " + index_path + " (status " + std::to_string(st) + ")";
    return st;
  }
  return 0;
}
