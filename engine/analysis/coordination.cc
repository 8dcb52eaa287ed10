#include "engine/analysis/coordination.h"

#include <algorithm>

namespace {

namespace ic = internal_category;

bool IsConjunct(uint8_t c) { return (c >= 1 && c <= 3) || c == ic::kCoordination; }

uint16_t LastChild(const BuiltTree& t, int32_t n) {
  uint16_t last = kSerializedNone;
  for (uint16_t c = t.nodes[n].child; c != kSerializedNone; c = t.nodes[c].next) last = c;
  return last;
}

// The first and last places in the text of the words of |n|'s subtree,
// leaving out the subtree of |skip|.  False when it has none.
bool WordSpan(const BuiltTree& t, const Reading* readings, int32_t n, int32_t skip,
              int32_t* first, int32_t* last, int depth = 0) {
  if (n == skip || depth > kSerializedMaxNodes) return false;
  bool any = false;
  const SerializedNode& node = t.nodes[n];
  for (int w = node.word; node.word_count > 0 && w < node.word + node.word_count; ++w) {
    if (t.words[w].reading == kSerializedEmptyWord) continue;
    const int32_t at = readings[t.words[w].reading].start;
    *first = any ? std::min(*first, at) : at;
    *last = any ? std::max(*last, at) : at;
    any = true;
  }
  for (uint16_t c = node.child; c != kSerializedNone; c = t.nodes[c].next) {
    int32_t f = 0;
    int32_t l = 0;
    if (!WordSpan(t, readings, c, skip, &f, &l, depth + 1)) continue;
    *first = any ? std::min(*first, f) : f;
    *last = any ? std::max(*last, l) : l;
    any = true;
  }
  return any;
}

void Unlink(BuiltTree* t, int32_t n) {
  SerializedNode& node = t->nodes[n];
  SerializedNode& parent = t->nodes[node.parent];
  if (parent.child == n) {
    parent.child = node.next;
  } else {
    uint16_t c = parent.child;
    while (t->nodes[c].next != n) c = t->nodes[c].next;
    t->nodes[c].next = node.next;
  }
  node.next = kSerializedNone;
}

// Links |n| into the children of |after|'s parent, right behind |after|.
void LinkBehind(BuiltTree* t, int32_t n, int32_t after) {
  t->nodes[n].parent = t->nodes[after].parent;
  t->nodes[n].next = t->nodes[after].next;
  t->nodes[after].next = static_cast<uint16_t>(n);
}

// A coordinator (with a word) on the path of last children below |x| whose
// words come after all the other words of |x|, or -1.
int32_t CoordinatorEnding(const BuiltTree& t, const Reading* readings, int32_t x) {
  for (uint16_t k = LastChild(t, x); k != kSerializedNone; k = LastChild(t, k)) {
    if (t.internal[k] != ic::kPartMarker || t.nodes[k].word_count == 0) continue;
    int32_t first = 0;
    int32_t last = 0;
    int32_t m_first = 0;
    int32_t m_last = 0;
    WordSpan(t, readings, k, -1, &m_first, &m_last);
    if (!WordSpan(t, readings, x, k, &first, &last) || m_first > last) return k;
    return -1;
  }
  return -1;
}

// A coordinator (with a word) on the path of first children below |y| whose
// words come before all the other words of |y|, or -1.
int32_t CoordinatorOpening(const BuiltTree& t, const Reading* readings, int32_t y) {
  for (uint16_t k = t.nodes[y].child; k != kSerializedNone; k = t.nodes[k].child) {
    if (t.internal[k] != ic::kPartMarker || t.nodes[k].word_count == 0) continue;
    int32_t first = 0;
    int32_t last = 0;
    int32_t m_first = 0;
    int32_t m_last = 0;
    WordSpan(t, readings, k, -1, &m_first, &m_last);
    if (!WordSpan(t, readings, y, k, &first, &last) || m_last < first) return k;
    return -1;
  }
  return -1;
}

}  // namespace

int32_t RegroupCoordinators(BuiltTree* tree, const Reading* readings) {
  BuiltTree& t = *tree;
  int32_t moved = 0;
  for (int32_t x = 1; x < t.node_count; ++x) {
    if (!IsConjunct(t.internal[x]) || t.nodes[x].parent == kSerializedNone) continue;
    const uint16_t next = t.nodes[x].next;
    if (next != kSerializedNone && t.internal[next] == ic::kPartMarker) continue;
    int32_t m = CoordinatorEnding(t, readings, x);
    if (m < 0 && next != kSerializedNone) m = CoordinatorOpening(t, readings, next);
    if (m < 0) continue;
    Unlink(tree, m);
    LinkBehind(tree, m, x);
    ++moved;
  }
  return moved;
}
