/*
 * Checks dictionary records that come from outside input and turns a checked record into pointers
 * to its sections. ValidateDictRecord reads the header into a Layout and checks it with
 * CheckHeader. It then confirms that the body fits the available bytes, and only after that walks
 * every head, reading, feature item and code against the text section. SplitDictRecord checks the
 * header again but nothing else, so callers validate first; CopyDictRecord runs copy, validation
 * and split in that order.
 */
#include "lexicon/dictionaries/dict_record.h"

#include <cstring>

namespace {

// The sections as body offsets, read from a header.
struct Layout {
  // The header's 16-bit and byte fields, widened to int32_t; the bound sums below are computed on
  // these copies.
  int32_t length;
  int32_t readings;
  int32_t features;
  int32_t codes;
  int32_t texts;
  int32_t reading_count;
  int32_t feature_count;
  int32_t code_count;
  int32_t head_count;
};

Layout LayoutOf(const DictRecord& r) {
  return {r.length,       r.readingsOffset, r.featuresOffset,
          r.codesOffset,  r.textsOffset,    r.readingCount,
          r.featureCount, r.codeCount,      r.headCount};
}

bool IsAligned(int32_t offset, int32_t to) { return offset % to == 0; }

// A section of |count| entries of |size| bytes at |offset| that needs
// |align|-byte alignment.  An empty section only has to lie inside the body;
// a section with entries must start at or after |*end|, fit the body, and then
// moves |*end| behind itself.
bool PlaceSection(int32_t offset, int32_t count, int32_t size, int32_t align,
                  int32_t length, int32_t* end) {
  // Offsets are checked even for empty sections, so an empty section may sit anywhere from 0 up to
  // and including length.
  if (offset < 0 || offset > length) return false;
  if (count == 0) return true;
  // Sections with entries must come in header order without overlap. With two heads, end starts at
  // 24; one reading at 24 moves it to 56, and the feature items must then start at 56 or later.
  if (offset < *end || !IsAligned(offset, align)) return false;
  if (offset + count * size > length) return false;
  *end = offset + count * size;
  return true;
}

// The header rules.  Also gives the end of the last non-empty section.
bool CheckHeader(const Layout& l, int32_t* sections_end) {
  if (l.length < 0 || l.length > kMaxDictRecordBody) return false;
  if (l.head_count == 0 || l.reading_count == 0) return false;
  // Heads always start at body offset 0, so the first section may start only after head_count * 12
  // bytes.
  int32_t end = l.head_count * static_cast<int32_t>(sizeof(DictHead));
  if (!PlaceSection(l.readings, l.reading_count, sizeof(DictReading), 4, l.length, &end))
    return false;
  if (!PlaceSection(l.features, l.feature_count, sizeof(DictFeatureItem), 2, l.length,
                    &end))
    return false;
  if (!PlaceSection(l.codes, l.code_count, sizeof(int16_t), 2, l.length, &end))
    return false;
  // The text section may be empty when texts equals length; then no text offset is good.
  if (l.texts < end || l.texts > l.length) return false;
  *sections_end = end;
  return true;
}

// The text section: where it is and the offset of its last NUL (-1 when it
// holds none).  A text offset is good when it lies at or before that NUL.
class Texts {
 public:
  Texts(const char* begin, int32_t size) : begin_(begin) {
    // Scans back from the end. For the five bytes a, b, NUL, c, d, last_nul_ is 2, so offsets 3
    // and 4 are not good: no NUL ends them inside the section.
    last_nul_ = size - 1;
    while (last_nul_ >= 0 && begin_[last_nul_] != '\0') --last_nul_;
  }

  bool Good(int32_t offset) const { return offset >= 0 && offset <= last_nul_; }

  // The offset after the NUL of the text at |offset| (which must be good).
  int32_t After(int32_t offset) const {
    // For a good offset strlen stops at or before last_nul_; the result may be last_nul_ + 1,
    // which is not good, and callers check it before using it again.
    return offset + static_cast<int32_t>(std::strlen(begin_ + offset)) + 1;
  }

 private:
  const char* begin_;
  int32_t last_nul_;
};

bool HasNul(const char* bytes, size_t n) {
  return std::memchr(bytes, '\0', n) != nullptr;
}

bool CheckHead(const DictHead& head, int32_t reading_count, const Texts& texts) {
  // Both fields are bytes promoted to int, so a head's range must lie within 0 to reading_count.
  if (head.first_reading + head.reading_count > reading_count) return false;
  if (!HasNul(head.inflection, sizeof head.inflection)) return false;
  // The irregular texts lie back to back; each is checked as good before After steps past its NUL.
  int n = DictHeadIrregularCount(head);
  int32_t at = head.irregular_text;
  for (int i = 0; i < n; ++i) {
    if (!texts.Good(at)) return false;
    at = texts.After(at);
  }
  return true;
}

bool CheckReading(const DictReading& r, const Layout& l, const Texts& texts) {
  if (!HasNul(r.category, sizeof r.category)) return false;
  // group and frame_rep must name readings of this same record.
  if (r.group >= l.reading_count || r.frame_rep >= l.reading_count) return false;
  if (!texts.Good(r.translation) || !texts.Good(r.translation2)) return false;
  if (r.first_code + r.code_count > l.code_count) return false;
  if (r.first_item + r.item_count > l.feature_count) return false;
  return true;
}

bool CheckItem(const DictFeatureItem& item, const Layout& l, const Texts& texts) {
  if (item.first_code + DictItemCodeCount(item) > l.code_count) return false;
  // A negative text means no particle and is accepted without looking at the text section.
  return item.text < 0 || texts.Good(item.text);
}

}  // namespace

Status ValidateDictRecord(const void* record, size_t available) {
  if (record == nullptr || available < kDictRecordHeaderSize) return status::kBadRecord;
  // The body starts 16 bytes in, so a 4-aligned record keeps the section offsets that CheckHeader
  // found aligned also aligned in memory.
  if (reinterpret_cast<uintptr_t>(record) % 4 != 0) return status::kBadRecord;
  const auto* header = static_cast<const DictRecord*>(record);
  Layout l = LayoutOf(*header);
  int32_t sections_end = 0;
  if (!CheckHeader(l, &sections_end)) return status::kBadRecord;
  // Compared only after CheckHeader has bounded length to 0..kMaxDictRecordBody, and before any
  // body byte is read.
  if (kDictRecordHeaderSize + static_cast<size_t>(l.length) > available)
    return status::kBadRecord;

  const auto* body = static_cast<const uint8_t*>(record) + kDictRecordHeaderSize;
  // The size length - texts is never negative, since CheckHeader keeps texts at or below length.
  Texts texts(reinterpret_cast<const char*>(body) + l.texts, l.length - l.texts);
  const auto* heads = reinterpret_cast<const DictHead*>(body);
  for (int32_t i = 0; i < l.head_count; ++i)
    if (!CheckHead(heads[i], l.reading_count, texts)) return status::kBadRecord;
  const auto* readings = reinterpret_cast<const DictReading*>(body + l.readings);
  for (int32_t i = 0; i < l.reading_count; ++i)
    if (!CheckReading(readings[i], l, texts)) return status::kBadRecord;
  const auto* items = reinterpret_cast<const DictFeatureItem*>(body + l.features);
  for (int32_t i = 0; i < l.feature_count; ++i)
    if (!CheckItem(items[i], l, texts)) return status::kBadRecord;
  const auto* codes = reinterpret_cast<const int16_t*>(body + l.codes);
  for (int32_t i = 0; i < l.code_count; ++i)
    if (IsTextCode(codes[i]) && !texts.Good(-static_cast<int32_t>(codes[i])))
      return status::kBadRecord;
  return status::kOk;
}

Status SplitDictRecord(DictRecord* record, DictRecordSections* out) {
  int32_t sections_end = 0;
  // Only the header is checked here; the fields behind the returned pointers are read as they
  // stand.
  if (record == nullptr || !CheckHeader(LayoutOf(*record), &sections_end))
    return status::kBadRecord;
  auto* body = reinterpret_cast<uint8_t*>(record) + kDictRecordHeaderSize;
  out->record = record;
  out->heads = reinterpret_cast<DictHead*>(body);
  out->readings = reinterpret_cast<DictReading*>(body + record->readingsOffset);
  out->features = reinterpret_cast<DictFeatureItem*>(body + record->featuresOffset);
  out->codes = reinterpret_cast<int16_t*>(body + record->codesOffset);
  out->texts = reinterpret_cast<char*>(body + record->textsOffset);
  return status::kOk;
}

const char* DictRecordText(const DictRecordSections& sections, int32_t offset) {
  int32_t size = sections.record->length - sections.record->textsOffset;
  // Unlike Texts::Good, this looks for a NUL anywhere from offset to the section end; an offset
  // equal to the size returns null.
  if (offset < 0 || offset >= size) return nullptr;
  if (!HasNul(sections.texts + offset, static_cast<size_t>(size - offset)))
    return nullptr;
  return sections.texts + offset;
}

void FixPosByFeature(DictRecordSections* entry) {
  // readings[0] exists in any record passing CheckHeader, because reading_count is at least 1.
  DictReading& reading = entry->readings[0];
  auto has_item = [&](char category) {
    for (int i = 0; i < reading.item_count; ++i) {
      const DictFeatureItem& item = entry->features[reading.first_item + i];
      if (item.label == '-' && item.category == category) return true;
    }
    return false;
  };
  // Only the first three letters are compared and rewritten, so a fourth letter and the NUL stay
  // as they were; the else allows at most one change per call.
  if (std::strncmp(reading.category, "pre", 3) == 0 && has_item('N')) {
    std::memcpy(reading.category, "npr", 3);
  } else if (std::strncmp(reading.category, "npr", 3) == 0 && has_item('V')) {
    std::memcpy(reading.category, "pre", 3);
  }
}

Status CopyDictRecord(const void* record, size_t size, DictRecordBuffer* buffer,
                      DictRecordSections* out) {
  // kDictRecordMaxBytes bounds the memcpy into the fixed-size buffer.
  if (record == nullptr || size > kDictRecordMaxBytes) return status::kBadArgument;
  std::memcpy(buffer->bytes, record, size);
  // Validation runs on the copy in the 4-aligned buffer, so the bytes checked are the ones later
  // read; size serves as the available count.
  if (ValidateDictRecord(buffer->bytes, size) < 0) return status::kBadRecord;
  return SplitDictRecord(reinterpret_cast<DictRecord*>(buffer->bytes), out);
}
