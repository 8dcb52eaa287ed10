/*
 * Replaces one output item's text in place and shifts the other items so each keeps covering its
 * own text; a particle glued right behind the item gets its form re-chosen from the new last
 * syllable. SetAffixTexts appends two empty items around an item and fills each through
 * SetWordText, so the same shifting applies.
 */
#include "engine/generation/word_text.h"

#include <algorithm>
#include <cstring>

#include "engine/korean/korean_text.h"
#include "engine/korean/particles.h"

namespace {

// True when item |j| is the particle that a '/' slot of item |item|'s word
// names.
bool IsLinkedParticle(const SentenceResult& v, int32_t item, int32_t j) {
  // An item whose word is out of range has no linked particle; an entry past the entry count ends
  // the search.
  int16_t w = v.items[item].word;
  if (w < 0 || w >= v.header.word_count) return false;
  const TranWord& word = v.words[w];
  for (int32_t i = 0; i < word.entry_count; ++i) {
    int32_t e = word.first_entry + i;
    if (e < 0 || e >= v.header.entry_count) break;
    const CaseSlot& slot = v.entries[e];
    if (slot.case_letter == '/' && slot.particle_item == j) return true;
  }
  return false;
}

// True when a particle item (one that no word produced, or the item's linked
// particle) starts right behind item |item|, at |end|.
bool ParticleFollows(const SentenceResult& v, int32_t item, int32_t end) {
  for (int32_t j = 0; j < v.header.item_count; ++j) {
    const OutputItem& other = v.items[j];
    if (j == item || other.position != end || other.length <= 0) continue;
    if (other.word < 0 || IsLinkedParticle(v, item, j)) return true;
  }
  return false;
}

// The last character before |end| of |text| when it is a Hangul syllable.
const char* SyllableBefore(const char* text, size_t end, char* copy) {
  // Null unless |end| falls on a character boundary and that last character splits into syllable
  // parts.
  if (end == 0) return nullptr;
  size_t whole = korean_text::CutAtCharacter(text, end, end);
  if (whole != end) return nullptr;
  std::memcpy(copy, text, end);
  copy[end] = '\0';
  const char* last = korean_text::LastChar(copy);
  int initial, vowel, final_consonant;
  if (!korean_text::SyllableParts(last, &initial, &vowel, &final_consonant))
    return nullptr;
  return last;
}

}  // namespace

Status SetWordText(SentenceResult* v, int32_t item, const char* text) {
  if (v == nullptr || item < 0 || item >= v->header.item_count)
    return status::kNoEquivalent;
  if (text == nullptr) text = "";
  char* out = v->output;
  int32_t total = static_cast<int32_t>(strnlen(out, kTextBufferSize));
  total = std::min(total, kMaxTextLength);
  OutputItem& it = v->items[item];
  int32_t pos = std::clamp<int32_t>(it.position, 0, total);
  int32_t len = std::clamp<int32_t>(it.length, 0, total - pos);
  int32_t new_len = static_cast<int32_t>(strnlen(text, kTextBufferSize));
  if (new_len > kMaxTextLength) return status::kTextTooLong;
  char tail[kTextBufferSize];
  // The text behind the old span is saved so the new text can overwrite it: 사과 at 5, length 4, in
  // the 19-byte sentence leaves a 10-byte tail.
  int32_t tail_len = total - pos - len;
  std::memcpy(tail, out + pos + len, tail_len);
  tail[tail_len] = '\0';
  // A particle joined to the item takes the form that fits the new text.
  int32_t shrink = 0;
  // A blank at the tail's start means no particle is joined. ChooseParticleForm rewrites the tail
  // in place, and its result is then taken as the bytes the particle lost.
  if (tail[0] != '\0' && tail[0] != ' ' && ParticleFollows(*v, item, pos + len)) {
    char before[kTextBufferSize + kTextBufferSize];
    std::memcpy(before, out, pos);
    std::memcpy(before + pos, text, new_len);
    char copy[kTextBufferSize + kTextBufferSize];
    const char* last = SyllableBefore(before, pos + new_len, copy);
    if (last != nullptr) shrink = ChooseParticleForm(last, tail, sizeof tail);
    tail_len = static_cast<int32_t>(std::strlen(tail));
  }
  // Checked before the first write, so a text that does not fit changes nothing.
  if (pos + new_len + tail_len > kMaxTextLength) return status::kTextTooLong;
  std::memmove(out + pos + new_len, tail, tail_len + 1);
  std::memcpy(out + pos, text, new_len);
  int32_t delta = new_len - len;
  int32_t particle_at = pos + new_len;
  for (int32_t j = 0; j < v->header.item_count; ++j) {
    if (j == item) continue;
    OutputItem& other = v->items[j];
    // An item at the same start moves only when it has text or is the item's linked particle, so
    // an unlinked empty item stays before the new text. 사과 (4 bytes) to 바나나 (6) gives delta 2: 를
    // goes from 9 to 11, and empty item 6 stays at 5.
    bool moves =
        other.position > pos ||
        (other.position == pos && (other.length > 0 || IsLinkedParticle(*v, item, j)));
    if (moves) other.position = static_cast<int16_t>(other.position + delta);
    if (shrink == 0) continue;
    if (other.position == particle_at && other.length > 0) {
      other.length = static_cast<int16_t>(std::max(0, other.length - shrink));
    } else if (other.position > particle_at) {
      other.position = static_cast<int16_t>(other.position - shrink);
    }
  }
  it.position = static_cast<int16_t>(pos);
  it.length = static_cast<int16_t>(new_len);
  return new_len;
}

Status SetAffixTexts(SentenceResult* v, int32_t item, const char* leading,
                     const char* trailing) {
  if (v == nullptr || item < 0 || item >= v->header.item_count)
    return status::kNoEquivalent;
  if (leading == nullptr) leading = "";
  if (trailing == nullptr) trailing = "";
  if (v->header.item_count + 2 > v->item_room) return status::kNoRoom;
  size_t total = strnlen(v->output, kTextBufferSize);
  if (total + strnlen(leading, kTextBufferSize) + strnlen(trailing, kTextBufferSize) >
      static_cast<size_t>(kMaxTextLength)) {
    return status::kTextTooLong;
  }
  // The trailing mark goes in first: it sits at or behind the item, so the saved start stays right
  // for the leading mark, which then pushes the item and everything behind it.
  const OutputItem it = v->items[item];
  int16_t after = static_cast<int16_t>(it.position + it.length);
  int32_t trail = v->header.item_count++;
  v->items[trail] = OutputItem{after, 0, -1, kLinkNone};
  Status s = SetWordText(v, trail, trailing);
  if (s < 0) return s;
  int32_t lead = v->header.item_count++;
  v->items[lead] = OutputItem{it.position, 0, -1, kLinkNone};
  s = SetWordText(v, lead, leading);
  return s < 0 ? s : 0;
}
