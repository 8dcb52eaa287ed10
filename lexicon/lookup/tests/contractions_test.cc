/*
 * Checks the contraction table and the readers built on it. The table must be sorted for its
 * binary search and found without regard to letter case. ContractionReadings must split a token
 * into words placed on their own bytes, looking up the first word under a word-class filter.
 * PossessiveSReadings and ContractedSReadings must read a trailing "'s". The fixture's Words()
 * supplies the dictionary the lookups see, and Placements() lists each reading as its tag, start
 * and length.
 */
#include "lexicon/lookup/contractions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading_runs.h"
#include "lexicon/lookup/tests/synth_fixture.h"

namespace {

using synth_fixture::Placed;
using synth_fixture::Words;

// Each row must compare strictly below the next, which also rules out two equal rows;
// CompareContraction takes the first row's length and the second row as a whole string.
TEST(ContractionTableTest, SortedForItsBinarySearch) {
  for (int i = 1; i < kContractionCount; ++i) {
    const char* a = ContractionTable[i - 1].contraction;
    const char* b = ContractionTable[i].contraction;
    EXPECT_LT(CompareContraction(a, std::strlen(a), b), 0) << a << " / " << b;
  }
}

// Every row must be found both by its own spelling and by an upper-case copy, and the result must
// be the row's own address, not an equal copy.
TEST(ContractionTableTest, EveryRowIsFound) {
  for (const ContractionRow& row : ContractionTable) {
    std::string upper = row.contraction;
    for (char& c : upper)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(&row, FindContraction(row.contraction, std::strlen(row.contraction)));
    EXPECT_EQ(&row, FindContraction(upper.c_str(), upper.size()));
  }
  // A prefix of a row ("don") and a row with more after it ("don't've") are not rows.
  EXPECT_EQ(nullptr, FindContraction("don", 3));
  EXPECT_EQ(nullptr, FindContraction("don't've", 8));
  // Only the first |length| bytes are the token.
  EXPECT_NE(nullptr, FindContraction("don'tx", 5));
}

class ContractionsTest : public synth_fixture::SynthTest {
 protected:
  // The fixture's words give "can" and "will" a noun reading besides the auxiliary, and give "has"
  // both an auxiliary and a verb reading, which the possessive test depends on.
  void SetUp() override {
    SynthTest::SetUp();
    Words() = {{"do", {" aux", " vt1p"}},   {"not", {" av1"}},
               {"can", {" aux", " nouc"}},  {"I", {" prns"}},
               {"would", {" aux"}},         {"had", {" vt1c"}},
               {"will", {" aux", " nouc"}}, {"what", {" prns"}},
               {"are", {" aux"}},           {"is", {" aux"}},
               {"has", {" aux", " vt1s"}},  {"us", {" prnp"}}};
  }
};

TEST_F(ContractionsTest, WordsPlacedOnTheirBytes) {
  struct Case {
    const char* sentence;
    int start;
    int length;
    std::vector<Placed> placed;
  };
  const std::vector<Case> cases = {
      // "do" on "do", "not" on "n't"; only the auxiliary reading of "do".
      {"I don't know", 2, 5, {{" aux", 2, 2}, {" av1", 4, 3}}},
      {"can't", 0, 5, {{" aux", 0, 2}, {" av1", 2, 3}}},
      // "would" and "had" both read the "'d".
      {"I'd go", 0, 3, {{" prns", 0, 1}, {" aux", 1, 2}, {" vt1c", 1, 2}}},
      {"Won't", 0, 5, {{" aux", 0, 2}, {" nouc", 0, 2}, {" av1", 2, 3}}},
      // A row without an apostrophe splits behind its first word.
      {"whatta", 0, 6, {{" prns", 0, 4}, {" aux", 4, 2}}},
      // "n't" written without its apostrophe: "do" on "Do", "not" on "nt".
      {"Dont run it", 0, 4, {{" aux", 0, 2}, {" av1", 2, 2}}},
      {"it isnt", 3, 4, {{" aux", 3, 2}, {" av1", 5, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    // Clearing the list each time keeps Placements() to this case's readings only.
    list_.used = 0;
    TokenSpan span = Span(c.sentence, c.start, c.length);
    ASSERT_EQ(static_cast<int>(c.placed.size()),
              ContractionReadings(text(), &span, &list_));
    EXPECT_EQ(c.placed, Placements());
    // However the words split the token, the span's longest reading must still cover the whole
    // token.
    EXPECT_EQ(c.length, span.longestLength);
  }
}

TEST_F(ContractionsTest, FlagOneNarrowsTheFirstWord) {
  TokenSpan span = Span("don't", 0, 5);
  ASSERT_GT(ContractionReadings(text(), &span, &list_), 0);
  // Calls() records each lookup in order; the first is the first word's lookup. By the filter rule
  // in sys_dict_source.h, bits 0x700 equal to 0x200 keep only items whose word class equals (mode
  // >> 12) & 0xFF.
  const TokenSpan& first = synth_fixture::Calls().front().span;
  EXPECT_EQ(0x200, first.mode & 0x700);
  EXPECT_EQ(NamedWordClassNumber(kWordClassX), (first.mode >> 12) & 0xFF);
  // The second word is looked up with the token's own mode.
  EXPECT_EQ(kModeFallback, synth_fixture::Calls()[1].span.mode);
}

TEST_F(ContractionsTest, OtherTokensAreNoContraction) {
  // "cant" and "wont" are words of their own, never "can't" and "won't".
  for (const char* token : {"'Tis", "cant", "wont", "o'clock", "cant'"}) {
    SCOPED_TRACE(token);
    TokenSpan span = Span(token, 0, static_cast<int>(std::strlen(token)));
    // The list is not cleared between these tokens, so the single Count() check after the loop
    // catches a reading left by any of them.
    EXPECT_EQ(0, ContractionReadings(text(), &span, &list_));
  }
  EXPECT_EQ(0, Count());
}

TEST_F(ContractionsTest, PossessiveIsAndHas) {
  TokenSpan span = Span("John's here", 4, 2);
  // "John's" has its "'s" at byte 4, two bytes long, and gives three readings, all over those two
  // bytes.
  ASSERT_EQ(3, PossessiveSReadings(&span, &list_));
  // "is" three rows weaker, "has" four.
  PosCode aux = ParsePosTag(" aux");
  PosCode vt1s = ParsePosTag(" vt1s");
  EXPECT_EQ(ShiftPosSubclass(aux, 3), static_cast<PosCode>(At(0).posCode));
  EXPECT_EQ(ShiftPosSubclass(aux, 4), static_cast<PosCode>(At(1).posCode));
  EXPECT_EQ(ShiftPosSubclass(vt1s, 4), static_cast<PosCode>(At(2).posCode));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(4, At(i).start);
    EXPECT_EQ(2, At(i).length);
  }
  EXPECT_EQ(2, span.firstLength);
  EXPECT_EQ(2, span.longestLength);
}

TEST_F(ContractionsTest, SAfterLetIsUs) {
  // "Let's": the word before reads on its own; the "'s" is "us", not the
  // verb of "John's".
  for (const char* sentence : {"Let's go", "LET'S go", "so let's go"}) {
    SCOPED_TRACE(sentence);
    list_.used = 0;
    // The span is the two bytes "'s": in "so let's go" the apostrophe is at 6, so the span is 6 to
    // 8.
    int at = static_cast<int>(std::strchr(sentence, '\'') - sentence);
    TokenSpan span = Span(sentence, at, 2);
    ASSERT_EQ(1, ContractedSReadings(text(), &span, &list_));
    EXPECT_EQ((std::vector<Placed>{{" prnp", at, 2}}), Placements());
    EXPECT_EQ(2, span.longestLength);
  }
  // These fail in different ways: "'s" comes after a word other than "let", comes with no word
  // before it, or ends a longer word ("outlet's") that only ends in "let".
  for (const char* sentence : {"John's here", "It's here", "'s here", "outlet's"}) {
    SCOPED_TRACE(sentence);
    list_.used = 0;
    int at = static_cast<int>(std::strchr(sentence, '\'') - sentence);
    TokenSpan span = Span(sentence, at, 2);
    EXPECT_EQ(0, ContractedSReadings(text(), &span, &list_));
  }
  EXPECT_EQ(0, Count());
}

}  // namespace
