// The stored candidates of the sentence translated last.
//
// Each candidate is kept packed in the candidate store: its output text with
// the NUL (padded to 4 bytes), the 20-byte header, then its words, items, case
// slots and byte area.  The candidate table holds each one's offset in the
// store, so a candidate's text is found directly.  The fallback result, the
// source text as one untranslated word, stands in when nothing parses.

#ifndef VELL_ENGINE_UNITS_CANDIDATE_STORE_H_
#define VELL_ENGINE_UNITS_CANDIDATE_STORE_H_

#include <cstdint>

#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"

inline constexpr int32_t kMaxCandidates = 10;
// The smallest store the engine starts with.
inline constexpr int32_t kMinCandidateStore = 26645;

// The store's memory (owned by the work arenas); null to forget it.
void SetCandidateStore(uint8_t* base, int32_t size);

// The candidate count of the last sentence: a count, or the negative status
// that its translation ended with.
int32_t StoredCandidateCount();
void SetStoredCandidateCount(int32_t count);

// Starts a new sentence: no candidate written, the whole store free.
void ResetCandidates();
// Adds the view's result as the next candidate: 1 added, 0 when its text
// equals a stored candidate's, -1 when it does not fit (nothing is added).
int32_t AppendCandidate(const SentenceResult& view);
// Number of candidates written to the store for the current sentence.
int32_t WrittenCandidateCount();
// Text of candidate |i|, or null.
const char* CandidateText(int32_t i);

// The view becomes the source text as one untranslated word, stored as
// candidate 0; status::kNoRoom when the view has no room for one word and one
// item.
Status MakeFallbackResult(SentenceResult* view, const char* text);
bool IsDuplicateCandidate(const char* text, int32_t count);
// Bytes used, 0 when the candidate does not fit |free_bytes|.
int32_t StoreCandidate(const SentenceResult& view, uint8_t* place, int32_t free_bytes);
// status::kNoRoom when the candidate's records exceed the view's rooms;
// status::kBadRecord when the stored candidate is not whole.
Status LoadCandidate(SentenceResult* view, const uint8_t* candidate, int32_t available);
// status::kBadArgument for a number that is negative or not below the stored count.
Status SelectCandidate(SentenceResult* view, int32_t number);
// Copies up to |count| candidate texts, each with its NUL, while they fit
// |*size| bytes; |*size| becomes the bytes used; the number copied.
Status CopyCandidates(int32_t count, char* output, int32_t* size);

#endif  // VELL_ENGINE_UNITS_CANDIDATE_STORE_H_
