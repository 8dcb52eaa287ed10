// The two walks of the transfer passes, and small tests on node letters.
//
// WalkChildrenFirst visits a node's children left to right (reading each
// child's `next` before the visit, since a visit may move the child), then the
// node's group, then the node.  WalkPreOrder visits the node first, then its
// group, then its children.  Both stop going deeper than the node table could
// ever be, so a damaged tree cannot run them in circles.

#ifndef VELL_ENGINE_TRANSFER_TREE_WALK_H_
#define VELL_ENGINE_TRANSFER_TREE_WALK_H_

#include <cstdint>
#include <cstring>

#include "engine/transfer/tree_table.h"

enum class GroupVisit { kVisit, kSkip };

namespace tree_walk_detail {

inline constexpr int32_t kMaxWalkDepth = kMaxTreeNodes + 8;

// |n| is a node: the callers test it, so that a missing child or group
// costs no call.
template <typename Visit>
void ChildrenFirst(int16_t n, Visit& visit, GroupVisit groups, int32_t depth) {
  if (depth > kMaxWalkDepth) return;
  // A walk takes at most as many siblings as the table has nodes, so a
  // visit that leaves the links in a circle ends the walk instead of holding it.
  int32_t steps = 0;
  for (int16_t c = Node(n).child; IsNode(c) && steps < kMaxTreeNodes; ++steps) {
    int16_t next = Node(c).next;
    ChildrenFirst(c, visit, groups, depth + 1);
    c = next;
  }
  if (groups == GroupVisit::kVisit) {
    int16_t group = GroupOf(n);  // a node or kNoNode
    if (group != kNoNode) ChildrenFirst(group, visit, groups, depth + 1);
  }
  visit(n);
}

template <typename Visit>
void PreOrder(int16_t n, Visit& visit, GroupVisit groups, int32_t depth) {
  if (depth > kMaxWalkDepth) return;
  visit(n);
  if (groups == GroupVisit::kVisit) {
    int16_t group = GroupOf(n);
    if (group != kNoNode) PreOrder(group, visit, groups, depth + 1);
  }
  int32_t steps = 0;
  for (int16_t c = Node(n).child; IsNode(c) && steps < kMaxTreeNodes; ++steps) {
    int16_t next = Node(c).next;
    PreOrder(c, visit, groups, depth + 1);
    c = next;
  }
}

}  // namespace tree_walk_detail

template <typename Visit>
void WalkChildrenFirst(int16_t root, Visit visit,
                       GroupVisit groups = GroupVisit::kVisit) {
  if (IsNode(root)) tree_walk_detail::ChildrenFirst(root, visit, groups, 0);
}

template <typename Visit>
void WalkPreOrder(int16_t root, Visit visit, GroupVisit groups = GroupVisit::kVisit) {
  if (IsNode(root)) tree_walk_detail::PreOrder(root, visit, groups, 0);
}

// True when |letter| is one of |letters|.
inline bool IsOneOf(uint8_t letter, const char* letters) {
  return letter != 0 && std::strchr(letters, letter) != nullptr;
}

// Categories of the nouns and noun phrases.
inline bool IsNounCat(uint8_t c) { return IsOneOf(c, "EKNOQS"); }

inline uint8_t CatOf(int16_t n) { return IsNode(n) ? Node(n).cat : 0; }
inline uint8_t RoleOf(int16_t n) { return IsNode(n) ? Node(n).role : 0; }
inline uint8_t RoleClassOf(int16_t n) { return IsNode(n) ? Node(n).roleClass : 0; }
inline int16_t ParentOf(int16_t n) { return IsNode(n) ? Node(n).parent : kNoNode; }
inline int16_t NextOf(int16_t n) { return IsNode(n) ? Node(n).next : kNoNode; }
inline int16_t FirstChildOf(int16_t n) { return IsNode(n) ? Node(n).child : kNoNode; }
// The determiner of noun phrase |n| ('T'), or of its first member when |n|
// joins noun phrases ("no file or directory": the "no" stands before the
// first and denies them all).
inline int16_t DeterminerOf(int16_t n) {
  int16_t group = GroupOf(n);
  if (IsNode(group)) return FindChild(FindChild(group, CatOf(n)), 'T');
  return FindChild(n, 'T');
}
inline bool HasNodeBits(int16_t n, uint32_t bits) {
  return IsNode(n) && (Node(n).features & bits) != 0;
}
// The first three letters of a tag or an entry's category.
inline bool TagIs(const char* tag, const char* three) {
  return tag != nullptr && std::strncmp(tag, three, 3) == 0;
}
inline bool NodeTagIs(int16_t n, const char* three) { return TagIs(NodeTag(n), three); }
inline bool EnglishIs(int16_t n, const char* text) {
  return std::strcmp(NodeEnglish(n), text) == 0;
}

#endif  // VELL_ENGINE_TRANSFER_TREE_WALK_H_
