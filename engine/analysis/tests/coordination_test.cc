// The coordination steps of the tree evaluation on small hand-built trees:
// coordinators put beside their conjuncts.

#include "engine/analysis/coordination.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace ic = internal_category;

constexpr uint8_t kObject = 22;
constexpr uint8_t kClause = 1;

// One word of a node: its place in the text and its entry's category (not
// read yet).
struct Word {
  int16_t at;
  const char* category;
};

// A tree built node by node, each node's children in the order added.
class TreeMaker {
 public:
  TreeMaker() : tree_(std::make_unique<BuiltTree>()) {
    std::memset(tree_.get(), 0, sizeof(BuiltTree));
  }

  // Adds a node under |parent| (-1 for the root) with |words|; its number.
  int Add(int parent, uint8_t category, std::vector<Word> words = {}) {
    BuiltTree& t = *tree_;
    const int n = t.node_count++;
    SerializedNode& node = t.nodes[n];
    node.parent = parent < 0 ? kSerializedNone : static_cast<uint16_t>(parent);
    node.next = node.child = node.word = kSerializedNone;
    t.internal[n] = category;
    if (!words.empty()) node.word = static_cast<uint16_t>(t.word_count);
    node.word_count = static_cast<uint8_t>(words.size());
    for (const Word& w : words) {
      const int i = t.word_count++;
      t.words[i].reading = static_cast<uint16_t>(i);
      t.word_node[i] = static_cast<uint16_t>(n);
      readings_[i].start = w.at;
    }
    if (parent >= 0) {
      uint16_t* link = &t.nodes[parent].child;
      while (*link != kSerializedNone) link = &t.nodes[*link].next;
      *link = static_cast<uint16_t>(n);
    }
    return n;
  }

  // The children of |n|, as their numbers.
  std::vector<int> Children(int n) const {
    std::vector<int> out;
    for (uint16_t c = tree_->nodes[n].child; c != kSerializedNone;
         c = tree_->nodes[c].next)
      out.push_back(c);
    return out;
  }
  int Parent(int n) const { return tree_->nodes[n].parent; }

  BuiltTree* tree() { return tree_.get(); }
  const Reading* readings() const { return readings_; }

 private:
  std::unique_ptr<BuiltTree> tree_;
  Reading readings_[kSerializedMaxWords] = {};
};

// "apples and pears": the coordinator hangs at the end of the first part.
TEST(RegroupCoordinators, ACoordinatorEndingTheConjunctBeforeItGoesBesideIt) {
  TreeMaker m;
  const int root = m.Add(-1, ic::kRoot);
  const int object = m.Add(root, kObject);
  const int apples = m.Add(object, ic::kCoordination, {{0, "nou"}});
  const int coordinator = m.Add(apples, ic::kPartMarker, {{7, "rco"}});
  const int pears = m.Add(object, ic::kCoordination, {{11, "nou"}});
  EXPECT_EQ(1, RegroupCoordinators(m.tree(), m.readings()));
  EXPECT_EQ((std::vector<int>{apples, coordinator, pears}), m.Children(object));
  EXPECT_EQ(object, m.Parent(coordinator));
  EXPECT_TRUE(m.Children(apples).empty());
  // Beside its conjunct now, it stays there.
  EXPECT_EQ(0, RegroupCoordinators(m.tree(), m.readings()));
}

// "You may copy it and you may send it": the coordinator opens the second
// clause, under its verb.
TEST(RegroupCoordinators, ACoordinatorOpeningTheConstituentAfterAClauseGoesBesideIt) {
  TreeMaker m;
  const int root = m.Add(-1, ic::kRoot);
  const int first = m.Add(root, kClause);
  m.Add(first, ic::kVerb, {{8, "vt1"}});
  const int second = m.Add(root, kClause);
  const int verb = m.Add(second, ic::kVerb, {{25, "vt1"}});
  const int coordinator = m.Add(verb, ic::kPartMarker, {{13, "rco"}});
  EXPECT_EQ(1, RegroupCoordinators(m.tree(), m.readings()));
  EXPECT_EQ((std::vector<int>{first, coordinator, second}), m.Children(root));
  EXPECT_TRUE(m.Children(verb).empty());
}

TEST(RegroupCoordinators, ACoordinatorInsideTheTextOfAConjunctStays) {
  TreeMaker m;
  const int root = m.Add(-1, ic::kRoot);
  const int object = m.Add(root, kObject);
  // "[salt and pepper] sauce": the coordinator comes before the part's word.
  const int part = m.Add(object, ic::kCoordination, {{16, "nou"}});
  const int inner = m.Add(part, ic::kPartMarker, {{5, "rco"}});
  const int other = m.Add(object, ic::kCoordination, {{30, "nou"}});
  // The node after the part holds a coordinator behind its own word.
  const int noun = m.Add(object, 25, {{50, "nou"}});
  const int late = m.Add(noun, ic::kPartMarker, {{55, "rco"}});
  // A coordinator ending a node that is neither a part nor a clause.
  const int last = m.Add(noun, 25, {{60, "nou"}});
  const int ending = m.Add(last, ic::kPartMarker, {{65, "rco"}});
  EXPECT_EQ(0, RegroupCoordinators(m.tree(), m.readings()));
  EXPECT_EQ(part, m.Parent(inner));
  EXPECT_EQ((std::vector<int>{part, other, noun}), m.Children(object));
  EXPECT_EQ(noun, m.Parent(late));
  EXPECT_EQ(last, m.Parent(ending));
}

}  // namespace
