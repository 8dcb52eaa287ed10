// Loads one serialized parse into the node and word tables.
//
// The serialized parse comes from the parse builder: a 12-byte header, then
// 16-byte nodes, 20-byte words and 4-byte slots, little-endian, no padding.
// The loader reads only the bytes it is given, takes each word's reading from
// the sentence's reading list and its dictionary record through the record
// cache, and checks that the nodes form one tree before any pass runs.

#ifndef VELL_ENGINE_TRANSFER_TREE_LOADER_H_
#define VELL_ENGINE_TRANSFER_TREE_LOADER_H_

#include <cstdint>

#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"

inline constexpr int32_t kParseHeaderBytes = 12;
inline constexpr int32_t kParseNodeBytes = 16;
inline constexpr int32_t kParseWordBytes = 20;
inline constexpr int32_t kParseSlotBytes = 4;
inline constexpr uint16_t kNoReading = 0xFFFF;
inline constexpr uint16_t kSerializedNone = 0x8000;

// The readings of the sentence whose parses are loaded.
struct SentenceReadings {
  const ReadingList* list;
  int32_t count;
};

// Loads the tree at |parse| (|bytes| readable) into the tables, after
// emptying them.  The bytes of the serialized tree, or -1 when the header or
// the tree does not fit |bytes| or the nodes do not form a tree.  The result's
// look-up flags set the key case mode of the learnt-equivalent look-up.
Status ReadParseTree(const SentenceResult& result, const uint8_t* parse, int32_t bytes,
                     const SentenceReadings& readings);

// The size of the serialized tree at |parse|, or -1 when its header does not
// fit |bytes| or the tree is longer than |bytes|.
int32_t SerializedTreeSize(const uint8_t* parse, int32_t bytes);

#endif  // VELL_ENGINE_TRANSFER_TREE_LOADER_H_
