/*
 * Tests phrase designation on a bilingual text store with an attached marked-span list. The
 * fixture inserts the one sentence "the big red dog ran" with an empty translation, and Marks
 * renders the source cells' mark layers as a string. The tests widen selections to word edges,
 * designate phrases on layers 1 and 2, set and clear phrase kinds, and release phrases. They check
 * the cell attributes, the collected spans and each refusal code. Where a later step must not
 * merge with an earlier one, the test calls CommitEditSentence in between.
 */
#include "client/editor/model/phrase_marks.h"

#include <gtest/gtest.h>

#include <string>

#include "client/editor/model/marked_spans.h"
#include "client/editor/model/text_store.h"
#include "client/editor/tests/editor_fixtures.h"

namespace {

using editor_fixtures::Cells;
using namespace phrase_marks;

constexpr uint16_t kBilingual = kStoreBilingual | kStorePairedSides;

class PhraseMarksTest : public ::testing::Test {
 protected:
  // spans_ takes the address of store_, which is declared first and so is built first;
  // AttachSpanList then links the list back, so designations on the store show up in CollectSpans.
  PhraseMarksTest() : spans_(&store_, kBilingual) {
    store_.AttachSpanList(&spans_);
    // Cells:   1234567890123456789
    Add("the big red dog ran", "");
  }

  void Add(const std::string& source, const std::string& translation) {
    // Passing GetSentenceCount() as the position appends after the last sentence; a failed ASSERT
    // here only returns from Add, not from the test.
    ASSERT_EQ(store_.InsertSentencePair(store_.GetSentenceCount(), Cells(source),
                                        Cells(translation), nullptr, 0, 0),
              0);
  }

  // The source marks of sentence 1, a letter a cell: '.' none, '1' layer 1,
  // '2' layer 1 and 2.
  std::string Marks() {
    std::string marks;
    // Length and positions are for side 0, the source, counted from cell 1.
    const int length = store_.GetSentenceLength(1, 0);
    for (int p = 1; p <= length; ++p) {
      const uint16_t a = store_.GetCellAttribute(1, static_cast<uint32_t>(p), 0);
      // Layer 2 is tested first because a nested cell carries both layer bits and must show as
      // '2'.
      marks += (a & kMarkLayer2) ? '2' : (a & kMarkLayer1) ? '1' : '.';
    }
    return marks;
  }

  TextStore store_{kBilingual};
  MarkedSpanList spans_;
};

TEST_F(PhraseMarksTest, WordsWidenAroundTheSelection) {
  // Cells 6 to 10 are "ig re" (t1 h2 e3 _4 b5 i6 g7 _8 r9 e10 d11); both ends grow outward to the
  // word edges, giving 5 and 11.
  uint32_t first = 6, last = 10;  // "ig re"
  WidenToWords(store_, 1, &first, &last);
  EXPECT_EQ(first, 5u);
  EXPECT_EQ(last, 11u);  // "big red"
  // A stretch that already covers the whole sentence, 1 to 19, comes back unchanged.
  first = 1;
  last = 19;
  WidenToWords(store_, 1, &first, &last);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(last, 19u);
}

TEST_F(PhraseMarksTest, DesignatedPhraseIsASpanAndAsksForTranslation) {
  ASSERT_EQ(DesignatePhrase(&store_, 1, 5, 11), 0);
  EXPECT_EQ(Marks(), "....1111111........");
  ASSERT_EQ(spans_.CollectSpans(1), 1);
  EXPECT_EQ(spans_.spans()[0].sourceFirst, 5);
  EXPECT_EQ(spans_.spans()[0].sourceLast, 11);
  EXPECT_EQ(spans_.spans()[0].kind, 0);
  EXPECT_EQ(store_.GetSentenceFlags(1) & kRetranslateFlags, kRetranslateFlags);
  // Undo takes the phrase back.
  BlockRange range;
  // No commit lies between the designation and this undo, so the undo clears every mark set by it.
  EXPECT_GE(store_.UndoLastEdit(&range), 0);
  EXPECT_EQ(Marks(), "...................");
}

TEST_F(PhraseMarksTest, PhraseInsideAPhraseIsLayerTwo) {
  ASSERT_EQ(DesignatePhrase(&store_, 1, 5, 15), 0);  // "big red dog"
  // Cells 9 to 11 lie wholly inside the layer-1 phrase 5 to 15, so they are marked on layer 2 as
  // well.
  ASSERT_EQ(DesignatePhrase(&store_, 1, 9, 11), 0);  // "red"
  EXPECT_EQ(Marks(), "....11112221111....");
  ASSERT_EQ(spans_.CollectSpans(1), 2);
  EXPECT_EQ(spans_.spans()[1].sourceFirst, 9);
  EXPECT_EQ(spans_.spans()[1].sourceLast, 11);
  // No third level.
  EXPECT_EQ(DesignatePhrase(&store_, 1, 10, 10), kLevel2Inside);
  EXPECT_EQ(Marks(), "....11112221111....");
}

TEST_F(PhraseMarksTest, StretchHoldingAPhraseWholeTakesItUnder) {
  ASSERT_EQ(DesignatePhrase(&store_, 1, 9, 11), 0);  // "red"
  // The layer-1 phrase at cell 9 gets kind 5 before a wider phrase wraps it, so the next steps can
  // show whether the kind survives.
  store_.SetSpanKindAt(1, 9, 0, 1, 5);
  store_.CommitEditSentence();
  // The new stretch 5 to 15 holds the phrase 9 to 11 whole, so the new phrase takes layer 1 and
  // pushes the old one down to layer 2.
  ASSERT_EQ(DesignatePhrase(&store_, 1, 5, 15), 0);  // "big red dog"
  EXPECT_EQ(Marks(), "....11112221111....");
  // The old phrase keeps its kind, now on layer 2.
  EXPECT_EQ(store_.GetSpanKindAt(1, 9, 0, 2), 5);
  EXPECT_EQ(store_.GetSpanKindAt(1, 9, 0, 1), 0);
}

TEST_F(PhraseMarksTest, RefusalsLeaveTheCellsAsTheyWere) {
  struct Case {
    const char* name;
    uint32_t first, last;
    int message;
  } cases[] = {
      {"the same stretch again", 5, 11, kAllLevel2},
      {"starts inside, ends outside", 9, 15, kCutsLevel1},
      {"starts outside, ends inside", 1, 7, kCutsLevel1},
      {"start after end", 9, 8, kNotHere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds its own store and span list around the phrase 5 to 11, so one refusal
    // cannot affect the next case.
    TextStore store(kBilingual);
    MarkedSpanList spans(&store, kBilingual);
    store.AttachSpanList(&spans);
    ASSERT_EQ(store.InsertSentencePair(0, Cells("the big red dog ran"), Cells(""),
                                       nullptr, 0, 0),
              0);
    ASSERT_EQ(DesignatePhrase(&store, 1, 5, 11), 0);
    store.CommitEditSentence();
    EXPECT_EQ(DesignatePhrase(&store, 1, c.first, c.last), c.message);
    // After any refusal, the span list still holds only the first phrase, 5 to 11.
    ASSERT_EQ(spans.CollectSpans(1), 1);
    EXPECT_EQ(spans.spans()[0].sourceFirst, 5);
    EXPECT_EQ(spans.spans()[0].sourceLast, 11);
  }
}

TEST_F(PhraseMarksTest, NoTranslationCellsCannotBeDesignated) {
  ASSERT_EQ(DesignatePhrase(&store_, 1, 5, 11), 0);
  // Cell 6 lies in the phrase 5 to 11, so that phrase becomes a no-translation phrase; any stretch
  // inside it is then refused.
  ASSERT_EQ(SetPhraseKind(&store_, 1, 6, kKindNoTranslation), 0);
  EXPECT_EQ(DesignatePhrase(&store_, 1, 9, 11), kNoTranslationInside);
  // An empty sentence has nothing to designate.
  Add("", "");
  // Sentence 2 has no cells, so even the single cell 1 cannot be designated.
  EXPECT_EQ(DesignatePhrase(&store_, 2, 1, 1), kDesignateFailed);
}

TEST_F(PhraseMarksTest, KindGoesToTheInnermostPhrase) {
  ASSERT_EQ(DesignatePhrase(&store_, 1, 5, 15), 0);
  ASSERT_EQ(DesignatePhrase(&store_, 1, 9, 11), 0);
  // Cell 10 lies in both phrases; the kind goes to the layer-2 phrase, and the outer phrase keeps
  // kind 0.
  ASSERT_EQ(SetPhraseKind(&store_, 1, 10, 2), 0);  // the noun phrase "red"
  EXPECT_EQ(store_.GetSpanKindAt(1, 10, 0, 2), 2);
  EXPECT_EQ(store_.GetSpanKindAt(1, 10, 0, 1), 0);
  // Cell 5 lies only in the outer phrase, so kind 3 goes to layer 1; cell 10 reads it on layer 1
  // while its layer-2 kind stays 2.
  ASSERT_EQ(SetPhraseKind(&store_, 1, 5, 3), 0);  // the outer one
  EXPECT_EQ(store_.GetSpanKindAt(1, 5, 0, 1), 3);
  EXPECT_EQ(store_.GetSpanKindAt(1, 10, 0, 1), 3);
  EXPECT_EQ(store_.GetSpanKindAt(1, 10, 0, 2), 2);
  // "No translation" only on a phrase without an inner one.
  EXPECT_EQ(SetPhraseKind(&store_, 1, 5, kKindNoTranslation), kKind1OnlyTopLevel);
  ASSERT_EQ(SetPhraseKind(&store_, 1, 10, kKindNoTranslation), 0);
  EXPECT_TRUE(store_.GetCellAttribute(1, 10, 0) & kMarkLayer2Kind1);
  ASSERT_EQ(SetPhraseKind(&store_, 1, 10, 4), 0);
  EXPECT_FALSE(store_.GetCellAttribute(1, 10, 0) & kMarkLayer2Kind1);
  // Cell 1 is in no phrase, and kind 8 is refused with its own code.
  EXPECT_EQ(SetPhraseKind(&store_, 1, 1, 2), kNoPhrase);
  EXPECT_EQ(SetPhraseKind(&store_, 1, 10, 8), kKindFailed);
}

TEST_F(PhraseMarksTest, TagPhraseKeepsItsKind) {
  for (uint32_t p = 5; p <= 7; ++p) {
    // The layer-1 and word marks and a user value are written straight into cells 5 to 7, with no
    // designation; FindPhraseAt reports such a phrase as coming from a tag, and its kind cannot be
    // changed.
    store_.SetCellAttribute(1, p, kPlainAttribute | kMarkLayer1 | kMarkLayer1Word, 0);
    store_.SetCellUser(1, p, 1 * 8 + 0, 0);
  }
  store_.CommitEditSentence();
  const PhraseAt phrase = FindPhraseAt(store_, 1, 6);
  EXPECT_EQ(phrase.layer, 1);
  EXPECT_TRUE(phrase.fromTag);
  EXPECT_EQ(SetPhraseKind(&store_, 1, 6, 2), kTagKindFixed);
}

TEST_F(PhraseMarksTest, ReleaseTakesTheInnermostFirst) {
  ASSERT_EQ(DesignatePhrase(&store_, 1, 5, 15), 0);
  ASSERT_EQ(DesignatePhrase(&store_, 1, 9, 11), 0);
  ASSERT_EQ(SetPhraseKind(&store_, 1, 9, 2), 0);
  PhraseAt inner = FindPhraseAt(store_, 1, 10);
  EXPECT_EQ(inner.layer, 2);
  EXPECT_EQ(inner.first, 9u);
  EXPECT_EQ(inner.last, 11u);
  // Releasing the outer phrase leaves the inner one on layer 1.
  ASSERT_EQ(ReleasePhrase(&store_, 1, FindPhraseAt(store_, 1, 5)), 0);
  EXPECT_EQ(Marks(), "........111........");
  EXPECT_EQ(store_.GetSpanKindAt(1, 9, 0, 1), 2);
  ASSERT_EQ(ReleasePhrase(&store_, 1, FindPhraseAt(store_, 1, 9)), 0);
  EXPECT_EQ(Marks(), "...................");
  EXPECT_EQ(FindPhraseAt(store_, 1, 9).layer, 0);
  EXPECT_EQ(ReleasePhrase(&store_, 1, FindPhraseAt(store_, 1, 9)), kNoPhrase);
}

}  // namespace
