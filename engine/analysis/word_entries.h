// The candidate entries of a reading: the dictionary senses among which the
// parse builder chooses for a word.
//
// A reading names one sense of its dictionary record; the senses of the same
// group (consecutive readings that share the weight letter and category) are
// its candidates, each distinct frame representative once, in rising order.

#ifndef VELL_ENGINE_ANALYSIS_WORD_ENTRIES_H_
#define VELL_ENGINE_ANALYSIS_WORD_ENTRIES_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/lookup/reading.h"

inline constexpr int32_t kMaxWordCandidates = 255;

struct WordCandidates {
  DictRecordSections sections;          // valid while the sentence's record cache is
  int32_t count;                        // 0: the reading has no record or no senses
  uint8_t entries[kMaxWordCandidates];  // frame representatives, rising
  uint8_t own;                          // the reading's own sense
};

// The candidates of |reading|; the record look-up's status when its record
// cannot be read (a record that is missing or malformed gives 0 candidates).
Status ReadWordCandidates(const Reading& reading, WordCandidates* out);

// The candidates of the sentence's readings, read once per sentence: the
// builder evaluates many trees over the same readings.  The cache is
// allocated by the builder's start-up (status::kNoMemory) and emptied for
// every sentence; without it every call reads the candidates afresh.
Status AllocateCandidateCache();
void FreeCandidateCache();
void ResetCandidateCache();
// The candidates of reading |index| of |readings|, read into the cache (the
// record look-up's status as ReadWordCandidates); |out| points into the
// cache, or at |scratch| when there is no cache.
Status LoadWordCandidates(const Reading* readings, int32_t index, WordCandidates* scratch,
                          const WordCandidates** out);

namespace word_entries_detail {
// The sentence's cache (null before AllocateCandidateCache), by reading index.
extern WordCandidates* g_cache;
extern bool* g_cached;
inline constexpr int32_t kCachedReadings = 2048;
}  // namespace word_entries_detail

// The candidates of reading |index| of |readings|: from the cache when they
// are read already (the trees ask for them many times), else as
// LoadWordCandidates.
inline Status CachedWordCandidates(const Reading* readings, int32_t index,
                                   WordCandidates* scratch, const WordCandidates** out) {
  using word_entries_detail::g_cache;
  using word_entries_detail::g_cached;
  if (g_cached != nullptr && index >= 0 && index < word_entries_detail::kCachedReadings &&
      g_cached[index]) {
    *out = &g_cache[index];
    return status::kOk;
  }
  return LoadWordCandidates(readings, index, scratch, out);
}

// Whether some sense of the record of some one of the |count| readings
// carries the semantic code |mark|; true also when a record cannot be read.
// Worked out once for the sentence whose candidates the cache holds.
bool SentenceHasMarkedSense(const Reading* readings, int32_t count, int16_t mark);

// The feature bits that a sense gives its word: the low 24 bits of its
// dictionary flag word, and 0x02 when the flag word is negative.
inline uint32_t EntryFeatureBits(const DictReading& entry) {
  auto flags = static_cast<uint32_t>(entry.attr2);
  uint32_t bits = flags & 0x00FFFFFF;
  if (entry.attr2 < 0) bits |= 0x02;
  return bits;
}

// The candidate mask of a word with |count| candidates: a bit for each, all
// ones for 32 or more.
uint32_t FullCandidateMask(int32_t count);

#endif  // VELL_ENGINE_ANALYSIS_WORD_ENTRIES_H_
