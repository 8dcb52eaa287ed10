// The readings of a key found in a keyed-store dictionary (a user dictionary
// or the learning dictionary): one Reading per reference item of the key
// that the token's mode keeps, with the subclass letter of its PosCode
// weakened the way the dictionary asks.

#ifndef VELL_LEXICON_LOOKUP_STORE_KEY_READINGS_H_
#define VELL_LEXICON_LOOKUP_STORE_KEY_READINGS_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"

// One reference item of a dictionary key.
struct StoreKeyReading {
  int16_t posCode;
  int16_t readingNumber;  // the reading's index in its record; negative: none
  int32_t recordRef;      // the record's value in the store
};

// How the subclass letter of an item's PosCode is weakened.
enum class StoreSubclassStyle {
  // ' ' '!' '$' '+' '@' 'X' become '!'; '%' '&' become '-'.
  kUserDictionary,
  // All eight become '-'.
  kLearnDictionary,
};

// Where and how the readings stand.
struct StoreKeySpan {
  int32_t sourceKind;
  int32_t start;
  int32_t length;
  uint16_t flags;
  int32_t mode;  // the token's mode word: the learned-category filter, bit 0x10
};

// Appends a Reading for each item of |items| (|count| of them) that names a
// reading and that the filter of span.mode keeps (LearnedCategoryKeeps; the
// word-class filter adds flag 0x4000).  Unless mode bit 0x10 is set, an item whose
// category equals that of an earlier item is passed over.  The number
// appended; status::kNoRoom when the list cannot take every reading (those
// appended before stay); status::kBadArgument for a null list or items.
Status StoreKeyReadings(ReadingList* list, const StoreKeyReading* items, int32_t count,
                        const StoreKeySpan& span, StoreSubclassStyle style);

// The PosCode of an item with its subclass weakened by |style|.
int16_t WeakenStoreSubclass(int16_t posCode, StoreSubclassStyle style);

#endif  // VELL_LEXICON_LOOKUP_STORE_KEY_READINGS_H_
