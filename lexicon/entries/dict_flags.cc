#include "lexicon/entries/dict_flags.h"

#include <cstring>

namespace {

struct FlagLetter {
  char letter;
  uint32_t flags;
  uint32_t extra;
};

// In the order DictFlagsToText writes them.
constexpr FlagLetter kFlagLetters[] = {
    {'N', 0x80000000, 0}, {'P', 0x40000, 0},    {'G', 0x80000, 0},   {'D', 0, 0x10000},
    {'B', 0x4000, 0},     {'C', 0x10000000, 0}, {'R', 0x2000, 0},    {'U', 0x1000, 0},
    {'X', 0x200, 0},      {'L', 0x400000, 0},   {'M', 0x800000, 0},  {'S', 0x20000000, 0},
    {'T', 0x10, 0},       {'Z', 0x20, 0},       {'I', 0x80, 0},      {'W', 0x40, 0},
    {'O', 0x1000000, 0},  {'H', 0x100, 0},      {'F', 0x8000, 0},    {'A', 0x4000000, 0},
    {'E', 0x2000000, 0},  {'V', 0x8, 0},        {'J', 0x8000000, 0}, {'Q', 0, 0x4},
    {'&', 0, 0x80},       {'/', 0, 0x40},       {'%', 0, 0x20},      {'#', 0, 0x10},
    {'$', 0, 0x8},        {'Y', 0, 0x10000},    {'K', 0, 0x100},
};
static_assert(sizeof(kFlagLetters) / sizeof(kFlagLetters[0]) == 31);
static_assert(kDictMarkLastingState == 0x100);  // the extra bit of K

struct AttrLetter {
  char letter;
  uint32_t bits;
};

constexpr AttrLetter kAttrLetters[] = {
    {'x', 0x04000000}, {'?', 0x80000000}, {'!', 0x40000000},
    {'%', 0x10000000}, {'$', 0x08000000},
};

struct FlagPair {
  uint32_t mask;
  uint32_t value;
};

constexpr FlagPair kFlagMap[] = {
    {0x10000, 0x200000}, {0x8000, 0x100000},     {0x4000, 0x2000}, {0x2000, 0x1000},
    {0x800, 0x400},      {0x400, 0x1000000},     {0x200, 0x800},   {0x100, 0x2},
    {0x40000, 0x200},    {0x800000, 0x40000000}, {0x400000, 0x4},  {0x20000, 0x1},
};

const FlagLetter* FindFlagLetter(char c) {
  for (const FlagLetter& f : kFlagLetters)
    if (f.letter == c) return &f;
  return nullptr;
}

constexpr uint32_t kBit200 = 0x200;
constexpr uint32_t kPassiveFrame = 0x40000;
constexpr uint32_t kPassive = 0x1000;
constexpr uint32_t kCausative = 0x10000000;
constexpr uint32_t kPair = kCausative | kPassive;

// 0x1000 gives way to 0x40000; the pair 0x10001000 cancels out, unless
// |keep_pair|.
uint32_t Exclusions(uint32_t c, bool keep_pair) {
  if ((c & kPassiveFrame) && (c & kPassive)) c &= ~kPassive;
  if (!keep_pair && (c & 0x10000000) && (c & kPassive)) c &= ~kPair;
  return c;
}

}  // namespace

const char* ParseDictFlags(const char* letters, uint32_t* flags, int* position,
                           uint32_t* extra) {
  *flags = 0;
  *position = 0;
  *extra = 0;
  const char* error = nullptr;
  for (const char* p = letters; *p != '\0'; ++p) {
    char c = *p;
    bool bad = false;
    if (c >= 'a' && c <= 'z') {
      const char* at = std::strchr(kDictPositionLetters, c);
      if (at == nullptr || *position != 0) {
        bad = true;
      } else {
        *position = static_cast<int>(at - kDictPositionLetters) + 1;
        *flags |= kDictFlagPosition;
      }
    } else if (const FlagLetter* f = FindFlagLetter(c)) {
      *flags |= f->flags;
      *extra |= f->extra;
    } else {
      bad = true;
    }
    if (bad && error == nullptr) error = p;
  }
  return error;
}

Status DictFlagsToText(uint32_t flags, int position, uint32_t extra, char* out,
                       size_t capacity) {
  char text[kDictFlagsTextSize];
  size_t n = 0;
  uint32_t flags_left = flags, extra_left = extra;
  for (const FlagLetter& f : kFlagLetters) {
    // A bit already written by an earlier letter is not written again.
    if ((f.flags & flags_left) == 0 && (f.extra & extra_left) == 0) continue;
    text[n++] = f.letter;
    flags_left &= ~f.flags;
    extra_left &= ~f.extra;
  }
  // Only the 15 position letters exist: any other position writes none.
  if ((flags & kDictFlagPosition) && position >= 1 && position <= kDictPositionCount)
    text[n++] = kDictPositionLetters[position - 1];
  text[n] = '\0';
  if (n + 1 > capacity) return status::kTextTooLong;
  std::memcpy(out, text, n + 1);
  return static_cast<Status>(n);
}

const char* ParseAttrLetters(const char* letters, uint32_t* bits) {
  *bits = 0;
  const char* error = nullptr;
  for (const char* p = letters; *p != '\0'; ++p) {
    bool known = false;
    for (const AttrLetter& a : kAttrLetters) {
      if (a.letter == *p) {
        *bits |= a.bits;
        known = true;
      }
    }
    if (!known && error == nullptr) error = p + 1;
  }
  return error;
}

uint32_t MapFlagBits(uint32_t flags) {
  uint32_t out = 0;
  for (const FlagPair& p : kFlagMap)
    if (flags & p.mask) out |= p.value;
  return out;
}

uint32_t MergeAttrFlags200(uint32_t a, uint32_t b) {
  uint32_t c = ((a | b) & ~kBit200) | ((a ^ b) & kBit200);
  return Exclusions(c, false);
}

uint32_t MergeAttrFlags2(uint32_t a, uint32_t b) {
  uint32_t c = ((a | (b & 0xFFFFFFu)) & ~0x2u) | ((a ^ b) & 0x2u);
  return Exclusions(c, false);
}

uint32_t CombineOptionBits(uint32_t features, uint32_t form_flags, uint32_t form_mask) {
  // The merges never leave both bits of the pair in a word's bits: form flags
  // that hold both got the causative one from generation, which ORs the set
  // mask of a word's first construction into them, and the passive of a verb
  // whose auxiliary carries its ending starts in the stem form (L), whose mask
  // is that bit.  The passive is the sentence's.
  if ((form_flags & kPair) == kPair) form_flags &= ~kCausative;
  uint32_t c = ((features | form_flags) & ~kBit200) | ((features ^ form_flags) & kBit200);
  return Exclusions(c, ((form_mask | form_flags) & kPair) != 0);
}
