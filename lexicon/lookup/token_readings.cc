/*
 * Turns the entry texts that recognizers write for a span into one compiled dictionary record and
 * into Readings that point at it. CompileEntriesToSpan compiles each entry into shared work
 * arrays, then lays the record out as head, readings, feature items, codes and texts.
 * AddTokenReadings stores such a record through StoreCompiledEntries and appends one Reading per
 * kept entry. The work arrays are file-level globals, so only one compilation may run at a time.
 */
#include "lexicon/lookup/token_readings.h"

#include <cstring>

#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/entries/entry_compiler.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"

namespace {

constexpr uint32_t kHeadBytes = sizeof(DictHead);
constexpr uint32_t kReadingBytes = sizeof(DictReading);

// The compiler's work arrays for one record.
DictFeatureItem g_items[kMaxDictRecordItems];
// Filled by CompileDictEntry through the EntryCompileArea and copied into the record only after
// every entry is compiled and the final size fits.
int16_t g_codes[kMaxDictRecordItems];
char g_texts[kMaxDictRecordBody + 1];

// Rounds up to a multiple of 4, e.g. 13 becomes 16 and 16 stays 16.
int32_t RoundUp4(int32_t n) { return (n + 3) & ~3; }

// The tag of an entry text: its bytes before the first ":", at most a PosTag.
void EntryTag(const char* entry, char* tag) {
  // Stops at the first ':', at the end of the text or after kPosTagSize - 1 bytes, so a long tag
  // is cut and the result is always terminated; "noun:x" gives "noun".
  size_t n = 0;
  while (n + 1 < kPosTagSize && entry[n] != '\0' && entry[n] != ':') ++n;
  std::memcpy(tag, entry, n);
  tag[n] = '\0';
}

bool PassesFilter(PosCode code, uint32_t filter) {
  // With no filter bit set, every code passes. With several set, passing any one of them is
  // enough.
  if ((filter & (kFilterByGroup | kFilterByWordClass | kFilterByCategory)) == 0)
    return true;
  int category = code >> kPosCategoryShift;
  // Bits 12-19 of the filter are the group or word class that both the group and word-class tests
  // compare against.
  auto wanted = static_cast<int>(filter >> 12 & 0xFF);
  if ((filter & kFilterByGroup) != 0 && ClassifyPosCode(category) == wanted) return true;
  if ((filter & kFilterByWordClass) != 0 && PosCodeWordClass(category) == wanted)
    return true;
  // Compares bits 8-15 of the code itself, not the shifted category, with bits 24-31 of the
  // filter.
  return (filter & kFilterByCategory) != 0 && (code >> 8 & 0xFF) == (filter >> 24 & 0xFF);
}

}  // namespace

Status CompileEntriesToSpan(const char* spanText, int32_t spanLength, int32_t sourceValue,
                            const char* const* entryTexts, int32_t entryCount,
                            DictRecord* recordOut, uint32_t roomBytes,
                            int16_t* readingOfEntry) {
  if (spanText == nullptr || spanLength < 0 || entryCount < 0 ||
      (entryCount > 0 && entryTexts == nullptr) || recordOut == nullptr ||
      reinterpret_cast<uintptr_t>(recordOut) % 4 != 0)
    return status::kBadArgument;
  // The least size is checked before compiling because readings are written straight into the
  // record while compiling, one slot per entry at most.
  if (entryCount > kMaxDictRecordItems) return status::kNoRoom;
  uint64_t least =
      kDictRecordHeaderSize + kHeadBytes +
      static_cast<uint64_t>(kReadingBytes) * static_cast<uint64_t>(entryCount);
  if (roomBytes < least) return status::kNoRoom;
  // The span text and its terminator open the texts area, so the area's text length starts at
  // spanLength + 1.
  if (spanLength >= kMaxDictRecordBody) return status::kNoRoom;

  auto* body = reinterpret_cast<uint8_t*>(recordOut) + kDictRecordHeaderSize;
  auto* readings = reinterpret_cast<DictReading*>(body + kHeadBytes);
  EntryCompileArea area = {g_items, kMaxDictRecordItems, 0,
                           g_codes, kMaxDictRecordItems, 0,
                           g_texts, kMaxDictRecordBody,  spanLength + 1};
  std::memcpy(g_texts, spanText, static_cast<size_t>(spanLength));
  g_texts[spanLength] = '\0';

  int32_t n = 0;
  for (int32_t i = 0; i < entryCount; ++i) {
    // A null entry counts as not compiled and gets -1. Only kNoRoom ends the whole compilation,
    // and any other failure just skips that entry.
    Status compiled = entryTexts[i] == nullptr
                          ? kEntryNotCompiled
                          : CompileDictEntry(entryTexts[i], readings, n, &area);
    if (compiled == status::kNoRoom) return compiled;
    // The reading index is the number compiled so far; with entries A, bad, C this gives 0, -1, 1.
    if (readingOfEntry != nullptr)
      readingOfEntry[i] = static_cast<int16_t>(compiled == 0 ? n : -1);
    if (compiled == 0) ++n;
  }

  int32_t features_at = static_cast<int32_t>(kHeadBytes + kReadingBytes * n);
  // Feature items take 8 bytes and codes 2 bytes each; with 3 items and 4 codes, texts_at is
  // features_at + 24 + 8.
  int32_t codes_at = features_at + 8 * area.item_count;
  int32_t texts_at = codes_at + 2 * area.code_count;
  int32_t data = texts_at + area.text_length;
  if (data > kMaxDictRecordBody) return status::kNoRoom;
  int32_t size = static_cast<int32_t>(kDictRecordHeaderSize) + RoundUp4(data);
  if (static_cast<uint32_t>(size) > roomBytes) return status::kNoRoom;

  auto* head = reinterpret_cast<DictHead*>(body);
  std::memset(head, 0, sizeof *head);
  head->pos = static_cast<uint8_t>(sourceValue);
  head->reading_count = static_cast<uint8_t>(n);
  std::memcpy(body + features_at, g_items, 8 * static_cast<size_t>(area.item_count));
  std::memcpy(body + codes_at, g_codes, 2 * static_cast<size_t>(area.code_count));
  std::memcpy(body + texts_at, g_texts, static_cast<size_t>(area.text_length));
  // Zeroes the padding up to the next 4-byte boundary so the record's trailing bytes are defined.
  std::memset(body + data, 0, static_cast<size_t>(RoundUp4(data) - data));

  recordOut->length = static_cast<int16_t>(data);
  recordOut->readingsOffset = static_cast<int16_t>(kHeadBytes);
  recordOut->featuresOffset = static_cast<int16_t>(features_at);
  recordOut->codesOffset = static_cast<int16_t>(codes_at);
  recordOut->textsOffset = static_cast<int16_t>(texts_at);
  recordOut->readingCount = static_cast<uint8_t>(n);
  recordOut->featureCount = static_cast<uint8_t>(area.item_count);
  recordOut->codeCount = static_cast<uint8_t>(area.code_count);
  recordOut->headCount = 1;
  recordOut->kind = kCompiledRecordKind;
  recordOut->spare = 0;
  // A positive status is the record's byte size: the header plus the rounded body.
  return size;
}

Status CompileEntriesToRecord(const char* spanText, int32_t sourceValue,
                              const char* const* entryTexts, int32_t entryCount,
                              DictRecord* recordOut, uint32_t roomBytes,
                              int16_t* readingOfEntry) {
  if (spanText == nullptr) return status::kBadArgument;
  size_t n = std::strlen(spanText);
  // Checked here as well, because strlen gives a size_t that could not pass through the int32_t
  // length unchecked.
  if (n >= static_cast<size_t>(kMaxDictRecordBody)) return status::kNoRoom;
  return CompileEntriesToSpan(spanText, static_cast<int32_t>(n), sourceValue, entryTexts,
                              entryCount, recordOut, roomBytes, readingOfEntry);
}

Status AddTokenReadings(ReadingList* list, int32_t sourceKind, const char* spanText,
                        int32_t spanLength, int32_t spanPosition, uint16_t readingFlags,
                        int32_t sourceValue, const char* const* entryTexts,
                        int32_t entryCount, uint32_t filterFlags) {
  if (list == nullptr || entryCount < 0 || entryCount > kMaxDictRecordItems)
    return status::kBadArgument;
  // Room for one Reading per entry text is required before anything is compiled, so a short list
  // leaves the record buffer untouched.
  if (list->capacity - list->used < sizeof(Reading) * static_cast<uint32_t>(entryCount))
    return status::kNoRoom;
  int16_t reading_of_entry[kMaxDictRecordItems];
  Status offset = StoreCompiledEntries(spanText, spanLength, sourceValue, entryTexts,
                                       entryCount, reading_of_entry);
  // kBadRecord means no entry compiled, which is reported as zero readings rather than as an
  // error.
  if (offset == status::kBadRecord) return 0;  // no entry compiled
  if (offset < 0) return offset;

  uint16_t flags = readingFlags;
  // Every reading of a word-class filtered call is marked as kept by the learned category.
  if ((filterFlags & kFilterByWordClass) != 0) flags |= kReadingKeptByLearnedCategory;
  char previous_tag[kPosTagSize] = {};
  bool taken_before = false;
  int32_t appended = 0;
  for (int32_t i = 0; i < entryCount; ++i) {
    if (reading_of_entry[i] < 0) continue;
    char tag[kPosTagSize];
    EntryTag(entryTexts[i], tag);
    PosCode code = ParsePosTag(tag);
    if (!PassesFilter(code, filterFlags)) continue;
    // Only entries that compiled and passed the filter update the previous tag. A run of
    // consecutive equal tags therefore keeps just its first entry, while equal tags that are not
    // next to each other are both kept.
    bool repeated = taken_before && std::strcmp(tag, previous_tag) == 0;
    std::memcpy(previous_tag, tag, sizeof tag);
    taken_before = true;
    if (repeated) continue;
    Reading reading = {};
    reading.start = static_cast<int16_t>(spanPosition);
    reading.length = static_cast<int16_t>(spanLength);
    reading.posCode = static_cast<int16_t>(code);
    reading.readingIndex = static_cast<uint8_t>(reading_of_entry[i]);
    reading.sourceKind = static_cast<uint8_t>(sourceKind);
    reading.recordRef = offset;
    reading.flags = flags;
    Status put = BufInsert(list, list->base + list->used, &reading, sizeof reading);
    if (put < 0) return put;
    ++appended;
  }
  return appended;
}
