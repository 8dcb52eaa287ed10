// Entries over the dictionaries: the writable user dictionary's entries, the
// dictionary reference, the learning dictionary and the unknown-word search.

#include <cstring>
#include <memory>
#include <new>

#include "engine/control/engine_control.h"
#include "engine/control/engine_entry.h"
#include "engine/control/sentence_driver.h"
#include "engine/text/input_segmentation.h"
#include "engine/units/edited_word_cache.h"
#include "engine/words/reading_walk.h"
#include "lexicon/base/case_mode.h"
#include "lexicon/dictionaries/learn_dict.h"
#include "lexicon/dictionaries/user_dict_entries.h"
#include "lexicon/dictionaries/user_dict_files.h"
#include "lexicon/dictionaries/user_dict_list.h"
#include "lexicon/lookup/lookup_caches.h"
#include "lexicon/lookup/reading.h"

namespace {

constexpr int32_t kSetDictBuffer = 16384;
constexpr size_t kMaxEntryText = 4095;
constexpr int32_t kSearchUnitType = 5;
constexpr int32_t kMaxWord = 255;

// The text of the unknown-word search and its ranges, kept between calls.
struct Search {
  char copy[kTextBufferSize];
  UnitRange ranges[kMaxRanges];
  int32_t range_count;
  alignas(Reading) uint8_t readings[kReadingBufferSize];
};
Search g_search;

// The token is exactly a range that the segmentation marked not to translate.
bool IsNoTranslationRange(const Search& s, int32_t start, int32_t length) {
  for (int32_t i = 0; i < s.range_count; ++i) {
    const UnitRange& r = s.ranges[i];
    if (r.kind == kUnitTypeNoTranslation && r.start == start && r.length == length) {
      return true;
    }
  }
  return false;
}

// One of the listing operations over the writable dictionary.
template <typename Fetch>
Status ListEntry(int32_t* size, char* output, Fetch fetch) {
  if (size == nullptr || output == nullptr) return status::kBadArgument;
  ScopedCaseMode exact(kCaseExact);
  int32_t room = *size;
  *size = 0;
  if (room > 0) output[0] = '\0';
  Status s = fetch(WritableUserDictHandle(), room, output);
  if (s < 0) return s;
  if (s == 0) return status::kEntryAbsent;
  *size = static_cast<int32_t>(strnlen(output, room)) + 1;
  return 0;
}

}  // namespace

Status EngGetDict(const char* headword, int32_t* size, char* output) {
  if (headword == nullptr) return status::kBadArgument;
  return ListEntry(size, output, [headword](int32_t handle, int32_t room, char* out) {
    return UserDictGetEntry(handle, headword, room, out);
  });
}

Status EngGetDictTop(char* order, int32_t* size, char* output) {
  if (order == nullptr) return status::kBadArgument;
  return ListEntry(size, output, [order](int32_t handle, int32_t room, char* out) {
    return UserDictFirstEntry(handle, order, room, out);
  });
}

Status EngGetDictNext(char* order, int32_t* size, char* output) {
  if (order == nullptr) return status::kBadArgument;
  return ListEntry(size, output, [order](int32_t handle, int32_t room, char* out) {
    return UserDictNextEntry(handle, order, room, out);
  });
}

Status EngDelDict(const char* headword) {
  if (headword == nullptr) return status::kBadArgument;
  // The markers describe the dictionary file; without them it is none.
  if (IsMarkerHeadword(headword)) return status::kEntryBadHeadword;
  Status s = 0;
  {
    ScopedCaseMode exact(kCaseExact);
    s = UserDictDeleteEntry(WritableUserDictHandle(), headword);
  }
  ClearLookUpCaches();
  if (s < 0) return s;
  return s == 0 ? status::kEntryAbsent : 0;
}

Status EngSetDict(const char* headword, const char* entry, int32_t* number) {
  if (headword == nullptr || entry == nullptr || number == nullptr) {
    return status::kBadArgument;
  }
  bool replace = *number != 0;
  *number = -1;
  size_t length = strnlen(entry, kMaxEntryText + 1);
  if (length > kMaxEntryText) return status::kBadArgument;
  // Only the headword named is changed: not a marker, and no line of the text
  // may store another headword, whose old entry would not be kept.
  if (IsMarkerHeadword(headword)) return status::kEntryBadHeadword;
  // Words with nowhere to be stored are refused before anything else is
  // touched: an answer of 0 would tell the user they were kept.
  const KeyedFile handle = WritableUserDictHandle();
  if (handle < 0) {
    *number = 0;
    return status::kNoWritableDict;
  }
  int32_t other_line = 0;
  Status named = CheckEntryHeadwords(entry, headword, &other_line);
  if (named < 0) {
    *number = other_line;
    return named;
  }
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kSetDictBuffer]);
  if (buffer == nullptr) return status::kNoMemory;
  char* text = buffer.get();
  std::memcpy(text, entry, length + 1);
  if (length > 0 && text[length - 1] != '\n') {
    text[length++] = '\n';
    text[length] = '\0';
  }
  ScopedCaseMode exact(kCaseExact);
  // The old text follows the new one: joined to it when the entries are to be
  // kept behind the new ones, apart from it when they are replaced.
  int32_t old_at = static_cast<int32_t>(length) + (replace ? 1 : 0);
  int32_t old_room = kSetDictBuffer - static_cast<int32_t>(length) - 1;
  Status got = EngGetDict(headword, &old_room, text + old_at);
  if (got < 0 && got != status::kEntryAbsent) return got;
  if (got == 0) {
    Status deleted = EngDelDict(headword);
    if (deleted < 0 && deleted != status::kEntryAbsent) return deleted;
  }
  Status added = UserDictAddEntries(handle, text);
  if (added < 0) {
    // The failing line's number, before adding the old text back resets it.
    *number = UserDictLinesRead();
    if (got == 0) UserDictAddEntries(handle, text + old_at);
  } else {
    *number = UserDictEntriesStored();
  }
  EngClearCache();
  return added < 0 ? added : 0;
}

int32_t EngReferDict(const char* word, int32_t* size, char* output, int32_t full) {
  if (word == nullptr || size == nullptr || output == nullptr)
    return status::kBadArgument;
  int32_t room = *size;
  if (room > 0) output[0] = '\0';
  int32_t written = ReferDictListing(word, full, output, room);
  *size = written + 1;
  return written > 0 ? 1 : 0;
}

Status EngSearchUnreg(const char* text, int16_t* position, int16_t* length, char* word) {
  if (position == nullptr || length == nullptr || word == nullptr)
    return status::kBadArgument;
  Search* search = &g_search;
  int32_t flags = GetLookUpFlags();
  int32_t start = 0;
  if (text != nullptr) {
    Status s = SegmentInput(text, search->copy, kSearchUnitType, nullptr, search->ranges);
    if (s < 0) return s;
    search->range_count = s;
    ClearEditedWords();
  } else {
    start = *position;
  }
  int32_t end = static_cast<int32_t>(std::strlen(search->copy));
  if (start < 0 || start > end) start = end;
  ScopedRecognizerOptions guesses_off(RecognizerOptions & ~kRecognizeWordGuesses);
  int16_t p = 0;
  int16_t l = 0;
  Status r = 0;
  for (;;) {
    p = static_cast<int16_t>(start);
    l = static_cast<int16_t>(end);
    r = CurrentAnalysisStages().look_up_sentence(
        search->copy, search->readings, kReadingBufferSize, &p, &l, flags, start == 0);
    if (r != 0 || !IsNoTranslationRange(*search, p, l) || p + l <= start) break;
    start = p + l;
  }
  if (r == 0 && l == 0) r = 1;
  word[0] = '\0';
  if (r == 0 && p >= 0 && l >= 0) {
    int32_t n = l < kMaxWord ? l : kMaxWord;
    std::memcpy(word, search->copy + p, n);
    word[n] = '\0';
  }
  *position = p;
  *length = l;
  if (r < 0) return r;
  return r == 0 ? 1 : 0;
}

int32_t EngDelLearn(const char* word) {
  if (word != nullptr) DelLearnEntries(word);
  return 1;
}

int32_t EngLearnDicReady() { return IsLearnDictOpen(); }
