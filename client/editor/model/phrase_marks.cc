/*
 * Checks and rewrites the phrase-mark bits of a sentence's source cells. Each cell's attribute
 * carries the layer bits, the no-translation bits and the word (tag) bits of both layers. Its user
 * word holds the phrase kind: layer 1 in the low byte, and layer 2 shifted up by 8. Every
 * operation that changes cells runs all its refusals first, then CommitEditSentence, then rewrites
 * each cell of the stretch with Put, and ends with Finish. A refusal therefore returns before any
 * cell is touched.
 */
#include "client/editor/model/phrase_marks.h"

#include <algorithm>
#include <cctype>

#include "client/editor/model/marked_spans.h"
#include "client/editor/model/text_store.h"

namespace phrase_marks {
namespace {

// Phrases live on side 0, the source, alone.
constexpr uint16_t kSide = 0;

// A cell that ends a word: a blank, or a single-byte character other than a
// letter, a digit, a hyphen or an apostrophe.  Double-byte characters
// (Hangul, Hanja, symbols) belong to words.
bool IsWordDelimiter(Cell cell) {
  // A cell that cannot be read (CellAt gives 0) also ends a word, so widening stops there.
  if (cell == 0 || cell == kBlankCell) return true;
  // A nonzero low byte marks a double-byte cell; a single-byte character sits in the high byte.
  if ((cell & 0x00FF) != 0) return false;
  const int c = cell >> 8;
  if (c >= 0x80) return false;
  return !(std::isalnum(c) || c == '-' || c == '\'');
}

Cell CellAt(const TextStore& store, uint32_t n, uint32_t p) {
  CellInfo info;
  if (store.GetCellInfo(n, p, &info, kSide) < 0) return 0;
  return info.cell;
}

uint16_t Attribute(const TextStore& store, uint32_t n, uint32_t p, uint32_t length) {
  // Positions 0 and length+1 answer kPlainAttribute without asking the store, so the neighbour
  // checks in DesignatePhrase can look one cell past either end.
  if (p < 1 || p > length) return kPlainAttribute;
  return store.GetCellAttribute(n, p, kSide);
}

bool InLayer1(const TextStore& store, uint32_t n, uint32_t p, uint32_t length) {
  return (Attribute(store, n, p, length) & kMarkLayer1) != 0;
}

// The bookkeeping of every phrase change: the edit is one the undo record
// takes back, and the sentence must be translated again.
void Finish(TextStore* store, uint32_t n) {
  store->SetLastEditKind(kEditCells);
  store->MarkSentenceChanged(n, kSide);
  // Only the low four flag bits are kept before the retranslate bits are added: flags 0x0031
  // become 0x0001 | 0x0006 = 0x0007. A failed read (negative) leaves the flags alone.
  const int flags = store->GetSentenceFlags(n);
  if (flags >= 0)
    store->SetSentenceFlags(n, static_cast<uint16_t>((flags & 0xF) | kRetranslateFlags));
}

void Put(TextStore* store, uint32_t n, uint32_t p, uint16_t attribute, uint16_t user) {
  store->SetCellAttribute(n, p, attribute, kSide);
  store->SetCellUser(n, p, user, kSide);
}

}  // namespace

void WidenToWords(const TextStore& store, uint32_t n, uint32_t* first, uint32_t* last) {
  // A negative length counts as 0, so neither loop moves.
  const auto length =
      static_cast<uint32_t>(std::max(store.GetSentenceLength(n, kSide), 0));
  // Example: on cells "the cat" with first at 6 ('a'), cell 5 is a letter and cell 4 a blank, so
  // first stops at 5; last at 6 moves to 7, the sentence's end.
  while (*first > 1 && *first <= length + 1 &&
         !IsWordDelimiter(CellAt(store, n, *first - 1)))
    --*first;
  while (*last >= 1 && *last < length && !IsWordDelimiter(CellAt(store, n, *last + 1)))
    ++*last;
}

int DesignatePhrase(TextStore* store, uint32_t n, uint32_t first, uint32_t last) {
  const int total = store->GetSentenceLength(n, kSide);
  if (total < 1) return kDesignateFailed;
  const auto length = static_cast<uint32_t>(total);
  if (first > last) return kNotHere;
  // Example: first 10 and last 12 on an 8-cell sentence become 8 and 8, since last is clamped and
  // first may not pass it.
  first = std::max<uint32_t>(first, 1);
  last = std::min(last, length);
  first = std::min(first, last);

  // kind1 counts cells with a no-translation bit on either layer; inLayer1 counts the cells
  // already in a layer-1 phrase.
  uint32_t kind1 = 0;
  uint32_t inLayer1 = 0;
  for (uint32_t p = first; p <= last; ++p) {
    const uint16_t attribute = Attribute(*store, n, p, length);
    if (attribute & kMarkLayer2) return kLevel2Inside;
    if (attribute & (kMarkLayer1Kind1 | kMarkLayer2Kind1)) ++kind1;
    if (attribute & kMarkLayer1) ++inLayer1;
  }
  const uint32_t count = last - first + 1;
  if (kind1 == count) return kNoTranslationInside;
  // A stretch partly in layer 1 whose end cell continues into a layer-1 cell outside it would cut
  // that phrase in two.
  const bool partly = inLayer1 > 0 && inLayer1 < count;
  if (partly &&
      ((InLayer1(*store, n, first, length) && InLayer1(*store, n, first - 1, length)) ||
       (InLayer1(*store, n, last, length) && InLayer1(*store, n, last + 1, length)))) {
    return kCutsLevel1;
  }
  // A stretch all in layer 1 with no layer-1 neighbour is exactly an existing layer-1 phrase and
  // is refused; with a layer-1 neighbour it lies inside one and becomes layer 2.
  const bool inside = inLayer1 == count;
  if (inside && !InLayer1(*store, n, first - 1, length) &&
      !InLayer1(*store, n, last + 1, length)) {
    return kAllLevel2;
  }

  // The commit comes only after every refusal, so a refused stretch leaves both the cells and the
  // edit cache alone.
  if (store->CommitEditSentence() != 0) return kDesignateFailed;
  for (uint32_t p = first; p <= last; ++p) {
    uint16_t attribute = store->GetCellAttribute(n, p, kSide);
    uint16_t user = store->GetCellUser(n, p, kSide);
    if (inside) {
      // A layer-2 phrase inside the layer-1 one; the outer kind stays.
      attribute |= kMarkLayer2;
      user &= 0x00FF;
    } else if (attribute & kMarkLayer1) {
      // The old layer-1 phrase goes under the new one.
      uint16_t moved =
          attribute & static_cast<uint16_t>(~(kMarkLayer1Kind1 | kMarkLayer1Word));
      if (attribute & kMarkLayer1Kind1) moved |= kMarkLayer2Kind1;
      if (attribute & kMarkLayer1Word) moved |= kMarkLayer2Word;
      attribute = moved | kMarkLayer2;
      // The old layer-1 kind moves to the high byte and the new phrase gets kind 0: user 0x0003
      // becomes 0x0300.
      user = static_cast<uint16_t>((user & 0x00FF) << 8);
    } else {
      attribute |= kMarkLayer1;
      user = 0;
    }
    Put(store, n, p, attribute, user);
  }
  Finish(store, n);
  return 0;
}

PhraseAt FindPhraseAt(const TextStore& store, uint32_t n, uint32_t cell) {
  PhraseAt phrase;
  const int total = store.GetSentenceLength(n, kSide);
  if (total < 1 || cell < 1 || cell > static_cast<uint32_t>(total)) return phrase;
  const auto length = static_cast<uint32_t>(total);
  const uint16_t attribute = store.GetCellAttribute(n, cell, kSide);
  // Layer 2 runs over the cells that carry its bit; layer 1 over every
  // marked cell, as MarkedSpanList reads them.
  const uint16_t bit = (attribute & kMarkLayer2) ? kMarkLayer2 : kMarkLayer1;
  if (!(attribute & bit)) return phrase;
  const uint16_t runBits = bit == kMarkLayer2 ? kMarkLayer2 : kMarkLayers;
  phrase.layer = bit == kMarkLayer2 ? 2 : 1;
  phrase.first = phrase.last = cell;
  while (phrase.first > 1 && (Attribute(store, n, phrase.first - 1, length) & runBits))
    --phrase.first;
  while (phrase.last < length && (Attribute(store, n, phrase.last + 1, length) & runBits))
    ++phrase.last;
  const uint16_t wordBit = phrase.layer == 2 ? kMarkLayer2Word : kMarkLayer1Word;
  // One cell with the layer's word bit makes the whole phrase fromTag, and SetPhraseKind then
  // refuses to change it.
  for (uint32_t p = phrase.first; p <= phrase.last; ++p)
    if (store.GetCellAttribute(n, p, kSide) & wordBit) phrase.fromTag = true;
  return phrase;
}

int ReleasePhrase(TextStore* store, uint32_t n, const PhraseAt& phrase) {
  if (phrase.layer == 0) return kNoPhrase;
  if (store->CommitEditSentence() != 0) return kNoPhrase;
  for (uint32_t p = phrase.first; p <= phrase.last; ++p) {
    uint16_t attribute = store->GetCellAttribute(n, p, kSide);
    uint16_t user = store->GetCellUser(n, p, kSide);
    if (phrase.layer == 2) {
      // Releasing layer 2 drops its bits and its kind byte, and leaves the layer-1 phrase around
      // it as it was.
      attribute &=
          static_cast<uint16_t>(~(kMarkLayer2 | kMarkLayer2Kind1 | kMarkLayer2Word));
      user &= 0x00FF;
    } else if (attribute & kMarkLayer2) {
      // The inner phrase stays, now on the outer layer.
      uint16_t promoted =
          attribute &
          static_cast<uint16_t>(~(kMarkLayers | kMarkLayer1Kind1 | kMarkLayer2Kind1 |
                                  kMarkLayer1Word | kMarkLayer2Word));
      promoted |= kMarkLayer1;
      if (attribute & kMarkLayer2Kind1) promoted |= kMarkLayer1Kind1;
      if (attribute & kMarkLayer2Word) promoted |= kMarkLayer1Word;
      attribute = promoted;
      // The inner kind moves down from the high byte: user 0x0502 becomes 0x0005.
      user = static_cast<uint16_t>(user >> 8);
    } else {
      attribute &=
          static_cast<uint16_t>(~(kMarkLayer1 | kMarkLayer1Kind1 | kMarkLayer1Word));
      user = 0;
    }
    Put(store, n, p, attribute, user);
  }
  Finish(store, n);
  return 0;
}

int SetPhraseKind(TextStore* store, uint32_t n, uint32_t cell, uint16_t kind) {
  // A kind takes three bits of the user word, so 7 is the largest.
  if (kind > 7) return kKindFailed;
  const PhraseAt phrase = FindPhraseAt(*store, n, cell);
  if (phrase.layer == 0) return kNoPhrase;
  if (phrase.fromTag) return kTagKindFixed;
  // A layer-1 phrase that holds a layer-2 one cannot be made no-translation.
  if (kind == kKindNoTranslation && phrase.layer == 1) {
    for (uint32_t p = phrase.first; p <= phrase.last; ++p)
      if (store->GetCellAttribute(n, p, kSide) & kMarkLayer2) return kKind1OnlyTopLevel;
  }
  if (store->CommitEditSentence() != 0) return kKindFailed;
  const int shift = phrase.layer == 2 ? 8 : 0;
  const uint16_t kind1Bit = phrase.layer == 2 ? kMarkLayer2Kind1 : kMarkLayer1Kind1;
  for (uint32_t p = phrase.first; p <= phrase.last; ++p) {
    uint16_t attribute = store->GetCellAttribute(n, p, kSide);
    uint16_t user = store->GetCellUser(n, p, kSide);
    // Example: layer 2 (shift 8) given kind 3 on user 0x0102: bits 8 to 10 are cleared and 3 is
    // put there, giving 0x0302; the layer-1 kind in the low byte stays.
    user = static_cast<uint16_t>((user & ~(0x7 << shift)) | (kind << shift));
    // The layer's no-translation bit follows the kind, so DesignatePhrase's kind1 count sees it.
    if (kind == kKindNoTranslation)
      attribute |= kind1Bit;
    else
      attribute &= static_cast<uint16_t>(~kind1Bit);
    Put(store, n, p, attribute, user);
  }
  Finish(store, n);
  return 0;
}

}  // namespace phrase_marks
