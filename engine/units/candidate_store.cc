/*
 * Keeps up to kMaxCandidates translation candidates of one sentence packed back to back in a byte
 * store the caller supplies, with g_offsets marking where each begins and g_fill the bytes in use.
 * AppendCandidate rejects a text already stored, then StoreCandidate packs text, header and the
 * four record arrays. SelectCandidate and LoadCandidate unpack one candidate into a view after
 * checking it against the view's rooms and the store's bytes. g_written counts what this module
 * packed, g_stored is what the driver reports, and selecting and copying stay below both.
 */
#include "engine/units/candidate_store.h"

#include <algorithm>
#include <cstring>

namespace {

// With a null store every append fails with -1.
uint8_t* g_store = nullptr;
int32_t g_store_size = 0;
// Only entries below g_written are meaningful.
int32_t g_offsets[kMaxCandidates];
int32_t g_written = 0;  // candidates written for the current sentence
int32_t g_stored = 0;   // the count the driver reported
int32_t g_fill = 0;     // bytes of the store in use

// Rounds up to a multiple of 4, e.g. 5 gives 8 and 8 stays 8, so the header behind the text lies
// at a multiple of 4 from the candidate's start.
int32_t RoundUp4(int32_t n) { return (n + 3) & ~3; }

// Appends |size| bytes to |*out| when they fit |*room|.
bool Put(uint8_t** out, int32_t* room, const void* data, int32_t size) {
  // A negative size, as from a negative count in a header, fails the whole pack instead of moving
  // the cursor backwards.
  if (size < 0 || size > *room) return false;
  if (size > 0) std::memcpy(*out, data, size);
  *out += size;
  *room -= size;
  return true;
}

}  // namespace

void SetCandidateStore(uint8_t* base, int32_t size) {
  g_store = base;
  // A null base forces the size to 0, so no room is ever computed for memory that is not there.
  g_store_size = base != nullptr ? size : 0;
  ResetCandidates();
  // ResetCandidates leaves the driver's count alone, so it is cleared here as well.
  g_stored = 0;
}

int32_t StoredCandidateCount() { return g_stored; }
void SetStoredCandidateCount(int32_t count) { g_stored = count; }

void ResetCandidates() {
  g_written = 0;
  g_fill = 0;
}

int32_t WrittenCandidateCount() { return g_written; }

const char* CandidateText(int32_t i) {
  // Bounded by the written count, not the driver's stored count.
  if (i < 0 || i >= g_written) return nullptr;
  return reinterpret_cast<const char*>(g_store + g_offsets[i]);
}

bool IsDuplicateCandidate(const char* text, int32_t count) {
  // Only the first |count| candidates are compared, and never more than were written; |text| must
  // not be null.
  for (int32_t i = 0; i < count && i < g_written; ++i) {
    if (std::strcmp(CandidateText(i), text) == 0) return true;
  }
  return false;
}

int32_t AppendCandidate(const SentenceResult& view) {
  // The duplicate test comes before the capacity test, so a repeated text gives 0 even when the
  // table is full.
  if (IsDuplicateCandidate(view.output, g_written)) return 0;
  if (g_written >= kMaxCandidates || g_store == nullptr) return -1;
  // On failure g_fill stays put, so any bytes already packed are overwritten by the next append.
  int32_t used = StoreCandidate(view, g_store + g_fill, g_store_size - g_fill);
  if (used == 0) return -1;
  g_offsets[g_written++] = g_fill;
  g_fill += used;
  return 1;
}

int32_t StoreCandidate(const SentenceResult& view, uint8_t* place, int32_t free_bytes) {
  if (place == nullptr) return 0;
  const ResultHeader& h = view.header;
  // A text longer than kMaxTextLength is stored cut to that length, since the NUL goes right after
  // text_length bytes.
  int32_t text_length = static_cast<int32_t>(strnlen(view.output, kMaxTextLength));
  // E.g. 5 text bytes plus the NUL are 6, padded to 8; the memset below writes 3 zero bytes.
  int32_t padded = RoundUp4(text_length + 1);
  uint8_t* out = place;
  int32_t room = free_bytes;
  if (padded > room) return 0;
  std::memcpy(out, view.output, text_length);
  std::memset(out + text_length, 0, padded - text_length);
  out += padded;
  room -= padded;
  // The parts go in the order LoadCandidate reads them back; a failure part way returns 0 although
  // earlier parts are already written at |place|.
  if (!Put(&out, &room, &h, sizeof h) ||
      !Put(&out, &room, view.words, h.word_count * int32_t{sizeof(TranWord)}) ||
      !Put(&out, &room, view.items, h.item_count * int32_t{sizeof(OutputItem)}) ||
      !Put(&out, &room, view.entries, h.entry_count * int32_t{sizeof(CaseSlot)}) ||
      !Put(&out, &room, view.bytes, h.byte_count)) {
    return 0;
  }
  return static_cast<int32_t>(out - place);
}

Status LoadCandidate(SentenceResult* view, const uint8_t* candidate, int32_t available) {
  const char* text = reinterpret_cast<const char*>(candidate);
  int32_t text_length =
      static_cast<int32_t>(strnlen(text, std::min(available, kTextBufferSize)));
  // A length equal to |available| means no NUL lies inside the record's bytes.
  if (text_length >= available || text_length > kMaxTextLength) return status::kBadRecord;
  int32_t at = RoundUp4(text_length + 1);
  ResultHeader h;
  if (at + int32_t{sizeof h} > available) return status::kBadRecord;
  std::memcpy(&h, candidate + at, sizeof h);
  at += sizeof h;
  if (h.word_count < 0 || h.item_count < 0 || h.entry_count < 0 || h.byte_count < 0) {
    return status::kBadRecord;
  }
  // Every check comes before the first write to the view, so any error leaves the view unchanged.
  if (h.word_count > view->word_room || h.item_count > view->item_room ||
      h.entry_count > view->entry_room || h.byte_count > view->byte_room) {
    return status::kNoRoom;
  }
  int32_t words = h.word_count * sizeof(TranWord);
  int32_t items = h.item_count * sizeof(OutputItem);
  int32_t entries = h.entry_count * sizeof(CaseSlot);
  if (at + words + items + entries + h.byte_count > available) return status::kBadRecord;
  std::memcpy(view->output, text, text_length + 1);
  view->header = h;
  std::memcpy(view->words, candidate + at, words);
  at += words;
  std::memcpy(view->items, candidate + at, items);
  at += items;
  std::memcpy(view->entries, candidate + at, entries);
  at += entries;
  std::memcpy(view->bytes, candidate + at, h.byte_count);
  return 0;
}

Status SelectCandidate(SentenceResult* view, int32_t number) {
  if (number < 0 || number >= g_stored || number >= g_written)
    return status::kBadArgument;
  // The bytes available run to the end of the used store, not just to the next candidate's offset.
  return LoadCandidate(view, g_store + g_offsets[number], g_fill - g_offsets[number]);
}

Status MakeFallbackResult(SentenceResult* view, const char* text) {
  if (view->word_room < 1 || view->item_room < 1) return status::kNoRoom;
  // Capped at kMaxTextLength and kept in an int16_t.
  int16_t length = static_cast<int16_t>(strnlen(text, kMaxTextLength));
  TranWord& w = view->words[0];
  // The word is zeroed first, then the fields that mean "none" get -1 or the unset letter.
  std::memset(&w, 0, sizeof w);
  w.length = length;
  w.class_letter = kClassLetterUnset;
  w.second_class_letter = kClassLetterUnset;
  w.next_word = kClassLetterUnset;
  w.head = -1;
  w.governor = -1;
  w.english = -1;
  std::memcpy(view->output, text, length);
  view->output[length] = '\0';
  // One item covers the whole text from position 0.
  view->items[0] = OutputItem{0, length, 0, 0};
  ResultHeader& h = view->header;
  h.word_count = 1;
  h.item_count = 1;
  h.entry_count = 0;
  h.byte_count = 0;
  h.sentence_class = 0;
  h.sentence_form = 0;
  h.sentence_kind = kSentenceKindFallback;
  h.parse_header = 0;
  h.ending_value = 0;
  h.form_flags = 0;
  // Earlier candidates are dropped so the fallback becomes candidate 0; the append's result is not
  // reported, and g_stored is not changed here.
  ResetCandidates();
  AppendCandidate(*view);
  return 0;
}

Status CopyCandidates(int32_t count, char* output, int32_t* size) {
  if (output == nullptr || size == nullptr) return status::kBadArgument;
  int32_t room = *size;
  int32_t used = 0;
  int32_t copied = 0;
  for (int32_t i = 0; i < count && i < g_stored && i < g_written; ++i) {
    const char* text = CandidateText(i);
    int32_t n = static_cast<int32_t>(std::strlen(text)) + 1;
    // Room is charged before the test, so the first text that does not fit ends the copy and
    // shorter ones after it are not tried; e.g. with 10 bytes, texts of 4 and 6 bytes (NULs
    // included) both fit and a third stops the loop.
    room -= n;
    if (room < 0) break;
    std::memcpy(output + used, text, n);
    used += n;
    ++copied;
  }
  *size = used;
  // The number of texts copied, returned in the Status.
  return copied;
}
