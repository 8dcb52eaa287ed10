/*
 * Builds and reads the keys of a dictionary store, and keeps the keys in step when records are
 * stored or removed. A key is a header (text offset, reference count), count 8-byte references,
 * then the NUL-padded headword; its value is a record position, and a form key may share another
 * key's record as an alias. Store puts a record under its headword key and points each
 * inflected-form key at it, merging the references. Rewrite and RemoveFromForms drop the
 * references of a removed record. Each public writer switches to exact case mode and turns
 * std::bad_alloc into status::kNoMemory.
 */
#include "lexicon/entries/dict_entry_keys.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/key_compare.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/entries/entry_text.h"
#include "lexicon/entries/record_keys.h"
#include "lexicon/store/keyed_store_file.h"

namespace {

// A length that no page holds: the store then refuses the page.
constexpr int32_t kBadKeyLength = 0x7FFFFFF;

// The header is read with memcpy, so a key at any alignment can be read.
struct KeyHeader {
  int16_t text_offset;
  int16_t count;
};

KeyHeader HeaderOf(const void* key) {
  KeyHeader h;
  std::memcpy(&h, key, sizeof h);
  return h;
}

// Bounds the count, so a damaged header cannot make readers go past kMaxKeyReferences references.
int ClampedCount(int16_t count) {
  if (count < 0) return 0;
  return count > kMaxKeyReferences ? kMaxKeyReferences : count;
}

// The text position is derived from the clamped count rather than from text_offset.
const char* TextOf(const void* key) {
  int n = ClampedCount(HeaderOf(key).count);
  return static_cast<const char*>(key) + kDictKeyHeaderSize + 8 * n;
}

// ---- records --------------------------------------------------------------

bool SameHeadword(const void* record, const char* headword) {
  // A record's first text is its headword.
  DictRecordSections s;
  if (SplitDictRecord(static_cast<DictRecord*>(const_cast<void*>(record)), &s) < 0)
    return false;
  return std::strcmp(s.texts, headword) == 0;
}

// Size of the record at |position| as its key entry gives it.
Status RecordSizeAt(KeyedFile handle, int32_t position, int32_t* size) {
  // A record is read in full only to learn its size, which is the byte count ReadDictRecordAt
  // returns.
  auto buffer = std::make_unique<DictRecordBuffer>();
  Status st = ReadDictRecordAt(handle, position, buffer->bytes, sizeof buffer->bytes);
  if (st < 0) return st;
  *size = st;
  return status::kOk;
}

// ---- references ---------------------------------------------------------------

void AppendReferences(const std::vector<RecordKeyReference>& from, int32_t position,
                      std::vector<DictKeyReference>* out) {
  // Each reference of a record is given that record's store position.
  for (const RecordKeyReference& r : from)
    out->push_back({r.pos_code, r.group, position});
}

// ---- writing keys -------------------------------------------------------------

// One key to be written: its headword and its new references.
struct KeyPlan {
  std::string text;
  std::vector<DictKeyReference> refs;
  DictKeyState state;
};

// The first call puts the headword's plan at index 0. Plans are held through unique_ptr, so a
// pointer returned earlier stays valid as the vector grows.
KeyPlan* PlanFor(std::vector<std::unique_ptr<KeyPlan>>* plans, const std::string& text) {
  for (auto& plan : *plans)
    if (plan->text == text) return plan.get();
  plans->push_back(std::make_unique<KeyPlan>());
  plans->back()->text = text;
  return plans->back().get();
}

// Appends the old references of |state| that refer to neither record.
void KeepOtherReferences(const DictKeyState& state, int32_t old_position,
                         int32_t new_position, std::vector<DictKeyReference>* refs) {
  // References to the superseded record are dropped, and so are those to the new position, which
  // the caller has just added.
  for (int i = 0; i < state.reference_count; ++i) {
    int32_t at = state.references[i].position;
    if (at != old_position && at != new_position) refs->push_back(state.references[i]);
  }
}

// Makes |key| (|length| bytes) share the record at |target| of |size| bytes,
// replacing what the key held.
Status PointKey(KeyedFile handle, const void* key, const DictKeyState& state,
                int32_t target, int32_t size) {
  // A key found on another record is deleted first, so it is never attached to two records.
  if (state.found && state.value != target) {
    // The old record loses this key's reference before the new one gains it.
    Status st = DeleteKeyedRecord(handle, key);
    if (st < 0) return st;
  }
  return AddKeyedAlias(handle, key, size, target);
}

Status BuildKey(const char* text, const std::vector<DictKeyReference>& refs,
                std::vector<uint8_t>* key) {
  if (refs.size() > static_cast<size_t>(kMaxKeyReferences)) return status::kNoRoom;
  key->assign(kDictKeyBufferSize, 0);
  Status length = MakeDictKey(text, refs.data(), static_cast<int>(refs.size()),
                              key->data(), key->size());
  return length < 0 ? length : status::kOk;
}

// Adds a record under its headword key and points its inflected-form keys at it, keeping those
// keys' references to other records.
Status Store(KeyedFile handle, const void* record, size_t size) {
  auto copy = std::make_unique<DictRecordBuffer>();
  DictRecordSections s;
  Status st = CopyDictRecord(record, size, copy.get(), &s);
  if (st < 0) return st;
  const char* headword = s.texts;
  if (std::strlen(headword) + 1 > kEntryHeadwordSize) return status::kNoRoom;
  auto stored_size = static_cast<int32_t>(DictRecordBytes(*s.record));

  // Where the headword's record is now (when the key's record is its own) and
  // where the new one will be.
  std::vector<std::unique_ptr<KeyPlan>> plans;
  KeyPlan* main = PlanFor(&plans, headword);
  st = FindDictKey(handle, headword, &main->state);
  if (st < 0) return st;
  // The old record counts as superseded only when it carries this headword; a key that points to
  // another headword's record keeps that record.
  int32_t old_position = -1;
  if (main->state.found) {
    auto old = std::make_unique<DictRecordBuffer>();
    if (ReadDictRecordAt(handle, main->state.value, old->bytes, sizeof old->bytes) >= 0 &&
        SameHeadword(old->bytes, headword))
      old_position = main->state.value;
  }
  // The position that the insert below is expected to give; the references are built with it and
  // it is checked after the insert.
  int32_t position = 0;
  st = NextKeyedRecordValue(handle, &position);
  if (st < 0) return st;

  std::vector<RecordKeyReference> own;
  HeadwordKeyReferences(s, &own);
  if (own.size() > static_cast<size_t>(kMaxRecordReferences)) return status::kNoRoom;
  AppendReferences(own, position, &main->refs);
  std::vector<RecordFormKey> forms;
  st = InflectedFormKeys(s, &forms);
  if (st < 0) return st;
  for (const RecordFormKey& form : forms)
    AppendReferences(form.references, position, &PlanFor(&plans, form.text)->refs);
  // Plan 0 was looked up already; the others are the form keys.
  for (size_t i = 1; i < plans.size(); ++i) {
    st = FindDictKey(handle, plans[i]->text.c_str(), &plans[i]->state);
    if (st < 0) return st;
  }

  // Every key is made before anything is written, so that a key with too many
  // references leaves the store as it was.
  std::vector<std::vector<uint8_t>> keys(plans.size());
  for (size_t i = 0; i < plans.size(); ++i) {
    KeyPlan& plan = *plans[i];
    KeepOtherReferences(plan.state, old_position, position, &plan.refs);
    st = BuildKey(plan.text.c_str(), plan.refs, &keys[i]);
    if (st < 0) return st;
  }

  // The record is inserted under the headword key, keys[0].
  int32_t value = 0;
  st = InsertKeyedRecord(handle, keys[0].data(), stored_size, s.record, &value);
  if (st < 0) return st;
  if (value != position) return status::kBadRecord;
  for (size_t i = 1; i < plans.size(); ++i) {
    const DictKeyState& state = plans[i]->state;
    // A form keeps a record of its own (another headword's); one that only
    // shared the superseded record shares the new one.
    bool keep = state.found && state.value != old_position;
    // E.g. a form key on the old position moves to the new record with stored_size; one on another
    // record, say at 500, stays there with its recorded size; a missing one becomes a new alias of
    // the new record.
    st = PointKey(handle, keys[i].data(), state, keep ? state.value : position,
                  keep ? state.record_size : stored_size);
    if (st < 0) return st;
  }
  return status::kOk;
}

// Writes a key's remaining references. With none, the key is deleted if it exists.
Status Rewrite(KeyedFile handle, const char* headword, const DictKeyReference* refs,
               int count, int32_t removed_position) {
  auto state = std::make_unique<DictKeyState>();
  Status st = FindDictKey(handle, headword, state.get());
  if (st < 0) return st;
  std::vector<uint8_t> key(kDictKeyBufferSize, 0);
  if (count == 0) {
    if (!state->found) return status::kOk;
    st = MakeDictKey(headword, nullptr, 0, key.data(), key.size());
    if (st < 0) return st;
    st = DeleteKeyedRecord(handle, key.data());
    return st < 0 ? st : status::kOk;
  }
  st = MakeDictKey(headword, refs, count, key.data(), key.size());
  if (st < 0) return st;
  // When the key's record is not the removed one, the key keeps that record. Otherwise it moves to
  // the record of the first remaining reference.
  if (state->found && state->value != removed_position)
    return PointKey(handle, key.data(), *state, state->value, state->record_size);
  int32_t size = 0;
  st = RecordSizeAt(handle, refs[0].position, &size);
  if (st < 0) return st;
  return PointKey(handle, key.data(), *state, refs[0].position, size);
}

Status RemoveFromForms(KeyedFile handle, const void* record, size_t size,
                       int32_t position) {
  auto copy = std::make_unique<DictRecordBuffer>();
  DictRecordSections s;
  Status st = CopyDictRecord(record, size, copy.get(), &s);
  if (st < 0) return st;
  auto state = std::make_unique<DictKeyState>();
  std::vector<RecordFormKey> forms;
  st = InflectedFormKeys(s, &forms);
  if (st < 0) return st;
  for (const RecordFormKey& form : forms) {
    // Each form key whose references change is rewritten; a key with nothing to drop is not
    // written again.
    if (form.text == s.texts) continue;  // the headword's own key is the caller's
    st = FindDictKey(handle, form.text.c_str(), state.get());
    if (st < 0) return st;
    if (!state->found) continue;
    int kept = 0;
    for (int i = 0; i < state->reference_count; ++i)
      if (state->references[i].position != position)
        state->references[kept++] = state->references[i];
    if (kept == state->reference_count) continue;
    st = Rewrite(handle, form.text.c_str(), state->references, kept, position);
    if (st < 0) return st;
  }
  return status::kOk;
}

}  // namespace

// Gives the stored length by MakeDictKey's formula, e.g. a 4-letter headword with 2 references
// gives 4 + 16 + 8 = 28. A count out of range, a text_offset that does not match, or no NUL within
// kEntryHeadwordSize bytes gives kBadKeyLength.
int32_t DictKeyLength(const void* key) {
  KeyHeader h = HeaderOf(key);
  if (h.count < 0 || h.count > kMaxKeyReferences ||
      h.text_offset != kDictKeyHeaderSize + 8 * h.count)
    return kBadKeyLength;
  const char* text = static_cast<const char*>(key) + h.text_offset;
  int32_t length = 0;
  while (text[length] != '\0') {
    if (++length == static_cast<int32_t>(kEntryHeadwordSize)) return kBadKeyLength;
  }
  return (length / 4) * 4 + 8 * h.count + 8;
}

// Only the headwords are compared, so a key with no references finds the stored key of the same
// text.
int32_t CompareDictKeyTexts(const void* a, const void* b) {
  return CompareStoreKeys(TextOf(a), TextOf(b));
}

// The key is zeroed first, so the bytes after the headword are its NUL and padding. The length is
// returned as a positive status.
Status MakeDictKey(const char* headword, const DictKeyReference* refs, int count,
                   void* out, size_t capacity) {
  if (count < 0 || count > kMaxKeyReferences) return status::kNoRoom;
  size_t text = std::strlen(headword);
  size_t length = (text / 4) * 4 + 8 * static_cast<size_t>(count) + 8;
  if (length > capacity) return status::kNoRoom;
  auto* bytes = static_cast<uint8_t*>(out);
  std::memset(bytes, 0, length);
  KeyHeader h = {static_cast<int16_t>(kDictKeyHeaderSize + 8 * count),
                 static_cast<int16_t>(count)};
  std::memcpy(bytes, &h, sizeof h);
  if (count > 0)
    std::memcpy(bytes + kDictKeyHeaderSize, refs, 8 * static_cast<size_t>(count));
  std::memcpy(bytes + h.text_offset, headword, text);
  return static_cast<Status>(length);
}

const char* DictKeyHeadword(const void* key) { return TextOf(key); }

// Returns the number of references copied.
Status ReadDictKeyReferences(const void* key, DictKeyReference* out, int capacity) {
  int n = ClampedCount(HeaderOf(key).count);
  if (n > capacity) return status::kNoRoom;
  if (n > 0)
    std::memcpy(out, static_cast<const uint8_t*>(key) + kDictKeyHeaderSize,
                8 * static_cast<size_t>(n));
  return n;
}

// The state is reset first, so every early return reports the key as not found. A headword too
// long for a key returns kOk without a search.
Status FindDictKey(KeyedFile handle, const char* headword, DictKeyState* state) {
  state->found = false;
  state->value = -1;
  state->record_size = 0;
  state->reference_count = 0;
  if (std::strlen(headword) + 1 > kEntryHeadwordSize) return status::kOk;
  ScopedCaseMode exact(kCaseExact);
  std::vector<uint8_t> key(kDictKeyBufferSize, 0);
  Status st = MakeDictKey(headword, nullptr, 0, key.data(), key.size());
  if (st < 0) return st;
  int32_t size = kDictRecordSearchSize;
  int32_t value = 0;
  st = SearchKeyIndex(handle, key.data(), &size, &value);
  // A result of 0 or below is returned as it is, with the state still showing not found.
  if (st <= 0) return st;
  // The search gives the key as stored, with its references.
  if (DictKeyLength(key.data()) > kDictKeyPageSize) return status::kNoProgress;
  st = ReadDictKeyReferences(key.data(), state->references, kMaxKeyReferences);
  if (st < 0) return st;
  state->reference_count = st;
  state->found = true;
  state->value = value;
  state->record_size = size;
  return status::kOk;
}

// The directory entry gives the record's data offset. The header is read and its length checked,
// then the body's tail padding is zeroed before length bytes are read over it. The full record
// size is returned.
Status ReadDictRecordAt(KeyedFile handle, int32_t position, void* buffer,
                        size_t capacity) {
  int32_t offset = 0, references = 0;
  Status st = ReadKeyedDirEntry(handle, position, &offset, &references);
  if (st < 0) return st;
  std::FILE* data = nullptr;
  st = GetKeyedFileStreams(handle, &data, nullptr);
  if (st < 0) return st;
  if (capacity < kDictRecordHeaderSize) return status::kNoRoom;
  st = keyed_store::ReadAt(data, offset, buffer, kDictRecordHeaderSize);
  if (st < 0) return st;
  DictRecord header;
  std::memcpy(&header, buffer, sizeof header);
  // The length is checked before it sizes anything that is read.
  if (header.length <= 0 || header.length > kMaxDictRecordBody) return status::kBadRecord;
  size_t bytes = DictRecordBytes(header);
  if (bytes > capacity) return status::kNoRoom;
  auto* body = static_cast<uint8_t*>(buffer) + kDictRecordHeaderSize;
  std::memset(body, 0, bytes - kDictRecordHeaderSize);
  st = keyed_store::ReadAt(data, int64_t{offset} + kDictRecordHeaderSize, body,
                           header.length);
  if (st < 0) return st;
  if (ValidateDictRecord(buffer, bytes) < 0) return status::kBadRecord;
  return static_cast<Status>(bytes);
}

// Exact case mode and the bad_alloc guard wrap Store, which does all the work.
Status StoreDictRecord(KeyedFile handle, const void* record, size_t size) {
  ScopedCaseMode exact(kCaseExact);
  try {
    return Store(handle, record, size);
  } catch (const std::bad_alloc&) {
    return status::kNoMemory;
  }
}

Status RemoveRecordFromFormKeys(KeyedFile handle, const void* record, size_t size,
                                int32_t position) {
  ScopedCaseMode exact(kCaseExact);
  try {
    return RemoveFromForms(handle, record, size, position);
  } catch (const std::bad_alloc&) {
    return status::kNoMemory;
  }
}

Status WriteDictKeyReferences(KeyedFile handle, const char* headword,
                              const DictKeyReference* refs, int count,
                              int32_t removed_position) {
  // Arguments are checked before any key is looked up.
  if (count < 0 || count > kMaxKeyReferences || (count > 0 && refs == nullptr))
    return status::kBadArgument;
  if (std::strlen(headword) + 1 > kEntryHeadwordSize) return status::kNoRoom;
  ScopedCaseMode exact(kCaseExact);
  try {
    return Rewrite(handle, headword, refs, count, removed_position);
  } catch (const std::bad_alloc&) {
    return status::kNoMemory;
  }
}
