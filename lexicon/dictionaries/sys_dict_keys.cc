/*
 * Merges two paged key files into one key stream kept in file-scope state. Each Side pairs a
 * PagedDict with a flag that says whether its key is the stream's current key. A search
 * (SysKeyFirst or SysKeyResume) positions both sides through FindOn or ResumeOn and picks the
 * lower key in MergeFirst. SysKeyNext then advances only the flagged sides, so a side left behind
 * keeps its key for the next comparison. OpenSysDictKeys also scans both key files once to learn
 * how far into each record file their references reach.
 */
#include "lexicon/dictionaries/sys_dict_keys.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "lexicon/base/key_compare.h"
#include "lexicon/dictionaries/dict_record.h"

namespace {

// state is 1 while this side's key is the stream's current key; a side at 0 is not advanced, and
// its key waits to be compared again.
struct Side {
  PagedDict* dict = nullptr;
  int state = 0;
};

Side g_primary;
Side g_secondary;

// How far into each record file the open key files refer: the end of the
// furthest record header.
int64_t g_main_records_needed = 0;
int64_t g_second_records_needed = 0;

// Takes the references of every entry of |dict| into the two ends (the
// entries were checked when the key file loaded).
void NoteReferences(const PagedDict* dict) {
  using namespace paged_dict_format;
  if (dict == nullptr) return;
  const uint8_t* bytes = dict->key_bytes.data();
  const int64_t size = dict->key_file_size;
  // Entries are walked one behind another by their length fields. The walk stops at the first
  // entry shorter than kMinEntryBytes, or at one whose references would run past the file, so a
  // damaged tail adds nothing.
  for (int64_t at = kKeyFileHeaderBytes;
       at + static_cast<int64_t>(sizeof(KeyEntryHeader)) <= size;) {
    KeyEntryHeader h;
    std::memcpy(&h, bytes + at, sizeof h);
    if (h.length < kMinEntryBytes) return;
    const int32_t references = h.references & kReferenceCountMask;
    for (int32_t i = 0; i < references; ++i) {
      const int64_t from =
          at + static_cast<int64_t>(sizeof h) + kRecordReferenceBytes * i;
      if (from + kRecordReferenceBytes > size) return;
      int32_t reference = 0;
      std::memcpy(&reference, bytes + from, sizeof reference);
      // The sign of a reference picks the record file: a non-negative one is an offset into the
      // main file, and a negative one holds the secondary file's offset complemented, so -1 stands
      // for offset 0 and -25 for 24.
      int64_t& needed = reference >= 0 ? g_main_records_needed : g_second_records_needed;
      const int64_t offset =
          reference >= 0 ? reference : ~static_cast<int64_t>(reference);
      needed = std::max(needed, offset + static_cast<int64_t>(kDictRecordHeaderSize));
    }
    at += h.length;
  }
}

const char* KeyOf(const Side& side) {
  return side.dict == nullptr ? nullptr : PagedDictKey(side.dict);
}

// Called only on a tie: an entry of the secondary with no readings hides the primary's word of the
// same key.
bool SecondaryHidesWord() { return PagedDictReadingCount(g_secondary.dict) == 0; }

// The stream's current key: the secondary's when it holds it.
const char* CurrentKey() {
  if (g_secondary.state == 1) return KeyOf(g_secondary);
  if (g_primary.state == 1) return KeyOf(g_primary);
  return nullptr;
}

// Advances a side that holds the current key.
Status Advance(Side* side) {
  if (side->dict == nullptr || side->state != 1) return status::kOk;
  Status s = PagedDictNextEntry(side->dict);
  return s < 0 ? s : status::kOk;
}

// Without a secondary, the primary alone is stepped while it holds a key. With one, each pass
// advances the sides that held the last current key, refreshes both flags from whether a key is
// left, and keeps the flag only on the lower key. Example: with the primary at "cat" and the
// secondary at "cow", only the primary is current, and the next call advances it alone while "cow"
// waits.
Status MergeNext(const char** out) {
  *out = nullptr;
  if (g_secondary.dict == nullptr) {
    if (g_primary.state != 1) return status::kOk;
    Status s = PagedDictNextEntry(g_primary.dict);
    if (s < 0) return s;
    if (s == 0) g_primary.state = 0;
    *out = KeyOf(g_primary);
    return status::kOk;
  }
  for (;;) {
    Status s = Advance(&g_primary);
    if (s == status::kOk) s = Advance(&g_secondary);
    if (s != status::kOk) return s;
    const char* primary = KeyOf(g_primary);
    const char* secondary = KeyOf(g_secondary);
    g_primary.state = primary != nullptr ? 1 : 0;
    g_secondary.state = secondary != nullptr ? 1 : 0;
    if (primary == nullptr || secondary == nullptr) {
      *out = primary != nullptr ? primary : secondary;
      return status::kOk;
    }
    int c = CompareDictKeys(primary, secondary);
    if (c < 0) g_secondary.state = 0;
    if (c > 0) g_primary.state = 0;
    // On a tie both stay current; a hidden word is skipped on both sides.
    if (c == 0 && SecondaryHidesWord()) continue;
    *out = CurrentKey();
    return status::kOk;
  }
}

// After a hidden word the search goes on along the stream, as the nexts would:
// keys that sort before the text are passed over, and the first key that
// matches it is the first key of the search.
Status SkipHiddenWord(const char* text, size_t n, const char** out) {
  for (;;) {
    const char* key;
    Status s = MergeNext(&key);
    if (s != status::kOk) return s;
    if (key == nullptr) return status::kOk;
    // The comparison runs over at least the search's minimum and the whole key. A zero result is
    // the match; a positive result passes the key over, and a negative one ends the search with no
    // key.
    int c = MatchKeyAtText(text, key, std::max(std::strlen(key), n));
    if (c == 0) {
      *out = key;
      return status::kOk;
    }
    if (c < 0) return status::kOk;
  }
}

// Steps 2-3 of a first search, once both sides have found their first key.
Status MergeFirst(const char* text, size_t n, const char** out) {
  *out = nullptr;
  // There is a choice only when both sides found a match; with one, CurrentKey gives that side's
  // key, and with none it gives null.
  if (g_secondary.dict != nullptr && g_primary.state == 1 && g_secondary.state == 1) {
    int c = std::strcmp(KeyOf(g_primary), KeyOf(g_secondary));
    if (c < 0) g_secondary.state = 0;
    if (c > 0) g_primary.state = 0;
    if (c == 0 && SecondaryHidesWord()) return SkipHiddenWord(text, n, out);
  }
  *out = CurrentKey();
  return status::kOk;
}

size_t MinimumBytes(int32_t minimum) {
  return minimum > 0 ? static_cast<size_t>(minimum) : 0;
}

Status FindOn(Side* side, const char* text, int32_t minimum) {
  side->state = 0;
  if (side->dict == nullptr) return status::kOk;
  Status s = PagedDictFindFirst(side->dict, text, minimum);
  if (s < 0) return s;
  // The flag becomes the search's result, so a side that found nothing takes no part in the merge
  // until its next search.
  side->state = s;
  return status::kOk;
}

Status ResumeOn(Side* side, int32_t position, const char* text, int32_t minimum) {
  side->state = 0;
  if (side->dict == nullptr) return status::kOk;
  if (position < 0) {
    // A negative position takes the side out of this search: its dict's position is cleared and
    // its flag stays 0.
    side->dict->position = -1;
    return status::kOk;
  }
  Status s = PagedDictResume(side->dict, position, text, minimum);
  if (s < 0) return s;
  side->state = s;
  return status::kOk;
}

}  // namespace

Status OpenSysDictKeys(const char* mainBase, const char* secondBase) {
  // Closing first drops any earlier key files and zeroes both record ends, so the ends never keep
  // values from files no longer open.
  CloseSysDictKeys();
  Status s = LoadPagedDict(mainBase, &g_primary.dict);
  // A short read or a failed seek of the primary is reported as a file that cannot be opened.
  if (s == status::kShortRead || s == status::kSeekFailed) s = status::kCannotOpen;
  if (s != status::kOk) return s;
  if (secondBase != nullptr && secondBase[0] != '\0')
    g_secondary.dict = OpenPagedDict(secondBase);
  NoteReferences(g_primary.dict);
  NoteReferences(g_secondary.dict);
  return status::kOk;
}

void CloseSysDictKeys() {
  ClosePagedDict(g_primary.dict);
  ClosePagedDict(g_secondary.dict);
  g_primary = Side{};
  g_secondary = Side{};
  g_main_records_needed = 0;
  g_second_records_needed = 0;
}

int64_t SysDictRecordsNeeded(uint8_t sourceKind) {
  return sourceKind == kSourceSecondDict ? g_second_records_needed
                                         : g_main_records_needed;
}

bool SysDictHasSecondary() { return g_secondary.dict != nullptr; }

Status SysKeyFirst(const char* text, int32_t minimum, const char** outKey) {
  *outKey = nullptr;
  if (g_primary.dict == nullptr) return status::kNotInitialized;
  if (text == nullptr) return status::kBadArgument;
  Status s = FindOn(&g_primary, text, minimum);
  // The secondary is searched only when the primary's search did not fail.
  if (s == status::kOk) s = FindOn(&g_secondary, text, minimum);
  if (s != status::kOk) return s;
  return MergeFirst(text, MinimumBytes(minimum), outKey);
}

Status SysKeyNext(const char** outKey) {
  *outKey = nullptr;
  if (g_primary.dict == nullptr) return status::kNotInitialized;
  return MergeNext(outKey);
}

Status SysKeyResume(const char* text, int32_t minimum, int32_t primaryPosition,
                    int32_t secondaryPosition, const char** outKey) {
  *outKey = nullptr;
  if (g_primary.dict == nullptr) return status::kNotInitialized;
  if (text == nullptr) return status::kBadArgument;
  Status s = ResumeOn(&g_primary, primaryPosition, text, minimum);
  if (s == status::kOk) s = ResumeOn(&g_secondary, secondaryPosition, text, minimum);
  if (s != status::kOk) return s;
  return MergeFirst(text, MinimumBytes(minimum), outKey);
}

void SysKeyPositions(int32_t* outPrimary, int32_t* outSecondary) {
  *outPrimary = g_primary.dict == nullptr ? -1 : PagedDictPosition(g_primary.dict);
  *outSecondary = g_secondary.dict == nullptr ? -1 : PagedDictPosition(g_secondary.dict);
}

int32_t SysKeyReadings(SysKeyReading* out, int32_t capacity) {
  // The secondary answers whenever its flag is 1, including on a tie; otherwise the primary's
  // entry is read, even when its flag is 0.
  const Side& side = g_secondary.state == 1 ? g_secondary : g_primary;
  if (side.dict == nullptr) return status::kShortRead;
  return PagedDictReadings(side.dict, out, capacity);
}
