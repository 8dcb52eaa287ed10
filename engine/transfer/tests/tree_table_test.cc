// The node table's edit primitives and its limits.

#include "engine/transfer/tree_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/transfer/tree_walk.h"

namespace {

class TreeTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
    ResetTree();
  }
  void TearDown() override { EngEnd(); }

  // The categories of |n|'s children, in order.
  static std::string Children(int16_t n) {
    std::string out;
    for (int16_t c = Node(n).child; IsNode(c); c = Node(c).next) {
      out += static_cast<char>(Node(c).cat);
      EXPECT_EQ(n, Node(c).parent);
    }
    return out;
  }

  // A root 'z' with children of the given categories.
  static int16_t Root(const std::string& children) {
    int16_t root = NewNode('z');
    for (char c : children)
      AttachNode(NewNode(static_cast<uint8_t>(c)), root, kAttachLast);
    return root;
  }
};

TEST_F(TreeTable, AttachPlacesFirstLastOrBehind) {
  int16_t root = NewNode('z');
  int16_t a = NewNode('A');
  AttachNode(a, root, kAttachLast);  // the only child of a parent without children
  EXPECT_EQ("A", Children(root));
  AttachNode(NewNode('B'), root, kNoNode);
  AttachNode(NewNode('C'), root, kAttachLast);
  AttachNode(NewNode('D'), root, a);
  EXPECT_EQ("BADC", Children(root));
  // A node never goes below itself.
  AttachNode(root, a, kAttachLast);
  EXPECT_EQ("", Children(a));
}

TEST_F(TreeTable, DissolvePutsChildrenInTheNodesPlace) {
  int16_t root = Root("PQ");
  int16_t p = Node(root).child;
  AttachNode(NewNode('x'), p, kAttachLast);
  AttachNode(NewNode('y'), p, kAttachLast);
  EXPECT_EQ(kNoNode, DissolveNode(p));  // a first child has no previous sibling
  EXPECT_EQ("xyQ", Children(root));
  int16_t q = FindChild(root, 'Q');
  EXPECT_EQ(FindChild(root, 'y'), DissolveNode(q));  // no children: only unlinked
  EXPECT_EQ("xy", Children(root));
}

TEST_F(TreeTable, ReplaceRenumbersSlotsAndMergesFlags) {
  int16_t root = Root("P");
  int16_t p = Node(root).child;
  int16_t o = NewNode('O');
  AttachNode(o, p, kAttachLast);
  Node(p).features = 0x100;
  Tree().slots[0] = TreeSlot{'O', 0, p};
  Tree().slotCount = 1;
  ReplaceNode(p, o);
  EXPECT_EQ("O", Children(root));
  EXPECT_EQ(o, Tree().slots[0].node);
  EXPECT_EQ(0x100u, Node(o).features);
}

TEST_F(TreeTable, TheTableEndsWithAStatusNotAWrite) {
  int16_t root = NewNode('z');
  while (Tree().nodeCount < kMaxTreeNodes) ASSERT_NE(kNoNode, NewNode('N'));
  EXPECT_EQ(kNoNode, NewNode('N'));
  EXPECT_EQ(kNoNode, CloneNode(root));
  EXPECT_EQ(kMaxTreeNodes, Tree().nodeCount);
  EXPECT_EQ(2, Tree().nodesRefused);
  // The primitives take the missing node as none.
  EXPECT_EQ(kNoNode, AttachNode(kNoNode, root, kAttachLast));
  EXPECT_EQ("", Children(root));
}

TEST_F(TreeTable, WordTableHoldsAtMost256Words) {
  for (int i = 0; i < kMaxTreeWords; ++i) ASSERT_EQ(i, AddTreeWord(nullptr, 0));
  EXPECT_EQ(kNoNode, AddTreeWord("x", 'H'));
  EXPECT_EQ(kMaxTreeWords, Tree().wordCount);
  EXPECT_EQ(nullptr, Tree().words[0].text);  // a null text gives a word without text
  int16_t n = NewNode('V');
  EXPECT_EQ(kNoNode, SetNodeWord(n, "x", 'H'));
  EXPECT_EQ(kNoNode, Node(n).word);
}

TEST_F(TreeTable, AddedWordsTakeTheirConjugationRow) {
  int16_t w = AddTreeWord("abc", 'H');
  EXPECT_STREQ("abc", Tree().words[w].text);
  EXPECT_EQ(1, Tree().words[w].conjClass);
  EXPECT_EQ(kSourceAddedWord, Tree().words[w].source);
  EXPECT_EQ(-1, Tree().words[w].first);
}

TEST_F(TreeTable, PoolsGiveNoTextAtTheirEnd) {
  int16_t a = AddParticleText("abc");
  EXPECT_STREQ("abc", ParticleText(a));
  EXPECT_EQ(nullptr, ParticleText(4));  // the used length itself
  EXPECT_EQ(nullptr, ParticleText(-1));
  // With its NUL a text must end inside the pool.
  EXPECT_EQ(-1, AddParticleText(std::string(kParticlePoolSize - 4, 'x').c_str()));
  EXPECT_EQ(4, AddParticleText(std::string(kParticlePoolSize - 5, 'y').c_str()));
  EXPECT_EQ(-1, AddParticleText(""));
  EXPECT_EQ(-1, AddNodeText(std::string(kNodeTextPoolSize - 1, 'z').c_str()));
  EXPECT_EQ(0, AddNodeText(std::string(kNodeTextPoolSize - 2, 'z').c_str()));
}

TEST_F(TreeTable, GroupFeaturesGoToMembersOfTheCopysCategory) {
  int16_t copy = NewNode('O');
  int16_t group = NewNode('$');
  Node(copy).word = static_cast<int16_t>(-group);
  Node(group).parent = copy;
  std::vector<int16_t> members;
  for (char c : std::string("O,O")) {
    int16_t m = NewNode(static_cast<uint8_t>(c));
    AttachNode(m, group, kAttachLast);
    SetNodeWord(m, "w", 0);
    members.push_back(m);
  }
  // 0x10 goes to the last member only, 0x8 to every member.
  SetNodeFeatures(copy, 0x18);
  EXPECT_EQ(0x8u, Tree().words[Node(members[0]).word].features);
  EXPECT_EQ(0u, Tree().words[Node(members[1]).word].features);
  EXPECT_EQ(0x18u, Tree().words[Node(members[2]).word].features);
  EXPECT_EQ(0x18u, NodeFeatures(copy));
  ClearNodeFeatures(copy, 0x8);
  EXPECT_EQ(0x10u, NodeFeatures(copy));
}

}  // namespace
