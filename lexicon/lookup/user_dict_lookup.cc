/*
 * Searches each open user-dictionary row at a text position and tracks the shortest match across
 * the rows. MatchFirst starts one StoreKeySearch per row; these are kept in g_searches and created
 * on first use. RecordMatch writes each row's match length and position into its slot and widens
 * the row's longest span. UserDictsMatchNext advances only the rows at the current shortest
 * length, and UserDictsAddReadings reads references from the rows whose match equals a given
 * length. A first-match call must come before either of them, since both continue the searches it
 * left in g_searches.
 */
#include "lexicon/lookup/user_dict_lookup.h"

#include <array>
#include <memory>

#include "lexicon/dictionaries/user_dict_list.h"
#include "lexicon/lookup/store_key_search.h"

namespace {

// Each row's search: the work area beside the rows.
std::array<std::unique_ptr<StoreKeySearch>, kMaxUserDicts> g_searches;

StoreKeySearch* SearchOf(int32_t row) {
  // One search per row index, reused by later calls; |row| must be below kMaxUserDicts.
  if (g_searches[row] == nullptr) g_searches[row] = std::make_unique<StoreKeySearch>();
  return g_searches[row].get();
}

// Notes a row's search result.  A negative result is given back.
int32_t RecordMatch(UserDictSlot* row, int32_t result, int32_t position) {
  // A zero result clears the match just as a negative one does: kNoUserDictMatch makes HasMatch
  // false, so Shortest and the next-match step skip the row.
  if (result <= 0) {
    row->match_length = kNoUserDictMatch;
    row->match_position = -1;
    return result;
  }
  row->match_length = static_cast<int16_t>(result);
  row->match_position = position;
  // The span moves only when this match reaches further, and its start is replaced rather than
  // merged. For example, 3..7 followed by a match of 4 at 5 becomes 5..9.
  if (position + result > row->longest_end) {
    row->longest_start = static_cast<int16_t>(position);
    row->longest_end = static_cast<int16_t>(position + result);
  }
  return result;
}

bool HasMatch(const UserDictSlot& row) {
  // A closed row (negative handle) never counts, even if old match fields remain in it.
  return row.handle >= 0 && row.match_length != kNoUserDictMatch;
}

// The shortest match over the rows; 0 when none.
int32_t Shortest() {
  int32_t shortest = 0;
  for (int32_t i = 0; i < UserDictRowCount(); ++i) {
    const UserDictSlot& row = UserDictRows()[i];
    // Here 0 means none found yet; rows matching 5, 3 and nothing give 3.
    if (HasMatch(row) && (shortest == 0 || row.match_length < shortest))
      shortest = row.match_length;
  }
  return shortest;
}

// Starts every row's search; a row whose |flags| byte is 0 matches nothing.
template <typename Flag>
int32_t MatchFirst(const char* text, int32_t minimum, int32_t room, int32_t position,
                   bool note, Flag flag) {
  for (int32_t i = 0; i < UserDictRowCount(); ++i) {
    UserDictSlot* row = &UserDictRows()[i];
    // A closed row's slot is left untouched.
    if (row->handle < 0) continue;
    int32_t result = 0;
    // A row with flag 0 keeps result 0, which clears any match left from an earlier position.
    if (flag(i) != 0) {
      // The mark joins kMarkUserDict with the row index; the alternative pass gives 0, so nothing
      // is noted.
      uint8_t mark = note ? static_cast<uint8_t>(kMarkUserDict | i) : 0;
      result = StoreKeyFirst(SearchOf(i), row->handle, text, minimum, room, mark);
    }
    // A negative result stops the loop, and the rows after it keep their previous match fields.
    if (RecordMatch(row, result, position) < 0) return result;
  }
  return Shortest();
}

}  // namespace

int32_t UserDictsMatchFirst(const char* text, int32_t minimum, int32_t room,
                            int32_t position) {
  return MatchFirst(text, minimum, room, position, true, [](int32_t) { return 1; });
}

int32_t UserDictsMatchFirstAlt(const char* text, int32_t minimum, int32_t room,
                               int32_t position, const ResultCacheEntry* cached) {
  return MatchFirst(text, minimum, room, position, false, [cached](int32_t i) {
    // Rows at or past kResultCacheUserValues, or any row when there is no entry, are not searched.
    return cached != nullptr && i < kResultCacheUserValues ? cached->userValues[i] : 0;
  });
}

int32_t UserDictsMatchNext(const char* text, int32_t room, int32_t position) {
  int32_t current = Shortest();
  if (current == 0) return 0;
  for (int32_t i = 0; i < UserDictRowCount(); ++i) {
    UserDictSlot* row = &UserDictRows()[i];
    // Only the rows at the current shortest advance; longer matches stay so that a later call
    // reaches them. With rows at 3 and 5, only the row at 3 moves.
    if (!HasMatch(*row) || row->match_length != current) continue;
    int32_t result = StoreKeyNext(SearchOf(i), text, room);
    if (RecordMatch(row, result, position) < 0) return result;
  }
  return Shortest();
}

Status UserDictsAddReadings(ReadingList* list, int32_t position, int32_t length,
                            uint16_t flags, int32_t mode) {
  int32_t total = 0;
  for (int32_t i = 0; i < UserDictRowCount(); ++i) {
    const UserDictSlot& row = UserDictRows()[i];
    if (!HasMatch(row) || row.match_length != length) continue;
    // One buffer serves every row and call; AppendKeyReadings consumes each row's references
    // before the next row refills it.
    static DictKeyReference refs[kMaxKeyReferences];
    int count = StoreKeyReferences(*SearchOf(i), refs, kMaxKeyReferences);
    if (count < 0) return count;
    StoreKeySpan span = {row.list_code, position, length, flags, mode};
    Status st =
        AppendKeyReadings(list, refs, count, span, StoreSubclassStyle::kUserDictionary);
    if (st < 0) return st;
    total += st;
  }
  return total;
}
