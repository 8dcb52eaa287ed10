/*
 * Turns the reference items of one keyed-store key into Readings appended to a ReadingList. Each
 * item must name a reading index of 0 to 255, pass the learned-category filter of the span's mode
 * and, unless mode bit 0x10 is set, carry a category that no earlier item has. A passing item
 * takes the span's position, source kind and flags, and gets its subclass replaced through
 * WeakenStoreSubclass, which maps the subclass letter to a weaker letter and looks that letter's
 * index up in the grammar's subclass table. The result is the count appended, or the first failing
 * insert's status.
 */
#include "lexicon/lookup/store_key_readings.h"

#include <cstring>

#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/learned_category_filter.h"
#include "lexicon/lookup/reading.h"

namespace {

// With this mode bit, items sharing a category are all kept.
constexpr int32_t kModeAllCategories = 0x10;

char WeakerLetter(char letter, StoreSubclassStyle style) {
  bool strong = std::strchr(" !$+@X", letter) != nullptr;
  bool middle = letter == '%' || letter == '&';
  // strchr finds the terminator when searching for '\0', so the empty letter is excluded here;
  // letters outside both groups stay unchanged.
  if (letter == '\0' || (!strong && !middle)) return letter;
  if (style == StoreSubclassStyle::kLearnDictionary) return '-';
  return strong ? '!' : '-';
}

bool CategorySeenBefore(const StoreKeyReading* items, int32_t i) {
  // Earlier items count even when they were passed over themselves.
  int category = static_cast<uint16_t>(items[i].posCode) >> kPosCategoryShift;
  for (int32_t k = 0; k < i; ++k) {
    if ((static_cast<uint16_t>(items[k].posCode) >> kPosCategoryShift) == category)
      return true;
  }
  return false;
}

}  // namespace

int16_t WeakenStoreSubclass(int16_t posCode, StoreSubclassStyle style) {
  auto code = static_cast<uint16_t>(posCode);
  char letter = PosSubclassLetter(code & kPosSubclassMask);
  char weaker = WeakerLetter(letter, style);
  if (weaker == letter) return posCode;
  int index = FindPosSubclass(weaker);
  // A weaker letter missing from the table leaves the code as it was.
  if (index < 0) return posCode;
  // Keeps the category bits and puts the weaker letter's index in the subclass bits.
  return static_cast<int16_t>((code & ~kPosSubclassMask) | index);
}

Status StoreKeyReadings(ReadingList* list, const StoreKeyReading* items, int32_t count,
                        const StoreKeySpan& span, StoreSubclassStyle style) {
  if (list == nullptr || (items == nullptr && count > 0)) return status::kBadArgument;
  uint16_t flags = span.flags;
  // The word-class filter flags every reading of the key alike.
  if (span.mode & kFilterWordClass) flags |= kReadingKeptByLearnedCategory;
  int32_t appended = 0;
  for (int32_t i = 0; i < count; ++i) {
    const StoreKeyReading& item = items[i];
    // The index must fit the byte readingIndex.
    if (item.readingNumber < 0 || item.readingNumber > 0xFF) continue;
    if (!LearnedCategoryKeeps(static_cast<PosCode>(item.posCode), span.mode)) continue;
    if ((span.mode & kModeAllCategories) == 0 && CategorySeenBefore(items, i)) continue;
    Reading r{};
    r.start = static_cast<int16_t>(span.start);
    r.length = static_cast<int16_t>(span.length);
    r.posCode = WeakenStoreSubclass(item.posCode, style);
    r.readingIndex = static_cast<uint8_t>(item.readingNumber);
    r.sourceKind = static_cast<uint8_t>(span.sourceKind);
    r.recordRef = item.recordRef;
    r.flags = flags;
    // A full list is reported like every other source's: readings dropped
    // silently would leave the parser without the user's own words.
    Status s = BufInsert(list, list->base + list->used, &r, sizeof r);
    // Stops at the first failure; readings appended earlier stay in the list.
    if (s < 0) return s;
    ++appended;
  }
  return appended;
}
