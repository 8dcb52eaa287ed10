/*
 * Looks the token up in the learning dictionary's key store and turns the current match into
 * readings. One search object, made on first use, and the position of its last match are shared by
 * every call. LearnDictMatchFirst or LearnDictMatchFirstAlt starts a search, LearnDictMatchNext
 * continues it, and LearnDictAddReadings reads the match the search holds. A position is kept only
 * when a key was found, so after a failed call Next and AddReadings give 0 until a first search
 * succeeds again.
 */
#include "lexicon/lookup/learn_dict_lookup.h"

#include <memory>

#include "lexicon/dictionaries/learn_dict.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/store_key_search.h"

namespace {

// The search of the current token and the position of its last match.
std::unique_ptr<StoreKeySearch> g_search;
// -1 means there is no live match, and Next and AddReadings return 0 while it holds.
int32_t g_match_position = -1;

bool Searchable() { return LearnDictStoreHandle() >= 0 && GetLearnFlags() != 0; }

StoreKeySearch* Search() {
  if (g_search == nullptr) g_search = std::make_unique<StoreKeySearch>();
  return g_search.get();
}

// Every match call ends here, so a result of 0 or a negative status clears the match.
int32_t Note(int32_t result, int32_t position) {
  g_match_position = result > 0 ? position : -1;
  return result;
}

}  // namespace

int32_t LearnDictMatchFirst(const char* text, int32_t minimum, int32_t room,
                            int32_t position, int32_t record) {
  if (!Searchable()) return Note(0, position);
  uint8_t mark = record != 0 ? kMarkLearnDict : 0;
  return Note(StoreKeyFirst(Search(), LearnDictStoreHandle(), text, minimum, room, mark),
              position);
}

int32_t LearnDictMatchFirstAlt(const char* text, int32_t minimum, int32_t room,
                               int32_t position, const ResultCacheEntry* cached) {
  if (!Searchable() || cached == nullptr || cached->learnValue == 0)
    return Note(0, position);
  return Note(StoreKeyFirst(Search(), LearnDictStoreHandle(), text, minimum, room, 0),
              position);
}

int32_t LearnDictMatchNext(const char* text, int32_t room, int32_t position) {
  if (!Searchable() || g_match_position < 0) return Note(0, position);
  return Note(StoreKeyNext(Search(), text, room), position);
}

Status LearnDictAddReadings(ReadingList* list, int32_t position, int32_t length,
                            uint16_t flags, int32_t mode, int32_t* category) {
  if (!Searchable() || g_match_position < 0 || category == nullptr) return 0;
  static DictKeyReference refs[kMaxKeyReferences];
  int count = StoreKeyReferences(*Search(), refs, kMaxKeyReferences);
  if (count < 0) return count;
  // A learnt part of speech names the word class of the readings taken.
  for (int i = 0; i < count; ++i) {
    // The first reference with a negative group carries the learnt part of speech; it sets
    // *category and is not copied into the readings.
    if (refs[i].group >= 0) continue;
    *category =
        PosCodeWordClass(static_cast<uint16_t>(refs[i].pos_code) >> kPosCategoryShift);
    break;
  }
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    if (refs[i].group < 0) continue;
    int word_class =
        PosCodeWordClass(static_cast<uint16_t>(refs[i].pos_code) >> kPosCategoryShift);
    // Compacts refs in place; kept never passes i, so no unread entry is overwritten.
    if (*category >= 0 && word_class != *category) continue;
    refs[kept++] = refs[i];
  }
  StoreKeySpan span = {kSourceLearnDict, position, length, flags, mode};
  return AppendKeyReadings(list, refs, kept, span, StoreSubclassStyle::kLearnDictionary);
}

int32_t LearnedSpanFilter(const Reading& reading, int32_t learn_start,
                          int32_t learn_end) {
  int32_t start = reading.start;
  int32_t end = reading.start + reading.length;
  // With a learning span of (3, 8), a reading over (3, 8) is not inside, while (3, 6) and (4, 8)
  // are.
  bool inside = (start >= learn_start && end < learn_end) ||
                (start > learn_start && end <= learn_end);
  return inside ? 1 : 0;
}
