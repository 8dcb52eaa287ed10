#include "lexicon/lookup/result_cache.h"

#include <cstdint>
#include <cstring>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/char_class.h"
#include "lexicon/base/key_compare.h"
#include "lexicon/base/lru_hash.h"
#include "lexicon/base/sub_pool.h"
#include "platform/ascii.h"

namespace {

constexpr int32_t kMaxKeyLength = 0x7FFF;     // keyLength is 16 bits
constexpr uint32_t kNoKeyCopy = 0xFFFFFFFFu;  // an entry about to be removed

struct ResultKey {
  const char* text;
  int32_t minimum;
  int32_t case_mode;
};

LruHash* g_lru = nullptr;
SubPool* g_keys = nullptr;

using ascii::Lower;

const char* KeyOf(const ResultCacheEntry* e) {
  return reinterpret_cast<const char*>(g_keys->buffer + e->keyText);
}

// Folded bytes of the first |minimum| bytes of the text, never past its end.
int32_t HashKey(const void* key) {
  const auto* k = static_cast<const ResultKey*>(key);
  const auto* t = reinterpret_cast<const unsigned char*>(k->text);
  if (t[0] == '\0') return 0;
  int32_t h = Lower(t[0]);
  for (int32_t i = 1; i < k->minimum && t[i] != '\0'; ++i) {
    h = (Lower(t[i]) + 32 * h) % kResultCacheBuckets;
  }
  return h;
}

int32_t CompareKey(const void* key, const void* entry) {
  const auto* k = static_cast<const ResultKey*>(key);
  const auto* e = static_cast<const ResultCacheEntry*>(entry);
  if (e->minLength != k->minimum || e->caseMode != k->case_mode) return 1;
  return MatchDictKey(k->text, KeyOf(e), static_cast<size_t>(k->minimum)) == 0 ? 0 : 1;
}

void FreeKey(void* entry) {
  auto* e = static_cast<ResultCacheEntry*>(entry);
  if (e->keyText == kNoKeyCopy) return;
  SubPoolFree(g_keys, g_keys->buffer + e->keyText);
  e->keyText = kNoKeyCopy;
}

// A pool block of |bytes|, evicting entries other than |keep| until one fits.
// Once the cache is empty the pool starts afresh, so that any request the
// pool could hold is served.
char* AllocKey(size_t bytes, const void* keep) {
  for (;;) {
    void* p = SubPoolAlloc(g_keys, bytes);
    if (p != nullptr) return static_cast<char*>(p);
    if (LruHashEvict(g_lru, keep)) continue;
    if (g_lru->in_use != 0) return nullptr;
    SubPoolReset(g_keys);
    return static_cast<char*>(SubPoolAlloc(g_keys, bytes));
  }
}

// Copies |length| bytes of |text| (and a NUL) into the pool; null when no
// block can be found.
char* CopyKey(const char* text, int32_t length, const void* keep) {
  char* copy = AllocKey(static_cast<size_t>(length) + 1, keep);
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, static_cast<size_t>(length));
  copy[length] = '\0';
  return copy;
}

uint32_t OffsetOf(const char* copy) {
  return static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(copy) - g_keys->buffer);
}

// Makes the key copy of |e| the first |length| bytes of |text|.  When that
// copy does not fit, the entry keeps only the part that finds it (the first
// minLength bytes) and never answers.  False when not even that fits (the
// entry then holds no copy and must be removed).
bool SetKey(ResultCacheEntry* e, const char* text, int32_t length) {
  char* copy = CopyKey(text, length, e);
  if (copy != nullptr) {
    FreeKey(e);
    e->keyText = OffsetOf(copy);
    e->keyLength = static_cast<int16_t>(length);
    return true;
  }
  FreeKey(e);
  int32_t stub = length < e->minLength ? length : e->minLength;
  copy = CopyKey(text, stub, e);
  if (copy == nullptr) return false;
  e->keyText = OffsetOf(copy);
  e->keyLength = static_cast<int16_t>(stub);
  e->unusable = 1;
  return true;
}

bool IsSingleSource(uint8_t mark) {
  uint8_t kind = mark & 0xF0;
  if (kind == kMarkUserDict) return true;
  return (kind == kMarkPrimaryDict || kind == kMarkSecondaryDict ||
          kind == kMarkLearnDict) &&
         (mark & kMarkUserIndexMask) == 0;
}

// The system marks keep the position of the key that sorts first, with the
// text's bytes over that key's length.
bool RecordPosition(ResultCacheEntry* e, uint8_t kind, const char* key, int32_t length,
                    int32_t value) {
  int32_t* position =
      kind == kMarkPrimaryDict ? &e->primaryPosition : &e->secondaryPosition;
  if (*position >= 0 && MatchDictKey(key, KeyOf(e), static_cast<size_t>(length)) >= 0)
    return true;
  *position = value;
  return SetKey(e, key, length);
}

Status UpdateEntry(ResultCacheEntry* e, uint8_t mark) {
  uint8_t kind = mark & 0xF0;
  e->marks |= mark;
  if (kind == kMarkUserDict) {
    int index = mark & kMarkUserIndexMask;
    if (index >= kResultCacheUserValues) {
      e->unusable = 1;
      return status::kBadArgument;
    }
    e->userValues[index] = 1;
  } else if (kind == kMarkLearnDict) {
    e->learnValue = 1;
  }
  return status::kOk;
}

Status NewEntry(const char* key, uint8_t mark, int32_t minimum, int32_t length,
                int32_t value) {
  ResultCacheEntry e{};
  e.marks = mark;
  e.minLength = static_cast<uint8_t>(minimum);
  e.caseMode = static_cast<uint8_t>(KeyCaseMode);
  e.primaryPosition = -1;
  e.secondaryPosition = -1;
  uint8_t kind = mark & 0xF0;
  Status result = status::kOk;
  if (kind == kMarkPrimaryDict) e.primaryPosition = value;
  if (kind == kMarkSecondaryDict) e.secondaryPosition = value;
  if (kind == kMarkLearnDict) e.learnValue = static_cast<uint8_t>(value & 0xFF);
  if (kind == kMarkUserDict) {
    int index = mark & kMarkUserIndexMask;
    if (index < kResultCacheUserValues) {
      e.userValues[index] = static_cast<uint8_t>(value & 0xFF);
    } else {
      e.unusable = 1;
      result = status::kBadArgument;
    }
  }
  int32_t kept = length;
  char* copy = CopyKey(key, length, nullptr);
  if (copy == nullptr) {
    kept = length < minimum ? length : minimum;
    copy = CopyKey(key, kept, nullptr);
    if (copy == nullptr) return status::kNoRoom;
    e.unusable = 1;
  }
  e.keyText = OffsetOf(copy);
  e.keyLength = static_cast<int16_t>(kept);
  ResultKey k{key, minimum, KeyCaseMode};
  if (LruHashInsert(g_lru, &k, &e) == nullptr) SubPoolFree(g_keys, copy);
  return result;
}

}  // namespace

bool CreateResultCache() {
  if (g_lru != nullptr) return true;
  g_keys = SubPoolCreate(kResultCacheKeyPoolBytes);
  g_lru = LruHashCreate(kResultCacheSlots, sizeof(ResultCacheEntry), kResultCacheBuckets,
                        &HashKey, &CompareKey, nullptr, &FreeKey);
  if (g_keys == nullptr || g_lru == nullptr) {
    DestroyResultCache();
    return false;
  }
  return true;
}

void DestroyResultCache() {
  LruHashDestroy(g_lru);
  SubPoolDestroy(g_keys);
  g_lru = nullptr;
  g_keys = nullptr;
}

void ClearResultCache() {
  if (g_lru == nullptr) return;
  LruHashClear(g_lru);
  SubPoolReset(g_keys);
}

bool ResultCacheIsOn() { return g_lru != nullptr; }

int32_t ResultCacheFind(const char* text, int32_t minimum,
                        const ResultCacheEntry** found) {
  if (found != nullptr) *found = nullptr;
  if (g_lru == nullptr || text == nullptr) return 0;
  if (minimum < 0 || minimum > kResultCacheMaxMinimum) return 0;
  ResultKey k{text, minimum, KeyCaseMode};
  const auto* e = static_cast<const ResultCacheEntry*>(LruHashFind(g_lru, &k));
  if (e == nullptr || e->unusable || e->keyLength < minimum) return 0;
  // The key copy holds exactly keyLength bytes before its NUL, so strncmp
  // stops inside both strings.
  auto length = static_cast<size_t>(e->keyLength);
  if (std::strncmp(text, KeyOf(e), length) != 0) return 0;
  if (!WordEndsAt(text + length)) return 0;
  if (found != nullptr) *found = e;
  return e->marks;
}

Status ResultCacheRecord(const char* text, uint8_t mark, int32_t minimum,
                         int32_t keyLength, int32_t value) {
  if (g_lru == nullptr) return status::kOk;
  if (!IsSingleSource(mark) || text == nullptr) return status::kBadArgument;
  if (minimum < 0 || minimum > kResultCacheMaxMinimum) return status::kOk;
  if (keyLength < 0 || keyLength > kMaxKeyLength) return status::kBadArgument;
  if (strnlen(text, static_cast<size_t>(keyLength)) < static_cast<size_t>(keyLength))
    return status::kBadArgument;

  ResultKey k{text, minimum, KeyCaseMode};
  auto* e = static_cast<ResultCacheEntry*>(LruHashFind(g_lru, &k));
  if (e == nullptr) return NewEntry(text, mark, minimum, keyLength, value);
  uint8_t kind = mark & 0xF0;
  if (kind == kMarkPrimaryDict || kind == kMarkSecondaryDict) {
    e->marks |= mark;
    if (!RecordPosition(e, kind, text, keyLength, value)) {
      LruHashRemove(g_lru, e);
      return status::kNoRoom;
    }
    return status::kOk;
  }
  return UpdateEntry(e, mark);
}

const char* ResultCacheKeyText(const ResultCacheEntry* entry) {
  if (g_keys == nullptr || entry == nullptr) return nullptr;
  return KeyOf(entry);
}
