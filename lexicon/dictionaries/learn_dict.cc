/*
 * Keeps at most one learning dictionary open, in the file-level state g, and runs the
 * learning-dictionary interface over the keyed store. A learnt translation is written as a
 * compiled record of one reading, and a learnt part of speech as a key item with a negative group.
 * A headword that has only learnt parts of speech gets a placeholder record. The writers
 * (LearnWord, LearnHinShi, DelLearnEntries) run their steps under a fixed case mode and always end
 * in Reopen, even after a failed step. The readers use the case mode in force. GetLearntEquiv
 * returns text that lives in g's record buffer.
 */
#include "lexicon/dictionaries/learn_dict.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lexicon/base/byte_text.h"
#include "lexicon/base/case_mode.h"
#include "lexicon/dictionaries/user_dict_entries.h"
#include "lexicon/dictionaries/user_dict_files.h"
#include "lexicon/dictionaries/user_dict_list.h"
#include "lexicon/dictionaries/word_entry.h"
#include "lexicon/entries/dict_entry_keys.h"
#include "lexicon/entries/entry_text.h"
#include "lexicon/entries/pending_entry.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/lookup_caches.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/store_key_search.h"

namespace {

// DelLearnEntries takes at most this many keys of one headword.
constexpr int kMaxDeletedKeys = 256;
// Source kinds whose readings are synthesized, not read from a dictionary.
constexpr int32_t kSynthesizedKindBits = 0x06;
// A source kind with this bit is never counted as synthesized, even when it also has a bit of
// kSynthesizedKindBits: 0x12 is not synthesized, 0x02 is.
constexpr int32_t kUserDictKindBit = 0x10;
// The dictionary flag that marks a reading for particular words only, and the
// negative reading flag.
constexpr int32_t kFlagRestricted = 0x40000;
// Head of a part of speech's placeholder record: a class letter with no
// English forms.
constexpr uint8_t kPlaceholderPos = 'X';

// handle is -1 while no dictionary is open. base is copied only after an open succeeds. flags
// holds only the low byte that SetLearnFlags keeps. equiv holds the record that GetLearntEquiv's
// returned text points into.
struct State {
  KeyedFile handle = -1;
  char base[kDictBasePathSize] = {};
  int32_t flags = 0;
  // The record of the last learnt translation handed out.
  alignas(4) uint8_t equiv[kDictRecordMaxBytes] = {};
};
State g;

// The result is the store handle, or a negative status, as OpenDictFiles returns it.
Status OpenFiles(const char* base, int32_t mode) {
  std::string data = std::string(base) + ".ldc";
  std::string key = std::string(base) + ".key";
  return OpenDictFiles(mode, kDictFileFlags, data.c_str(), key.c_str(), kDictFilePageSize,
                       kLearnDictTopCapacity, kLearnDictHeapCapacity,
                       kLearnDictDirCapacity);
}

// After every learning write: the dictionary is closed (its index written)
// and opened again while learning is on, and the look-up caches forget what
// they knew of it.
void Reopen() {
  // The files are reopened only while a learning flag is set and a dictionary is open. A failed
  // reopen leaves the handle at -1, so later writers return kLearnDictError.
  if (g.flags != 0 && g.handle >= 0) {
    CloseKeyedFile(g.handle);
    Status h = OpenFiles(g.base, kDictOpenUpdate);
    g.handle = h >= 0 ? h : -1;
  }
  // The caches are cleared even when nothing was reopened, so no look-up serves what it knew
  // before the write.
  ClearLookUpCaches();
}

bool IsSynthesizedKind(int32_t source_kind) {
  return (source_kind & kSynthesizedKindBits) != 0 &&
         (source_kind & kUserDictKindBit) == 0;
}

// Items with a group of 0 or more refer to readings of the key's record.
bool IsPosItem(const DictKeyReference& ref) { return ref.group < 0; }

// Readers undo this by casting pos_code to uint16_t and shifting right by kPosCategoryShift.
int16_t PosItemCode(int32_t category) {
  return static_cast<int16_t>(category << kPosCategoryShift);
}

// The number of a synthesized entry's class letter as a part of speech.
uint8_t PosOfClassLetter(uint8_t pos) {
  switch (pos) {
    case 'A':
      return 3;
    case 'C':
      return 27;
    case 'D':
      return 6;
    case 'N':
      return 0;
    case 'R':
      return 29;
    case 'V':
      return 9;
    case 'X':
      return 30;
    case 'Z':
      return 28;
    default:
      // Any other byte is returned unchanged.
      return pos;
  }
}

// Builds a tag from the reading's weight byte followed by its category name, truncated to fit. The
// parsed code is then shifted down to a category number.
int32_t CategoryOfReading(const DictReading& reading) {
  char tag[kPosTagSize] = {};
  tag[0] = reading.weight;
  CopyTruncated(tag + 1, sizeof tag - 1, reading.category);
  return ParsePosTag(tag) >> kPosCategoryShift;
}

// The key of |headword| as the search under the key case mode in force finds
// it, into |key|.  1 found, 0 not, or a status.
Status FindLearntKey(const char* headword, std::vector<uint8_t>* key) {
  // With no dictionary or no headword, the result is "not found" rather than an error.
  if (g.handle < 0 || headword == nullptr) return 0;
  // A headword too long to be a key, counting its terminator, is reported as not found.
  if (std::strlen(headword) + 1 > kEntryHeadwordSize) return 0;
  key->assign(kDictKeyBufferSize, 0);
  Status st = MakeDictKey(headword, nullptr, 0, key->data(), key->size());
  if (st < 0) return st;
  int32_t size = kDictRecordSearchSize;
  int32_t value = 0;
  // The size and value that the search reports are discarded. Only its found/not found/status
  // result is returned.
  return SearchKeyIndex(g.handle, key->data(), &size, &value);
}

// The part-of-speech items of |headword|'s key.
Status PosItemsOf(const char* headword, std::vector<DictKeyReference>* items) {
  auto state = std::make_unique<DictKeyState>();
  Status st = FindDictKey(g.handle, headword, state.get());
  if (st < 0) return st;
  // Only items with a negative group are collected. They are appended to |items| without clearing
  // it first.
  for (int i = 0; i < state->reference_count; ++i)
    if (IsPosItem(state->references[i])) items->push_back(state->references[i]);
  return status::kOk;
}

// Gives the key of |headword| its readings' references and |items|, which
// refer to the key's own record.
Status PutPosItems(const char* headword, std::vector<DictKeyReference> items) {
  auto state = std::make_unique<DictKeyState>();
  Status st = FindDictKey(g.handle, headword, state.get());
  if (st < 0) return st;
  // A missing key has nothing to attach items to.
  if (!state->found) return status::kNoProgress;
  std::vector<DictKeyReference> refs;
  // The key's reading references are kept and its old part-of-speech items are dropped, so |items|
  // replace them rather than being added to them.
  for (int i = 0; i < state->reference_count; ++i)
    if (!IsPosItem(state->references[i])) refs.push_back(state->references[i]);
  for (DictKeyReference& item : items) {
    // Every item points at the key's own record value.
    item.position = state->value;
    refs.push_back(item);
  }
  // The reading references are written first, followed by the part-of-speech items.
  return WriteDictKeyReferences(g.handle, headword, refs.data(),
                                static_cast<int>(refs.size()), -1);
}

// A record that holds nothing but the headword: the record of a key whose
// only items are learnt parts of speech.  No key refers to its reading.
size_t MakePlaceholder(const char* headword, int32_t category, DictRecordBuffer* out) {
  std::memset(out->bytes, 0, sizeof out->bytes);
  size_t text = std::strlen(headword);
  constexpr int16_t kReadings = sizeof(DictHead);
  constexpr int16_t kTexts = kReadings + sizeof(DictReading);
  DictRecord header = {};
  // The text is the headword, its NUL and one more NUL. For "run", the text section holds
  // r,u,n,0,0 and the length is kTexts+5. The translation offset 4 then points at the second NUL,
  // which is the empty text.
  header.length = static_cast<int16_t>(kTexts + text + 2);
  header.readingsOffset = kReadings;
  header.featuresOffset = kTexts;
  header.codesOffset = kTexts;
  header.textsOffset = kTexts;
  header.readingCount = 1;
  header.headCount = 1;
  header.kind = kCompiledRecordKind;
  std::memcpy(out->bytes, &header, sizeof header);
  // The header's offsets count from here: the head at 0, the reading at kReadings, and the
  // headword at kTexts. Features and codes are empty because they begin where the texts begin.
  uint8_t* body = out->bytes + kDictRecordHeaderSize;
  DictHead head = {};
  head.pos = kPlaceholderPos;
  head.reading_count = 1;
  std::memcpy(body, &head, sizeof head);
  DictReading reading = {};
  char name[kPosNameSize + 1] = {};
  PosCodeName(category, name);
  CopyTruncated(reading.category, sizeof reading.category, name);
  reading.weight = '-';
  // Marked like a reading that a line makes again: it is never listed.
  reading.attr1 = kFurtherCodeMark;
  reading.translation = static_cast<int16_t>(text + 1);  // the empty text
  reading.translation2 = reading.translation;
  std::memcpy(body + kReadings, &reading, sizeof reading);
  std::memcpy(body + kTexts, headword, text);
  return DictRecordBytes(header);
}

}  // namespace

Status OpenLearnDict(const char* path) {
  if (path == nullptr || path[0] == '\0') return status::kCannotOpen;
  // The limit applies to the whole path, before the extension is cut.
  if (std::strlen(path) > kMaxLearnDictPath) return status::kNameTooLong;
  char base[kDictBasePathSize];
  Status st = DictBasePath(path, base);
  if (st < 0) return st;
  // A user dictionary of this base path has the key and directory files that
  // the learning dictionary would write.
  if (IsListedUserDictBase(base)) return status::kFileLocked;
  // The old dictionary is closed before the new one is tried, so a failed open leaves none open.
  CloseLearnDict();
  KeyedFile handle = OpenFiles(base, kDictOpenUpdate);
  if (handle < 0) return handle;
  g.handle = handle;
  // base is copied only after the open has succeeded.
  std::memcpy(g.base, base, sizeof base);
  ClearLookUpCaches();
  return status::kOk;
}

Status CloseLearnDict() {
  ClearLookUpCaches();
  // The caches are cleared even when no dictionary was open.
  if (g.handle < 0) return status::kOk;
  Status st = CloseKeyedFile(g.handle);
  // The handle is reset even when the close fails.
  g.handle = -1;
  return st;
}

int32_t IsLearnDictFile(const char* path) {
  char base[kDictBasePathSize];
  if (DictBasePath(path, base) < 0) return 0;
  // The open dictionary's own base path is answered without opening its files a second time.
  if (g.handle >= 0 && std::strcmp(base, g.base) == 0) return kDictKindLearnFile;
  // Any other base path is probed by a read-only open that is closed at once. Any open failure
  // gives 0.
  KeyedFile handle = OpenFiles(base, kDictOpenRead);
  if (handle < 0) return 0;
  CloseKeyedFile(handle);
  return kDictKindLearnFile;
}

KeyedFile LearnDictStoreHandle() { return g.handle; }
const char* LearnDictBasePath() { return g.handle >= 0 ? g.base : nullptr; }

void SetLearnFlags(int32_t flags) { g.flags = flags & 0xFF; }
int32_t GetLearnFlags() { return g.flags; }
int32_t IsLearnDictOpen() { return g.handle >= 0 ? 1 : 0; }
int32_t IsWordLearningOn() {
  return g.handle >= 0 && (g.flags & kLearnTranslations) != 0 ? 1 : 0;
}
int32_t IsHinShiLearningOn() {
  return g.handle >= 0 && (g.flags & kLearnPartsOfSpeech) != 0 ? 1 : 0;
}

Status ReadLearnRecord(int32_t record_ref, DictRecord* scratch, size_t capacity) {
  if (g.handle < 0) return status::kBadHandle;
  if (scratch == nullptr) return status::kBadArgument;
  Status st = ReadDictRecordAt(g.handle, record_ref, scratch, capacity);
  // A positive result of the read is reported as kOk.
  return st < 0 ? st : status::kOk;
}

int32_t IsUnlearnablePos(const char* category) {
  if (category == nullptr) return 0;
  // Only the first three characters are compared, so "prdx" also counts as unlearnable.
  for (const char* family : {"npr", "pre", "prd", "cma"})
    if (std::strncmp(category, family, 3) == 0) return 1;
  return 0;
}

Status LearnWord(int32_t source_kind, const DictRecordSections* record,
                 int32_t reading_number) {
  // The flag is checked before the handle, so with learning off the result is 0 even when no
  // dictionary is open.
  if ((g.flags & kLearnTranslations) == 0) return 0;
  if (g.handle < 0) return status::kLearnDictError;
  // A reading that already came from the learning dictionary counts as learnt, and nothing is
  // written.
  if (source_kind == kSourceLearnDict) return 1;
  if (IsSynthesizedKind(source_kind)) return 0;
  if (record == nullptr || record->record == nullptr || reading_number < 0 ||
      reading_number >= record->record->readingCount)
    return status::kLearnDictError;
  if (IsUnlearnablePos(record->readings[reading_number].category)) return 0;

  auto entry = std::make_unique<DictRecordBuffer>();
  DictRecordSections s;
  // Builds a record holding only the chosen reading, within kLearnRecordSize bytes. |s| receives
  // the new record's sections.
  Status st = BuildWordEntryFromRecord(record->record, reading_number,
                                       reinterpret_cast<DictRecord*>(entry->bytes),
                                       kLearnRecordSize, &s);
  // A source record that does not hold together is reported as a learning-dictionary error.
  if (st == status::kBadRecord) return status::kLearnDictError;
  if (st < 0) return st;
  s.record->kind = kCompiledRecordKind;
  // The head's class letter is turned into its part-of-speech number.
  s.heads[0].pos = PosOfClassLetter(s.heads[0].pos);
  // Clearing the mark lets the learnt reading be listed. Readings that carry it are never listed.
  s.readings[0].attr1 &= ~kFurtherCodeMark;
  // The headword is the new record's text section up to its first NUL, copied before the store is
  // touched.
  std::string headword = s.texts;

  // The removal and the store match the headword exactly as given.
  ScopedCaseMode exact(kCaseExact);
  std::vector<DictKeyReference> pos_items;
  // The learnt parts of speech are read before the headword's entry is removed, so they can be put
  // back on the key of the new record.
  st = PosItemsOf(headword.c_str(), &pos_items);
  if (st >= 0) st = UserDictRemoveHeadword(g.handle, headword.c_str());
  if (st >= 0)
    st = StoreCompiledEntry(g.handle, entry->bytes, DictRecordBytes(*s.record));
  // The parts of speech learnt for the headword stay with its new record.
  if (st >= 0 && !pos_items.empty()) st = PutPosItems(headword.c_str(), pos_items);
  // Reopen runs even when a step failed, and that step's status is returned.
  Reopen();
  return st < 0 ? st : 1;
}

Status LearnHinShi(const char* headword, int32_t category) {
  if ((g.flags & kLearnPartsOfSpeech) == 0) return 0;
  if (g.handle < 0) return status::kLearnDictError;
  if (headword == nullptr || headword[0] == '\0') return status::kBadArgument;
  if (std::strlen(headword) + 1 > kEntryHeadwordSize) return status::kNoRoom;
  // The category must lie in 0 to kMaxPosCategories-1.
  if (category < 0 || category >= kMaxPosCategories) return status::kBadArgument;
  ScopedCaseMode exact(kCaseExact);
  // The -1 group makes this a part-of-speech item. Its position is filled in by PutPosItems or by
  // NextKeyedRecordValue below.
  DictKeyReference item = {PosItemCode(category), -1, 0};
  auto state = std::make_unique<DictKeyState>();
  Status st = FindDictKey(g.handle, headword, state.get());
  if (st >= 0 && state->found) {
    // An existing key keeps its reading references. This item replaces any part of speech learnt
    // for it earlier.
    st = PutPosItems(headword, {item});
  } else if (st >= 0) {
    auto record = std::make_unique<DictRecordBuffer>();
    // A headword with no key gets a placeholder record to carry the item.
    size_t size = MakePlaceholder(headword, category, record.get());
    // The next record value is read before inserting, so the key's item can already point at the
    // record it is stored with.
    st = NextKeyedRecordValue(g.handle, &item.position);
    std::vector<uint8_t> key(kDictKeyBufferSize, 0);
    if (st >= 0) st = MakeDictKey(headword, &item, 1, key.data(), key.size());
    int32_t value = 0;
    if (st >= 0)
      st = InsertKeyedRecord(g.handle, key.data(), static_cast<int32_t>(size),
                             record->bytes, &value);
    // If the store gives the record a different value than predicted, the key's item would point
    // elsewhere, so the result is kBadRecord.
    if (st >= 0 && value != item.position) st = status::kBadRecord;
  }
  Reopen();
  return st < 0 ? st : 1;
}

void DelLearnEntries(const char* headword) {
  if (g.handle < 0 || headword == nullptr || headword[0] == '\0') return;
  auto length = static_cast<int32_t>(std::strlen(headword));
  std::vector<std::string> keys;
  {
    // Under this case mode the search also finds keys that differ from |headword| only in letter
    // case.
    ScopedCaseMode any(kCaseAnyLetter);
    auto search = std::make_unique<StoreKeySearch>();
    int32_t found = StoreKeyFirst(search.get(), g.handle, headword, length, length, 0);
    // At most kMaxDeletedKeys keys are collected.
    while (found > 0 && static_cast<int>(keys.size()) < kMaxDeletedKeys) {
      keys.emplace_back(DictKeyHeadword(search->key));
      found = StoreKeyNext(search.get(), headword, length);
    }
  }
  // The keys are deleted only after the search has ended, under the caller's case mode again. A
  // failed deletion is ignored.
  for (const std::string& key : keys) DeleteUserDictKey(g.handle, key.c_str());
  Reopen();
}

const char* GetLearntEquiv(int32_t source_kind, const char* headword,
                           const DictReading* current, int32_t* flags,
                           uint8_t* class_bytes) {
  // A reading from the learning dictionary itself, or a synthesized one, is never given a learnt
  // translation.
  if (source_kind == kSourceLearnDict || IsSynthesizedKind(source_kind)) return nullptr;
  if (current == nullptr || flags == nullptr || class_bytes == nullptr) return nullptr;
  std::vector<uint8_t> key;
  // Not found and a store error both yield null.
  if (FindLearntKey(headword, &key) <= 0) return nullptr;
  DictKeyReference refs[kMaxKeyReferences];
  int n = ReadDictKeyReferences(key.data(), refs, kMaxKeyReferences);
  const DictKeyReference* item = nullptr;
  // The first item that refers to a reading is used. Part-of-speech items are skipped.
  for (int i = 0; i < n && item == nullptr; ++i)
    if (!IsPosItem(refs[i])) item = &refs[i];
  if (item == nullptr) return nullptr;
  int32_t learnt = static_cast<uint16_t>(item->pos_code) >> kPosCategoryShift;
  // The learnt translation applies only when its category has the same word class as the current
  // reading's.
  if (PosCodeWordClass(learnt) != PosCodeWordClass(CategoryOfReading(*current)))
    return nullptr;
  // The record is read into g.equiv, and the returned text points into it.
  if (ReadDictRecordAt(g.handle, item->position, g.equiv, sizeof g.equiv) < 0)
    return nullptr;
  DictRecordSections s;
  SplitDictRecord(reinterpret_cast<DictRecord*>(g.equiv), &s);
  // A group beyond the record's readings falls back to reading 0. For example, group 3 in a record
  // of one reading uses reading 0.
  int index = item->group < s.record->readingCount ? item->group : 0;
  const DictReading& reading = s.readings[index];
  // A restricted learnt reading is used only when the caller's flags are restricted too.
  if ((reading.attr2 & kFlagRestricted) != 0 && (*flags & kFlagRestricted) == 0)
    return nullptr;
  // A learnt reading with a negative attribute word is used only when the caller's flags are
  // negative too.
  if (reading.attr2 < 0 && *flags >= 0) return nullptr;
  *flags = reading.attr2;
  class_bytes[0] = reading.conj_class;
  class_bytes[1] = reading.final_class;
  return DictRecordText(s, reading.translation);
}

int32_t GetLearntHinShi(const char* headword, int32_t* category) {
  // Unlike GetLearntEquiv, this requires part-of-speech learning to be on. With no dictionary
  // open, FindLearntKey reports not found.
  if ((g.flags & kLearnPartsOfSpeech) == 0 || category == nullptr) return 0;
  std::vector<uint8_t> key;
  if (FindLearntKey(headword, &key) <= 0) return 0;
  DictKeyReference refs[kMaxKeyReferences];
  int n = ReadDictKeyReferences(key.data(), refs, kMaxKeyReferences);
  for (int i = 0; i < n; ++i) {
    // The first part-of-speech item wins. The result is the headword's length, so "walk" gives 4.
    if (!IsPosItem(refs[i])) continue;
    *category = static_cast<uint16_t>(refs[i].pos_code) >> kPosCategoryShift;
    return static_cast<int32_t>(std::strlen(headword));
  }
  return 0;
}
