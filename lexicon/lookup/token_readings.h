// Readings from entry texts: the recognizers of the look-up pass (numbers,
// special tokens, translation units) write entry texts of their own and need
// them as readings of a span of the sentence.  The texts are compiled into one
// record in the per-sentence record buffer, and one Reading per accepted entry
// refers to it.

#ifndef VELL_LEXICON_LOOKUP_TOKEN_READINGS_H_
#define VELL_LEXICON_LOOKUP_TOKEN_READINGS_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/lookup/reading_list.h"

// Compiles |entryCount| reading texts (CompileDictEntry) into one record at
// |recordOut| (4-byte aligned, |roomBytes| bytes): one head whose part-of-
// speech byte is |sourceValue|, the readings of the entries that compiled in
// entry order, their feature items, codes and texts, the span text first.
// readingOfEntry (entryCount values, may be null) gets each entry's reading
// index, -1 for an entry that did not compile.  The record's size: 16 + its
// body rounded up to a multiple of 4.  status::kNoRoom when the room cannot
// hold the header, one head and a reading per entry, or the record, or when
// the body passes kMaxDictRecordBody or the record limits.
Status CompileEntriesToRecord(const char* spanText, int32_t sourceValue,
                              const char* const* entryTexts, int32_t entryCount,
                              DictRecord* recordOut, uint32_t roomBytes,
                              int16_t* readingOfEntry);
// The same with the span given by its first |spanLength| bytes.
Status CompileEntriesToSpan(const char* spanText, int32_t spanLength, int32_t sourceValue,
                            const char* const* entryTexts, int32_t entryCount,
                            DictRecord* recordOut, uint32_t roomBytes,
                            int16_t* readingOfEntry);

// Filter bits of AddTokenReadings.
inline constexpr uint32_t kFilterByGroup = 0x100;      // ClassifyPosCode == bits 12-19
inline constexpr uint32_t kFilterByWordClass = 0x200;  // PosCodeWordClass == bits 12-19
inline constexpr uint32_t kFilterByCategory = 0x400;   // category bits 4-11 == bits 24-31

// Compiles the entries of the span (|spanLength| bytes at |spanText|, found at
// |spanPosition| of the sentence) into the record buffer and appends one
// Reading per entry that compiled and passes the filter, except an entry
// whose tag (the text before its first ":") equals the tag of the entry taken
// before it.  A reading refers to its entry's own reading of the record, so an
// entry that did not compile shifts none of the others.  The number of
// readings appended; status::kNoRoom when the list cannot take one reading per
// entry text (nothing is compiled then), or the status of
// StoreCompiledEntries.
Status AddTokenReadings(ReadingList* list, int32_t sourceKind, const char* spanText,
                        int32_t spanLength, int32_t spanPosition, uint16_t readingFlags,
                        int32_t sourceValue, const char* const* entryTexts,
                        int32_t entryCount, uint32_t filterFlags);

#endif  // VELL_LEXICON_LOOKUP_TOKEN_READINGS_H_
