/*
 * Turns system dictionary records into the record file (base + ".Dbs") and the paged key files,
 * then reads both back to prove them. AddSysDictRecord appends each record to the build's byte
 * image and plans key entries: one under its headword and one under each inflected form, each plan
 * holding record offsets and reading references. WriteSysDictFiles sorts the plans into key order
 * and turns each into a KeyIndexEntry within the key file's limits. It then writes the key files
 * and the record file and checks both against the build. WriteSysDict compiles SysDictWord texts
 * into records and runs the same path.
 */
#include "lexicon/dictionaries/sys_dict_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/key_compare.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/sys_dict_records.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/token_readings.h"
#include "lexicon/store/paged_dict.h"
#include "lexicon/store/paged_dict_format.h"
#include "lexicon/store/paged_dict_writer.h"
#include "platform/text_encoding.h"

namespace {

// Record offsets count from the start of the file, so the first record lies just after this
// header.
constexpr int32_t kRecordFileHeaderBytes = sizeof(SysDictFileHeader);

// A key as people read it: UTF-8 when it converts, else its bytes.
std::string Shown(const std::string& cp949) {
  std::string utf8;
  if (text_encoding::Cp949ToUtf8(cp949, &utf8).ok) return "\"" + utf8 + "\"";
  return "\"" + cp949 + "\"";
}

void Tell(std::string* problem, const std::string& text) {
  if (problem != nullptr) *problem = text;
}

using KeyAndPlan = std::pair<const std::string, SysDictKeyPlan>;

bool ExactlyBefore(const KeyAndPlan* a, const KeyAndPlan* b) {
  return CompareDictKeys(a->first.c_str(), b->first.c_str()) < 0;
}

// ---- adding records -----------------------------------------------------------

Status Add(SysDictBuild* build, const void* record, size_t size) {
  if (record == nullptr || size < kDictRecordHeaderSize || size > kDictRecordMaxBytes)
    return status::kBadRecord;
  auto copy = std::make_unique<DictRecordBuffer>();
  DictRecordSections s;
  // CopyDictRecord checks the record and splits it into sections; the build stores the copy's
  // bytes, not the caller's.
  if (CopyDictRecord(record, size, copy.get(), &s) < 0) return status::kBadRecord;
  std::string headword = s.texts;
  if (headword.empty()) return status::kBadArgument;

  // The offset is the file header plus all record bytes added so far. Example: a first record with
  // a 16-byte header and a 40-byte body lies at 24, and the next at 80. The record's end must stay
  // within INT32_MAX because offsets are kept as int32_t references.
  size_t bytes = kDictRecordHeaderSize + static_cast<size_t>(s.record->length);
  int64_t offset = kRecordFileHeaderBytes + static_cast<int64_t>(build->records.size());
  if (offset + static_cast<int64_t>(bytes) > INT32_MAX) return status::kNoRoom;
  auto at = static_cast<int32_t>(offset);

  std::vector<RecordFormKey> forms;
  // Forms are found before the build changes, so a failure here leaves the build as it was.
  Status st = InflectedFormKeys(s, &forms);
  if (st < 0) return st;
  SysDictKeyPlan& own = build->keys[headword];
  // A headword may own only one record, so a second record with the same headword is refused;
  // WriteWords merges words of one headword first for this reason.
  if (own.own_record >= 0) return status::kBadArgument;
  own.own_record = at;
  HeadwordKeyReferences(s, &own.own);
  // A form key that is also some headword shares that headword's plan, so one key can collect
  // references from many records.
  for (const RecordFormKey& form : forms) {
    SysDictKeyPlan& plan = build->keys[form.text];
    for (const RecordKeyReference& r : form.references) plan.forms.push_back({at, r});
  }
  build->records.append(reinterpret_cast<const char*>(copy->bytes), bytes);
  build->record_offsets.push_back(at);
  return status::kOk;
}

// ---- key entries --------------------------------------------------------------

int IndexOf(std::vector<int32_t>* references, int32_t record) {
  // Returns the index of |record| in |references|, appending it on first sight, so each record
  // appears once per key entry and its index follows the order of first reference.
  for (size_t i = 0; i < references->size(); ++i)
    if ((*references)[i] == record) return static_cast<int>(i);
  references->push_back(record);
  return static_cast<int>(references->size() - 1);
}

void AddItem(KeyIndexEntry* entry, int reference, const RecordKeyReference& r) {
  // The reference index and group are narrowed to a byte, and MakeEntry calls this only once the
  // reference count is within kMaxReferences. An item equal in all three fields to one already
  // present is dropped.
  KeyIndexReading item{static_cast<PosCode>(r.pos_code), static_cast<uint8_t>(reference),
                       static_cast<uint8_t>(r.group)};
  for (const KeyIndexReading& k : entry->readings)
    if (k.posCode == item.posCode && k.reference == item.reference &&
        k.readingIndex == item.readingIndex)
      return;
  entry->readings.push_back(item);
}

// The key entry of one plan: its own record first, then the records whose
// forms it is, in the order they were added.  Indexes are kept in an int
// until the limits are checked.
Status MakeEntry(const std::string& key, const SysDictKeyPlan& plan, KeyIndexEntry* entry,
                 std::string* problem) {
  entry->key = key;
  std::vector<int32_t> references;
  std::vector<std::pair<int, RecordKeyReference>> items;
  if (plan.own_record >= 0) {
    // The own record is registered first, so it always gets index 0, which its items use.
    IndexOf(&references, plan.own_record);
    for (const RecordKeyReference& r : plan.own) items.push_back({0, r});
  }
  // A form of the word's own record reuses index 0; other records get 1, 2 and so on in order of
  // first appearance.
  for (const SysDictKeyPlan::FormReference& f : plan.forms)
    items.push_back({IndexOf(&references, f.record), f.reference});
  if (references.size() > static_cast<size_t>(paged_dict_format::kMaxReferences)) {
    Tell(problem, "the key " + Shown(key) + " refers to " +
                      std::to_string(references.size()) +
                      " records, more than a key entry holds (127)");
    return status::kNoRoom;
  }
  entry->references.clear();
  for (int32_t r : references) entry->references.push_back(MainDictReference(r));
  for (const auto& [reference, r] : items) AddItem(entry, reference, r);
  if (entry->readings.size() > static_cast<size_t>(paged_dict_format::kMaxReadingItems)) {
    Tell(problem, "the key " + Shown(key) + " has " +
                      std::to_string(entry->readings.size()) +
                      " reading groups, more than a key entry holds (255)");
    return status::kNoRoom;
  }
  // An entry's size is its header, its references, its reading items, and the key with its
  // terminating NUL; the whole must fit the key file's read window.
  size_t bytes = sizeof(paged_dict_format::KeyEntryHeader) +
                 paged_dict_format::kRecordReferenceBytes * entry->references.size() +
                 sizeof(paged_dict_format::KeyReadingItem) * entry->readings.size() +
                 key.size() + 1;
  if (bytes > static_cast<size_t>(paged_dict_format::kWindowBytes)) {
    Tell(problem, "the key " + Shown(key) + " needs " + std::to_string(bytes) +
                      " bytes, more than the key file's read window (2048)");
    return status::kNoRoom;
  }
  return status::kOk;
}

Status MakeEntries(const SysDictBuild& build, std::vector<KeyIndexEntry>* entries,
                   std::string* problem) {
  std::vector<const KeyAndPlan*> keys;
  keys.reserve(build.keys.size());
  for (const KeyAndPlan& key : build.keys) keys.push_back(&key);
  // The key file must be in CompareDictKeys order, under the exact case mode set by
  // WriteSysDictFiles, because CheckKeys walks it that way; the order the plans come in is not
  // relied on.
  std::sort(keys.begin(), keys.end(), ExactlyBefore);
  entries->resize(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    Status st = MakeEntry(keys[i]->first, keys[i]->second, &(*entries)[i], problem);
    if (st < 0) return st;
  }
  return status::kOk;
}

// ---- files --------------------------------------------------------------------

Status WriteRecordFile(const std::string& path, const SysDictBuild& build,
                       const char* stamp) {
  SysDictFileHeader header = {};
  std::memcpy(header.date, stamp, sizeof header.date);
  // The time part is taken from the eight bytes after the space at index 8 that IsStamp requires.
  std::memcpy(header.time, stamp + 9, sizeof header.time);
  // The stated size is the header plus all record bytes, which lets SysDictRecordsWhole tell a
  // file that was cut short.
  StateRecordFileSize(&header,
                      static_cast<int64_t>(sizeof header + build.records.size()));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return status::kCannotOpen;
  bool ok = std::fwrite(&header, sizeof header, 1, f) == 1 &&
            std::fwrite(build.records.data(), 1, build.records.size(), f) ==
                build.records.size();
  // The close is checked too, because buffered bytes may fail to reach the file only when it is
  // closed.
  if (std::fclose(f) != 0) ok = false;
  return ok ? status::kOk : status::kShortWrite;
}

// ---- reading back -------------------------------------------------------------

Status CheckRecords(const char* base, const SysDictBuild& build, std::string* problem) {
  SysDictRecords* file = OpenSysDictRecords(base);
  if (file == nullptr) {
    Tell(problem, "the record file cannot be read back");
    return status::kCannotOpen;
  }
  auto scratch = std::make_unique<DictRecordBuffer>();
  Status result = status::kOk;
  for (size_t i = 0; i < build.record_offsets.size() && result == status::kOk; ++i) {
    int32_t at = build.record_offsets[i];
    // Each record's span runs from its offset to the next record's offset, or to the end of the
    // records for the last one; taking off the file header turns an offset into a position in
    // build.records. Example: records at 24 and 80 give the span 0..56 for the first, and reading
    // it must return 80. The loop stops at the first record that fails.
    size_t from = static_cast<size_t>(at - kRecordFileHeaderBytes);
    size_t end =
        i + 1 < build.record_offsets.size()
            ? static_cast<size_t>(build.record_offsets[i + 1] - kRecordFileHeaderBytes)
            : build.records.size();
    auto* record = reinterpret_cast<DictRecord*>(scratch->bytes);
    int64_t next = ReadSysDictRecord(file, at, record);
    if (next != at + static_cast<int64_t>(end - from) ||
        std::memcmp(scratch->bytes, build.records.data() + from, end - from) != 0 ||
        ValidateDictRecord(scratch->bytes, DictRecordBytes(*record)) < 0) {
      Tell(problem, "the record at offset " + std::to_string(at) +
                        " does not read back as written");
      result = status::kBadRecord;
    }
  }
  CloseSysDictRecords(file);
  return result;
}

// The reading items of the current entry of |dict| are those of |entry|.
bool SameReadings(const PagedDict* dict, const KeyIndexEntry& entry) {
  SysKeyReading items[paged_dict_format::kMaxReadingItems];
  int32_t n = PagedDictReadings(dict, items, paged_dict_format::kMaxReadingItems);
  if (n != static_cast<int32_t>(entry.readings.size())) return false;
  for (int32_t i = 0; i < n; ++i) {
    const KeyIndexReading& want = entry.readings[static_cast<size_t>(i)];
    // Every item must come from the main file, since MakeEntry writes only MainDictReference
    // references. Each item must also point to the same record as the entry's reference at its
    // index.
    if (items[i].sourceKind != kSourceMainDict || items[i].posCode != want.posCode ||
        items[i].readingIndex != want.readingIndex ||
        static_cast<int32_t>(items[i].recordRef) != entry.references[want.reference])
      return false;
  }
  return true;
}

// Every key is found by a search of its own text, with its reading items, and
// walking the key file from its first entry meets the keys in order.
Status CheckKeys(const char* base, const std::vector<KeyIndexEntry>& entries,
                 std::string* problem) {
  PagedDict* dict = nullptr;
  Status st = LoadPagedDict(base, &dict);
  if (st < 0) {
    Tell(problem, "the key files cannot be read back");
    return st;
  }
  ScopedCaseMode exact(kCaseExact);
  Status result = status::kOk;
  for (const KeyIndexEntry& e : entries) {
    // Each key is searched with its full length as the minimum, and the entry found must hold
    // exactly that key with the same reading items.
    Status found =
        PagedDictFindFirst(dict, e.key.c_str(), static_cast<int32_t>(e.key.size()));
    const char* key = PagedDictKey(dict);
    if (found != 1 || key == nullptr || e.key != key || !SameReadings(dict, e)) {
      Tell(problem, "the key " + Shown(e.key) + " is not found as written");
      result = status::kBadRecord;
      break;
    }
  }
  if (result == status::kOk && !entries.empty()) {
    const std::string& first = entries.front().key;
    size_t seen = 0;
    // The walk starts at the first key in order and counts keys while they match the entries one
    // by one. It ends at the first mismatch or when no next entry is found.
    if (PagedDictFindFirst(dict, first.c_str(), static_cast<int32_t>(first.size())) ==
        1) {
      do {
        const char* key = PagedDictKey(dict);
        if (seen >= entries.size() || key == nullptr || entries[seen].key != key) break;
        ++seen;
      } while (PagedDictNextEntry(dict) == 1);
    }
    if (seen != entries.size()) {
      Tell(problem, "walking the key file meets " + std::to_string(seen) + " of " +
                        std::to_string(entries.size()) + " keys in order");
      result = status::kBadRecord;
    }
  }
  ClosePagedDict(dict);
  return result;
}

Status WriteFiles(const char* base, const SysDictBuild& build, const char* stamp,
                  std::string* problem) {
  // Entries are made and their limits checked before any file is written, so a key over a limit
  // leaves the files as they were.
  std::vector<KeyIndexEntry> entries;
  Status st = MakeEntries(build, &entries, problem);
  if (st < 0) return st;
  st = WritePagedDict(base, entries);
  if (st < 0) {
    Tell(problem, "the key files cannot be written");
    return st;
  }
  st = WriteRecordFile(std::string(base) + kSysDictRecordExtension, build, stamp);
  if (st < 0) {
    Tell(problem, "the record file cannot be written");
    return st;
  }
  // The record file is checked before the keys; the first failing check gives the status and the
  // problem text.
  st = CheckRecords(base, build, problem);
  if (st < 0) return st;
  return CheckKeys(base, entries, problem);
}

// ---- reading texts ------------------------------------------------------------

struct ExactOrder {
  // Orders headwords as the key file does, so words whose headwords compare equal share one map
  // entry.
  bool operator()(const std::string& a, const std::string& b) const {
    return CompareDictKeys(a.c_str(), b.c_str()) < 0;
  }
};

// Compiles one word's record into |out|; its size, status::kBadRecord when no
// reading compiled.
Status CompileWord(const std::string& headword, const std::vector<std::string>& texts,
                   DictRecordBuffer* out) {
  if (texts.size() > static_cast<size_t>(kMaxDictRecordItems)) return status::kNoRoom;
  std::vector<const char*> pointers;
  for (const std::string& t : texts) pointers.push_back(t.c_str());
  auto* record = reinterpret_cast<DictRecord*>(out->bytes);
  Status size = CompileEntriesToRecord(headword.c_str(), 0, pointers.data(),
                                       static_cast<int32_t>(pointers.size()), record,
                                       sizeof out->bytes, nullptr);
  if (size < 0) return size;
  // A word none of whose texts compiled to a reading gives kBadRecord, which WriteWords takes as a
  // word to leave out, not as an error.
  if (record->readingCount == 0) return status::kBadRecord;
  return size;
}

Status WriteWords(const char* base, const std::vector<SysDictWord>& words,
                  const char* stamp) {
  ScopedCaseMode exact(kCaseExact);
  std::map<std::string, std::vector<std::string>, ExactOrder> table;
  for (const SysDictWord& w : words) {
    // The headword is handed on as a C string, so an embedded NUL would cut it short; an empty
    // headword is refused as well.
    if (w.headword.empty() || w.headword.find('\0') != std::string::npos)
      return status::kBadArgument;
    auto& readings = table[w.headword];
    // The readings of all words with this headword are appended in input order and go into one
    // record.
    readings.insert(readings.end(), w.readings.begin(), w.readings.end());
  }
  SysDictBuild build;
  auto record = std::make_unique<DictRecordBuffer>();
  for (const auto& [headword, texts] : table) {
    Status size = CompileWord(headword, texts, record.get());
    if (size == status::kBadRecord) continue;
    if (size < 0) return size;
    Status st = AddSysDictRecord(&build, record->bytes, static_cast<size_t>(size));
    if (st < 0) return st;
  }
  return WriteSysDictFiles(base, build, stamp, nullptr);
}

bool IsStamp(const char* stamp) {
  // strnlen bounded at one past the stamp length tells a longer stamp from one of the right length
  // without reading beyond it. Only the length and the space at index 8 are checked.
  return stamp != nullptr &&
         strnlen(stamp, kSysDictStampLength + 1) == kSysDictStampLength &&
         stamp[8] == ' ';
}

}  // namespace

Status AddSysDictRecord(SysDictBuild* build, const void* record, size_t size) {
  if (build == nullptr) return status::kBadArgument;
  try {
    return Add(build, record, size);
  } catch (const std::bad_alloc&) {
    return status::kNoMemory;
  }
}

Status WriteSysDictFiles(const char* base, const SysDictBuild& build, const char* stamp,
                         std::string* problem) {
  if (base == nullptr || !IsStamp(stamp)) {
    Tell(problem, "the build stamp is not of the form YY-MM-DD hh:mm:ss");
    return status::kBadArgument;
  }
  // Exact case mode holds through the sort, the writing and the read-back, so keys are compared
  // exactly throughout.
  ScopedCaseMode exact(kCaseExact);
  try {
    return WriteFiles(base, build, stamp, problem);
  } catch (const std::bad_alloc&) {
    Tell(problem, "out of memory");
    return status::kNoMemory;
  }
}

Status WriteSysDict(const char* base, const std::vector<SysDictWord>& words,
                    const char* stamp) {
  if (base == nullptr || !IsStamp(stamp)) return status::kBadArgument;
  try {
    return WriteWords(base, words, stamp);
  } catch (const std::bad_alloc&) {
    return status::kNoMemory;
  }
}
