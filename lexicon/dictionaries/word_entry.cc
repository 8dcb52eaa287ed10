/*
 * Copies one reading of a dictionary record into a new record of its own, so that the copy no
 * longer depends on the source record. BuildWordEntryFromRecord validates and splits the source
 * record, then lays out the new body in this order: one head, one reading, the reading's feature
 * items (8 bytes each), all their codes (2 bytes each), and a text section. A TextCopier fills the
 * text section and gives every copied text a new offset, copying a shared source text only once.
 * BuildWordEntry fetches the record through GetDictRecord and then does the same work.
 */
#include "lexicon/dictionaries/word_entry.h"

#include <cstring>

#include "lexicon/dictionaries/dict_record_cache.h"

namespace {

// The single head fills the start of the body, so the reading follows it and the feature items
// follow the reading.
constexpr int32_t kEntryReadings = sizeof(DictHead);
constexpr int32_t kEntryFeatures = kEntryReadings + sizeof(DictReading);
// Texts an entry can refer to besides the headword and irregular forms: the
// two translations, one per feature item, one per code.
constexpr int kMaxTextRefs = 2 + 2 * kMaxDictRecordItems;

// Rounds up to a multiple of 4, e.g. 13 -> 16 and 16 -> 16.
int32_t RoundUp4(int32_t n) { return (n + 3) & ~3; }

// Appends texts to the entry's text section, each source text once.
class TextCopier {
 public:
  // |from| is held by reference, so the sections must outlive the copier; |capacity| bounds the
  // text bytes written at |to|.
  TextCopier(const DictRecordSections& from, char* to, int32_t capacity)
      : from_(from), to_(to), capacity_(capacity) {}

  int32_t length() const { return length_; }

  // Appends the text at |offset| of the record and gives its new offset; -1
  // when it does not fit.
  int32_t Append(int32_t offset) {
    // The returned offset is relative to the new text section, e.g. with length_ 10, the text "ab"
    // takes bytes 10..12, length_ becomes 13 and 10 is returned.
    const char* text = DictRecordText(from_, offset);
    if (text == nullptr) return -1;
    auto n = static_cast<int32_t>(std::strlen(text)) + 1;
    if (length_ + n > capacity_) return -1;
    std::memcpy(to_ + length_, text, static_cast<size_t>(n));
    length_ += n;
    return length_ - n;
  }

  // Like Append, but a text copied before through Copy is not copied again.
  int32_t Copy(int32_t offset) {
    // A linear search over earlier copies. A failed Append is not recorded, and once refs_ is
    // full, texts are still appended but no longer recorded.
    for (int i = 0; i < ref_count_; ++i)
      if (refs_[i].from == offset) return refs_[i].to;
    int32_t to = Append(offset);
    if (to >= 0 && ref_count_ < kMaxTextRefs) refs_[ref_count_++] = {offset, to};
    return to;
  }

 private:
  struct Ref {
    int32_t from;
    int32_t to;
  };
  const DictRecordSections& from_;
  char* to_;
  int32_t capacity_;
  int32_t length_ = 0;
  Ref refs_[kMaxTextRefs];
  int ref_count_ = 0;
};

// Copies |count| codes, quoted words with their texts.  False when a text
// does not fit.
bool CopyCodes(const int16_t* from, int count, int16_t* to, TextCopier* texts) {
  // A text code holds the negated offset of its text, and the copy gets the negated new offset,
  // e.g. -12 whose text lands at 4 becomes -4.
  for (int i = 0; i < count; ++i) {
    int16_t code = from[i];
    if (IsTextCode(code)) {
      int32_t at = texts->Copy(-static_cast<int32_t>(code));
      if (at < 0) return false;
      code = static_cast<int16_t>(-at);
    }
    to[i] = code;
  }
  return true;
}

// Finds the head whose range [first_reading, first_reading + reading_count) holds the index; a
// negative or too-large index gives null.
const DictHead* HeadOf(const DictRecordSections& s, int32_t reading_index) {
  for (int i = 0; i < s.record->headCount; ++i) {
    const DictHead& h = s.heads[i];
    if (reading_index >= h.first_reading &&
        reading_index < h.first_reading + h.reading_count)
      return &h;
  }
  return nullptr;
}

}  // namespace

Status BuildWordEntryFromRecord(const DictRecord* record, int32_t readingIndex,
                                DictRecord* outEntry, size_t entryBytes,
                                DictRecordSections* outSections) {
  if (record == nullptr || outEntry == nullptr || outSections == nullptr)
    return status::kBadArgument;
  // The body is written through DictHead, DictReading and int16_t pointers, so the buffer must be
  // 4-byte aligned.
  if (reinterpret_cast<uintptr_t>(outEntry) % 4 != 0) return status::kBadArgument;
  // Validation uses the record's own length and runs before any section is split or indexed.
  Status valid = ValidateDictRecord(
      record, kDictRecordHeaderSize + static_cast<size_t>(record->length));
  if (valid < 0) return valid;
  DictRecordSections from;
  SplitDictRecord(const_cast<DictRecord*>(record), &from);
  const DictHead* head = HeadOf(from, readingIndex);
  if (head == nullptr) return status::kBadRecord;
  const DictReading& reading = from.readings[readingIndex];

  // c counts the reading's codes plus every item's codes. E.g. 2 codes with items of 1 and 3 codes
  // give c = 6 and f = 2, so codes_at = kEntryFeatures + 16 and texts_at = codes_at + 12.
  int32_t f = reading.item_count;
  int32_t c = reading.code_count;
  for (int i = 0; i < f; ++i)
    c += DictItemCodeCount(from.features[reading.first_item + i]);
  if (c > kMaxDictRecordItems) return status::kNoRoom;
  int32_t codes_at = kEntryFeatures + 8 * f;
  int32_t texts_at = codes_at + 2 * c;
  if (entryBytes < kDictRecordHeaderSize + static_cast<size_t>(texts_at))
    return status::kNoRoom;
  // Only the header and the fixed sections are zeroed here; the text padding is zeroed at the end.
  // first_code and first_item of the reading stay 0 from this, since its codes and items start
  // their sections.
  std::memset(outEntry, 0, kDictRecordHeaderSize + static_cast<size_t>(texts_at));

  auto* body = reinterpret_cast<uint8_t*>(outEntry) + kDictRecordHeaderSize;
  // Text room is whatever the buffer leaves after the fixed sections, capped so the body never
  // exceeds kMaxDictRecordBody.
  int32_t room = static_cast<int32_t>(entryBytes - kDictRecordHeaderSize) - texts_at;
  if (room > kMaxDictRecordBody - texts_at) room = kMaxDictRecordBody - texts_at;
  TextCopier texts(from, reinterpret_cast<char*>(body + texts_at), room);

  // Texts: the headword, the head's irregular forms (together), the
  // translations, then the feature items' particles.
  if (texts.Copy(0) < 0) return status::kNoRoom;
  // The headword was copied first, so it sits at offset 0 of the new text section, as in the
  // source. The head copy is then rebased to cover only reading 0.
  auto* to_head = reinterpret_cast<DictHead*>(body);
  *to_head = *head;
  to_head->irregular_text = 0;
  to_head->reading_count = 1;
  to_head->first_reading = 0;
  // The irregular forms are consecutive NUL-terminated texts reached through one offset. Append
  // rather than Copy keeps them consecutive, because Copy could return an earlier offset and break
  // the run.
  int32_t irregular = head->irregular_text;
  for (int i = 0; i < DictHeadIrregularCount(*head); ++i) {
    int32_t at = texts.Append(irregular);
    if (at < 0) return status::kNoRoom;
    if (i == 0) to_head->irregular_text = static_cast<int16_t>(at);
    irregular += static_cast<int32_t>(std::strlen(from.texts + irregular)) + 1;
  }

  // Fields are set one by one because the offsets into texts, codes and items differ from the
  // source.
  auto* to_reading = reinterpret_cast<DictReading*>(body + kEntryReadings);
  std::memcpy(to_reading->category, reading.category, sizeof reading.category);
  to_reading->weight = reading.weight;
  to_reading->attr1 = reading.attr1;
  to_reading->attr2 = reading.attr2;
  to_reading->flag_byte = reading.flag_byte;
  to_reading->conj_class = reading.conj_class;
  to_reading->ending_code = reading.ending_code;
  to_reading->final_class = reading.final_class;
  // When both translations use the same source offset, Copy gives both the same single copy.
  int32_t translation = texts.Copy(reading.translation);
  int32_t translation2 = texts.Copy(reading.translation2);
  if (translation < 0 || translation2 < 0) return status::kNoRoom;
  to_reading->translation = static_cast<int16_t>(translation);
  to_reading->translation2 = static_cast<int16_t>(translation2);
  to_reading->code_count = reading.code_count;
  to_reading->item_count = static_cast<uint8_t>(f);

  // The reading's own codes come first; code_fill then advances through each item's codes in
  // order.
  auto* to_codes = reinterpret_cast<int16_t*>(body + codes_at);
  if (!CopyCodes(from.codes + reading.first_code, reading.code_count, to_codes, &texts))
    return status::kNoRoom;
  int32_t code_fill = reading.code_count;
  auto* to_items = reinterpret_cast<DictFeatureItem*>(body + kEntryFeatures);
  for (int i = 0; i < f; ++i) {
    const DictFeatureItem& item = from.features[reading.first_item + i];
    DictFeatureItem& to = to_items[i];
    to = item;
    to.first_code = static_cast<uint8_t>(code_fill);
    int n = DictItemCodeCount(item);
    if (!CopyCodes(from.codes + item.first_code, n, to_codes + code_fill, &texts))
      return status::kNoRoom;
    code_fill += n;
    // A negative item text means there is none, and it stays -1 in the copy.
    to.text = -1;
    if (item.text >= 0) {
      int32_t at = texts.Copy(item.text);
      if (at < 0) return status::kNoRoom;
      to.text = static_cast<int16_t>(at);
    }
  }

  // E.g. texts_at 40 plus 13 text bytes gives 56, and the 3 padding bytes are zeroed below.
  int32_t length = RoundUp4(texts_at + texts.length());
  if (length > kMaxDictRecordBody ||
      kDictRecordHeaderSize + static_cast<size_t>(length) > entryBytes)
    return status::kNoRoom;
  std::memset(body + texts_at + texts.length(), 0,
              static_cast<size_t>(length - texts_at - texts.length()));
  outEntry->length = static_cast<int16_t>(length);
  outEntry->readingsOffset = static_cast<int16_t>(kEntryReadings);
  outEntry->featuresOffset = static_cast<int16_t>(kEntryFeatures);
  outEntry->codesOffset = static_cast<int16_t>(codes_at);
  outEntry->textsOffset = static_cast<int16_t>(texts_at);
  outEntry->readingCount = 1;
  outEntry->featureCount = static_cast<uint8_t>(f);
  outEntry->codeCount = static_cast<uint8_t>(c);
  outEntry->headCount = 1;
  // The sections are taken from the finished entry, and FixPosByFeature runs on them after that.
  SplitDictRecord(outEntry, outSections);
  FixPosByFeature(outSections);
  return status::kOk;
}

// GetDictRecord's failure status is passed on unchanged; the record it supplies is only read.
Status BuildWordEntry(int32_t sourceKind, int32_t recordRef, int32_t readingIndex,
                      DictRecord* outEntry, size_t entryBytes,
                      DictRecordSections* outSections) {
  DictRecord* record = nullptr;
  Status got = GetDictRecord(sourceKind, recordRef, &record);
  if (got < 0) return got;
  return BuildWordEntryFromRecord(record, readingIndex, outEntry, entryBytes,
                                  outSections);
}
