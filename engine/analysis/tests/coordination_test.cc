// The coordination steps of the tree evaluation on small hand-built trees:
// coordinators put beside their conjuncts, the weights and penalty of
// coordinated parts with the refusal of slash-joined clauses, and the
// modifiers that coordinated parts share moved out of the last part.

#include "engine/analysis/coordination.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace ic = internal_category;

constexpr uint8_t kObject = 22;
constexpr uint8_t kPrep = 10;
constexpr uint8_t kClause = 1;
constexpr uint8_t kArticle = 29;
constexpr uint8_t kAdverbialClause = 7;
constexpr uint8_t kRelativeClause = 8;

// One word of a node: its place in the text and its entry's category.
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
      std::strncpy(t.word_category[i], w.category, 4);
      readings_[i].start = w.at;
    }
    if (parent >= 0) {
      uint16_t* link = &t.nodes[parent].child;
      while (*link != kSerializedNone) link = &t.nodes[*link].next;
      *link = static_cast<uint16_t>(n);
    }
    return n;
  }

  // A slot of some word filled by node |n|.
  void FillSlot(int n) {
    BuiltTree& t = *tree_;
    t.slots[t.slot_count++] = {'P', 0, static_cast<int16_t>(n)};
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

TEST(CoordinationWeight, APrepositionalPhraseWeighsWithWhatItHoldsOnlyForPrepositions) {
  struct Case {
    const char* category;  // of the phrase's word; null for none
    int32_t weight;
  } cases[] = {
      {"pre", 3},                 // 1 more than its adverbial clause
      {"npr", 3},                 // "of"
      {"btw", 3},                 // "between"
      {"prex", 3}, {"csb", 1},    // a conjunction that heads the phrase weighs 1 alone
      {"avm", 1},  {nullptr, 1},  // a phrase without a word (coordinated phrases)
  };
  for (const Case& c : cases) {
    TreeMaker m;
    const int root = m.Add(-1, ic::kRoot);
    std::vector<Word> words;
    if (c.category != nullptr) words.push_back({0, c.category});
    const int phrase = m.Add(root, kPrep, words);
    m.Add(phrase, kAdverbialClause);
    EXPECT_EQ(c.weight, CoordinationWeight(*m.tree(), phrase))
        << (c.category ? c.category : "no word");
  }
}

TEST(CoordinationWeight, ClausesAndVerbPhrasesHaveFixedWeights) {
  TreeMaker m;
  const int root = m.Add(-1, ic::kRoot);
  const int adverbial = m.Add(root, kAdverbialClause);
  m.Add(adverbial, kPrep, {{0, "pre"}});  // a clause weighs 2 whatever it holds
  const int object_clause = m.Add(root, 5);
  const int complement = m.Add(root, ic::kAdjectival);
  m.Add(complement, ic::kVerb, {{3, "vt1"}});
  const int adjective = m.Add(root, ic::kAdjectival, {{5, "adj"}});
  const int open = m.Add(root, 42);
  m.Add(open, kAdverbialClause);
  const int plain = m.Add(root, 25);
  const int holder = m.Add(plain, 25);
  m.Add(holder, 5);
  EXPECT_EQ(2, CoordinationWeight(*m.tree(), adverbial));
  EXPECT_EQ(1, CoordinationWeight(*m.tree(), object_clause));
  EXPECT_EQ(1, CoordinationWeight(*m.tree(), complement));
  EXPECT_EQ(0, CoordinationWeight(*m.tree(), adjective));
  EXPECT_EQ(0, CoordinationWeight(*m.tree(), open));
  EXPECT_EQ(1, CoordinationWeight(*m.tree(), plain));  // its heaviest below
}

// Parts [with a prepositional phrase] COORDINATOR [a bare noun].
struct PartsTree {
  TreeMaker m;
  int node;
};
void AddParts(PartsTree* p, uint8_t category, const char* coordinator, bool heavy_first) {
  const int root = p->m.Add(-1, ic::kRoot);
  p->node = p->m.Add(root, category);
  const int first = p->m.Add(p->node, ic::kCoordination, {{0, "nou"}});
  if (heavy_first) p->m.Add(first, kPrep, {{5, "pre"}});
  p->m.Add(p->node, ic::kPartMarker, {{10, coordinator}});
  const int second = p->m.Add(p->node, ic::kCoordination, {{12, "nou"}});
  if (!heavy_first) p->m.Add(second, kPrep, {{15, "pre"}});
}

TEST(CoordinationPenalty, UnequalPartsCostByTheirWeights) {
  struct Case {
    uint8_t category;
    int32_t penalty;
  } cases[] = {
      {kObject, 2 * (2 * 1 - 0) * 5},  // k (2 max - min) 5, weights 1 and 0
      {ic::kVerb, 2 * (1 - 0) * 2},    // coordinated verbs: k (max - min) 2
  };
  for (const Case& c : cases) {
    PartsTree p;
    AddParts(&p, c.category, "rco", true);
    bool refused = true;
    EXPECT_EQ(c.penalty, CoordinationPenalty(*p.m.tree(), false, &refused));
    EXPECT_FALSE(refused);
  }
  // Without a coordinator behind a part there is no coordination to score.
  TreeMaker m;
  const int root = m.Add(-1, ic::kRoot);
  const int node = m.Add(root, kObject);
  m.Add(node, ic::kPartMarker, {{0, "rco"}});
  const int part = m.Add(node, ic::kCoordination, {{2, "nou"}});
  m.Add(part, kPrep, {{4, "pre"}});
  m.Add(node, ic::kCoordination, {{8, "nou"}});
  bool refused = true;
  EXPECT_EQ(0, CoordinationPenalty(*m.tree(), false, &refused));
  EXPECT_FALSE(refused);
}

// "closing [the file and opening a new file]": a noun joined to a gerund
// that has an object of its own costs 20 more than two nouns or a noun and
// a bare gerund ("the music and dancing"), so that the gerunds are joined.
TEST(CoordinationPenalty, ANounJoinedToAGerundPhraseCostsMore) {
  struct Case {
    const char* second;  // the second part's word category
    bool with_object;    // the second part's word has an object
    bool under_part;     // the gerund hangs under a part without a word
    int32_t penalty;
  } cases[] = {
      {"gt1s", true, true, 20},
      {"gt1s", true, false, 20},
      {"gt1s", false, false, 0},
      {"nous", true, false, 0},
  };
  for (const Case& c : cases) {
    TreeMaker m;
    const int root = m.Add(-1, ic::kRoot);
    const int object = m.Add(root, kObject);
    m.Add(object, ic::kCoordination, {{0, "nous"}});
    m.Add(object, ic::kPartMarker, {{2, "rco"}});
    int second = c.under_part ? m.Add(object, ic::kCoordination) : object;
    const uint8_t category = c.under_part ? 17 : ic::kCoordination;
    const int head = m.Add(second, category, {{3, c.second}});
    if (c.with_object) m.Add(head, kObject, {{5, "nous"}});
    bool refused = true;
    EXPECT_EQ(c.penalty, CoordinationPenalty(*m.tree(), false, &refused))
        << c.second << " " << c.with_object << " " << c.under_part;
    EXPECT_FALSE(refused);
  }
}

TEST(CoordinationPenalty, ASlashAfterAHeavyPartRefusesTheTreeUnlessReadAsFragments) {
  struct Case {
    const char* coordinator;
    bool heavy_first;
    bool fragments;
    bool refused;
  } cases[] = {
      {"slh", true, false, true},    // "[the copy of it]/[the original]"
      {"slh", true, true, false},    // the sentence has no other reading
      {"slh", false, false, false},  // only the last part is more than a word
      {"rco", true, false, false},   // "and" joins them
  };
  for (const Case& c : cases) {
    PartsTree p;
    AddParts(&p, kObject, c.coordinator, c.heavy_first);
    bool refused = !c.refused;
    const int32_t penalty = CoordinationPenalty(*p.m.tree(), c.fragments, &refused);
    EXPECT_EQ(c.refused, refused)
        << c.coordinator << " " << c.heavy_first << " " << c.fragments;
    EXPECT_EQ(20, penalty);  // the same either way
  }
}

// An object "the source and the documentation [of the program]" whose
// last part holds the modifier, with what else the test puts around it.
struct Shared {
  TreeMaker m;
  int object;
  int first;
  int last;
  int modifier;
};
void AddSharedObject(Shared* s, uint8_t parent_category) {
  const int root = s->m.Add(-1, ic::kRoot);
  const int parent = s->m.Add(root, parent_category, {{0, "pre"}});
  s->object = s->m.Add(parent, kObject);
  s->first = s->m.Add(s->object, ic::kCoordination, {{9, "nou"}});
  s->m.Add(s->object, ic::kPartMarker, {{16, "rco"}});
  s->last = s->m.Add(s->object, ic::kCoordination, {{24, "nou"}});
}

TEST(ShareCoordinatedParts, TheLastPartsModifierAndWhatFollowsMoveBehindTheParts) {
  Shared s;
  AddSharedObject(&s, ic::kVerb);
  const int article = s.m.Add(s.last, kArticle, {{20, "ar4"}});
  s.modifier = s.m.Add(s.last, kPrep, {{38, "npr"}});
  const int relative = s.m.Add(s.last, kRelativeClause);
  EXPECT_EQ(0, ShareCoordinatedParts(s.m.tree()));
  std::vector<int> children = s.m.Children(s.object);
  ASSERT_EQ(5u, children.size());
  EXPECT_EQ(s.last, children[2]);
  EXPECT_EQ(s.modifier, children[3]);
  EXPECT_EQ(relative, children[4]);
  EXPECT_EQ(s.object, s.m.Parent(s.modifier));
  EXPECT_EQ((std::vector<int>{article}), s.m.Children(s.last));
}

TEST(ShareCoordinatedParts, InAPrepositionalPhraseTheTreeCostsMore) {
  Shared s;
  AddSharedObject(&s, kPrep);
  s.modifier = s.m.Add(s.last, kPrep, {{38, "npr"}});
  EXPECT_EQ(20, ShareCoordinatedParts(s.m.tree()));
  EXPECT_EQ(s.object, s.m.Parent(s.modifier));
}

TEST(ShareCoordinatedParts, APhraseThatFillsASlotOfItsPartStays) {
  Shared s;
  AddSharedObject(&s, kPrep);
  s.modifier = s.m.Add(s.last, kPrep, {{38, "pre"}});
  s.m.FillSlot(s.modifier);
  EXPECT_EQ(20, ShareCoordinatedParts(s.m.tree()));  // found, and so scored
  EXPECT_EQ(s.last, s.m.Parent(s.modifier));
}

TEST(ShareCoordinatedParts, NothingMovesWhereTheModifierIsNoLastPartsOwn) {
  enum Shape {
    kInFirstPart,        // "the copy [of it] and the original"
    kSharedAlready,      // a last child beside the parts
    kSecondCoordinator,  // "a and b and c [of it]"
    kBehindAnEnd,        // a child of category 58 before it
    kNoCoordinator,      // parts beside one another without one
  };
  for (Shape shape :
       {kInFirstPart, kSharedAlready, kSecondCoordinator, kBehindAnEnd, kNoCoordinator}) {
    TreeMaker m;
    const int root = m.Add(-1, ic::kRoot);
    const int verb = m.Add(root, ic::kVerb, {{0, "vt1"}});
    const int object = m.Add(verb, kObject);
    const int first = m.Add(object, ic::kCoordination, {{5, "nou"}});
    int modifier = -1;
    if (shape == kInFirstPart) modifier = m.Add(first, kPrep, {{7, "npr"}});
    if (shape != kNoCoordinator) m.Add(object, ic::kPartMarker, {{10, "rco"}});
    const int last = m.Add(object, ic::kCoordination, {{12, "nou"}});
    if (shape == kSecondCoordinator) {
      m.Add(object, ic::kPartMarker, {{14, "rco"}});
      m.Add(object, ic::kCoordination, {{16, "nou"}});
    }
    if (shape == kBehindAnEnd) m.Add(last, 58);
    if (shape != kInFirstPart) modifier = m.Add(last, kPrep, {{20, "npr"}});
    if (shape == kSharedAlready) m.Add(object, kPrep, {{30, "npr"}});
    const int parent = m.Parent(modifier);
    EXPECT_EQ(0, ShareCoordinatedParts(m.tree())) << shape;
    EXPECT_EQ(parent, m.Parent(modifier)) << shape;
  }
}

// The nodes of a subject, an object and a complement share; a clause's
// parts (coordinated verbs) keep what they hold.
TEST(ShareCoordinatedParts, OnlySubjectsObjectsAndComplementsShare) {
  for (uint8_t category : {uint8_t{21}, uint8_t{22}, uint8_t{23}, uint8_t{24},
                           uint8_t{11}, ic::kVerb, uint8_t{25}}) {
    TreeMaker m;
    const int root = m.Add(-1, ic::kRoot);
    const int node = m.Add(root, category);
    m.Add(node, ic::kCoordination, {{0, "nou"}});
    m.Add(node, ic::kPartMarker, {{3, "rco"}});
    const int last = m.Add(node, ic::kCoordination, {{6, "nou"}});
    const int clause = m.Add(last, kAdverbialClause);
    ShareCoordinatedParts(m.tree());
    const bool shares = category == 11 || (category >= 21 && category <= 24);
    EXPECT_EQ(shares ? node : last, m.Parent(clause)) << int{category};
  }
}

}  // namespace
