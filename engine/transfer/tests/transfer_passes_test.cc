// The transfer passes on small trees built with the node table's primitives.

#include <gtest/gtest.h>

#include <string>

#include "engine/control/engine_entry.h"
#include "engine/transfer/transfer.h"
#include "engine/transfer/transfer_steps.h"
#include "engine/transfer/tree_table.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

// Each test starts from an initialized engine and an emptied tree. The tree table is global state,
// which is why tests that loop over cases call ResetTree again before each case.
class TransferPasses : public ::testing::Test {
 protected:
  void SetUp() override {
    // ASSERT_EQ stops the test at once if EngInit returns nonzero, so no test runs against a
    // half-loaded engine.
    ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
    ResetTree();
  }
  void TearDown() override { EngEnd(); }

  // A node of |cat| under |parent| (last child), with a word when |english|
  // is given.
  static int16_t Add(int16_t parent, char cat, const char* english = nullptr,
                     const char* korean_utf8 = "", int16_t first = -1) {
    // When |english| is given, the node gets a word. The Korean is passed as Cp949, converted from
    // the UTF-8 literal. The English is pointed into the node text pool at the offset AddNodeText
    // returns. first and last are set to the same value, giving a one-token span, with -1 by
    // default.
    int16_t n = NewNode(static_cast<uint8_t>(cat));
    // A parent of kNoNode leaves the node unattached, which is how each test makes its root.
    if (parent != kNoNode) AttachNode(n, parent, kAttachLast);
    if (english != nullptr) {
      int16_t w = SetNodeWord(n, Cp949(korean_utf8).c_str(), 0);
      Tree().words[w].english = Tree().nodeText + AddNodeText(english);
      Tree().words[w].first = first;
      Tree().words[w].last = first;
    }
    return n;
  }

  static std::string Children(int16_t n) {
    std::string out;
    // Follows the first child, then each next sibling, until IsNode rejects the index.
    for (int16_t c = Node(n).child; IsNode(c); c = Node(c).next) {
      out += static_cast<char>(Node(c).cat);
    }
    return out;
  }

  static std::string Particle(int16_t n) {
    const char* p = ParticleText(Node(n).particle);
    // A null from ParticleText shows as "(none)", so a node without a particle fails comparisons
    // with a readable value.
    return p != nullptr ? Utf8(p) : "(none)";
  }
};

TEST_F(TransferPasses, ARootAloneGoesThroughUnchanged) {
  int16_t root = Add(kNoNode, '1');
  // Both modes run on the same tree, and the later checks show that neither added a node.
  RunTransferPasses(0);
  RunTransferPasses(kModePlacing);
  EXPECT_EQ(1, Tree().nodeCount);
  EXPECT_EQ(kNoNode, Node(root).child);
  EXPECT_EQ('1', Node(root).cat);
}

TEST_F(TransferPasses, AnElidedVerbTakesTheWordOfItsAuxiliary) {
  struct Case {
    const char* auxiliary;
    const char* korean;
    int conj_row;
  };
  for (const Case& c :
       {Case{"is", "그런", 12}, Case{"were", "그런", 12}, Case{"does", "", 1}}) {
    // Resets so the word and node counts of one case don't leak into the next.
    ResetTree();
    int16_t root = Add(kNoNode, '1');
    // The verb gets no word of its own, so WordOf(v) can only be non-negative if the passes
    // supplied one.
    int16_t v = Add(root, 'V');
    Add(v, 'X', c.auxiliary, "");
    Add(v, 'S', "it", "그것", 0);
    RunTransferPasses(0);
    int16_t w = WordOf(v);
    ASSERT_GE(w, 0) << c.auxiliary;
    EXPECT_EQ(c.korean, Utf8(Tree().words[w].text)) << c.auxiliary;
    EXPECT_EQ(c.conj_row, Tree().words[w].conjClass) << c.auxiliary;
  }
}

TEST_F(TransferPasses, SubjectsTakeTopicInMainClausesAndSubjectElsewhere) {
  int16_t root = Add(kNoNode, '1');
  int16_t v = Add(root, 'V', "saw", "보", 2);
  int16_t s = Add(v, 'S', "I", "나", 0);
  int16_t o = Add(v, 'O', "him", "그", 6);
  // The '7' node holds the embedded clause, whose subject is expected to take 이 rather than the
  // main clause's 은.
  int16_t clause = Add(v, '7');
  int16_t inner = Add(clause, 'V', "came", "오", 20);
  int16_t inner_s = Add(inner, 'S', "he", "그", 17);
  RunTransferPasses(0);
  EXPECT_EQ("은", Particle(s));
  EXPECT_EQ("을", Particle(o));
  EXPECT_EQ("이", Particle(inner_s));
  EXPECT_EQ('S', Node(v).caseLetter);
}

TEST_F(TransferPasses, APrepositionIsRaisedOverItsObject) {
  int16_t root = Add(kNoNode, '1');
  int16_t v = Add(root, 'V', "live", "살", 2);
  int16_t p = Add(v, 'P', "in", "에", 7);
  int16_t o = Add(p, 'O', "Seoul", "서울", 10);
  RunTransferPasses(0);
  // After raising, the object has replaced the preposition under the verb. raisedFrom keeps the
  // old P node, and that node's role is checked below.
  EXPECT_EQ("O", Children(v));
  EXPECT_EQ(p, Node(o).raisedFrom);
  EXPECT_EQ('K', Node(o).role);
  EXPECT_EQ('N', Node(o).roleClass);
  EXPECT_EQ('P', Node(p).role);
}

TEST_F(TransferPasses, FromAndToPhrasesTakeTheirParticles) {
  struct Case {
    char parent;
    bool to_first;
    const char* to_particle;
  };
  for (const Case& c :
       {Case{'V', false, "까지"}, Case{'N', false, "을 위한"}, Case{'V', true, "까지"}}) {
    ResetTree();
    int16_t root = Add(kNoNode, '1');
    int16_t head = Add(root, c.parent, "go", "가", 0);
    int16_t from = kNoNode;
    int16_t to = kNoNode;
    for (int i = 0; i < 2; ++i) {
      // For to_first false, i=0 gives (true)==false, so the from-phrase is added first and the
      // to-phrase at i=1. For to_first true this flips.
      bool is_to = (i == 0) == c.to_first;
      // Token positions 3 and 13 for the prepositions, and 8 and 18 for their objects, follow
      // insertion order.
      int16_t p = Add(head, 'P', is_to ? "to" : "from", "", 3 + 10 * i);
      int16_t o =
          Add(p, 'O', is_to ? "Busan" : "Seoul", is_to ? "부산" : "서울", 8 + 10 * i);
      (is_to ? to : from) = o;
    }
    RunTransferPasses(0);
    EXPECT_EQ(from, Node(head).child) << c.parent;  // from-phrase first
    EXPECT_EQ("!에서", Particle(from)) << c.parent;
    EXPECT_EQ(std::string("!") + c.to_particle, Particle(to)) << c.parent;
  }
}

TEST_F(TransferPasses, ClausesAreBracketedOnlyInPlacingMode) {
  for (int32_t mode : {0, kModePlacing}) {
    ResetTree();
    int16_t root = Add(kNoNode, '1');
    int16_t v = Add(root, 'V', "left", "떠나", 0);
    int16_t clause = Add(v, '7');
    Add(clause, 'V', "rained", "비가 오", 10);
    RunTransferPasses(mode);
    const char* open = NodeText(Node(clause).openText);
    const char* close = NodeText(Node(clause).closeText);
    if (mode == kModePlacing) {
      EXPECT_STREQ(" {", open);
      EXPECT_STREQ("} ", close);
    } else {
      EXPECT_EQ(nullptr, open);
      EXPECT_EQ(nullptr, close);
    }
  }
}

TEST_F(TransferPasses, ComplementsAfterTheVerbComeOutInReverseEnglishOrder) {
  int16_t root = Add(kNoNode, '1');
  int16_t v = Add(root, 'V', "put", "놓", 2);
  Add(v, 'S', "I", "나", 0);
  Add(v, 'D', "quickly", "빨리", 6);
  Add(v, 'E', "today", "오늘", 14);
  Add(v, 'E', "there", "거기", 20);
  // Calls MoveComplements alone, not the whole pass list. The subject is expected to stay first
  // and the D and E children to reverse.
  MoveComplements(v, ComplementMode::kReordering);
  std::string order;
  for (int16_t c = Node(v).child; IsNode(c); c = Node(c).next) {
    order += Utf8(Tree().words[WordOf(c)].text) + " ";
  }
  EXPECT_EQ("나 거기 오늘 빨리 ", order);
}

TEST_F(TransferPasses, CoordinationsPastTheTableEndAreSkipped) {
  int16_t root = Add(kNoNode, '1');
  int16_t v = Add(root, 'V', "saw", "보", 2);
  int16_t o = Add(v, 'O');
  Add(o, '*', "cats", "고양이", 6);
  Add(o, '&', "and", "", 11);
  Add(o, '*', "dogs", "개", 15);
  while (Tree().nodeCount < kMaxTreeNodes) NewNode('?');
  RunTransferPasses(0);
  EXPECT_EQ(kMaxTreeNodes, Tree().nodeCount);
  // nodesRefused counts the NewNode or CloneNode calls turned away at the limit.
  EXPECT_GT(Tree().nodesRefused, 0);
  EXPECT_EQ(kNoNode, Node(o).word);  // no group could be made
  EXPECT_EQ("*&*", Children(o));
}

}  // namespace
