/*
 * Holds the single process-wide transfer tree in g_tree and gives the passes their edit
 * primitives. InitTransfer takes the word, output-word, node and node-text tables from work arena
 * A, and it must run before any node or word is taken, because TakeNode refuses while the node
 * table is null. Nodes are linked only by i16 indices (parent, next sibling, first child), and
 * counts only grow within a tree, so a detached or dissolved node keeps its slot. Feature edits on
 * a group or a wordless node are sent down to its members' words: the last member takes every bit
 * and the others take only kEveryMemberBits. ResetTree empties the tree between parses, and
 * TermTransfer drops the table pointers.
 */
#include "engine/transfer/tree_table.h"

#include <cstring>

#include "engine/analysis/work_arena.h"
#include "lexicon/entries/code_letters.h"
#include "lexicon/entries/dict_flags.h"

namespace {

// Zero-initialised, so all table pointers are null until InitTransfer succeeds.
TransferTree g_tree;

// Feature bits that a group or a wordless node passes to every member, and
// those that only its last member takes.
constexpr uint32_t kEveryMemberBits = 0xB7CFFFE8;
constexpr uint32_t kLastMemberBits = 0x48300017;
// The two masks cover each of the 32 bits exactly once, so each forwarded bit is either shared by
// all members or kept for the last member alone.
static_assert((kEveryMemberBits | kLastMemberBits) == 0xFFFFFFFFu &&
              (kEveryMemberBits & kLastMemberBits) == 0);

// Deep enough for any tree the table can hold; a walk that goes deeper has
// met a cycle and stops.
constexpr int32_t kMaxDepth = kMaxTreeNodes + 8;

// Takes room for |count| items of T from the work arena; null when the arena has no room or the
// block is not aligned for T.
template <typename T>
T* TakeTable(int32_t count) {
  static_assert(sizeof(T) % 8 == 0 || alignof(T) <= 4);
  void* block = WorkArenaAlloc(static_cast<int32_t>(sizeof(T)) * count);
  if (block == nullptr || reinterpret_cast<uintptr_t>(block) % alignof(T) != 0) {
    return nullptr;
  }
  return static_cast<T*>(block);
}

// Zeroes the whole node before setting the sentinels, so features, caseLetter, preClass, postClass
// and the entry bytes start at 0; origin records the node's own index.
void InitNodeFields(TreeNode* node, int16_t index, uint8_t cat) {
  *node = TreeNode{};
  node->parent = node->next = node->child = node->word = kNoNode;
  node->cat = cat;
  node->role = node->roleClass = kRoleUnset;
  node->particle = node->preText = node->postText = -1;
  node->preItem = node->postItem = node->groupLink = -1;
  node->raisedFrom = node->movedFrom = kNoNode;
  node->openText = node->closeText = node->noteText = node->noteItem = -1;
  node->origin = index;
}

// Hands out the next free index; the count only grows, so indices are never reused. A missing or
// full table is counted in nodesRefused and answers kNoNode.
int16_t TakeNode() {
  if (g_tree.nodes == nullptr || g_tree.nodeCount >= kMaxTreeNodes) {
    ++g_tree.nodesRefused;
    return kNoNode;
  }
  return static_cast<int16_t>(g_tree.nodeCount++);
}

// The members that feature edits on node |n| are sent to: the group's
// children of n's category, or, for a wordless node, its '*' children.
// Calls visit(member, is_last) for each; false when n has a word of its own.
template <typename Visit>
bool ForEachMember(int16_t n, Visit visit) {
  const TreeNode& node = g_tree.nodes[n];
  if (node.word >= 0) return false;
  // For a group copy the members are the group's children that share n's category; for a wordless
  // node they are n's own '*' children.
  int16_t source = GroupOf(n);
  uint8_t wanted = node.cat;
  if (source == kNoNode) {
    source = n;
    wanted = '*';
  }
  int16_t last = kNoNode;
  // The first pass finds the last matching child so that the second pass can flag it: with
  // children A(x), B(y), C(x) and wanted x, visit(A,false) then visit(C,true).
  for (int16_t c = g_tree.nodes[source].child; IsNode(c); c = g_tree.nodes[c].next) {
    if (g_tree.nodes[c].cat == wanted) last = c;
  }
  for (int16_t c = g_tree.nodes[source].child; IsNode(c); c = g_tree.nodes[c].next) {
    if (g_tree.nodes[c].cat == wanted) visit(c, c == last);
  }
  return true;
}

// A word node merges the bits into its word through MergeAttrFlags200; otherwise they go down to
// the members. The depth cap stops a cycle, and a node with neither a word nor members is left
// unchanged.
void MergeIntoWord(int16_t n, uint32_t bits, int32_t depth) {
  if (!IsNode(n) || depth > kMaxDepth) return;
  int16_t w = WordOf(n);
  if (w >= 0) {
    g_tree.words[w].features = MergeAttrFlags200(g_tree.words[w].features, bits);
    return;
  }
  ForEachMember(n, [&](int16_t m, bool last) {
    // A non-last member gets only the shared bits, so a bit from kLastMemberBits reaches the last
    // member alone.
    MergeIntoWord(m, last ? bits : bits & kEveryMemberBits, depth + 1);
  });
}

void ClearInWord(int16_t n, uint32_t bits, int32_t depth) {
  if (!IsNode(n) || depth > kMaxDepth) return;
  int16_t w = WordOf(n);
  if (w >= 0) {
    g_tree.words[w].features &= ~bits;
    return;
  }
  ForEachMember(n, [&](int16_t m, bool last) {
    ClearInWord(m, last ? bits : bits & kEveryMemberBits, depth + 1);
  });
}

// Reads the word's features, or for a group or wordless node those of its last member only; 0 when
// nothing is found.
uint32_t WordBits(int16_t n, int32_t depth) {
  if (!IsNode(n) || depth > kMaxDepth) return 0;
  int16_t w = WordOf(n);
  if (w >= 0) return g_tree.words[w].features;
  uint32_t bits = 0;
  ForEachMember(n, [&](int16_t m, bool last) {
    if (last) bits = WordBits(m, depth + 1);
  });
  return bits;
}

// Unlike the word edits, this sets the node's own features at every level, members first and then
// the node itself.
void AddFlags(int16_t n, uint32_t bits, int32_t depth) {
  if (!IsNode(n) || depth > kMaxDepth) return;
  ForEachMember(n, [&](int16_t m, bool last) {
    AddFlags(m, last ? bits : bits & kEveryMemberBits, depth + 1);
  });
  g_tree.nodes[n].features = MergeAttrFlags2(g_tree.nodes[n].features, bits);
}

// Appends |text| and its terminator and answers the start offset. With size 10, used 4 and "abc":
// 3+4+1 = 8 ≤ 10, so the offset is 4 and used becomes 8. A text as long as |size| is refused.
int16_t AppendToPool(char* pool, int32_t size, int32_t* used, const char* text) {
  if (pool == nullptr || text == nullptr) return -1;
  size_t length = strnlen(text, size);
  if (static_cast<int64_t>(length) + *used + 1 > size) return -1;
  int16_t offset = static_cast<int16_t>(*used);
  std::memcpy(pool + *used, text, length);
  pool[*used + length] = '\0';
  *used += static_cast<int32_t>(length) + 1;
  return offset;
}

}  // namespace

TransferTree& Tree() { return g_tree; }

// Resetting arena A first means tables from an earlier InitTransfer are given up. If any table is
// missing, every pointer is dropped and kNoMemory is answered.
Status InitTransfer() {
  ResetWorkArenaA();
  g_tree.words = TakeTable<TreeWord>(kMaxTreeWords);
  g_tree.outputWords = TakeTable<OutputWord>(kMaxTreeWords);
  g_tree.nodes = TakeTable<TreeNode>(kMaxTreeNodes);
  g_tree.nodeText = TakeTable<char>(kNodeTextPoolSize);
  if (g_tree.words == nullptr || g_tree.outputWords == nullptr ||
      g_tree.nodes == nullptr || g_tree.nodeText == nullptr) {
    TermTransfer();
    return status::kNoMemory;
  }
  ResetTree();
  return 0;
}

// Only forgets the pointers; the memory stays with the arena.
void TermTransfer() {
  g_tree.words = nullptr;
  g_tree.outputWords = nullptr;
  g_tree.nodes = nullptr;
  g_tree.nodeText = nullptr;
  ResetTree();
}

// Clears counts and pools but not the mode word. Clearing handedOver makes GroupOf read group
// copies from `word` again.
void ResetTree() {
  g_tree.header = TreeHeader{};
  g_tree.nodeCount = 0;
  g_tree.wordCount = 0;
  g_tree.slotCount = 0;
  g_tree.nodeTextUsed = 0;
  if (g_tree.nodeText != nullptr) g_tree.nodeText[0] = '\0';
  g_tree.particleUsed = 0;
  g_tree.particle[0] = '\0';
  g_tree.nodesRefused = 0;
  g_tree.handedOver = false;
  g_tree.namesAction = false;
}

void InitTreeNode(TreeNode* node, int16_t index, uint8_t cat) {
  InitNodeFields(node, index, cat);
}

int16_t NewNode(uint8_t cat) {
  int16_t n = TakeNode();
  if (n != kNoNode) InitNodeFields(&g_tree.nodes[n], n, cat);
  return n;
}

// Copies every field, including word, features and origin, then clears the links so the copy is
// unlinked.
int16_t CloneNode(int16_t n) {
  if (!IsNode(n)) return kNoNode;
  int16_t copy = TakeNode();
  if (copy == kNoNode) return kNoNode;
  g_tree.nodes[copy] = g_tree.nodes[n];
  TreeNode& c = g_tree.nodes[copy];
  c.parent = c.next = c.child = kNoNode;
  return copy;
}

bool IsChildOf(int16_t n, int16_t parent) {
  if (!IsNode(n) || !IsNode(parent)) return false;
  for (int16_t c = g_tree.nodes[parent].child; IsNode(c); c = g_tree.nodes[c].next) {
    if (c == n) return true;
  }
  return false;
}

// Walks parent links from n, so n itself counts. The step cap ends a walk caught in a parent
// cycle.
bool IsInSubtree(int16_t n, int16_t ancestor) {
  int32_t steps = 0;
  for (int16_t a = n; IsNode(a) && steps <= kMaxDepth;
       a = g_tree.nodes[a].parent, ++steps) {
    if (a == ancestor) return true;
  }
  return false;
}

// Always answers n, even when nothing is done. after == kNoNode makes n the first child;
// kAttachLast, or an |after| not among parent's children, makes it the last; an empty parent gets
// n as its only child.
int16_t AttachNode(int16_t n, int16_t parent, int16_t after) {
  // n == after would make the node its own next sibling.
  if (!IsNode(n) || !IsNode(parent) || n == after) return n;
  // A node never goes below itself: the tree stays a tree.
  if (IsInSubtree(parent, n)) return n;
  // Unlinks n from its old sibling list before it is spliced in again, so it never sits in two
  // lists.
  DetachNode(n);
  TreeNode& node = g_tree.nodes[n];
  TreeNode& p = g_tree.nodes[parent];
  node.parent = parent;
  if (after == kNoNode || !IsNode(p.child)) {
    node.next = IsNode(p.child) ? p.child : kNoNode;
    p.child = n;
    return n;
  }
  int16_t place =
      after != kAttachLast && IsChildOf(after, parent) ? after : LastChild(parent);
  node.next = g_tree.nodes[place].next;
  g_tree.nodes[place].next = n;
  return n;
}

// Only the sibling links change: the node keeps its children and its parent field.
int16_t DetachNode(int16_t n) {
  if (!IsNode(n)) return kNoNode;
  TreeNode& node = g_tree.nodes[n];
  int16_t parent = node.parent;
  if (IsNode(parent)) {
    TreeNode& p = g_tree.nodes[parent];
    if (p.child == n) {
      p.child = node.next;
    } else {
      int16_t prev = PrevSibling(n);
      if (IsNode(prev)) g_tree.nodes[prev].next = node.next;
    }
  }
  node.next = kNoNode;
  return n;
}

// Moves n's children, in order, into n's place in its parent's list and unlinks n. For P: A,N,B
// with N: x,y, the result is P: A,x,y,B and the answer is A. The answer is kNoNode when N was the
// first child. Without a parent, the children become roots.
int16_t DissolveNode(int16_t n) {
  if (!IsNode(n)) return kNoNode;
  int16_t parent = g_tree.nodes[n].parent;
  int16_t prev = PrevSibling(n);
  int16_t place = prev;
  int16_t c = g_tree.nodes[n].child;
  g_tree.nodes[n].child = kNoNode;
  int32_t steps = 0;
  // The step cap ends a walk over a looped child list.
  while (IsNode(c) && steps++ < kMaxTreeNodes) {
    int16_t after = g_tree.nodes[c].next;
    g_tree.nodes[c].next = kNoNode;
    if (IsNode(parent)) {
      // Each child goes right behind the one before it, the first one to the
      // dissolved node's place.
      g_tree.nodes[c].parent = parent;
      if (place == kNoNode) {
        g_tree.nodes[c].next = g_tree.nodes[parent].child;
        g_tree.nodes[parent].child = c;
      } else {
        g_tree.nodes[c].next = g_tree.nodes[place].next;
        g_tree.nodes[place].next = c;
      }
      place = c;
    } else {
      g_tree.nodes[c].parent = kNoNode;
    }
    c = after;
  }
  DetachNode(n);
  return prev;
}

// Slots that pointed at the old node point at the new one, and the new node takes the old node's
// flags. The old node's children move to its parent; new_node is not attached here.
int16_t ReplaceNode(int16_t old_node, int16_t new_node) {
  if (!IsNode(old_node) || !IsNode(new_node)) return kNoNode;
  for (int32_t i = 0; i < g_tree.slotCount; ++i) {
    if (g_tree.slots[i].node == old_node) g_tree.slots[i].node = new_node;
  }
  AddNodeFlags(new_node, g_tree.nodes[old_node].features);
  return DissolveNode(old_node);
}

int16_t FindChild(int16_t n, uint8_t letter) {
  if (!IsNode(n)) return kNoNode;
  for (int16_t c = g_tree.nodes[n].child; IsNode(c); c = g_tree.nodes[c].next) {
    if (g_tree.nodes[c].cat == letter) return c;
  }
  return kNoNode;
}

// Starts the search at n itself, not at its next sibling.
int16_t FindSibling(int16_t n, uint8_t letter) {
  for (int16_t c = n; IsNode(c); c = g_tree.nodes[c].next) {
    if (g_tree.nodes[c].cat == letter) return c;
  }
  return kNoNode;
}

int16_t LastChild(int16_t n) {
  if (!IsNode(n)) return kNoNode;
  int16_t last = kNoNode;
  for (int16_t c = g_tree.nodes[n].child; IsNode(c); c = g_tree.nodes[c].next) last = c;
  return last;
}

// kNoNode for a first child, a root, or a node missing from its parent's list.
int16_t PrevSibling(int16_t n) {
  if (!IsNode(n) || !IsNode(g_tree.nodes[n].parent)) return kNoNode;
  int16_t prev = kNoNode;
  for (int16_t c = g_tree.nodes[g_tree.nodes[n].parent].child; IsNode(c);
       c = g_tree.nodes[c].next) {
    if (c == n) return prev;
    prev = c;
  }
  return kNoNode;
}

// Skips '*' and '$' ancestors and answers the first other one.
int16_t ContentParent(int16_t n) {
  if (!IsNode(n)) return kNoNode;
  int16_t p = g_tree.nodes[n].parent;
  int32_t steps = 0;
  while (IsNode(p) && steps++ < kMaxDepth &&
         (g_tree.nodes[p].cat == '*' || g_tree.nodes[p].cat == '$')) {
    p = g_tree.nodes[p].parent;
  }
  return IsNode(p) ? p : kNoNode;
}

namespace {

// Answers the first byte of the first word found depth-first in child order, not the smallest
// position. A group copy looks through the group's children first, then its own.
int16_t WordPos(int16_t n, int32_t depth) {
  if (!IsNode(n) || depth > kMaxDepth) return -1;
  int16_t w = WordOf(n);
  if (w >= 0) return g_tree.words[w].first;
  int16_t group = GroupOf(n);
  int16_t source = group != kNoNode ? group : n;
  for (int16_t c = g_tree.nodes[source].child; IsNode(c); c = g_tree.nodes[c].next) {
    int16_t pos = WordPos(c, depth + 1);
    if (pos >= 0) return pos;
  }
  if (group != kNoNode) {
    for (int16_t c = g_tree.nodes[n].child; IsNode(c); c = g_tree.nodes[c].next) {
      int16_t pos = WordPos(c, depth + 1);
      if (pos >= 0) return pos;
    }
  }
  return -1;
}

}  // namespace

int16_t NodeWordPos(int16_t n) { return WordPos(n, 0); }

// The text is copied into the node-text pool; when the pool is full the word is still added, with
// a null text. A conjugation letter that has no row gives class 0.
int16_t AddTreeWord(const char* text, char conj_letter) {
  if (g_tree.words == nullptr || g_tree.wordCount >= kMaxTreeWords) return kNoNode;
  int16_t w = static_cast<int16_t>(g_tree.wordCount++);
  TreeWord& word = g_tree.words[w];
  word = TreeWord{};
  if (text != nullptr) {
    int16_t offset = AddNodeText(text);
    word.text = offset >= 0 ? g_tree.nodeText + offset : nullptr;
  }
  char letter[2] = {conj_letter, '\0'};
  int row = conj_letter != '\0' ? ConjClassIndex(letter) : 0;
  word.conjClass = static_cast<uint8_t>(row > 0 ? row : 0);
  word.source = kSourceAddedWord;
  word.first = word.last = word.slots = word.attach = -1;
  return w;
}

int16_t SetNodeWord(int16_t n, const char* text, char conj_letter) {
  if (!IsNode(n)) return kNoNode;
  int16_t w = AddTreeWord(text, conj_letter);
  if (w != kNoNode) g_tree.nodes[n].word = w;
  return w;
}

// The whole record is overwritten, so the copy shares the source's text and entry pointers.
int16_t CopyTreeWord(int16_t w) {
  if (w < 0 || w >= g_tree.wordCount) return kNoNode;
  int16_t copy = AddTreeWord(nullptr, '\0');
  if (copy != kNoNode) g_tree.words[copy] = g_tree.words[w];
  return copy;
}

// The form marks are ORed together, and the variant is taken only when the source's features carry
// that bit.
void MergeWordFeatures(int16_t target, int16_t source) {
  if (target < 0 || target >= g_tree.wordCount || source < 0 ||
      source >= g_tree.wordCount)
    return;
  TreeWord& t = g_tree.words[target];
  const TreeWord& s = g_tree.words[source];
  t.features = MergeAttrFlags200(t.features, s.features);
  if ((s.features & 0x20000) != 0) t.variant = s.variant;
  t.form = static_cast<int16_t>(t.form | s.form);
}

void SetNodeFeatures(int16_t n, uint32_t bits) { MergeIntoWord(n, bits, 0); }
void ClearNodeFeatures(int16_t n, uint32_t bits) { ClearInWord(n, bits, 0); }
uint32_t NodeFeatures(int16_t n) { return WordBits(n, 0); }

// Answers the node's own features after the merge.
uint32_t AddNodeFlags(int16_t n, uint32_t bits) {
  if (!IsNode(n)) return 0;
  AddFlags(n, bits, 0);
  return g_tree.nodes[n].features;
}

// Never null, so callers can compare the answer directly.
const char* NodeEnglish(int16_t n) {
  int16_t w = WordOf(n);
  return w >= 0 && g_tree.words[w].english != nullptr ? g_tree.words[w].english : "";
}

std::string LowerEnglish(int16_t n) {
  std::string english = NodeEnglish(n);
  for (char& c : english) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return english;
}

// Lowers only the node's text, so |lower| must already be lower case: "Return" matches "return"
// but not "RETURN".
bool LowerEnglishIs(int16_t n, const char* lower) {
  const char* e = NodeEnglish(n);
  for (;; ++e, ++lower) {
    char c = *e;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *lower) return false;
    if (c == '\0') return true;
  }
}

TreeWord* WordRecord(int16_t n) {
  int16_t w = WordOf(n);
  return w >= 0 ? &g_tree.words[w] : nullptr;
}

const char* NodeKorean(int16_t n) {
  int16_t w = WordOf(n);
  return w >= 0 && g_tree.words[w].text != nullptr ? g_tree.words[w].text : "";
}

const char* NodeTag(int16_t n) {
  int16_t w = WordOf(n);
  return w >= 0 ? g_tree.words[w].tag : "";
}

int16_t AddNodeText(const char* text) {
  // A text and its terminator stay below the pool's last byte.
  return AppendToPool(g_tree.nodeText, kNodeTextPoolSize - 1, &g_tree.nodeTextUsed, text);
}

int16_t AddParticleText(const char* text) {
  return AppendToPool(g_tree.particle, kParticlePoolSize, &g_tree.particleUsed, text);
}

// An offset inside a text answers that text's tail.
const char* NodeText(int16_t offset) {
  if (offset < 0 || offset >= g_tree.nodeTextUsed || g_tree.nodeText == nullptr)
    return nullptr;
  return g_tree.nodeText + offset;
}

const char* ParticleText(int16_t offset) {
  if (offset < 0 || offset >= g_tree.particleUsed) return nullptr;
  return g_tree.particle + offset;
}
