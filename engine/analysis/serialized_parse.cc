/*
 * Checks one serialized parse tree in a buffer before anything reads it. The header is copied out
 * and its counts are held to the limits and to the bytes available. The node, word and slot arrays
 * are then located right behind the header, in that order. Each node's links and word range, each
 * word's first slot and each slot's node are checked against those counts, and the view points
 * into the caller's buffer.
 */
#include "engine/analysis/serialized_parse.h"

#include <cstring>

namespace {

// kSerializedNone passes as "no link"; any other value must be below |count|.
bool LinkOk(uint16_t link, int32_t count) {
  return link == kSerializedNone || link < count;
}

}  // namespace

Status ViewSerializedTree(const uint8_t* data, int32_t available,
                          SerializedTreeView* out) {
  if (data == nullptr || out == nullptr ||
      available < static_cast<int32_t>(sizeof(SerializedTreeHeader)))
    return status::kBadRecord;
  SerializedTreeHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.node_count == 0 || h.node_count > kSerializedMaxNodes ||
      h.word_count > kSerializedMaxWords || h.slot_count > kSerializedMaxSlots)
    return status::kBadRecord;
  int32_t size = SerializedTreeSize(h.node_count, h.word_count, h.slot_count);
  // For example, one node with no words or slots needs 12 + 16 = 28 bytes.
  if (size > available) return status::kBadRecord;
  const auto* nodes = reinterpret_cast<const SerializedNode*>(data + sizeof h);
  const auto* words = reinterpret_cast<const SerializedWord*>(nodes + h.node_count);
  const auto* slots = reinterpret_cast<const SerializedSlot*>(words + h.word_count);
  for (int32_t i = 0; i < h.node_count; ++i) {
    const SerializedNode& n = nodes[i];
    if (!LinkOk(n.parent, h.node_count) || !LinkOk(n.next, h.node_count) ||
        !LinkOk(n.child, h.node_count))
      return status::kBadRecord;
    // A node with no words skips this test; word 3 with count 2 over 5 words passes.
    if (n.word_count > 0 &&
        (n.word >= h.word_count || n.word + n.word_count > h.word_count))
      return status::kBadRecord;
  }
  for (int32_t i = 0; i < h.word_count; ++i) {
    int16_t s = words[i].first_slot;
    if (s != static_cast<int16_t>(kSerializedNone) && (s < 0 || s >= h.slot_count))
      return status::kBadRecord;
  }
  for (int32_t i = 0; i < h.slot_count; ++i) {
    int16_t n = slots[i].node;
    if (n != static_cast<int16_t>(kSerializedNone) && (n < 0 || n >= h.node_count))
      return status::kBadRecord;
  }
  *out = {h, nodes, words, slots, size};
  // On success the status is the tree's byte size, so the caller can step to the next record.
  return size;
}
