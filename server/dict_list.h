// The dictionary list of SetDictName: items that each begin with a tab, a kind
// letter (S, W, U, O or L) and the dictionary's path, e.g. "\tWC:/u/my\tS".

#ifndef VELL_SERVER_DICT_LIST_H_
#define VELL_SERVER_DICT_LIST_H_

#include "engine/control/dict_name_record.h"
#include "lexicon/base/status.h"

// The longest list accepted, in bytes without its NUL.
inline constexpr int kMaxDictListBytes = 1020;

// Splits the list at tabs (runs of tabs are one separator, empty items are
// skipped) into at most kMaxDictNames records; items after those are ignored.
// status::kBadArgument for no list, one longer than kMaxDictListBytes, one
// without items, or an item whose letter is not one of the five; the records
// are then not to be used.  A path that is not absolute, or too long for its
// record, is left out of its record (the engine then fails that record).
Status ParseDictList(const char* list, DictNameRecord (&records)[kMaxDictNames],
                     int* count);

#endif  // VELL_SERVER_DICT_LIST_H_
