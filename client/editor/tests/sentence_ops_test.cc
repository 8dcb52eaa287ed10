/*
 * Checks the sentence_ops helpers on a bilingual EditorModel: cell-to-byte offsets, word edges and
 * delimiters, reading and writing a side's text, and phrase marks kept in cell attributes and user
 * values. It also covers joining all sentences into one text and stripping line quotes. Sentences
 * and cells are numbered from 1.
 */
#include "client/editor/model/sentence_ops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/editor/model/editor_model.h"
#include "client/editor/tests/editor_fixtures.h"
#include "platform/text_encoding.h"

namespace {

using editor_fixtures::Cells;
using editor_fixtures::SideText;
using text_encoding::Cp949;
using namespace sentence_ops;

constexpr uint16_t kBilingual = kStoreBilingual | kStorePairedSides;

class SentenceOpsTest : public ::testing::Test {
 protected:
  // Sentences of |sources| (UTF-8), each with an empty translation.
  void Load(const std::vector<std::string>& sources) {
    // Inserting at 0, 1, 2 puts each pair after the one before, so the sources become sentences 1,
    // 2, 3 in order.
    uint32_t at = 0;
    for (const std::string& source : sources) {
      ASSERT_EQ(model_.store.InsertSentencePair(at++, Cells(Cp949(source)), Cells(""),
                                                nullptr, 0, 0),
                0);
    }
  }
  TextStore& store() { return model_.store; }

  EditorModel model_{kBilingual, 7101};
};

TEST_F(SentenceOpsTest, CellToByteOffsetCountsDoubleByteCells) {
  Load({"가a나 b"});
  struct Case {
    uint32_t cell;
    int offset;
  };
  // Each Hangul syllable is one cell but two bytes: cells 1..5 (가, a, 나, blank, b) start at bytes
  // 0, 2, 3, 5, 6. Cell 0 gives the same 0 as cell 1, and cells past the end give the length, 7.
  for (const Case c :
       {Case{0, 0}, {1, 0}, {2, 2}, {3, 3}, {4, 5}, {5, 6}, {6, 7}, {99, 7}})
    EXPECT_EQ(CellToByteOffset(store(), 1, c.cell, 0), c.offset) << c.cell;
  EXPECT_EQ(CellToByteOffset(store(), 2, 1, 0), -1);
}

TEST_F(SentenceOpsTest, WordEdgesStopAtDelimitersOutsideTheMask) {
  Load({"Don't stop, well-known cat."});
  //     1234567890123456789012345678
  struct Case {
    uint32_t cell;
    int direction;
    uint16_t mask;
    uint32_t edge;
  };
  // Apostrophe (4) and hyphen (17) are no delimiters, so the words run 1..5 and 13..22. On the
  // comma (11) the edge stays put, and cell 99 clamps to the last cell, 27.
  const Case cases[] = {
      {3, -1, 0, 1},   {3, 1, 0, 5},   {7, 1, 0, 10},  {10, -1, 0, 7}, {11, 1, 0, 11},
      {16, -1, 0, 13}, {16, 1, 0, 22}, {26, 1, 0, 26}, {1, -1, 0, 1},  {99, 1, 0, 27},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindWordEdge(store(), 1, c.cell, c.direction, c.mask, 0), c.edge)
        << c.cell << " " << c.direction;
  }
  // A blank inside a marked phrase does not end the word under the mask.
  for (uint32_t p = 7; p <= 22; ++p)
    ASSERT_EQ(MarkPhraseCell(&store(), 1, p, p == 7 ? 1 : 2, 0, 0), 0);
  // From cell 8 the marked run 7..22 carries the word past the comma to 22; with mask 0 it still
  // stops at 10.
  EXPECT_EQ(FindWordEdge(store(), 1, 8, 1, 0x0C00, 0), 22u);
  EXPECT_EQ(FindWordEdge(store(), 1, 8, 1, 0, 0), 10u);
  EXPECT_EQ(FindWordEdge(store(), 2, 1, 1, 0, 0), 0u);
}

TEST_F(SentenceOpsTest, IsWordDelimiterCell) {
  auto single = [](char c) {
    // A single-byte character sits in the cell's high byte, so a blank becomes 0x2000.
    return static_cast<Cell>(static_cast<unsigned char>(c) << 8);
  };
  for (char c : {' ', ',', '.', '!', '?', '"', '(', ')', ';', ':', '/', '\t'})
    EXPECT_TRUE(IsWordDelimiterCell(single(c))) << c;
  for (char c : {'a', 'Z', '0', '\'', '-', '_'})
    EXPECT_FALSE(IsWordDelimiterCell(single(c))) << c;
  EXPECT_TRUE(IsWordDelimiterCell(0xA1A1));   // ideographic space
  EXPECT_TRUE(IsWordDelimiterCell(0xA1B0));   // left double quote
  EXPECT_FALSE(IsWordDelimiterCell(0xB0A1));  // 가
}

TEST_F(SentenceOpsTest, SetAndGetSentenceText) {
  Load({"One.", "Two."});
  ASSERT_EQ(SetSentenceText(&store(), 2, Cp949("둘입니다."), 1), 0);
  EXPECT_EQ(GetSentenceText(store(), &model_.spans, 2, 1, 0), Cp949("둘입니다."));
  EXPECT_EQ(GetSentenceText(store(), &model_.spans, 2, 0, 0), "Two.");
  EXPECT_EQ(GetSentenceText(store(), &model_.spans, 3, 0, 0), "");
  EXPECT_LT(SetSentenceText(&store(), 3, "x", 0), 0);
  // Over the side limit the store refuses and the side stays.
  EXPECT_LT(SetSentenceText(&store(), 1, std::string(kMaxSideBytes + 1, 'x'), 0), 0);
  EXPECT_EQ(SideText(store(), 1, 0), "One.");
}

TEST_F(SentenceOpsTest, PhraseMarksOnCells) {
  Load({"a big dog"});
  ASSERT_EQ(MarkPhraseCell(&store(), 1, 3, 1, 1, 0), 0);
  ASSERT_EQ(MarkPhraseCell(&store(), 1, 4, 2, 1, 0), 0);
  ASSERT_EQ(MarkPhraseCell(&store(), 1, 7, 1, 3, 0), 0);
  // For kind 2 the user value lands in the high byte, so 1 reads back as 0x100 on cell 4; kind 1
  // keeps it in the low byte.
  EXPECT_EQ(store().GetCellAttribute(1, 3, 0), 0x1400 | kPlainAttribute);
  EXPECT_EQ(store().GetCellUser(1, 3, 0), 1);
  EXPECT_EQ(store().GetCellAttribute(1, 4, 0), 0x2C00 | kPlainAttribute);
  EXPECT_EQ(store().GetCellUser(1, 4, 0), 0x100);
  EXPECT_EQ(store().GetCellAttribute(1, 7, 0), 0x0400 | kPlainAttribute);
  EXPECT_EQ(store().GetCellUser(1, 7, 0), 3);
  EXPECT_TRUE(HasMarkedCells(store(), 1, 0));
  EXPECT_FALSE(HasMarkedCells(store(), 1, 1));
  EXPECT_LT(MarkPhraseCell(&store(), 1, 3, 3, 0, 0), 0);
  EXPECT_LT(MarkPhraseCell(&store(), 1, 99, 1, 0, 0), 0);
  // The span numbers above the kind.
  ASSERT_EQ(store().SetCellUser(1, 5, (5 * 8 + 1) | (9 * 8 + 2) << 8, 0), 0);
  // Low byte 41 = 5*8+1 gives span 5 for kind 1; high byte 74 = 9*8+2 gives span 9 for kind 2.
  EXPECT_EQ(GetCellUserField(store(), 1, 5, 1, 0), 5);
  EXPECT_EQ(GetCellUserField(store(), 1, 5, 2, 0), 9);
}

TEST_F(SentenceOpsTest, AllTextJoinsSentencesAndStopsBeforeOneThatDoesNotFit) {
  EXPECT_EQ(AllTextSize(store(), 0), 0);
  Load({"One.", "두 번째.", "Three."});
  // Each sentence adds its bytes and a CRLF, plus one byte at the end: the CP949 sentence is 8
  // bytes, for 25 in all.
  EXPECT_EQ(AllTextSize(store(), 0), 4 + 2 + 8 + 2 + 6 + 2 + 1);
  EXPECT_EQ(AllText(store(), 0), "One.\r\n" + Cp949("두 번째.") + "\r\nThree.\r\n");
  EXPECT_EQ(AllText(store(), 1), "\r\n\r\n\r\n");
  char buffer[16];
  // The second sentence would need bytes 7..16 plus a terminator, which 16 bytes cannot hold, so
  // the copy stops at 6; 17 bytes hold both.
  EXPECT_EQ(AllText(store(), 0, buffer, sizeof buffer), 6);
  EXPECT_STREQ(buffer, "One.\r\n");
  char exact[17];
  EXPECT_EQ(AllText(store(), 0, exact, sizeof exact), 16);
  EXPECT_EQ(std::string(exact), "One.\r\n" + Cp949("두 번째.") + "\r\n");
}

TEST(SentenceOps, StripLineQuotes) {
  struct Case {
    const char* text;
    const char* quotes;
    const char* want;
  };
  const Case cases[] = {
      {"> Hello there.\n>> > Deeper one.\nNo quote.\n", "",
       "Hello there.\nDeeper one.\nNo quote.\n"},
      {"  | piped\n|x\n", ">|", "piped\nx\n"},
      {"# note\n> kept\n", "#", "note\n> kept\n"},
      {"a > b\n", ">", "a > b\n"},
      {"", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StripLineQuotes(c.text, c.quotes), c.want) << c.text;
}

}  // namespace
