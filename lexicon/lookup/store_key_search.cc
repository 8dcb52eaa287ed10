#include "lexicon/lookup/store_key_search.h"

#include <cstring>
#include <limits>
#include <vector>

#include "lexicon/base/key_compare.h"
#include "lexicon/entries/entry_text.h"
#include "lexicon/lookup/result_cache.h"
#include "platform/ascii.h"

namespace {

// The walk's record size limit: the records are not read.
constexpr int32_t kAnySize = std::numeric_limits<int32_t>::max();

// What the walk's filter says of a key.
constexpr int32_t kAccept = 0;
constexpr int32_t kPass = 1;
constexpr int32_t kStop = -1;

using ascii::Lower;

// Whether |key| begins with the first |n| bytes of |text|, letters folded.
bool BeginsWithFolded(const char* key, const char* text, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (key[i] == '\0' || Lower(static_cast<unsigned char>(key[i])) !=
                              Lower(static_cast<unsigned char>(text[i])))
      return false;
  }
  return true;
}

// Orders the search key (a key whose headword is the text's first minimum
// bytes) before every key that begins with it, and otherwise as the store
// orders: so the store's search gives the first key of that run.
int32_t OrderBeforeRun(const void* search_key, const void* stored_key) {
  const char* prefix = DictKeyHeadword(search_key);
  const char* key = DictKeyHeadword(stored_key);
  if (BeginsWithFolded(key, prefix, static_cast<int32_t>(std::strlen(prefix)))) return -1;
  return CompareStoreKeys(prefix, key);
}

// The walk's filter over the keys in order.
int32_t Filter(const void* data, const void* stored_key) {
  auto* search = static_cast<StoreKeySearch*>(const_cast<void*>(data));
  const char* key = DictKeyHeadword(stored_key);
  if (search->cache_mark != 0 && !search->noted) {
    // The first key met tells whether the store has keys for this prefix at
    // all; a later search that finds the note in the result cache looks here
    // again, one without it skips the store.
    search->noted = true;
    if (BeginsWithFolded(key, search->text, search->minimum))
      ResultCacheRecord(search->text, search->cache_mark, search->minimum,
                        search->minimum, 1);
  }
  auto length = static_cast<int32_t>(std::strlen(key));
  int r = MatchStoreWord(search->text, key, static_cast<size_t>(length));
  if (r < 0) return kStop;
  if (r > 0 || length < search->minimum) return kPass;
  return kAccept;
}

// The length of the key under the cursor, or 0 when it is longer than the room.
int32_t Found(const StoreKeySearch& search) {
  auto length = static_cast<int32_t>(std::strlen(DictKeyHeadword(search.key)));
  return length > search.room ? 0 : length;
}

int32_t Walk(StoreKeySearch* search) {
  int32_t size = kAnySize;
  Status st =
      NextKeyedEntryMatching(search->handle, search->key, search, Filter, &size, nullptr);
  if (st <= 0) return st;
  return Found(*search);
}

}  // namespace

int32_t StoreKeyFirst(StoreKeySearch* search, KeyedFile handle, const char* text,
                      int32_t minimum, int32_t room, uint8_t cache_mark) {
  search->handle = handle;
  search->text = text;
  search->minimum = minimum < 1 ? 1 : minimum;
  search->room = room;
  search->cache_mark = cache_mark;
  search->noted = false;
  int32_t n = static_cast<int32_t>(strnlen(text, static_cast<size_t>(search->minimum)));
  if (n < search->minimum || n >= static_cast<int32_t>(kEntryHeadwordSize)) return 0;
  std::vector<char> prefix(text, text + n);
  prefix.push_back('\0');
  std::vector<uint8_t> search_key(kDictKeyBufferSize, 0);
  Status st =
      MakeDictKey(prefix.data(), nullptr, 0, search_key.data(), search_key.size());
  if (st < 0) return st;
  int32_t size = kAnySize;
  st = SeekKeyedEntry(handle, search_key.data(), OrderBeforeRun, search->key, &size,
                      nullptr);
  if (st <= 0) return st;
  int32_t verdict = Filter(search, search->key);
  if (verdict == kStop) return 0;
  if (verdict == kAccept) return Found(*search);
  return Walk(search);
}

int32_t StoreKeyNext(StoreKeySearch* search, const char* text, int32_t room) {
  search->text = text;
  search->room = room;
  search->cache_mark = 0;
  return Walk(search);
}

int StoreKeyReferences(const StoreKeySearch& search, DictKeyReference* out,
                       int capacity) {
  return ReadDictKeyReferences(search.key, out, capacity);
}

Status AppendKeyReadings(ReadingList* list, const DictKeyReference* refs, int count,
                         const StoreKeySpan& span, StoreSubclassStyle style) {
  if (refs == nullptr && count > 0) return status::kBadArgument;
  std::vector<StoreKeyReading> items(static_cast<size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i)
    items[i] = {refs[i].pos_code, refs[i].group, refs[i].position};
  return StoreKeyReadings(list, items.data(), count, span, style);
}
