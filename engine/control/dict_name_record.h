// One dictionary of the list that the session layer hands the engine: its kind
// and its base path.

#ifndef VELL_ENGINE_CONTROL_DICT_NAME_RECORD_H_
#define VELL_ENGINE_CONTROL_DICT_NAME_RECORD_H_

#include <cstdint>

inline constexpr int kMaxDictNames = 12;
inline constexpr int kDictPathBytes = 256;

// Kinds, from the letters S, W, U, O and L of the list.  The engine writes
// kDictKindOld into a dictionary refused as an old one and kDictKindFailed into
// the one that could not be opened.
inline constexpr int16_t kDictKindSystem = 0;
inline constexpr int16_t kDictKindWritable = 1;
inline constexpr int16_t kDictKindUser = 2;
inline constexpr int16_t kDictKindOther = 3;
inline constexpr int16_t kDictKindLearning = 4;
inline constexpr int16_t kDictKindOld = 98;
inline constexpr int16_t kDictKindFailed = 99;

struct DictNameRecord {
  int16_t kind;
  char path[kDictPathBytes];  // ends in NUL: at most 255 bytes of text
};
static_assert(sizeof(DictNameRecord) == 258, "the engine reads this layout");

#endif  // VELL_ENGINE_CONTROL_DICT_NAME_RECORD_H_
