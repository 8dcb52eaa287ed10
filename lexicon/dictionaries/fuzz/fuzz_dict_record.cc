// Validates arbitrary bytes as a dictionary record; a record that passes is
// split, read section by section the way its consumers read it, and every
// reading is built into a word entry, which must pass validation in turn.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/word_entry.h"

namespace {

// Where the sums of the texts read go, so that the reads are not optimised away.
volatile size_t g_sink = 0;

// Reads what a consumer of a validated record reads; the sum only keeps the
// reads from being optimised away.
size_t ReadSections(const DictRecordSections& s) {
  size_t sum = 0;
  const DictRecord& r = *s.record;
  for (int i = 0; i < r.headCount; ++i) {
    const DictHead& h = s.heads[i];
    sum += std::strlen(h.inflection);
    int32_t at = h.irregular_text;
    for (int n = 0; n < DictHeadIrregularCount(h); ++n) {
      size_t len = std::strlen(s.texts + at);
      sum += len;
      at += static_cast<int32_t>(len) + 1;
    }
    for (int k = 0; k < h.reading_count; ++k)
      sum += s.readings[h.first_reading + k].weight;
  }
  for (int i = 0; i < r.readingCount; ++i) {
    const DictReading& d = s.readings[i];
    sum += std::strlen(d.category) + s.readings[d.group].weight +
           s.readings[d.frame_rep].weight;
    sum += std::strlen(s.texts + d.translation) + std::strlen(s.texts + d.translation2);
    for (int k = 0; k < d.code_count; ++k)
      sum += static_cast<uint16_t>(s.codes[d.first_code + k]);
    for (int k = 0; k < d.item_count; ++k) {
      const DictFeatureItem& item = s.features[d.first_item + k];
      if (item.text >= 0) sum += std::strlen(s.texts + item.text);
      for (int c = 0; c < DictItemCodeCount(item); ++c) {
        int16_t code = s.codes[item.first_code + c];
        if (IsTextCode(code)) sum += std::strlen(s.texts - code);
      }
    }
  }
  for (int i = 0; i < r.codeCount; ++i)
    if (IsTextCode(s.codes[i])) sum += std::strlen(s.texts - s.codes[i]);
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A block of exactly the input's size, so that a read past it is caught.
  auto* record = static_cast<DictRecord*>(std::malloc(size == 0 ? 1 : size));
  if (record == nullptr) return 0;
  std::memcpy(record, data, size);
  if (ValidateDictRecord(record, size) == 0) {
    DictRecordSections s;
    if (SplitDictRecord(record, &s) != 0) std::abort();
    g_sink = ReadSections(s);
    static uint32_t entry_words[kDictRecordMaxBytes / 4];
    auto* entry = reinterpret_cast<DictRecord*>(entry_words);
    for (int i = 0; i <= record->readingCount; ++i) {
      DictRecordSections e;
      if (BuildWordEntryFromRecord(record, i, entry, sizeof entry_words, &e) != 0)
        continue;
      if (ValidateDictRecord(entry, sizeof entry_words) != 0) std::abort();
      g_sink = ReadSections(e);
    }
  }
  std::free(record);
  return 0;
}
