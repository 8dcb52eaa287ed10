// Writes arbitrary bytes as a key file and block index, and searches them as
// the primary and the secondary system dictionary: a damaged pair must be
// refused with a status, never read past a buffer or loop.
//
// Input: a little-endian u16 n, then n bytes of the block index (".dkp"), then
// the key file (".dky").

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "lexicon/base/case_mode.h"
#include "lexicon/dictionaries/sys_dict_keys.h"
#include "lexicon/lookup/lookup_caches.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/result_cache.h"
#include "lexicon/lookup/sys_dict_source.h"
#include "lexicon/store/paged_dict.h"
#include "lexicon/store/paged_dict_format.h"
#include "platform/file_bytes.h"
#include "platform/process_scratch.h"

namespace {

const std::string& BasePath() {
  static const std::string base = process_scratch::Path("fuzz_key_index", "keys");
  return base;
}

// Every step moves on by at least one whole entry or re-reads one entry once.
void WalkToTheEnd(PagedDict* d, size_t file_size) {
  size_t limit = 2 * (file_size / paged_dict_format::kMinEntryBytes) + 4;
  Status s = PagedDictFindFirst(d, "", 0);
  SysKeyReading items[paged_dict_format::kMaxReadingItems];
  for (size_t steps = 0; s >= 0 && PagedDictKey(d) != nullptr; ++steps) {
    if (steps > limit) __builtin_trap();
    PagedDictReadings(d, items, paged_dict_format::kMaxReadingItems);
    s = PagedDictNextEntry(d);
  }
}

void LookUp(const char* text, int32_t minimum) {
  auto room = static_cast<int32_t>(std::strlen(text));
  Reading buffer[64];
  ReadingList list;
  InitReadingList(&list, buffer, sizeof buffer);
  const ResultCacheEntry* entry = nullptr;
  int32_t length = ResultCacheFind(text, minimum, &entry) != 0
                       ? SysDictFirstCached(text, minimum, room, entry)
                       : SysDictFirst(text, minimum, room);
  for (int i = 0; i < 64 && length > 0; ++i) {
    SysDictReadings(&list, length, 0, 0, i % 2 == 0 ? 0 : 0x12000600);
    list.used = 0;
    length = SysDictNext(text, room);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool caches = (OpenLookUpCaches(), true);
  (void)caches;
  if (size < 2) return 0;
  size_t index_size = data[0] | static_cast<size_t>(data[1]) << 8;
  data += 2;
  size -= 2;
  if (index_size > size) index_size = size;
  const std::string dkp = BasePath() + ".dkp";
  const std::string dky = BasePath() + ".dky";
  file_bytes::Write(dkp, data, index_size);
  file_bytes::Write(dky, data + index_size, size - index_size);

  PagedDict* d = nullptr;
  if (LoadPagedDict(BasePath().c_str(), &d) == 0) {
    WalkToTheEnd(d, size - index_size);
    ClosePagedDict(d);
  }
  if (OpenSysDictKeys(BasePath().c_str(), BasePath().c_str()) == 0) {
    ClearLookUpCaches();
    static const char* const texts[] = {
        "a", "run away", "new york city", "Apple pie", "international business machines",
        "zz"};
    for (int mode = kCaseExact; mode <= kCaseAnyLetter; ++mode) {
      ScopedCaseMode scoped(mode);
      for (const char* text : texts) {
        LookUp(text, 1);
        LookUp(text, static_cast<int32_t>(std::strcspn(text, " ")));
        LookUp(text, static_cast<int32_t>(std::strlen(text)));
      }
    }
  }
  CloseSysDictKeys();
  std::remove(dkp.c_str());
  std::remove(dky.c_str());
  return 0;
}
