/*
 * Tests the claim-heading detector: the fixture turns the claim switch on before each test and off
 * after it, and ResetClaimState clears the state before each case.
 */
#include "engine/text/claim_line.h"

#include <gtest/gtest.h>

namespace {

class ClaimLineTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClaimSwitch(true); }
  void TearDown() override { SetClaimSwitch(false); }
};

TEST_F(ClaimLineTest, Headings) {
  struct Case {
    const char* line;
    int32_t claim;
  } cases[] = {
      {"What is claimed is:", 1},
      {"What I claim is:", 1},
      {"What We claim is;", 1},
      {"I claim:", 1},
      {"We claim:", 1},
      {"- claim:", 1},
      {"Therefore, what is claimed is :  ", 0},  // the heading's own capital
      {"Therefore, What is claimed is :  ", 1},
      {"What is claimed is", 0},  // no mark
      {"What is claimed is.", 0},
      {"claim:", 0},
      {"AI claim:", 0},
      {"We claim: ", 1},
      {"I claim;\n", 1},
      {"", 0},
  };
  for (const Case& c : cases) {
    ResetClaimState();
    EXPECT_EQ(c.claim, IsClaimLine(c.line)) << c.line;
    // The state follows the result: true exactly for lines that return 1.
    EXPECT_EQ(c.claim == 1, ClaimState()) << c.line;
  }
}

TEST_F(ClaimLineTest, NothingWithTheSwitchOff) {
  ResetClaimState();
  SetClaimSwitch(false);
  EXPECT_EQ(0, IsClaimLine("What is claimed is:"));
  EXPECT_FALSE(ClaimState());
}

TEST_F(ClaimLineTest, StateStaysUntilReset) {
  ResetClaimState();
  EXPECT_EQ(1, IsClaimLine("I claim:"));
  // A later non-heading line returns 0 but leaves the state set.
  EXPECT_EQ(0, IsClaimLine("1. A device."));
  EXPECT_TRUE(ClaimState());
  SetClaimSwitch(false);
  // Turning the switch off makes ClaimState false without any reset.
  EXPECT_FALSE(ClaimState());
}

}  // namespace
