/*
 * Maps an item number or a text position of a translated sentence to its word, and to the source
 * and output spans that word covers. ItemAtPosition finds the item at a position.
 * ResolveWordNumber follows a second-span link to the canonical item and then finds its word,
 * either directly or through a case slot whose particle item it is. WordSpansAt chains the two and
 * packs the word's source span and its items' output spans into a flat list of int16 values. Every
 * index taken from the view is checked against the header counts before it is used.
 */
#include "engine/units/word_spans.h"

namespace {

// Positions may carry the alignment's moved mark.
constexpr int16_t kMovedMark = 0x4000;

// Clears the moved-mark bit so positions compare as plain offsets; e.g. 0x4005 gives 5.
int32_t Position(int16_t p) { return p & ~kMovedMark; }

// The span is half-open: start 5 with length 3 contains positions 5, 6 and 7 but not 8, and a
// length of 0 or below contains nothing.
bool Contains(int32_t start, int32_t length, int32_t position) {
  return position >= start && position < start + length;
}

bool ValidItem(const SentenceResult* view, int32_t item) {
  return item >= 0 && item < view->header.item_count;
}

bool ValidWord(const SentenceResult* view, int32_t word) {
  return word >= 0 && word < view->header.word_count;
}

// The first word with a filled slot whose particle item is |item|; -1 none.
int16_t ParticleOwner(const SentenceResult* view, int32_t item) {
  for (int16_t w = 0; w < view->header.word_count; ++w) {
    const TranWord& word = view->words[w];
    for (int32_t e = 0; e < word.entry_count; ++e) {
      int32_t slot = word.first_entry + e;
      if (slot < 0 || slot >= view->header.entry_count) break;
      const CaseSlot& s = view->entries[slot];
      if ((s.flags & kSlotHasParticleItem) != 0 && s.particle_item == item) {
        // Only the first slot naming |item| decides; if that slot is not filled, the search ends
        // with -1 instead of looking at later words.
        return (s.flags & kSlotFilled) != 0 ? w : -1;
      }
    }
  }
  return -1;
}

}  // namespace

Status ResolveWordNumber(const SentenceResult* view, int32_t item, int16_t* word,
                         int16_t* canonical_item) {
  if (!ValidItem(view, item)) return status::kNoEquivalent;
  const OutputItem* it = &view->items[item];
  // An item marked as a second span stands for the item in its link, so both the word and the
  // canonical item come from that linked item.
  if ((it->link & kLinkSecondSpan) != 0 && ValidItem(view, it->link & kLinkIndexMask)) {
    item = it->link & kLinkIndexMask;
    it = &view->items[item];
  }
  int16_t w = it->word;
  if (!ValidWord(view, w)) w = ParticleOwner(view, item);
  if (w >= 0 && view->words[w].length < 0) w = -1;
  *word = w;
  *canonical_item = static_cast<int16_t>(item);
  return 0;
}

Status ItemAtPosition(const SentenceResult* view, int32_t selector, int32_t position) {
  if (selector != 0) {
    for (int32_t i = 0; i < view->header.item_count; ++i) {
      const OutputItem& it = view->items[i];
      if (Contains(Position(it.position), it.length, position)) return i;
    }
    return status::kNoEquivalent;
  }
  for (int32_t w = 0; w < view->header.word_count; ++w) {
    const TranWord& word = view->words[w];
    if (!Contains(Position(word.position), word.length, position)) continue;
    // A word whose own item is out of range falls back to the first item pointing at it; if no
    // item does, the search goes on with the next word containing the position.
    if (ValidItem(view, word.item)) return word.item;
    for (int32_t i = 0; i < view->header.item_count; ++i) {
      if (view->items[i].word == w) return i;
    }
  }
  return status::kNoEquivalent;
}

Status WordSpansAt(const SentenceResult* view, int32_t selector, int32_t position,
                   int16_t* spans) {
  spans[0] = spans[1] = 0;
  Status found = ItemAtPosition(view, selector, position);
  if (found < 0) return found;
  int16_t word = -1;
  int16_t item = -1;
  Status s = ResolveWordNumber(view, found, &word, &item);
  if (s < 0) return s;
  int16_t source[2] = {0, 0};
  int32_t sources = 0;
  if (word >= 0 && view->words[word].length > 0) {
    source[0] = static_cast<int16_t>(Position(view->words[word].position));
    source[1] = view->words[word].length;
    sources = 1;
  }
  int16_t outputs[kMaxListedSpans][2];
  int32_t output_count = 0;
  auto add_item = [&](int32_t i) {
    // Source and output spans together are kept to kMaxListedSpans records. With a source span at
    // most 9 output spans fit, so the list never passes kSpanListValues (2 counts + 10 pairs = 22
    // values).
    if (!ValidItem(view, i) || output_count + sources >= kMaxListedSpans) return;
    outputs[output_count][0] = static_cast<int16_t>(Position(view->items[i].position));
    outputs[output_count][1] = view->items[i].length;
    ++output_count;
  };
  add_item(item);
  if (word >= 0) {
    const TranWord& w = view->words[word];
    if (w.item != item) add_item(w.item);
    for (int32_t e = 0; e < w.entry_count; ++e) {
      int32_t slot = w.first_entry + e;
      if (slot < 0 || slot >= view->header.entry_count) break;
      const CaseSlot& c = view->entries[slot];
      if ((c.flags & kSlotFilled) != 0 && (c.flags & kSlotHasParticleItem) != 0 &&
          c.particle_item != item) {
        add_item(c.particle_item);
      }
    }
  }
  spans[0] = static_cast<int16_t>(sources);
  spans[1] = static_cast<int16_t>(output_count);
  int32_t at = 2;
  if (sources == 1) {
    spans[at++] = source[0];
    spans[at++] = source[1];
  }
  for (int32_t i = 0; i < output_count; ++i) {
    spans[at++] = outputs[i][0];
    spans[at++] = outputs[i][1];
  }
  return item;
}
