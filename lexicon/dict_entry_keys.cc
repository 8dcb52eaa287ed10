/*
 * Builds and maintains the keys of a dictionary keyed store, where each key holds a headword's
 * text after a list of 8-byte references (tag code, group, record position) and points at one
 * record. Storing a record plans a key for its headword and for each inflected form its heads
 * produce, works out every key's references and builds all keys before writing, then inserts the
 * record and points form keys at it or leaves them on a record of their own. Removing a record
 * drops its references from its form keys, deleting those left with none. Each public call runs
 * under exact case mode and turns an allocation failure into kNoMemory.
 */
#include "lexicon/dict_entry_keys.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/grammar_codes.h"
#include "lexicon/case_mode.h"
#include "lexicon/dict_record.h"
#include "lexicon/english_inflection.h"
#include "lexicon/entry_text.h"
#include "lexicon/headword_codes.h"
#include "lexicon/key_compare.h"
#include "lexicon/keyed_store_file.h"

namespace {

// A length that no page holds: the store then refuses the page.
constexpr int32_t kBadKeyLength = 0x7FFFFFF;

// The leading fields of a key; DictKeyLength requires text_offset to equal kDictKeyHeaderSize plus
// 8 per reference.
struct KeyHeader {
  int16_t text_offset;
  int16_t count;
};

// Reads the header by copying it, so no alignment is assumed of the key pointer.
KeyHeader HeaderOf(const void* key) {
  KeyHeader h;
  std::memcpy(&h, key, sizeof h);
  return h;
}

// Keeps a corrupt count within 0..kMaxKeyReferences, so TextOf and ReadDictKeyReferences stay
// within the largest reference area a key can have; a count of -5 reads as 0.
int ClampedCount(int16_t count) {
  if (count < 0) return 0;
  return count > kMaxKeyReferences ? kMaxKeyReferences : count;
}

// Places the text by the clamped count rather than by text_offset, so a mismatched offset cannot
// move it.
const char* TextOf(const void* key) {
  int n = ClampedCount(HeaderOf(key).count);
  return static_cast<const char*>(key) + kDictKeyHeaderSize + 8 * n;
}

// ---- records --------------------------------------------------------------

// A record buffer large enough for any record, 4-byte aligned.
struct RecordBuffer {
  alignas(4) uint8_t bytes[kDictRecordMaxBytes];
};

// Compares the record's first text, its headword, with headword; a record that fails to split
// never matches.
bool SameHeadword(const void* record, const char* headword) {
  DictRecordSections s;
  if (SplitDictRecord(static_cast<DictRecord*>(const_cast<void*>(record)), &s) < 0)
    return false;
  return std::strcmp(s.texts, headword) == 0;
}

// Size of the record at |position| as its key entry gives it.
Status RecordSizeAt(KeyedFile handle, int32_t position, int32_t* size) {
  // The whole record is read only for its size, the byte count ReadDictRecordAt returns; the
  // buffer is sized for the largest record and so is put on the heap.
  auto buffer = std::make_unique<RecordBuffer>();
  Status st = ReadDictRecordAt(handle, position, buffer->bytes, sizeof buffer->bytes);
  if (st < 0) return st;
  *size = st;
  return status::kOk;
}

// ---- references ---------------------------------------------------------------

int16_t TagCode(char weight, const char* category) {
  // The tag is the weight followed by up to four category bytes, zero-filled after them, then
  // parsed into the code a reference stores; weight w with category "untp" gives "wuntp".
  char tag[kPosTagSize] = {};
  tag[0] = weight;
  std::strncpy(tag + 1, category, 4);
  return static_cast<int16_t>(ParsePosTag(tag));
}

bool IsVerbPos(int pos) { return pos >= 9 && pos <= 11; }

// The head that holds reading |r|; -1 for none.
int HeadOfReading(const DictRecordSections& s, int r) {
  // Heads are searched in order for the first one whose reading range holds r.
  for (int h = 0; h < s.record->headCount; ++h) {
    const DictHead& head = s.heads[h];
    if (r >= head.first_reading && r < head.first_reading + head.reading_count) return h;
  }
  return -1;
}

bool StartsGroup(const DictRecordSections& s, int r, int first) {
  // A reading starts a group when it is the first considered or its group differs from the one
  // before; for groups 1, 1, 2, 1 references come from readings 0, 2 and 3, and r - 1 is never
  // read when r equals first.
  return r == first || s.readings[r].group != s.readings[r - 1].group;
}

// The references of the record's readings under its headword.
Status HeadwordReferences(const DictRecordSections& s, int32_t position,
                          std::vector<DictKeyReference>* out) {
  for (int r = 0; r < s.record->readingCount; ++r) {
    if (!StartsGroup(s, r, 0)) continue;
    const DictReading& reading = s.readings[r];
    out->push_back({TagCode(reading.weight, reading.category), reading.group, position});
    int h = HeadOfReading(s, r);
    // A verb head's reading whose category begins with 'i' is also found under a present category
    // made of 'v', the category's second and third bytes, then 'p'; "itx" adds "vtxp".
    if (h >= 0 && IsVerbPos(s.heads[h].pos) && reading.category[0] == 'i') {
      char present[5] = {'v', reading.category[1], reading.category[2], 'p', '\0'};
      out->push_back({TagCode(reading.weight, present), reading.group, position});
    }
  }
  // The limit is checked once every reference is built, so an over-full record fails with kNoRoom
  // before Store writes anything.
  if (out->size() > static_cast<size_t>(kMaxRecordReferences)) return status::kNoRoom;
  return status::kOk;
}

// Categories under which a reading of |category| is found as the form
// |form|: the default codes of the form's part-of-speech number, a verb
// form's only those of the reading's transitivity.
std::vector<std::string> FormCategories(const char* category, int form) {
  std::vector<std::string> out;
  if (form == 32) {  // a unit's plural
    out.push_back("untp");
    return out;
  }
  const char* const* codes = nullptr;
  int n = DefaultHeadwordCodes(form, &codes);
  char transitivity = '\0';
  // Only forms 12 through 26 filter by transitivity, and only when the category begins with one of
  // i, v, g, r or p and has i or t second.
  bool verb_form = form >= 12 && form <= 26;
  if (verb_form && category[0] != '\0' && std::strchr("ivgrp", category[0]) != nullptr &&
      (category[1] == 'i' || category[1] == 't'))
    transitivity = category[1];
  for (int i = 0; i < n; ++i) {
    const char* code = codes[i];
    // code[2] is compared because the stored string drops the code's first byte, which makes
    // code[2] the category's second byte; TagCode puts the reading's weight in the dropped byte's
    // place.
    if (transitivity != '\0' && code[2] != transitivity) continue;
    out.push_back(code + 1);
  }
  return out;
}

struct Form {
  std::string text;
  int number;  // the form's part-of-speech number
};

// The inflected forms of head |h|: one for a noun, two for an adjective or
// adverb, four for a verb, fewer when a mode makes no form.
Status HeadForms(const DictRecordSections& s, int h, std::vector<Form>* forms) {
  const DictHead& head = s.heads[h];
  std::string irregular;
  int32_t p = head.irregular_text;
  // The irregular forms lie back to back as terminated strings from irregular_text in the record's
  // texts, and are joined with commas into one list for InflectWord.
  for (int i = 0; i < DictHeadIrregularCount(head); ++i) {
    if (i > 0) irregular += ',';
    irregular += s.texts + p;
    p += static_cast<int32_t>(std::strlen(s.texts + p)) + 1;
  }
  // A local copy of the inflection codes; codes and list are passed by address and kept across
  // modes, so each call sees them as the previous call left them.
  char inflection[sizeof head.inflection];
  std::memcpy(inflection, head.inflection, sizeof inflection);
  const char* codes = inflection;
  const char* list = irregular.c_str();
  int modes = 1;
  for (int mode = 1; mode <= modes; ++mode) {
    char word[kEntryHeadwordSize + 64];
    // The headword is copied afresh for each mode and cut to kEntryHeadwordSize - 1 bytes; word
    // has 64 bytes beyond that for the form InflectWord writes into it.
    std::strncpy(word, s.texts, kEntryHeadwordSize - 1);
    word[kEntryHeadwordSize - 1] = '\0';
    Status made = InflectWord(word, sizeof word, head.pos, mode, &codes, &list);
    // A head that is no English part of speech (a class letter of a
    // synthesized entry) has no forms.
    if (made == status::kEntryBadPos && mode == 1) break;
    if (made < 0) return made;
    // A result of kInflectMarkBase or more gives no form and ends the modes.
    if (made >= kInflectMarkBase) break;
    // Mode 1's result fixes how many modes run: 3 to 8 gives two, 9, 12, 15, 18, 21 or 24 gives
    // four, 1 or 32 keeps one, and any other is a bad part of speech; a result of 12 runs modes 2
    // to 4 as well.
    if (mode == 1) {
      if (made >= 3 && made <= 8) {
        modes = 2;
      } else if (made == 9 || made == 12 || made == 15 || made == 18 || made == 21 ||
                 made == 24) {
        modes = 4;
      } else if (made != 1 && made != 32) {
        return status::kEntryBadPos;
      }
    }
    // Each form keeps the number its call returned, which FormCategories later turns into
    // categories.
    forms->push_back({word, made});
  }
  return status::kOk;
}

// The references of head |h|'s readings under a form.
void FormReferences(const DictRecordSections& s, int h, int form, int32_t position,
                    std::vector<DictKeyReference>* out) {
  const DictHead& head = s.heads[h];
  int first = head.first_reading;
  for (int r = first; r < first + head.reading_count; ++r) {
    // Groups are counted from the head's own first reading, so that reading starts a group even
    // when it shares one with the reading before it.
    if (!StartsGroup(s, r, first)) continue;
    const DictReading& reading = s.readings[r];
    for (const std::string& category : FormCategories(reading.category, form))
      out->push_back(
          {TagCode(reading.weight, category.c_str()), reading.group, position});
  }
}

// ---- writing keys -------------------------------------------------------------

// One key to be written: its headword and its new references.
struct KeyPlan {
  std::string text;
  std::vector<DictKeyReference> refs;
  // The key as it stands in the store, filled by FindDictKey before any key is built.
  DictKeyState state;
};

// Returns the plan for text, making one if none exists, so a form equal to the headword adds to
// the headword's plan and a form two heads share gets one key; the first plan made, index 0, is
// the headword's.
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
  // References to the superseded record and to the new position are left out, since the new
  // references replace them; with old references at 3, 7 and 9, old position 7 and new 9, only 3
  // is kept.
  for (int i = 0; i < state.reference_count; ++i) {
    int32_t at = state.references[i].position;
    if (at != old_position && at != new_position) refs->push_back(state.references[i]);
  }
}

// Makes |key| (|length| bytes) share the record at |target| of |size| bytes,
// replacing what the key held.
Status PointKey(KeyedFile handle, const void* key, const DictKeyState& state,
                int32_t target, int32_t size) {
  // A key not yet stored, or already on target, is added as an alias without a delete.
  if (state.found && state.value != target) {
    // The old record loses this key's reference before the new one gains it.
    Status st = DeleteKeyedRecord(handle, key);
    if (st < 0) return st;
  }
  return AddKeyedAlias(handle, key, size, target);
}

Status BuildKey(const char* text, const std::vector<DictKeyReference>& refs,
                std::vector<uint8_t>* key) {
  // Checked here because the key's old references are added to the new ones and together they may
  // pass the limit.
  if (refs.size() > static_cast<size_t>(kMaxKeyReferences)) return status::kNoRoom;
  key->assign(kDictKeyBufferSize, 0);
  Status length = MakeDictKey(text, refs.data(), static_cast<int>(refs.size()),
                              key->data(), key->size());
  // MakeDictKey's positive length becomes kOk; DictKeyLength can recompute it from the key.
  return length < 0 ? length : status::kOk;
}

// Stores one record and rewrites every key it affects; all checks and key building come before the
// insert, so a failure there leaves the store unchanged.
Status Store(KeyedFile handle, const void* record, size_t size) {
  if (record == nullptr || size > kDictRecordMaxBytes) return status::kBadArgument;
  // The record is copied into an aligned buffer before it is validated and split, so the caller's
  // bytes need no alignment and are not altered.
  auto copy = std::make_unique<RecordBuffer>();
  std::memcpy(copy->bytes, record, size);
  if (ValidateDictRecord(copy->bytes, size) < 0) return status::kBadRecord;
  DictRecordSections s;
  SplitDictRecord(reinterpret_cast<DictRecord*>(copy->bytes), &s);
  const char* headword = s.texts;
  // The headword with its terminator must fit kEntryHeadwordSize bytes, the limit FindDictKey and
  // DictKeyLength apply.
  if (std::strlen(headword) + 1 > kEntryHeadwordSize) return status::kNoRoom;
  // Passed as the size both to the insert and to each form key pointed at the new record.
  auto stored_size = static_cast<int32_t>(DictRecordBytes(*s.record));

  // Where the headword's record is now (when the key's record is its own) and
  // where the new one will be.
  std::vector<std::unique_ptr<KeyPlan>> plans;
  KeyPlan* main = PlanFor(&plans, headword);
  Status st = FindDictKey(handle, headword, &main->state);
  if (st < 0) return st;
  int32_t old_position = -1;
  // The existing key's record counts as superseded only if it has this same headword; a key
  // pointing at another headword's record, as a form of it, leaves that record and its references
  // alone.
  if (main->state.found) {
    auto old = std::make_unique<RecordBuffer>();
    if (ReadDictRecordAt(handle, main->state.value, old->bytes, sizeof old->bytes) >= 0 &&
        SameHeadword(old->bytes, headword))
      old_position = main->state.value;
  }
  // The position the record will get is asked for in advance, because its references must name it
  // before the insert; the insert's value is checked against it below.
  int32_t position = 0;
  st = NextKeyedRecordValue(handle, &position);
  if (st < 0) return st;

  st = HeadwordReferences(s, position, &main->refs);
  if (st < 0) return st;
  for (int h = 0; h < s.record->headCount; ++h) {
    std::vector<Form> forms;
    st = HeadForms(s, h, &forms);
    if (st < 0) return st;
    for (const Form& form : forms)
      FormReferences(s, h, form.number, position, &PlanFor(&plans, form.text)->refs);
  }
  // Plan 0, the headword's, was looked up above.
  for (size_t i = 1; i < plans.size(); ++i) {
    st = FindDictKey(handle, plans[i]->text.c_str(), &plans[i]->state);
    if (st < 0) return st;
  }

  // Every key is made before anything is written, so that a key with too many
  // references leaves the store as it was.
  std::vector<std::vector<uint8_t>> keys(plans.size());
  for (size_t i = 0; i < plans.size(); ++i) {
    KeyPlan& plan = *plans[i];
    // Each key's final references are its new ones followed by those it already had for other
    // records.
    KeepOtherReferences(plan.state, old_position, position, &plan.refs);
    st = BuildKey(plan.text.c_str(), plan.refs, &keys[i]);
    if (st < 0) return st;
  }

  int32_t value = 0;
  // The record goes in under the headword's key, built with its full reference list.
  st = InsertKeyedRecord(handle, keys[0].data(), stored_size, s.record, &value);
  if (st < 0) return st;
  // Keys built for another position would name the wrong record, so a mismatch is treated as a bad
  // record.
  if (value != position) return status::kBadRecord;
  for (size_t i = 1; i < plans.size(); ++i) {
    const DictKeyState& state = plans[i]->state;
    // A form keeps a record of its own (another headword's); one that only
    // shared the superseded record shares the new one.
    bool keep = state.found && state.value != old_position;
    // Kept keys still get the merged references but stay on their own record and its size.
    st = PointKey(handle, keys[i].data(), state, keep ? state.value : position,
                  keep ? state.record_size : stored_size);
    if (st < 0) return st;
  }
  return status::kOk;
}

Status Rewrite(KeyedFile handle, const char* headword, const DictKeyReference* refs,
               int count, int32_t removed_position) {
  // On the heap, since a DictKeyState holds room for kMaxKeyReferences references.
  auto state = std::make_unique<DictKeyState>();
  Status st = FindDictKey(handle, headword, state.get());
  if (st < 0) return st;
  std::vector<uint8_t> key(kDictKeyBufferSize, 0);
  // With no references left the key is deleted, found by its headword in a key built with none; an
  // absent key needs nothing.
  if (count == 0) {
    if (!state->found) return status::kOk;
    st = MakeDictKey(headword, nullptr, 0, key.data(), key.size());
    if (st < 0) return st;
    st = DeleteKeyedRecord(handle, key.data());
    return st < 0 ? st : status::kOk;
  }
  st = MakeDictKey(headword, refs, count, key.data(), key.size());
  if (st < 0) return st;
  // A key on a record other than the removed one stays there, with its new references.
  if (state->found && state->value != removed_position)
    return PointKey(handle, key.data(), *state, state->value, state->record_size);
  // Otherwise the key moves to the first remaining reference's record, whose size is read from the
  // store; removing 7 from references at 7 and 12 moves the key to 12.
  int32_t size = 0;
  st = RecordSizeAt(handle, refs[0].position, &size);
  if (st < 0) return st;
  return PointKey(handle, key.data(), *state, refs[0].position, size);
}

Status RemoveFromForms(KeyedFile handle, const void* record, size_t size,
                       int32_t position) {
  if (record == nullptr || size > kDictRecordMaxBytes) return status::kBadArgument;
  auto copy = std::make_unique<RecordBuffer>();
  std::memcpy(copy->bytes, record, size);
  if (ValidateDictRecord(copy->bytes, size) < 0) return status::kBadRecord;
  DictRecordSections s;
  SplitDictRecord(reinterpret_cast<DictRecord*>(copy->bytes), &s);
  // One state serves every form: FindDictKey resets it each time, and its references are compacted
  // in place before they are passed on.
  auto state = std::make_unique<DictKeyState>();
  for (int h = 0; h < s.record->headCount; ++h) {
    std::vector<Form> forms;
    Status st = HeadForms(s, h, &forms);
    if (st < 0) return st;
    for (const Form& form : forms) {
      if (form.text == s.texts) continue;  // the headword's own key is the caller's
      st = FindDictKey(handle, form.text.c_str(), state.get());
      if (st < 0) return st;
      if (!state->found) continue;
      int kept = 0;
      for (int i = 0; i < state->reference_count; ++i)
        if (state->references[i].position != position)
          state->references[kept++] = state->references[i];
      // No reference named the removed record, so the key is left as it is.
      if (kept == state->reference_count) continue;
      st = Rewrite(handle, form.text.c_str(), state->references, kept, position);
      if (st < 0) return st;
    }
  }
  return status::kOk;
}

}  // namespace

int32_t DictKeyLength(const void* key) {
  KeyHeader h = HeaderOf(key);
  if (h.count < 0 || h.count > kMaxKeyReferences ||
      h.text_offset != kDictKeyHeaderSize + 8 * h.count)
    return kBadKeyLength;
  const char* text = static_cast<const char*>(key) + h.text_offset;
  int32_t length = 0;
  // The text must end before kEntryHeadwordSize bytes; a longer one gives kBadKeyLength.
  while (text[length] != '\0') {
    if (++length == static_cast<int32_t>(kEntryHeadwordSize)) return kBadKeyLength;
  }
  // Whole 4-byte words of text plus 8 per reference plus 8; a 5-byte text with two references
  // gives 4 + 16 + 8 = 28, the same length MakeDictKey writes.
  return (length / 4) * 4 + 8 * h.count + 8;
}

int32_t CompareDictKeyTexts(const void* a, const void* b) {
  // Only the texts are compared; references play no part.
  return CompareStoreKeys(TextOf(a), TextOf(b));
}

Status MakeDictKey(const char* headword, const DictKeyReference* refs, int count,
                   void* out, size_t capacity) {
  // Both checks come before any write, so out is untouched when either fails.
  if (count < 0 || count > kMaxKeyReferences) return status::kNoRoom;
  size_t text = std::strlen(headword);
  size_t length = (text / 4) * 4 + 8 * static_cast<size_t>(count) + 8;
  if (length > capacity) return status::kNoRoom;
  auto* bytes = static_cast<uint8_t*>(out);
  // Zero-filling the whole key supplies the text's terminator and padding, since only the text's
  // own bytes are copied below.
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

// Returns the count copied; a key with more references than capacity copies none and gives
// kNoRoom.
Status ReadDictKeyReferences(const void* key, DictKeyReference* out, int capacity) {
  int n = ClampedCount(HeaderOf(key).count);
  if (n > capacity) return status::kNoRoom;
  if (n > 0)
    std::memcpy(out, static_cast<const uint8_t*>(key) + kDictKeyHeaderSize,
                8 * static_cast<size_t>(n));
  return n;
}

Status FindDictKey(KeyedFile handle, const char* headword, DictKeyState* state) {
  // The state is reset first, so every early return, error or not, leaves it as not found.
  state->found = false;
  state->value = -1;
  state->record_size = 0;
  state->reference_count = 0;
  // A headword too long for a key cannot be stored, so it is reported as not found rather than as
  // an error.
  if (std::strlen(headword) + 1 > kEntryHeadwordSize) return status::kOk;
  ScopedCaseMode exact(kCaseExact);
  std::vector<uint8_t> key(kDictKeyBufferSize, 0);
  Status st = MakeDictKey(headword, nullptr, 0, key.data(), key.size());
  if (st < 0) return st;
  // size starts at kDictRecordSearchSize and, on a match, ends as the record size kept in the
  // state.
  int32_t size = kDictRecordSearchSize;
  int32_t value = 0;
  st = SearchKeyIndex(handle, key.data(), &size, &value);
  // A result of zero or less returns with the state still not found.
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

Status ReadDictRecordAt(KeyedFile handle, int32_t position, void* buffer,
                        size_t capacity) {
  int32_t offset = 0, references = 0;
  // The directory entry gives the record's offset in the data stream.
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
  // The header's length must lie in 1..kMaxDictRecordBody before any body is read.
  if (header.length <= 0 || header.length > kMaxDictRecordBody) return status::kBadRecord;
  size_t bytes = DictRecordBytes(header);
  if (bytes > capacity) return status::kNoRoom;
  auto* body = static_cast<uint8_t*>(buffer) + kDictRecordHeaderSize;
  // The body area is zeroed first, so any bytes DictRecordBytes counts beyond the length read are
  // zero when the record is validated.
  std::memset(body, 0, bytes - kDictRecordHeaderSize);
  // The offset is widened so adding the header size cannot overflow int32.
  st = keyed_store::ReadAt(data, int64_t{offset} + kDictRecordHeaderSize, body,
                           header.length);
  if (st < 0) return st;
  if (ValidateDictRecord(buffer, bytes) < 0) return status::kBadRecord;
  // On success the result is the whole record's byte count.
  return static_cast<Status>(bytes);
}

Status StoreDictRecord(KeyedFile handle, const void* record, size_t size) {
  ScopedCaseMode exact(kCaseExact);
  // Store builds strings, vectors and heap buffers; an allocation failure anywhere in it becomes
  // kNoMemory.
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
  // A count of zero with null refs is allowed: Rewrite then deletes the key.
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
