// The serialized parse: one parse tree as the parse builder hands it to the
// structural transfer.
//
// The builder writes up to ten of these records one behind the other into the
// engine's parse buffer, best first; the transfer reads one at a time and
// learns from its header how many bytes it used.  All integers little-endian,
// no padding: a 12-byte header, then 16-byte nodes (node 0 is the root), 20-byte
// words, 4-byte slots.  Links are node numbers; kSerializedNone means none.

#ifndef VELL_ENGINE_ANALYSIS_SERIALIZED_PARSE_H_
#define VELL_ENGINE_ANALYSIS_SERIALIZED_PARSE_H_

#include <bit>
#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"

static_assert(std::endian::native == std::endian::little,
              "serialized parses are written in place: little-endian hosts only");

inline constexpr uint16_t kSerializedNone = 0x8000;
inline constexpr int32_t kSerializedMaxNodes = 511;
inline constexpr int32_t kSerializedMaxWords = 256;
inline constexpr int32_t kSerializedMaxSlots = 256;

struct SerializedTreeHeader {
  uint16_t node_count;
  uint16_t word_count;
  uint16_t slot_count;
  uint16_t score;  // lower is better
  int16_t sentence_type;
  uint8_t agreement;
  uint8_t zero;
};
static_assert(sizeof(SerializedTreeHeader) == 12);

struct SerializedNode {
  uint16_t parent;
  uint16_t next;
  uint16_t child;
  uint16_t word;  // first word attached to the node
  uint32_t features;
  uint8_t category;  // node letter of the grammar's output-category table
  uint8_t word_count;
  uint8_t zero[2];
};
static_assert(sizeof(SerializedNode) == 16);

inline constexpr uint16_t kSerializedEmptyWord = 0xFFFF;

struct SerializedWord {
  uint16_t reading;  // index in the sentence's reading list; 0xFFFF empty
  uint16_t leaf;     // the builder's working leaf; not used by the transfer
  uint16_t entry;    // frame representative of the chosen entry
  int16_t first_slot;
  uint32_t features;
  uint32_t candidate_mask;
  uint32_t filler;  // set on a word that fills a slot of another word
};
static_assert(sizeof(SerializedWord) == 20);

// Slot flags.
inline constexpr uint8_t kSlotMore = 0x01;       // another slot of the word follows
inline constexpr uint8_t kSlotSatisfied = 0x02;  // satisfied without a filling node

struct SerializedSlot {
  uint8_t letter;
  uint8_t flags;
  int16_t node;
};
static_assert(sizeof(SerializedSlot) == 4);

inline constexpr int32_t SerializedTreeSize(int32_t nodes, int32_t words, int32_t slots) {
  return static_cast<int32_t>(sizeof(SerializedTreeHeader)) +
         nodes * static_cast<int32_t>(sizeof(SerializedNode)) +
         words * static_cast<int32_t>(sizeof(SerializedWord)) +
         slots * static_cast<int32_t>(sizeof(SerializedSlot));
}
inline constexpr int32_t kSerializedMaxTreeSize =
    SerializedTreeSize(kSerializedMaxNodes, kSerializedMaxWords, kSerializedMaxSlots);

// A read-only view of one serialized tree in a buffer.
struct SerializedTreeView {
  SerializedTreeHeader header;
  const SerializedNode* nodes;
  const SerializedWord* words;
  const SerializedSlot* slots;
  int32_t size;  // bytes the tree takes
};

// Views the tree at |data| (|available| bytes).  Its size, or
// status::kBadRecord when the counts pass the limits or the bytes, or a link
// names no node of the tree.  |data| must be 4-byte aligned.
Status ViewSerializedTree(const uint8_t* data, int32_t available,
                          SerializedTreeView* out);

#endif  // VELL_ENGINE_ANALYSIS_SERIALIZED_PARSE_H_
