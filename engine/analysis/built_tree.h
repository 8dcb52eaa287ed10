// One parse tree while the builder annotates and scores it: the serialized
// layout plus what only the builder needs (each node's internal category,
// each word's node and its entry's category).  Entry choice, slot matching
// and the coordination steps work on this record.

#ifndef VELL_ENGINE_ANALYSIS_BUILT_TREE_H_
#define VELL_ENGINE_ANALYSIS_BUILT_TREE_H_

#include <cstdint>

#include "engine/analysis/serialized_parse.h"
#include "lexicon/lookup/reading.h"

// Internal categories that the builder and the annotation treat specially.
namespace internal_category {
inline constexpr uint8_t kRoot = 0;
inline constexpr uint8_t kQuestion = 2;
inline constexpr uint8_t kRelative = 8;
inline constexpr uint8_t kVerb = 16;
inline constexpr uint8_t kSubject = 21;
inline constexpr uint8_t kAdjectival = 26;
inline constexpr uint8_t kAdjective = 30;
inline constexpr uint8_t kTransparent = 34;
inline constexpr uint8_t kGroup = 36;
inline constexpr uint8_t kPartMarker = 40;
inline constexpr uint8_t kSilent = 41;
inline constexpr uint8_t kCoordination = 50;
inline constexpr uint8_t kFirstMarker = 60;
inline constexpr uint8_t kFirstNone = 128;
}  // namespace internal_category

struct BuiltTree {
  SerializedTreeHeader header;
  int32_t node_count;
  int32_t word_count;
  int32_t slot_count;
  SerializedNode nodes[kSerializedMaxNodes];
  uint8_t internal[kSerializedMaxNodes];
  SerializedWord words[kSerializedMaxWords];
  uint16_t word_node[kSerializedMaxWords];  // kSerializedNone: not attached
  // The category of each word's entry ("npr", "slh"), NUL-terminated; empty
  // for a word without one.  The senses a word chooses among share it.
  char word_category[kSerializedMaxWords][5];
  SerializedSlot slots[kSerializedMaxSlots];
};

// The readings of the sentence the tree was built from.
struct TreeReadings {
  const Reading* readings;
  int32_t count;
};

#endif  // VELL_ENGINE_ANALYSIS_BUILT_TREE_H_
