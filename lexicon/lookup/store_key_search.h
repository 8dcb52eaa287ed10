// The look-up's search of a keyed-store dictionary (a user dictionary or the
// learning dictionary): the keys that match the text at a position, shortest
// first.
//
// A key matches when its headword equals the text over the headword's length
// under the key case mode (key_compare.h: MatchStoreWord), is at least the
// minimum length long and the text ends a word behind it (a key of one
// delimiter matches before any byte).  A key longer than the room ends the
// search.  The first search starts at the first key in key order that begins
// with the text's first minimum bytes, so that every key of that run is seen;
// the next search goes on behind the last key found.

#ifndef VELL_LEXICON_LOOKUP_STORE_KEY_SEARCH_H_
#define VELL_LEXICON_LOOKUP_STORE_KEY_SEARCH_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/entries/dict_entry_keys.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/store_key_readings.h"
#include "lexicon/store/keyed_store.h"

struct StoreKeySearch {
  KeyedFile handle;
  const char* text;  // the text at the position
  int32_t minimum;
  int32_t room;
  // The result-cache mark under which the first search notes that the store
  // has keys for the text's first minimum bytes (0: none), and the value.
  uint8_t cache_mark;
  bool noted;
  // The key found last, with its references.
  alignas(4) uint8_t key[kDictKeyBufferSize];
};

// Starts a search of |handle| for |text|: the length of the first matching
// key (its key in search->key), 0 when there is none, or a negative status.
int32_t StoreKeyFirst(StoreKeySearch* search, KeyedFile handle, const char* text,
                      int32_t minimum, int32_t room, uint8_t cache_mark);
// The next matching key after the last one found: its length, 0 at the end, or
// a negative status.
int32_t StoreKeyNext(StoreKeySearch* search, const char* text, int32_t room);

// The references of the key found last.
int StoreKeyReferences(const StoreKeySearch& search, DictKeyReference* out, int capacity);

// Appends the readings of the references |refs| (a key's items; those that
// name no reading are passed over) through StoreKeyReadings
// (store_key_readings.h).
Status AppendKeyReadings(ReadingList* list, const DictKeyReference* refs, int count,
                         const StoreKeySpan& span, StoreSubclassStyle style);

#endif  // VELL_LEXICON_LOOKUP_STORE_KEY_SEARCH_H_
