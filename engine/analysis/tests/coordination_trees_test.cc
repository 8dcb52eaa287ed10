// The coordination steps through the whole builder, on the built dictionary:
// the best trees of sentences whose coordinator or shared modifier the
// builder moves.

#include <gtest/gtest.h>

#include <string>

#include "engine/analysis/parse_printing.h"
#include "engine/control/engine_entry.h"
#include "platform/text_encoding.h"

namespace {

class CoordinationTrees : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { started_ = EngInit(VELL_DATA_DIR); }
  static void TearDownTestSuite() { EngEnd(); }
  void SetUp() override { ASSERT_EQ(0, started_); }

  static std::string Best(const char* english) {
    std::string text = text_encoding::Cp949(english);
    std::string line;
    bool fragments = false;
    EXPECT_GT(BestTreeLine(text.c_str(), 0, &line, &fragments), 0) << english;
    return (fragments ? "fragments " : "") + text_encoding::Utf8(line);
  }

 private:
  static inline Status started_ = -1;
};

// The sentence reads as two pieces, the second opened by "or": the
// coordinator goes beside the clause before it, which the transfer then
// joins to the next one (자유롭거나).
TEST_F(CoordinationTrees, ACoordinatorOpeningAPieceStandsBesideTheClauseBeforeIt) {
  EXPECT_EQ(
      "fragments (z (1 (V is (S It) (C free))) (& or) (z (1 (D whether) (V printed (S "
      "it) (X is)) (Y .))))",
      Best("It is free or whether it is printed."));
}

// "some or all of the same material": the "of" phrase that the best reading
// hangs in the last part is both parts' (같은 재료의 약간의 또는 모든).
TEST_F(CoordinationTrees, AModifierOfTheLastPartIsSharedByTheParts) {
  EXPECT_EQ(
      "(1 (V give (S receipt (T The) (P of (O copy (T a) (P of (O (* some) (& or) (* "
      "all) "
      "(P of (O material (T the) (A same)))))))) (X does) (X not) (Q you) (O rights (T "
      "any)) (Y .)))",
      Best("The receipt of a copy of some or all of the same material does not give you "
           "any rights."));
}

}  // namespace
