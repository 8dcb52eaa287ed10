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
  if (st == status::kRecordMissing) return status::kOk;
  if (st < 0) return st;
  if (SplitDictRecord(record, &out->sections) != 0 ||
      reading.readingIndex >= record->readingCount)
    return status::kOk;
  const DictReading* senses = out->sections.readings;
  uint8_t group = senses[reading.readingIndex].group;
  // Frame representatives never lie behind their reading, so walking the
  // group in order and keeping each new one in rising order finds them all.
  bool seen[256] = {};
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
      uint8_t t = out->entries[j];
      out->entries[j] = out->entries[j - 1];
      out->entries[j - 1] = t;
    }
  return status::kOk;
}

uint32_t FullCandidateMask(int32_t count) {
  if (count <= 0) return 0;
  if (count >= 32) return 0xFFFFFFFFu;
  return (1u << count) - 1;
}

Status AllocateCandidateCache() {
  FreeCandidateCache();
  g_cache =
      static_cast<WordCandidates*>(std::calloc(kCachedReadings, sizeof(WordCandidates)));
  g_cached = static_cast<bool*>(std::calloc(kCachedReadings, sizeof(bool)));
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

void ResetCandidateCache() {
  if (g_cached != nullptr) std::fill(g_cached, g_cached + kCachedReadings, false);
}

Status LoadWordCandidates(const Reading* readings, int32_t index, WordCandidates* scratch,
                          const WordCandidates** out) {
  if (g_cache == nullptr || index < 0 || index >= kCachedReadings) {
    Status st = ReadWordCandidates(readings[index], scratch);
    *out = scratch;
    return st;
  }
  if (!g_cached[index]) {
    Status st = ReadWordCandidates(readings[index], &g_cache[index]);
    if (st < 0) return st;
    g_cached[index] = true;
  }
  *out = &g_cache[index];
  return status::kOk;
}
