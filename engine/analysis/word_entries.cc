/*
 * Reads the candidate senses of a reading from its dictionary record and keeps them for the
 * current sentence, by reading index. ReadWordCandidates gathers the distinct frame
 * representatives of the reading's group and sorts them. LoadWordCandidates and the header's
 * CachedWordCandidates fill each cache slot once, until ResetCandidateCache clears the flags.
 * SentenceHasMarkedSense scans the sense codes of the sentence's records and keeps up to two
 * answers per sentence. Nothing is cached until AllocateCandidateCache succeeds.
 */
#include "engine/analysis/word_entries.h"

#include <algorithm>
#include <cstdlib>

#include "lexicon/dictionaries/dict_record_cache.h"

namespace word_entries_detail {

WordCandidates* g_cache = nullptr;
bool* g_cached = nullptr;

}  // namespace word_entries_detail

using word_entries_detail::g_cache;
using word_entries_detail::g_cached;
using word_entries_detail::kCachedReadings;

Status ReadWordCandidates(const Reading& reading, WordCandidates* out) {
  out->count = 0;
  out->own = reading.readingIndex;
  DictRecord* record = nullptr;
  Status st = GetDictRecord(reading.sourceKind, reading.recordRef, &record);
  // A missing record is not an error: the reading just has 0 candidates.
  if (st == status::kRecordMissing) return status::kOk;
  if (st < 0) return st;
  // A record that cannot be split, or a reading index past its senses, also gives 0 candidates
  // with kOk.
  if (SplitDictRecord(record, &out->sections) != 0 ||
      reading.readingIndex >= record->readingCount)
    return status::kOk;
  const DictReading* senses = out->sections.readings;
  uint8_t group = senses[reading.readingIndex].group;
  // Frame representatives never lie behind their reading, so walking the
  // group in order and keeping each new one in rising order finds them all.
  bool seen[256] = {};
  // seen has a slot for every uint8_t value, so each representative is kept once; beyond
  // kMaxWordCandidates the rest are dropped.
  for (int r = 0; r < record->readingCount; ++r) {
    if (senses[r].group != group) continue;
    uint8_t rep = senses[r].frame_rep;
    if (rep >= record->readingCount || seen[rep]) continue;
    seen[rep] = true;
    if (out->count < kMaxWordCandidates) out->entries[out->count++] = rep;
  }
  // Rising order of frame representatives.
  for (int i = 1; i < out->count; ++i)
    for (int j = i; j > 0 && out->entries[j - 1] > out->entries[j]; --j) {
      // Insertion sort. For example, representatives met as 3, 1 become entries [1, 3].
      uint8_t t = out->entries[j];
      out->entries[j] = out->entries[j - 1];
      out->entries[j - 1] = t;
    }
  return status::kOk;
}

// For example, count 3 gives 0b111 = 7; the 32 case avoids shifting a 32-bit value by 32.
uint32_t FullCandidateMask(int32_t count) {
  if (count <= 0) return 0;
  if (count >= 32) return 0xFFFFFFFFu;
  return (1u << count) - 1;
}

// Frees any earlier arrays first; calloc zeroes the flags, so every slot starts unread.
Status AllocateCandidateCache() {
  FreeCandidateCache();
  g_cache =
      static_cast<WordCandidates*>(std::calloc(kCachedReadings, sizeof(WordCandidates)));
  g_cached = static_cast<bool*>(std::calloc(kCachedReadings, sizeof(bool)));
  // When either allocation fails, both pointers end null, so no cache is used.
  if (g_cache == nullptr || g_cached == nullptr) {
    FreeCandidateCache();
    return status::kNoMemory;
  }
  return status::kOk;
}

void FreeCandidateCache() {
  std::free(g_cache);
  std::free(g_cached);
  g_cache = nullptr;
  g_cached = nullptr;
}

namespace {

// SentenceHasMarkedSense's answers for the sentence and the codes they were
// asked for (0: not asked yet): one for each field of senses.
constexpr int kMarkMemos = 2;
int16_t g_marked_by[kMarkMemos] = {};
bool g_marked[kMarkMemos] = {};

}  // namespace

void ResetCandidateCache() {
  if (g_cached != nullptr) std::fill(g_cached, g_cached + kCachedReadings, false);
  std::fill(g_marked_by, g_marked_by + kMarkMemos, int16_t{0});
}

bool SentenceHasMarkedSense(const Reading* readings, int32_t count, int16_t mark) {
  // Without a cache the answer is true, and nothing is scanned.
  if (g_cached == nullptr) return true;
  // The slot to overwrite: slot 0 while it is empty; slot 1 when slot 0 is taken and slot 1 is
  // empty; slot 0 again when both are taken.
  int memo = 0;
  for (int i = 0; i < kMarkMemos; ++i) {
    if (mark != 0 && g_marked_by[i] == mark) return g_marked[i];
    if (g_marked_by[i] == 0 && g_marked_by[memo] != 0) memo = i;
  }
  bool marked = false;
  for (int32_t i = 0; i < count && !marked; ++i) {
    WordCandidates scratch;
    const WordCandidates* c = nullptr;
    // A reading whose candidates cannot be read counts as marked and ends the scan.
    if (CachedWordCandidates(readings, i, &scratch, &c) < 0) {
      marked = true;
      break;
    }
    if (c->count == 0) continue;
    const DictRecordSections& s = c->sections;
    for (int r = 0; r < s.record->readingCount && !marked; ++r) {
      const DictReading& e = s.readings[r];
      for (int k = 0; k < e.code_count && !marked; ++k)
        marked = s.codes[e.first_code + k] == mark;
    }
  }
  g_marked_by[memo] = mark;
  g_marked[memo] = marked;
  return marked;
}

Status LoadWordCandidates(const Reading* readings, int32_t index, WordCandidates* scratch,
                          const WordCandidates** out) {
  // Without a cache, or for an index beyond its slots, the candidates are read into scratch on
  // every call.
  if (g_cache == nullptr || index < 0 || index >= kCachedReadings) {
    Status st = ReadWordCandidates(readings[index], scratch);
    *out = scratch;
    return st;
  }
  if (!g_cached[index]) {
    Status st = ReadWordCandidates(readings[index], &g_cache[index]);
    // A failed read leaves the slot unflagged, so the next call reads it again.
    if (st < 0) return st;
    g_cached[index] = true;
  }
  *out = &g_cache[index];
  return status::kOk;
}
