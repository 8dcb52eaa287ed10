/*
 * Keeps up to kMaxEditedWords user edits of the current text, each keyed by an exact (position,
 * length) span of the whole text, with an edit code and optionally a heap copy of a dictionary
 * record registered for look-up by reference. CacheUnitEdits walks a translated unit's words: for
 * a chosen translation it builds a one-reading record with BuildEditedWordRecord and stores a
 * copy; for a chosen part of speech it stores only a code. The look-up hooks turn unit-relative
 * token spans into absolute keys through the unit under translation, then cut the span to an
 * entry, OR in its code or emit its record as a reading. ClearEditedWords releases every copy and
 * its registration.
 */
#include "engine/units/edited_word_cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/units/translation_unit.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"

namespace {

// Bits of a word's edit_flags; when both are set the chosen translation wins, since CacheUnitEdits
// tests it first.
constexpr uint8_t kEditTranslationChosen = 0x08;
constexpr uint8_t kEditPosChosen = 0x04;
// Form-flag bit that makes the record's headword carry the source text behind the English.
constexpr uint32_t kFormHasSourceText = 0x40000;
// The subclass of a reading that stands for a chosen translation.
constexpr int kChosenSubclass = 2;

// position and length are absolute in the whole text but narrowed to int16_t on storing.
struct EditedWord {
  int16_t position;
  int16_t length;
  int32_t code;
  DictRecord* record;  // owned copy, or null
  // Meaningful only while |record| is non-null; -1 otherwise.
  int32_t recordRef;   // its registered reference while it has one
};

// Entries below g_count are in use, in insertion order; only ClearEditedWords removes any.
EditedWord g_words[kMaxEditedWords];
int32_t g_count = 0;

void DropRecord(EditedWord* w) {
  if (w->record == nullptr) return;
  // The registration is released before the memory is freed, so no registered reference outlives
  // its copy.
  ReleaseRecordAddress(w->recordRef);
  std::free(w->record);
  w->record = nullptr;
  w->recordRef = -1;
}

// A copy of |record| registered for readings of kind 7, or false.
bool KeepCopy(const DictRecord* record, EditedWord* w) {
  if (record->length < 0) return false;
  // The full record size; bytes past the header and body are zeroed below so the copy has no
  // uninitialised tail.
  size_t bytes = DictRecordBytes(*record);
  void* copy = std::aligned_alloc(4, bytes);
  if (copy == nullptr) return false;
  std::memcpy(copy, record, kDictRecordHeaderSize + static_cast<size_t>(record->length));
  std::memset(static_cast<uint8_t*>(copy) + kDictRecordHeaderSize + record->length, 0,
              bytes - kDictRecordHeaderSize - static_cast<size_t>(record->length));
  auto* r = static_cast<DictRecord*>(copy);
  Status ref = RegisterRecordAddress(r);
  // A negative reference means registration failed; the copy is freed and the entry keeps no
  // record.
  if (ref < 0) {
    std::free(copy);
    return false;
  }
  w->record = r;
  w->recordRef = ref;
  return true;
}

// The start of the unit under translation in the whole text; -1 none.
int32_t UnitStart() {
  int32_t unit = UnitUnderTranslation();
  if (unit < 0 || unit >= kMaxUnits) return -1;
  return Units().units[unit].start;
}

// The entry of the span, or null.
const EditedWord* EntryOfSpan(const TokenSpan& span) {
  // Span positions count from the unit's start; e.g. a unit at 120 and a span (3, 4) look up the
  // entry (123, 4).
  int32_t base = UnitStart();
  if (base < 0) return nullptr;
  int32_t i = FindEditedWord(base + span.start, span.length);
  return i < 0 ? nullptr : &g_words[i];
}

// Appends a NUL-terminated text to the record's text area; its offset, or -1
// when it does not fit.
class TextArea {
 public:
  TextArea(char* at, int32_t room) : at_(at), room_(room) {}
  int32_t Add(const char* text, size_t n) {
    // Needs n bytes plus the NUL; full_ stays set, so one failed add marks the whole build as out
    // of room.
    if (used_ + static_cast<int32_t>(n) + 1 > room_) {
      full_ = true;
      return -1;
    }
    int32_t offset = used_;
    std::memcpy(at_ + used_, text, n);
    at_[used_ + n] = '\0';
    used_ += static_cast<int32_t>(n) + 1;
    return offset;
  }
  // Extends the text that was added last (its NUL moves behind |text|).
  void Extend(const char* text, size_t n) {
    // The old NUL slot is reused, so only n more bytes are needed: after Add("run") used_ is 4,
    // Extend("ab") writes at 3 and 4, used_ becomes 6 and the NUL lands at 5, giving "runab".
    if (used_ == 0 || used_ + static_cast<int32_t>(n) > room_) {
      full_ = true;
      return;
    }
    std::memcpy(at_ + used_ - 1, text, n);
    used_ += static_cast<int32_t>(n);
    at_[used_ - 1] = '\0';
  }
  int32_t used() const { return used_; }
  bool full() const { return full_; }

 private:
  char* at_;
  int32_t room_;
  int32_t used_ = 0;
  bool full_ = false;
};

// A text of the byte area, bounded by the area's end.
std::string ByteAreaText(const SentenceResult& view, int32_t offset) {
  // Offsets outside [0, byte_count) give ""; strnlen stops an unterminated text at the area's end.
  if (offset < 0 || view.bytes == nullptr || offset >= view.header.byte_count) return {};
  const char* p = reinterpret_cast<const char*>(view.bytes) + offset;
  return std::string(p, strnlen(p, static_cast<size_t>(view.header.byte_count - offset)));
}

// The output text of the word's item.
std::string ItemText(const SentenceResult& view, const TranWord& word) {
  if (word.item < 0 || word.item >= view.header.item_count || view.items == nullptr)
    return {};
  const OutputItem& item = view.items[word.item];
  if (item.position < 0 || item.length <= 0 || view.output == nullptr) return {};
  // The item is clipped to the output's length; e.g. output of 10 bytes, item at 7 with length 5
  // gives 3 bytes.
  size_t out_length = strnlen(view.output, kTextBufferSize);
  if (static_cast<size_t>(item.position) >= out_length) return {};
  size_t n = std::min(static_cast<size_t>(item.length), out_length - item.position);
  return std::string(view.output + item.position, n);
}

}  // namespace

void ClearEditedWords() {
  for (int32_t i = 0; i < g_count; ++i) DropRecord(&g_words[i]);
  g_count = 0;
}

int32_t FindEditedWord(int32_t position, int32_t length) {
  for (int32_t i = 0; i < g_count; ++i) {
    if (g_words[i].position == position && g_words[i].length == length) return i;
  }
  return -1;
}

void AddEditedWord(int32_t position, int32_t length, int32_t code,
                   const DictRecord* record) {
  // With the table full even an existing span is not updated, since this test comes before the
  // search.
  if (g_count >= kMaxEditedWords) return;
  int32_t i = FindEditedWord(position, length);
  if (i < 0) {
    i = g_count++;
    g_words[i] = EditedWord{0, 0, 0, nullptr, -1};
  }
  EditedWord& w = g_words[i];
  // Any earlier record is dropped, whether or not a new one follows.
  DropRecord(&w);
  w.position = static_cast<int16_t>(position);
  w.length = static_cast<int16_t>(length);
  w.code = code;
  // If the copy cannot be made or registered, the entry keeps its code with no record.
  if (record != nullptr) KeepCopy(record, &w);
}

int32_t EditedWordCount() { return g_count; }

int32_t EditedWordCodeAt(int32_t index) {
  return index >= 0 && index < g_count ? g_words[index].code : 0;
}

int32_t KeptPosCode(int32_t wordClass) {
  uint32_t c = static_cast<uint32_t>(wordClass);
  // The class's low 4 bits land in bits 12 to 15 and its higher bits from bit 16 up, with
  // kEditChosenPos added; e.g. word class 0x35 gives 0x35200.
  return static_cast<int32_t>(((c >> 4) << 16) | (((c << 12) + kEditChosenPos) & 0xFFFF));
}

void CacheUnitEdits(const SentenceResult* view, int32_t rangeStart) {
  if (view == nullptr || view->words == nullptr) return;
  // One buffer shared by every call; it can be reused on the next word because AddEditedWord
  // copies the record.
  alignas(4) static uint8_t record[kDictRecordMaxBytes];
  for (int32_t k = 0; k < view->header.word_count; ++k) {
    const TranWord& w = view->words[k];
    // rangeStart turns the unit-relative position into the absolute key.
    int32_t position = rangeStart + w.position;
    if (w.edit_flags & kEditTranslationChosen) {
      auto* r = reinterpret_cast<DictRecord*>(record);
      // A word whose record cannot be built or split gets no entry.
      if (BuildEditedWordRecord(view, k, r, sizeof record) < 0) continue;
      DictRecordSections s;
      if (SplitDictRecord(r, &s) < 0) continue;
      int32_t category = FindPosCode(s.readings[0].category);
      // The POS code of the record's first reading, with the word category's low 3 bits ORed in,
      // goes above kEditCategoryShift, beside the chosen-translation bit.
      int32_t code =
          ((category | (w.category & 7)) << kEditCategoryShift) | kEditChosenTranslation;
      AddEditedWord(position, w.length, code, r);
    } else if (w.edit_flags & kEditPosChosen) {
      int32_t word_class = PosCodeWordClass(w.category);
      // A negative word class gets no entry.
      if (word_class < 0) continue;
      AddEditedWord(position, w.length, KeptPosCode(word_class), nullptr);
    }
  }
}

Status BuildEditedWordRecord(const SentenceResult* view, int32_t word, DictRecord* out,
                             uint32_t roomBytes) {
  if (view == nullptr || out == nullptr || view->words == nullptr || word < 0 ||
      word >= view->header.word_count)
    return status::kBadArgument;
  const TranWord& w = view->words[word];
  int32_t filled = 0;
  // Filled slots inside the view's entry range are counted to size the feature table.
  for (int32_t e = 0; e < w.entry_count; ++e) {
    int32_t at = w.first_entry + e;
    if (view->entries != nullptr && at >= 0 && at < view->header.entry_count &&
        (view->entries[at].flags & kSlotFilled))
      ++filled;
  }
  filled = std::min(filled, kMaxDictRecordItems);
  // Body layout: the head, one reading, the feature items, then the texts; there are no codes, so
  // the codes area starts where the texts do.
  const int32_t features_offset =
      static_cast<int32_t>(sizeof(DictHead) + sizeof(DictReading));
  const int32_t texts_offset =
      features_offset + filled * static_cast<int32_t>(sizeof(DictFeatureItem));
  const int32_t body_room = std::min<int32_t>(
      kMaxDictRecordBody,
      static_cast<int32_t>(roomBytes) - static_cast<int32_t>(kDictRecordHeaderSize) - 3);
  // At least one byte must be left for texts after the fixed part.
  if (body_room <= texts_offset) return status::kNoRoom;
  // Only the header and fixed part are zeroed here; the tail behind the texts is zeroed after the
  // length is known.
  std::memset(out, 0, kDictRecordHeaderSize + texts_offset);
  uint8_t* body = reinterpret_cast<uint8_t*>(out) + kDictRecordHeaderSize;
  TextArea texts(reinterpret_cast<char*>(body) + texts_offset, body_room - texts_offset);

  // The headword: the word's English text, or its source span.
  std::string english = ByteAreaText(*view, w.english);
  // With no English text the headword falls back to the word's own span of the source text,
  // clipped to that text.
  if (english.empty() && w.length > 0 && view->text != nullptr && w.position >= 0) {
    size_t text_length = strnlen(view->text, kTextBufferSize);
    if (static_cast<size_t>(w.position) < text_length)
      english.assign(view->text + w.position,
                     std::min<size_t>(w.length, text_length - w.position));
  }
  // As the first text added, the headword always sits at offset 0; a failed add shows up through
  // full() at the end.
  texts.Add(english.data(), english.size());
  bool with_source = (w.form_flags & kFormHasSourceText) != 0;
  // The source text is joined straight onto the headword with no separator.
  if (with_source && w.length > 0 && view->text != nullptr && w.position >= 0) {
    size_t text_length = strnlen(view->text, kTextBufferSize);
    if (static_cast<size_t>(w.position) < text_length)
      texts.Extend(view->text + w.position,
                   std::min<size_t>(w.length, text_length - w.position));
  }
  std::string translation = ItemText(*view, w);
  // -1 when the texts are full, which is caught before the record is finished.
  int32_t translation_at = texts.Add(translation.data(), translation.size());

  DictHead head{};
  head.pos = with_source ? kEditedRecordTypeWithSource : kEditedRecordType;
  head.reading_count = 1;
  head.first_reading = 0;
  std::memcpy(body, &head, sizeof head);

  DictReading reading{};
  PosCodeName(w.category, reading.category);
  // The same subclass that LookUpEditedWord adds into the reading's POS code.
  reading.weight = PosSubclassLetter(kChosenSubclass);
  reading.attr1 = with_source ? kEditedRecordSourceText : 0;
  reading.attr2 = static_cast<int32_t>(w.form_flags);
  reading.conj_class = w.conjugation_class;
  reading.ending_code = w.variant;
  reading.passive_class = w.verb_form;  // this record's own use of the byte
  reading.translation = static_cast<int16_t>(translation_at);
  reading.translation2 = static_cast<int16_t>(translation_at);
  reading.item_count = static_cast<uint8_t>(filled);
  reading.reserved29[0] = w.class_letter;
  reading.reserved29[1] = w.second_class_letter;
  std::memcpy(body + sizeof head, &reading, sizeof reading);

  int32_t item = 0;
  // Applies the same filters as the count above, and |item| < |filled| keeps within the cap.
  for (int32_t e = 0; e < w.entry_count && item < filled; ++e) {
    int32_t at = w.first_entry + e;
    if (view->entries == nullptr || at < 0 || at >= view->header.entry_count) continue;
    const CaseSlot& slot = view->entries[at];
    if ((slot.flags & kSlotFilled) == 0) continue;
    DictFeatureItem f{};
    f.label = static_cast<char>(slot.case_letter);
    f.category = static_cast<char>(slot.filler_class);
    f.form = static_cast<uint8_t>(slot.value);
    f.text = -1;
    std::string particle = ByteAreaText(*view, slot.particle_text);
    // Only a slot with a particle offset gets a text; otherwise the item's text stays -1.
    if (slot.particle_text >= 0)
      f.text = static_cast<int16_t>(texts.Add(particle.data(), particle.size()));
    std::memcpy(body + features_offset + item * sizeof f, &f, sizeof f);
    ++item;
  }
  // Checked only after every write, so any failed add or extend gives kNoRoom.
  if (texts.full() || translation_at < 0) return status::kNoRoom;

  int32_t length = texts_offset + texts.used();
  out->length = static_cast<int16_t>(length);
  out->readingsOffset = static_cast<int16_t>(sizeof head);
  out->featuresOffset = static_cast<int16_t>(features_offset);
  out->codesOffset = static_cast<int16_t>(texts_offset);
  out->textsOffset = static_cast<int16_t>(texts_offset);
  out->readingCount = 1;
  out->featureCount = static_cast<uint8_t>(filled);
  out->codeCount = 0;
  out->headCount = 1;
  out->kind = 0;
  size_t bytes = DictRecordBytes(*out);
  // Zeroes from the end of the texts to the record's full size.
  std::memset(body + length, 0, bytes - kDictRecordHeaderSize - length);
  if (ValidateDictRecord(out, bytes) < 0) return status::kBadRecord;
  // On success the record's size in bytes, returned as a positive Status.
  return static_cast<Status>(bytes);
}

void EditedWordCode(TokenSpan* span) {
  const EditedWord* w = EntryOfSpan(*span);
  if (w != nullptr) span->mode |= w->code;
}

Status LookUpEditedWord(TokenSpan* span, ReadingList* list) {
  const EditedWord* w = EntryOfSpan(*span);
  // With no entry, or an entry without a record, the list is left as it was.
  if (w == nullptr || w->record == nullptr) return 0;
  if (list->used + sizeof(Reading) > list->capacity) return status::kNoRoom;
  Reading r{};
  r.start = span->start;
  r.length = span->length;
  r.posCode = static_cast<int16_t>(
      ((static_cast<uint32_t>(w->code) >> kEditCategoryShift) << kPosCategoryShift) +
      kChosenSubclass);
  r.readingIndex = 0;
  r.sourceKind = kSourceEditedChoice;
  r.recordRef = w->recordRef;
  r.flags = span->flags;
  Status s = BufInsert(list, list->base + list->used, &r, sizeof r);
  if (s < 0) return s;
  // The span is marked as fully covered by this one reading.
  span->firstLength = span->length;
  span->longestLength = span->length;
  return 1;
}

int32_t FitTokenToEditedWord(TokenSpan* span, int32_t cut) {
  int32_t base = UnitStart();
  if (base < 0) return 0;
  int32_t start = base + span->start;
  int32_t nearest = -1;
  for (int32_t i = 0; i < g_count; ++i) {
    const EditedWord& w = g_words[i];
    // The first entry in table order that starts exactly here wins, even if an inner start was
    // found before; entries with length 0 are passed over.
    if (w.position == start && w.length > 0) {
      // An entry never takes the span past the text it may cover.
      int32_t length = std::min<int32_t>(w.length, span->end - span->start);
      if (length <= 0) return 0;
      span->length = static_cast<int16_t>(length);
      span->end = static_cast<int16_t>(span->start + length);
      return 1;
    }
    // Tracks the smallest entry start strictly inside the span.
    if (w.position > start && w.position < base + span->end &&
        (nearest < 0 || w.position < nearest))
      nearest = w.position;
  }
  // Without |cut| an inner start changes nothing and gives 0.
  if (cut == 0 || nearest < 0) return 0;
  // Only the end moves back, turned into a unit-relative position; the span's length is left as it
  // was.
  span->end = static_cast<int16_t>(nearest - base);
  return -1;
}
