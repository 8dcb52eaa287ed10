// The hand-over's choice of a node's particle on hand-built trees: a particle
// that depends on the predicate governing its word ("?" FIRST "|" SECOND) is
// resolved against the nearest 'G', 'M' or 'V' ancestor's word.

#include "engine/transfer/hand_over.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/control/engine_entry.h"
#include "engine/transfer/tree_table.h"
#include "engine/units/tests/view_storage.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

class HandOver : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
    ResetTree();
  }
  void TearDown() override { EngEnd(); }

  // A predicate node of category |cat| (the root) with |style| as its word's
  // entry style, over a clause node 'C', over the object 'O' whose particle
  // is |particle| (UTF-8) with no class.  The object's word.
  int16_t Build(uint8_t cat, uint8_t style, const char* particle) {
    int16_t verb = NewNode(cat);
    int16_t vw = SetNodeWord(verb, Cp949("가르치").c_str(), 'K');
    Tree().words[vw].entryStyle = style;
    int16_t clause = NewNode('C');
    AttachNode(clause, verb, kAttachLast);
    int16_t object = NewNode('O');
    AttachNode(object, clause, kAttachLast);
    int16_t ow = SetNodeWord(object, Cp949("아이").c_str(), 0);
    Node(object).preText = AddParticleText(Cp949(particle).c_str());
    Node(object).preClass = 0;
    return ow;
  }

  std::string Particle(int16_t word) const {
    const char* text = Tree().outputWords[word].particleText;
    return text != nullptr ? Utf8(text) : "<none>";
  }

  ViewStorage<16, 16, 16, 512> result_;
};

TEST_F(HandOver, ADependentParticleIsResolvedAgainstItsPredicate) {
  struct Case {
    uint8_t cat;
    uint8_t style;
    const char* particle;
    const char* resolved;
  };
  const Case cases[] = {
      // The first form in general...
      {'V', 0x00, "?을|에게", "을"},
      {'V', 0x13, "?을|에게", "을"},
      // ...the second when the predicate's entry style has 9 or 5 in its
      // high four bits (its causative said with 시키다 or with 우).
      {'V', 0x90, "?을|에게", "에게"},
      {'G', 0x51, "?을|에게", "에게"},
      {'M', 0x90, "?을|에게", "에게"},
      // Without a second form the first stands; without a 'G', 'M' or 'V'
      // ancestor too.
      {'V', 0x90, "?을", "을"},
      {'N', 0x90, "?을|에게", "을"},
      // A text without "?" is taken as it stands.
      {'V', 0x90, "을", "을"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.cat)) + " " + c.particle);
    ResetTree();
    result_.Reset();
    int16_t object = Build(c.cat, c.style, c.particle);
    ASSERT_EQ(0, HandOverTree(&result_.view));
    EXPECT_EQ(c.resolved, Particle(object));
  }
}

}  // namespace
