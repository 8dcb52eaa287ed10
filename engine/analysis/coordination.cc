#include "engine/analysis/coordination.h"

#include <algorithm>
#include <cstring>

namespace {

namespace ic = internal_category;

constexpr uint8_t kAdverbialClause = 7;
constexpr uint8_t kObjectClause = 5;
constexpr uint8_t kPrepositional = 10;
constexpr uint8_t kWhAdverb = 11;
constexpr uint8_t kNounComplement = 24;
constexpr uint8_t kPurpose = 32;
// Added to the score of a tree for each coordination with a shared modifier
// that stands in a prepositional phrase.
constexpr int32_t kSharedInPhraseCost = 20;
// Added for a noun joined to a gerund with its object ("closing [the file
// and opening a new one]"): parts alike are joined far more often, here
// the two gerunds.
constexpr int32_t kNounAndGerundCost = 20;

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

// A coordinator (with a word) on the path of last children below |n| whose
// words come after all the other words of |n| (|ending|), or on the path of
// first children whose words come before them; -1 when there is none.
int32_t CoordinatorAtEdge(const BuiltTree& t, const Reading* readings, int32_t n,
                          bool ending) {
  auto below = [&](int32_t k) -> uint16_t {
    return ending ? LastChild(t, k) : t.nodes[k].child;
  };
  for (uint16_t k = below(n); k != kSerializedNone; k = below(k)) {
    if (t.internal[k] != ic::kPartMarker || t.nodes[k].word_count == 0) continue;
    int32_t first = 0;
    int32_t last = 0;
    int32_t m_first = 0;
    int32_t m_last = 0;
    WordSpan(t, readings, k, -1, &m_first, &m_last);
    if (!WordSpan(t, readings, n, k, &first, &last)) return k;
    return (ending ? m_first > last : m_last < first) ? k : -1;
  }
  return -1;
}

bool CategoryBegins(const BuiltTree& t, int32_t word, const char* prefix) {
  return std::strncmp(t.word_category[word], prefix, std::strlen(prefix)) == 0;
}

// Whether node |n| carries a word whose entry's category is "slh".
bool CarriesSlash(const BuiltTree& t, int32_t n) {
  const SerializedNode& node = t.nodes[n];
  for (int w = node.word; node.word_count > 0 && w < node.word + node.word_count; ++w)
    if (std::strcmp(t.word_category[w], "slh") == 0) return true;
  return false;
}

// Whether coordination part |part| is a gerund with a complement of its
// own ("opening a new one"), as its word or as the word of its one child.
bool IsGerundPhrase(const BuiltTree& t, int32_t part) {
  int32_t g = part;
  if (t.nodes[part].word_count == 0) {
    g = t.nodes[part].child;
    if (g == kSerializedNone || t.nodes[g].next != kSerializedNone) return false;
  }
  return t.nodes[g].word_count > 0 && t.nodes[g].child != kSerializedNone &&
         t.word_category[t.nodes[g].word][0] == 'g';
}

bool IsNounPart(const BuiltTree& t, int32_t part) {
  return t.nodes[part].word_count > 0 && (CategoryBegins(t, t.nodes[part].word, "nou") ||
                                          CategoryBegins(t, t.nodes[part].word, "npr"));
}

int32_t Weight(const BuiltTree& t, int32_t n, int depth) {
  if (depth > kSerializedMaxNodes) return 0;
  const uint8_t c = t.internal[n];
  if (c == kAdverbialClause) return 2;
  if (c == kObjectClause) return 1;
  if (c == 42 || c == 43 || c == 45 || c == 49 || c == 51 || c == 58) return 0;
  const uint16_t first = t.nodes[n].child;
  if ((c == ic::kAdjectival || c == kPurpose) && first != kSerializedNone &&
      t.internal[first] == ic::kVerb)
    return 1;
  if (c == kPrepositional) {
    // A preposition weighs with what it holds; a phrase headed by another
    // word (a conjunction, an adverb) or by none weighs 1.
    const SerializedNode& node = t.nodes[n];
    if (node.word_count == 0 ||
        !(CategoryBegins(t, node.word, "npr") || CategoryBegins(t, node.word, "pre") ||
          CategoryBegins(t, node.word, "btw")))
      return 1;
  }
  int32_t best = 0;
  for (uint16_t k = first; k != kSerializedNone; k = t.nodes[k].next)
    best = std::max(best, Weight(t, k, depth + 1));
  return c == kPrepositional ? best + 1 : best;
}

int32_t Penalty(const BuiltTree& t, int32_t n, int depth, bool fragments, bool* refused) {
  if (depth > kSerializedMaxNodes) return 0;
  int32_t penalty = 0;
  int parts = 0;
  int32_t max_value = 0;
  int32_t min_value = 0x7FFFFFFF;
  // The weight of the last part seen, and whether a part before it weighed
  // more than 0.
  int32_t last_value = 0;
  bool heavy_before_last = false;
  bool marker_behind_part = false;
  bool slash = false;
  bool noun_part = false;
  bool gerund_part = false;
  for (uint16_t c = t.nodes[n].child; c != kSerializedNone; c = t.nodes[c].next) {
    penalty += Penalty(t, c, depth + 1, fragments, refused);
    if (t.internal[c] == ic::kCoordination) {
      noun_part = noun_part || IsNounPart(t, c);
      gerund_part = gerund_part || IsGerundPhrase(t, c);
    }
    if (t.internal[c] == ic::kCoordination) {
      if (parts > 0 && last_value > 0) heavy_before_last = true;
      ++parts;
      last_value = Weight(t, c, 0);
      max_value = std::max(max_value, last_value);
      min_value = std::min(min_value, last_value);
    } else if (t.internal[c] == ic::kPartMarker && parts > 0) {
      marker_behind_part = true;
      slash = slash || CarriesSlash(t, c);
    }
  }
  if (parts < 2 || !marker_behind_part) return penalty;
  if (t.internal[n] == ic::kVerb) {
    penalty += parts * (max_value - min_value) * 2;
  } else {
    penalty += parts * (2 * max_value - min_value) * 5;
    if (noun_part && gerund_part) penalty += kNounAndGerundCost;
  }
  if (slash && heavy_before_last && !fragments) *refused = true;
  return penalty;
}

// The modifier of coordination part |part| that the parts share: its first
// child that is a clause (object or adverbial), a prepositional phrase with a
// word or a verb, or a complement or purpose phrase opened by a verb; -1 when
// none comes before a child of category 58.
int32_t SharedModifier(const BuiltTree& t, int32_t part) {
  for (uint16_t k = t.nodes[part].child; k != kSerializedNone; k = t.nodes[k].next) {
    const uint8_t c = t.internal[k];
    if (c == 58) return -1;
    const uint16_t first = t.nodes[k].child;
    const bool opened_by_verb =
        first != kSerializedNone && t.internal[first] == ic::kVerb;
    if (c == kObjectClause || c == kAdverbialClause) return k;
    if (c == kPrepositional && (t.nodes[k].word_count > 0 || opened_by_verb)) return k;
    if ((c == ic::kAdjectival || c == kPurpose) && opened_by_verb) return k;
  }
  return -1;
}

bool FillsSlot(const BuiltTree& t, int32_t n) {
  for (int32_t s = 0; s < t.slot_count; ++s)
    if (t.slots[s].node == n && !(t.slots[s].flags & kSlotSatisfied)) return true;
  return false;
}

// The sharing step for node |n|; what it adds to the score.
int32_t ShareInNode(BuiltTree* t, int32_t n) {
  const uint8_t category = t->internal[n];
  if (category != kWhAdverb && (category < ic::kSubject || category > kNounComplement))
    return 0;
  int markers = 0;
  int32_t part = -1;
  int32_t shared = -1;
  // The walk stops, and nothing moves, at a second coordinator, at a part
  // behind the one with the shared modifier (the modifier is then no
  // modifier of the last part), and at a last child that is neither (a
  // modifier that the parts share already).
  for (uint16_t c = t->nodes[n].child; c != kSerializedNone; c = t->nodes[c].next) {
    const uint8_t k = t->internal[c];
    if (k == ic::kPartMarker) {
      if (++markers == 2) return 0;
    } else if (k == ic::kCoordination) {
      if (part >= 0) return 0;
      shared = SharedModifier(*t, c);
      if (shared >= 0) part = c;
    } else if (t->nodes[c].next == kSerializedNone) {
      return 0;
    }
  }
  if (markers == 0 || part < 0) return 0;
  const uint16_t parent = t->nodes[n].parent;
  const int32_t added = parent != kSerializedNone && t->internal[parent] == kPrepositional
                            ? kSharedInPhraseCost
                            : 0;
  if (t->internal[shared] == kPrepositional && FillsSlot(*t, shared)) return added;
  // The modifier and what follows it in the part move, in their order,
  // behind the part.
  int32_t behind = part;
  for (int32_t c = shared; c != kSerializedNone;) {
    const int32_t next = t->nodes[c].next;
    Unlink(t, c);
    LinkBehind(t, c, behind);
    behind = c;
    c = next;
  }
  return added;
}

int32_t Share(BuiltTree* t, int32_t n, int depth);

// Node |c| and the siblings after it, the last first.
int32_t ShareFrom(BuiltTree* t, int32_t c, int depth) {
  if (c == kSerializedNone || depth > 2 * kSerializedMaxNodes) return 0;
  const int32_t later = ShareFrom(t, t->nodes[c].next, depth + 1);
  return later + Share(t, c, depth + 1);
}

// The subtree of |n|, children before their parent and later siblings first.
int32_t Share(BuiltTree* t, int32_t n, int depth) {
  const int32_t below = ShareFrom(t, t->nodes[n].child, depth + 1);
  return below + ShareInNode(t, n);
}

}  // namespace

int32_t RegroupCoordinators(BuiltTree* tree, const Reading* readings) {
  BuiltTree& t = *tree;
  int32_t moved = 0;
  for (int32_t x = 1; x < t.node_count; ++x) {
    if (!IsConjunct(t.internal[x]) || t.nodes[x].parent == kSerializedNone) continue;
    const uint16_t next = t.nodes[x].next;
    if (next != kSerializedNone && t.internal[next] == ic::kPartMarker) continue;
    int32_t m = CoordinatorAtEdge(t, readings, x, true);
    if (m < 0 && next != kSerializedNone) m = CoordinatorAtEdge(t, readings, next, false);
    if (m < 0) continue;
    Unlink(tree, m);
    LinkBehind(tree, m, x);
    ++moved;
  }
  return moved;
}

int32_t CoordinationWeight(const BuiltTree& tree, int32_t node) {
  return Weight(tree, node, 0);
}

int32_t CoordinationPenalty(const BuiltTree& tree, bool fragments, bool* refused) {
  *refused = false;
  if (tree.node_count == 0) return 0;
  return Penalty(tree, 0, 0, fragments, refused);
}

int32_t ShareCoordinatedParts(BuiltTree* tree) {
  if (tree->node_count == 0) return 0;
  return Share(tree, 0, 0);
}
