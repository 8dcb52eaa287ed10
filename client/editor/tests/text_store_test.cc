/*
 * Tests TextStore, the editor's sentence table, through its public calls. They cover the sentence
 * and side-byte limits of each store kind, and splitting, joining, typing and block deletion, each
 * paired with the one-step undo and with the work-file entries that undo must bring back. Most
 * tests build a bilingual store with Fill, which appends "source|translation" pairs, and compare
 * results through the fixtures' Document and SideText in the same bar notation. Sentences are
 * numbered from 1, and an insert position n puts the new sentence after sentence n, so 0 puts it
 * in front. The last tests check that CountLockedSentences always equals a plain recount of bit 0
 * of each sentence's flags, whatever changed the table.
 */
#include "client/editor/model/text_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "client/editor/model/marked_spans.h"
#include "client/editor/model/work_file.h"
#include "client/editor/tests/editor_fixtures.h"
#include "platform/text_encoding.h"

namespace {

using editor_fixtures::Cells;
using editor_fixtures::Document;
using editor_fixtures::SideText;
using editor_fixtures::WordList;
using text_encoding::Cp949;

constexpr uint16_t kBilingual = kStoreBilingual | kStorePairedSides;

// A bilingual store holding the given sentences ("source|translation").
void Fill(TextStore* store, const std::vector<std::string>& sentences) {
  for (const std::string& s : sentences) {
    // A text without a bar gets an empty translation: with npos the substr takes the whole string
    // as the source.
    const size_t bar = s.find('|');
    const std::string source = s.substr(0, bar);
    const std::string translation = bar == std::string::npos ? "" : s.substr(bar + 1);
    // An ASSERT inside a void helper only returns from Fill, so the calling test goes on; the
    // refused pair is printed to show which one failed.
    ASSERT_EQ(store->InsertSentencePair(store->GetSentenceCount(), Cells(source),
                                        Cells(translation), nullptr, 0, 0),
              0)
        << s;
  }
}

TEST(TextStoreTest, SentenceLimit) {
  TextStore store(kBilingual);
  CellString empty = Cells("");
  // Fills the table to kMaxSentences with empty sentences; the count check below shows that this
  // limit is 9999.
  for (uint32_t i = 0; i < kMaxSentences; ++i) {
    ASSERT_GE(store.InsertSentence(i, empty, 0, nullptr, 0, 0, 0), 0) << i;
  }
  EXPECT_EQ(store.GetSentenceCount(), 9999u);
  // At the limit both kinds of insert return -101, and a split, which would add a sentence,
  // returns -1; the count stays at 9999 after all three.
  EXPECT_EQ(store.InsertSentence(5, empty, 0, nullptr, 0, 0, 0), -101);
  EXPECT_EQ(store.InsertSentencePair(5, empty, empty, nullptr, 0, 0), -101);
  EXPECT_EQ(store.SplitSentence(5, 1, 0), -1);
  EXPECT_EQ(store.GetSentenceCount(), 9999u);
  // One-sided documents have no limit.
  TextStore plain(kStoreOneSide);
  // A one-sided store passes the limit check at 20000 sentences, far over the bilingual cap.
  EXPECT_EQ(plain.CheckStoreLimits(20000, 0, 0), 0);
}

TEST(TextStoreTest, SideByteLimit) {
  // Each side holds at most 1024 bytes, and a two-byte character counts for two: 512 of them make
  // exactly 1024, while 1023 single bytes plus one make 1025 and are refused.
  struct Case {
    const char* name;
    std::string text;
    int16_t result;
  } cases[] = {
      {"1024 single bytes", std::string(1024, 'a'), 0},
      {"1025 single bytes", std::string(1025, 'a'), -100},
      {"512 two-byte characters",
       [] {
         std::string t;
         for (int i = 0; i < 512; ++i) t += Cp949("한");
         return t;
       }(),
       0},
      {"1023 bytes and a two-byte character", std::string(1023, 'a') + Cp949("한"), -100},
  };
  // The same text goes into the source, into the translation and through a one-sided insert, so
  // each path must apply the same limit.
  for (const Case& c : cases) {
    TextStore store(kBilingual);
    EXPECT_EQ(store.InsertSentencePair(0, Cells(c.text), Cells(""), nullptr, 0, 0),
              c.result)
        << c.name;
    EXPECT_EQ(store.InsertSentencePair(0, Cells(""), Cells(c.text), nullptr, 0, 0),
              c.result)
        << c.name;
    EXPECT_EQ(store.InsertSentence(0, Cells(c.text), 1, nullptr, 0, 0, 0), c.result)
        << c.name;
  }
  // Typing into a full side.
  TextStore store(kBilingual);
  // The source starts at 1023 bytes, one short of the limit.
  Fill(&store, {std::string(1023, 'a') + "|"});
  CellInfo wide;
  wide.cell = 0xC7D1;
  // The cell in wide counts as more than one byte and is refused, where one narrow cell still fits
  // and brings the side to exactly 1024; a second narrow cell would make 1025 and is refused, so
  // the length stays 1024.
  EXPECT_EQ(store.InsertCellInfo(1, 5, wide, 0), -100);
  CellInfo narrow;
  narrow.cell = 0x6200;
  EXPECT_EQ(store.InsertCellInfo(1, 5, narrow, 0), 0);
  EXPECT_EQ(store.InsertCellInfo(1, 5, narrow, 0), -100);
  EXPECT_EQ(store.GetSentenceByteLength(1, 0, 0), 1024);
}

TEST(TextStoreTest, HtmlKindLimitsCellStorage) {
  // Besides the per-side limit, the HTML kind caps the storage of all cells together and reports
  // it with -102.
  TextStore store(kStoreBilingualHtml | kStorePairedSides);
  const std::string side(1000, 'a');
  uint32_t n = 0;
  int16_t result = 0;
  // Appends 1000-byte sources until the store refuses one; n ends as the number of sentences
  // accepted.
  while ((result = store.InsertSentencePair(n, Cells(side), Cells(""), nullptr, 0, 0)) ==
         0)
    ++n;
  EXPECT_EQ(result, -102);
  EXPECT_EQ(n, 65u);  // lines of 2002 bytes: a 66th would pass 0x20000
  // Flags 0x0003 go in, but only 0x0002 comes back: an HTML store drops bit 0, the lock bit
  // counted in the last tests.
  SentenceInfo info{0, 0x0003};
  ASSERT_EQ(store.InsertSentencePair(0, Cells(""), Cells(""), &info, 0, 0), 0);
  EXPECT_EQ(store.GetSentenceFlags(1), 0x0002);
}

TEST(TextStoreTest, SplitAndUndo) {
  // Positions count cells from 1 and a split falls before the given cell: 3 in "abcdef" keeps "ab"
  // with the translation and moves "cdef" into a new sentence with an empty translation. Only such
  // a real split returns 1; at the start or past the end an empty sentence is added in front or
  // behind and the result is 0.
  struct Case {
    const char* name;
    uint32_t position;
    int16_t result;
    std::vector<std::string> after;
  } cases[] = {
      {"at the start", 1, 0, {"|", "abcdef|xyz", "next|n"}},
      {"in the middle", 3, 1, {"ab|xyz", "cdef|", "next|n"}},
      {"past the end", 9, 0, {"abcdef|xyz", "|", "next|n"}},
  };
  for (const Case& c : cases) {
    TextStore store(kBilingual);
    Fill(&store, {"abcdef|xyz", "next|n"});
    // Word list 4 is set on the sentence being split. A real split copies it to the new sentence,
    // and undo must leave it on sentence 1 in every case.
    store.SetSentenceWordList(1, 4);
    EXPECT_EQ(store.SplitSentence(1, c.position, 0), c.result) << c.name;
    EXPECT_EQ(Document(store), c.after) << c.name;
    if (c.result == 1) {
      EXPECT_EQ(store.GetSentenceWordList(2), 4) << c.name;
    }
    BlockRange range;
    EXPECT_EQ(store.UndoLastEdit(&range), 0) << c.name;
    EXPECT_EQ(Document(store), (std::vector<std::string>{"abcdef|xyz", "next|n"}))
        << c.name;
    EXPECT_EQ(store.GetSentenceWordList(1), 4) << c.name;
  }
}

// The store keeps one step of undo: an undone edit is not undone twice, and
// doing it again after the undo (the redo) gives the same document and can
// be undone again.
TEST(TextStoreTest, UndoneEditsAreDoneAgainAndUndoneAgain) {
  struct Case {
    const char* name;
    int16_t (*edit)(TextStore*);
    std::vector<std::string> after;
  } cases[] = {
      {"split",
       [](TextStore* s) { return s->SplitSentence(2, 3, 0); },
       {"one|1", "tw|2", "o|", "three|3"}},
      {"join",
       [](TextStore* s) { return s->JoinSentences(3, 0, 0); },
       {"one|1", "two three|23"}},
      {"block deletion",
       [](TextStore* s) {
         // DeleteBlock returns the number of cells it removed; the count is mapped to 0 or -1 to
         // fit the int16_t signature shared by the cases.
         Caret caret;
         return static_cast<int16_t>(
             s->DeleteBlock({19, 1, 0, 0, 2, 0, 1}, &caret) > 0 ? 0 : -1);
       },
       {"three|3"}},
      {"typing",
       [](TextStore* s) {
         // Position 0 types in front of the first cell; the expected text shows this cell as Z.
         CellInfo info;
         info.cell = 0x5A00;
         return s->InsertCellInfo(2, 0, info, 0);
       },
       {"one|1", "Ztwo|2", "three|3"}},
  };
  const std::vector<std::string> original{"one|1", "two|2", "three|3"};
  for (const Case& c : cases) {
    TextStore store(kBilingual);
    Fill(&store, original);
    for (int round = 0; round < 2; ++round) {
      ASSERT_GE(c.edit(&store), 0) << c.name << " round " << round;
      EXPECT_EQ(Document(store), c.after) << c.name << " round " << round;
      BlockRange range;
      ASSERT_EQ(store.UndoLastEdit(&range), 0) << c.name << " round " << round;
      EXPECT_EQ(Document(store), original) << c.name << " round " << round;
      EXPECT_EQ(store.UndoLastEdit(&range), -1) << c.name << " round " << round;
      EXPECT_EQ(Document(store), original) << c.name << " round " << round;
    }
  }
}

TEST(TextStoreTest, SplitOfTheTranslationDropsTheTailsMarks) {
  TextStore store(kBilingual);
  Fill(&store, {"src|abcd"});
  // Cell 4 of the translation, its d, gets span user 9 and a layer-1 mark before the split.
  store.SetCellUser(1, 4, 0x0009, 1);
  store.SetCellAttribute(1, 4, kPlainAttribute | kMarkLayer1, 1);
  // Side 1 splits the translation before its third cell. The new sentence 2 gets an empty source
  // and "cd", so the marked d becomes its cell 2 and must come back unmarked.
  ASSERT_EQ(store.SplitSentence(1, 3, 1), 1);
  EXPECT_EQ(Document(store), (std::vector<std::string>{"src|ab", "|cd"}));
  EXPECT_EQ(store.GetCellUser(2, 2, 1), 0);
  EXPECT_EQ(store.GetCellAttribute(2, 2, 1), kPlainAttribute);
  EXPECT_TRUE(store.GetSentenceFlags(1) & kSentenceChanged);
  EXPECT_TRUE(store.GetSentenceFlags(2) & kSentenceChanged);
}

TEST(TextStoreTest, JoinAndUndo) {
  // Sources join with one blank unless the first already ends in one or the text is two-byte;
  // translations join with none, and an empty second sentence adds nothing.
  struct Case {
    const char* name;
    std::string first;
    std::string second;
    std::string joined;
  } cases[] = {
      {"words get a blank", "Hello.|a", "World.|b", "Hello. World.|ab"},
      {"a blank is not doubled", "Hello |a", "World|b", "Hello World|ab"},
      {"two-byte text joins as it is", Cp949("가|a"), Cp949("나|b"), Cp949("가나|ab")},
      {"an empty sentence is dropped", "Hello|a", "|", "Hello|a"},
  };
  for (const Case& c : cases) {
    TextStore store(kBilingual);
    Fill(&store, {"zero|0", c.first, c.second, "last|9"});
    // Joins sentence 3, the second of the pair under test, onto sentence 2.
    ASSERT_EQ(store.JoinSentences(3, 0, 0), 0) << c.name;
    EXPECT_EQ(Document(store), (std::vector<std::string>{"zero|0", c.joined, "last|9"}))
        << c.name;
    BlockRange range;
    ASSERT_EQ(store.UndoLastEdit(&range), 0) << c.name;
    EXPECT_EQ(Document(store),
              (std::vector<std::string>{"zero|0", c.first, c.second, "last|9"}))
        << c.name;
    // Undo reports the restored block as starting at sentence 2, where the joined sentence stood.
    EXPECT_EQ(range.firstSentence, 2u) << c.name;
  }
  TextStore store(kBilingual);
  Fill(&store, {"one|1"});
  // Joining the first sentence, which has nothing before it, and joining a number past the end
  // both return 0 and leave the single sentence alone.
  EXPECT_EQ(store.JoinSentences(1, 0, 0), 0);
  EXPECT_EQ(store.JoinSentences(5, 0, 0), 0);
  EXPECT_EQ(store.GetSentenceCount(), 1u);
  // A join whose source would pass 1024 bytes is refused whole; the blank
  // put between the two counts, and only when it is put in.
  struct Limit {
    const char* name;
    std::string first;
    std::string second;
    int16_t result;
  } limits[] = {
      {"1100 bytes", std::string(600, 'a'), std::string(500, 'b'), -100},
      {"1024 bytes with the blank", std::string(600, 'a'), std::string(423, 'b'), 0},
      {"1025 bytes with the blank", std::string(600, 'a'), std::string(424, 'b'), -100},
      {"1024 bytes, no blank needed", std::string(599, 'a') + " ", std::string(424, 'b'),
       0},
  };
  // 600 + 1 + 423 = 1024 fits and 600 + 1 + 424 = 1025 is refused; 599 + 424 with the first text's
  // own blank is 1024 and fits, since no blank is added.
  for (const Limit& c : limits) {
    TextStore full(kBilingual);
    Fill(&full, {c.first + "|x", c.second + "|y"});
    EXPECT_EQ(full.JoinSentences(2, 0, 0), c.result) << c.name;
    EXPECT_EQ(full.GetSentenceCount(), c.result == 0 ? 1u : 2u) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(full.GetSentenceByteLength(1, 1, 0), 1024) << c.name;
    }
  }
}

TEST(TextStoreTest, JoinMergesWordListsUpToThirtyOne) {
  TextStore store(kBilingual);
  // The span list is attached so that joins can merge word lists; the same list object serves both
  // stores in this test.
  MarkedSpanList spans(&store, kBilingual);
  store.AttachSpanList(&spans);
  // StoreWordList returns the number of the stored list; lists of 20, 12 and 11 words set up one
  // merge over the 31-word cap and one exactly at it.
  const int twenty = spans.StoreWordList(WordList(20).data(),
                                         static_cast<uint32_t>(WordList(20).size()));
  const int twelve = spans.StoreWordList(WordList(12).data(),
                                         static_cast<uint32_t>(WordList(12).size()));
  const int eleven = spans.StoreWordList(WordList(11).data(),
                                         static_cast<uint32_t>(WordList(11).size()));
  ASSERT_GT(eleven, 0);

  Fill(&store, {"first|1", "second|2"});
  store.SetSentenceWordList(1, static_cast<uint16_t>(twenty));
  store.SetSentenceWordList(2, static_cast<uint16_t>(twelve));
  // 20 + 12 = 32 words passes 31, so the join returns -999 and changes nothing; with the third
  // argument 1 it goes through, and sentence 1 keeps the list of 20.
  EXPECT_EQ(store.JoinSentences(2, 0, 0), -999);
  EXPECT_EQ(Document(store), (std::vector<std::string>{"first|1", "second|2"}));
  ASSERT_EQ(store.JoinSentences(2, 0, 1), 0);
  EXPECT_EQ(store.GetSentenceWordList(1), twenty);

  TextStore merged(kBilingual);
  merged.AttachSpanList(&spans);
  Fill(&merged, {"first|1", "second|ab"});
  merged.SetSentenceWordList(1, static_cast<uint16_t>(twenty));
  merged.SetSentenceWordList(2, static_cast<uint16_t>(eleven));
  // The second sentence's spans 1 and 11 (source and translation).
  merged.SetCellUser(2, 1, 1 << 3, 0);
  merged.SetCellAttribute(2, 1, kPlainAttribute | kMarkLayer1 | kMarkLayer1Word, 0);
  merged.SetCellUser(2, 2, 11 << 3, 1);
  // 20 + 11 = 31 fits, so the lists merge and the second sentence's spans are renumbered past the
  // first list's 20 words: span 1 becomes 21 and span 11 becomes 31.
  ASSERT_EQ(merged.JoinSentences(2, 1, 0), 0);
  const int list = merged.GetSentenceWordList(1);
  EXPECT_EQ(spans.WordCount(static_cast<uint16_t>(list)), 31);
  EXPECT_EQ(Document(merged), (std::vector<std::string>{"first second|1ab"}));
  EXPECT_EQ(merged.GetSpanIndexAt(1, 7, 0, 1), 21);  // 's' of "second"
  EXPECT_EQ(merged.GetSpanIndexAt(1, 3, 1, 1), 31);
}

TEST(TextStoreTest, CellEditUndoAndCommit) {
  TextStore store(kBilingual);
  Fill(&store, {"abc|xyz", "def|uvw"});
  // A translation attribute is set and then committed, so the undo of the later source edit must
  // restore it rather than clear it.
  store.SetCellAttribute(1, 1, 0x4D2, 1);
  store.CommitEditSentence();
  CellInfo info;
  info.cell = 0x5A00;
  // The cell goes in after the first source cell, as the expected "aZbc" shows.
  ASSERT_EQ(store.InsertCellInfo(1, 1, info, 0), 0);
  EXPECT_EQ(SideText(store, 1, 0), "aZbc");
  // The source edit reset the translation's marks.
  EXPECT_EQ(store.GetCellAttribute(1, 1, 1), kPlainAttribute);
  EXPECT_TRUE(store.GetSentenceFlags(1) & kSentenceChanged);
  BlockRange range;
  ASSERT_EQ(store.UndoLastEdit(&range), 0);
  EXPECT_EQ(Document(store), (std::vector<std::string>{"abc|xyz", "def|uvw"}));
  EXPECT_EQ(store.GetCellAttribute(1, 1, 1), 0x4D2);
  // Undo also restores the sentence's flags, so kSentenceChanged is gone again.
  EXPECT_EQ(store.GetSentenceFlags(1), 0);
  EXPECT_EQ(range.lastSentence, 1u);

  // Once another sentence is edited the first edit is committed for good.
  ASSERT_EQ(store.DeleteCell(1, 1, 0), 0);
  ASSERT_EQ(store.SetCellAttribute(2, 1, 0x111, 0), 0);
  EXPECT_EQ(store.GetLastEditKind(), 0);
  EXPECT_EQ(store.UndoLastEdit(&range), -1);
  EXPECT_EQ(SideText(store, 1, 0), "bc");
}

TEST(TextStoreTest, DeletingEverySentenceLeavesOneAndUndoBringsThemBack) {
  TextStore store(kBilingual);
  // A full table of 9999 pairs, each source naming its index so that order can be checked after
  // undo.
  for (uint32_t i = 0; i < kMaxSentences; ++i) {
    ASSERT_EQ(store.InsertSentencePair(i, Cells("s" + std::to_string(i)), Cells("t"),
                                       nullptr, 0, 0),
              0);
  }
  BlockRange all{19, 1, 0, 0, kMaxSentences, 0, 1};
  Caret caret;
  // The store keeps one empty pair rather than none, and its sentence limit is unchanged
  // afterwards.
  EXPECT_GT(store.DeleteBlock(all, &caret), 0);
  EXPECT_EQ(Document(store), (std::vector<std::string>{"|"}));
  EXPECT_EQ(store.maxSentences(), kMaxSentences);
  EXPECT_EQ(caret.sentence, 2u);
  BlockRange range;
  // Undo brings all 9999 sentences back in order, s0 to s9998, in place of the empty pair.
  ASSERT_EQ(store.UndoLastEdit(&range), 0);
  ASSERT_EQ(store.GetSentenceCount(), kMaxSentences);
  EXPECT_EQ(SideText(store, 1, 0), "s0");
  EXPECT_EQ(SideText(store, kMaxSentences, 0), "s9998");
}

TEST(TextStoreTest, FailedBlockDeletionKeepsTheSentenceLimit) {
  TextStore store(kBilingual);
  WorkFile* work = editor_fixtures::PrivateWorkFile(1, false);
  ASSERT_NE(work, nullptr);
  store.AttachWorkFile(work);
  Fill(&store, {"a|1", "b|2"});
  // A work file whose table cannot grow refuses the empty sentence that the
  // deletion of everything puts in front.
  const int32_t count = work->entryCount;
  // The real count and capacity are kept and put back before any check, so the document read and
  // WorkFileClose below see the true table.
  const int32_t capacity = work->entryCapacity;
  work->entryCount = work->entryCapacity = INT32_MAX / 4 + 1;
  BlockRange all{19, 1, 0, 0, 2, 0, 1};
  Caret caret;
  // -1000 reports the work file's refusal; the store must leave both sentences and its limit as
  // they were.
  EXPECT_EQ(store.DeleteBlock(all, &caret), -1000);
  work->entryCount = count;
  work->entryCapacity = capacity;
  EXPECT_EQ(store.maxSentences(), kMaxSentences);
  EXPECT_EQ(Document(store), (std::vector<std::string>{"a|1", "b|2"}));
  WorkFileClose(work);
}

TEST(TextStoreTest, BlockDeletionKindsAndUndo) {
  // deleted counts cells: "wo" of "two" is 2; the sources of 1 and 2 are 3 + 3 = 6; the
  // translations of 2 and 3 are 1 + 1 = 2; both columns of 2 and 3 are 3 + 1 + 5 + 1 = 10. The
  // kind-4 range removes nothing.
  struct Case {
    const char* name;
    BlockRange range;
    int deleted;
    std::vector<std::string> after;
  } cases[] = {
      {"cells of a source", {1, 2, 2, 0, 2, 3, 0}, 2, {"one|1", "t|2", "three|3"}},
      {"source column", {17, 1, 0, 0, 2, 0, 0}, 6, {"|1", "|2", "three|3"}},
      {"translation column", {18, 2, 0, 1, 3, 0, 1}, 2, {"one|1", "two|", "three|"}},
      {"both columns", {19, 2, 0, 0, 3, 0, 1}, 10, {"one|1"}},
      {"nothing to delete", {4, 1, 0, 0, 3, 0, 1}, 0, {"one|1", "two|2", "three|3"}},
  };
  for (const Case& c : cases) {
    TextStore store(kBilingual);
    Fill(&store, {"one|1", "two|2", "three|3"});
    Caret caret;
    EXPECT_EQ(store.DeleteBlock(c.range, &caret), c.deleted) << c.name;
    EXPECT_EQ(Document(store), c.after) << c.name;
    // An empty deletion records no undo step, so undo is not tried.
    if (c.deleted == 0) continue;
    BlockRange range;
    ASSERT_EQ(store.UndoLastEdit(&range), 0) << c.name;
    EXPECT_EQ(Document(store), (std::vector<std::string>{"one|1", "two|2", "three|3"}))
        << c.name;
  }
}

TEST(TextStoreTest, BlockDeletionThenTypingUndoesAsOne) {
  TextStore store(kBilingual);
  Fill(&store, {"abcdef|x"});
  Caret caret;
  // Removes cells 2 to 4 of "abcdef", three cells, leaving "aef".
  ASSERT_EQ(store.DeleteBlock({1, 1, 2, 0, 1, 4, 0}, &caret), 3);
  CellInfo info;
  info.cell = 0x5A00;
  ASSERT_EQ(store.InsertCellInfo(1, 1, info, 0), 0);
  // Typing right after a block deletion is folded into the same edit, so its kind carries both
  // bits and one undo takes back both.
  EXPECT_EQ(store.GetLastEditKind(), kEditBlockDelete | kEditCells);
  EXPECT_EQ(SideText(store, 1, 0), "aZef");
  BlockRange range;
  ASSERT_EQ(store.UndoLastEdit(&range), 0);
  EXPECT_EQ(SideText(store, 1, 0), "abcdef");
  EXPECT_EQ(range.kind, 1);
}

TEST(TextStoreTest, PastedCellsUndo) {
  TextStore store(kBilingual);
  Fill(&store, {"abc|x"});
  // InsertCells puts "XY" after the first cell. The undo step comes from the RecordInsertUndo call
  // that follows, given the pasted cells 2 to 3 of sentence 1.
  ASSERT_EQ(store.InsertCells(1, 1, Cells("XY"), 0, 1), 0);
  EXPECT_EQ(SideText(store, 1, 0), "aXYbc");
  ASSERT_EQ(store.RecordInsertUndo({1, 1, 2, 0, 1, 3, 0}), 0);
  BlockRange range;
  ASSERT_EQ(store.UndoLastEdit(&range), 0);
  EXPECT_EQ(SideText(store, 1, 0), "abc");
  EXPECT_EQ(range.lastSentence, 1u);
  EXPECT_EQ(range.lastCell, 2);
}

TEST(TextStoreTest, JoinUndoBringsBackTheSentencesWorkFileEntry) {
  TextStore store(kBilingual);
  WorkFile* work = editor_fixtures::PrivateWorkFile(2, false);
  ASSERT_NE(work, nullptr);
  store.AttachWorkFile(work);
  Fill(&store, {"a|1", "b|2"});
  // WriteSentenceExtra returns 1 on success; the entry holds value 77, data "data" and spans "sp".
  ASSERT_EQ(store.WriteSentenceExtra(2, 77, "data", 4, "sp", 2), 1);
  ASSERT_EQ(store.JoinSentences(2, 0, 0), 0);
  // The join removes sentence 2's work-file entry, so undo must put it back with its contents.
  EXPECT_EQ(work->entryCount, 1);
  BlockRange range;
  ASSERT_EQ(store.UndoLastEdit(&range), 0);
  uint16_t value = 0;
  char data[8];
  // The lengths go in as buffer capacities and come back as the stored sizes.
  uint32_t data_length = sizeof data;
  char spans[8];
  uint32_t spans_length = sizeof spans;
  ASSERT_EQ(store.ReadSentenceExtra(2, &value, data, &data_length, spans, &spans_length),
            1);
  EXPECT_EQ(value, 77);
  EXPECT_EQ(std::string(data, data_length), "data");
  EXPECT_EQ(std::string(spans, spans_length), "sp");
  WorkFileClose(work);
}

// The sentences' translation data and packed spans as their work-file
// entries hold them ("value:data:spans"), sentence by sentence.
std::vector<std::string> Extras(TextStore* store) {
  std::vector<std::string> extras;
  for (uint32_t n = 1; n <= store->GetSentenceCount(); ++n) {
    uint16_t value = 0;
    char data[16];
    uint32_t data_length = sizeof data;
    char spans[16];
    uint32_t spans_length = sizeof spans;
    // A failed read is recorded in its sentence's place rather than skipped, so indices stay
    // aligned with sentence numbers.
    if (store->ReadSentenceExtra(n, &value, data, &data_length, spans, &spans_length) !=
        1) {
      extras.push_back("<unreadable>");
      continue;
    }
    extras.push_back(std::to_string(value) + ":" + std::string(data, data_length) + ":" +
                     std::string(spans, spans_length));
  }
  return extras;
}

TEST(TextStoreTest, BlockDeletionUndoBringsBackEachSentencesWorkFileEntry) {
  struct Case {
    const char* name;
    BlockRange range;
  } cases[] = {
      {"middle sentences", {19, 2, 0, 0, 3, 0, 1}},
      {"every sentence", {19, 1, 0, 0, 4, 0, 1}},
      {"source column", {17, 1, 0, 0, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    TextStore store(kBilingual);
    WorkFile* work = editor_fixtures::PrivateWorkFile(3, false);
    ASSERT_NE(work, nullptr);
    store.AttachWorkFile(work);
    Fill(&store, {"a|1", "b|2", "c|3", "d|4"});
    // Sentence n gets value 10 + n, data "unit" + n and spans "sp" + n, so an entry that comes
    // back to the wrong sentence shows.
    for (uint32_t n = 1; n <= 4; ++n) {
      const std::string data = "unit" + std::to_string(n);
      const std::string spans = "sp" + std::to_string(n);
      ASSERT_EQ(store.WriteSentenceExtra(n, static_cast<uint16_t>(10 + n), data.data(),
                                         static_cast<uint32_t>(data.size()), spans.data(),
                                         static_cast<uint32_t>(spans.size())),
                1);
    }
    const std::vector<std::string> before = Extras(&store);
    Caret caret;
    ASSERT_GT(store.DeleteBlock(c.range, &caret), 0) << c.name;
    BlockRange range;
    ASSERT_EQ(store.UndoLastEdit(&range), 0) << c.name;
    EXPECT_EQ(Document(store), (std::vector<std::string>{"a|1", "b|2", "c|3", "d|4"}))
        << c.name;
    EXPECT_EQ(Extras(&store), before) << c.name;
    // The entries that came back still own their slots: rewriting one leaves
    // the others as they were.
    ASSERT_EQ(store.WriteSentenceExtra(2, 12, "new", 3, "", 0), 1);
    // Extras is indexed from 0, so [1] is sentence 2 and [2] is sentence 3.
    EXPECT_EQ(Extras(&store)[2], before[2]) << c.name;
    EXPECT_EQ(Extras(&store)[1], "12:new:") << c.name;
    WorkFileClose(work);
  }
}

TEST(TextStoreTest, OneSidedKinds) {
  // Kind 0x2000 matches neither one-sided kind and gets no cell flags, yet it behaves as a
  // one-sided store in every check below.
  struct Case {
    uint16_t kind;
    uint16_t cellFlags;
  } cases[] = {
      {kStoreOneSide, kCellAttributes}, {kStoreOneSideUser, kCellFlagsMask}, {0x2000, 0}};
  for (const Case& c : cases) {
    TextStore store(c.kind);
    EXPECT_EQ(store.cellFlags(), c.cellFlags);
    EXPECT_FALSE(store.bilingual());
    ASSERT_GE(store.InsertSentence(0, Cells("one"), 0, nullptr, 0, 0, 0), 0);
    ASSERT_GE(store.InsertSentence(1, Cells("two"), 0, nullptr, 0, 0, 0), 0);
    // Pair inserts and sentence flags belong to bilingual stores; on a one-sided store both return
    // -1.
    EXPECT_EQ(store.InsertSentencePair(0, Cells("a"), Cells("b"), nullptr, 0, 0), -1);
    EXPECT_EQ(store.GetSentenceFlags(1), -1);
    ASSERT_EQ(store.SplitSentence(2, 2, 0), 1);
    EXPECT_EQ(SideText(store, 2, 0), "t");
    EXPECT_EQ(SideText(store, 3, 0), "wo");
    BlockRange range;
    // The split is undone, so sentence 2 is "two" again and joining it onto sentence 1 gives "one
    // two" with the blank added.
    ASSERT_EQ(store.UndoLastEdit(&range), 0);
    ASSERT_EQ(store.JoinSentences(2, 0, 0), 0);
    EXPECT_EQ(SideText(store, 1, 0), "one two");
  }
}

// The locked sentences of a range, one by one.
uint32_t RecountLocked(const TextStore& store, uint32_t first, uint32_t last) {
  uint32_t locked = 0;
  for (uint32_t n = first; n <= last; ++n) {
    const int flags = store.GetSentenceFlags(n);
    // flags > 0 skips negative results, such as the -1 of a one-sided store; bit 0 is the lock.
    if (flags > 0 && (flags & 1) != 0) ++locked;
  }
  return locked;
}

// Every range of the document, and ranges that pass its ends.
void ExpectLockCountsAsRecounted(const TextStore& store, const std::string& after) {
  const uint32_t count = store.GetSentenceCount();
  // first starts at 0 and last runs up to two past the end, so ranges at or beyond the table's
  // ends are compared as well.
  for (uint32_t first = 0; first <= count + 1; ++first) {
    for (uint32_t last = first; last <= count + 2; ++last) {
      ASSERT_EQ(store.CountLockedSentences(first, last),
                RecountLocked(store, first, last))
          << "after " << after << ": sentences " << first << " to " << last;
    }
  }
}

void SetLock(TextStore* store, uint32_t n, bool locked) {
  const int flags = store->GetSentenceFlags(n);
  ASSERT_GE(flags, 0) << n;
  // Only bit 0 changes; the sentence's other flag bits are kept.
  store->SetSentenceFlags(n, static_cast<uint16_t>(locked ? flags | 1 : flags & ~1));
}

// The count of locked sentences follows every path that changes a
// sentence's flags or moves sentences: each change of the table is made on
// the document the changes before it left, and the counts are asked after
// each, so that they are both built afresh and kept up to date.
TEST(TextStoreTest, LockCountsFollowEveryChangeOfTheSentences) {
  TextStore store(kBilingual);
  Fill(&store, {"a|1", "b|2", "c|3", "d|4", "e|5", "f|6", "g|7", "h|8", "i|9"});
  BlockRange undone;
  CellInfo typed;
  typed.cell = 0x5A00;
  // Flags 1 makes a sentence inserted with this entry locked.
  const SentenceInfo locked_entry{0, 1};
  struct Change {
    const char* name;
    std::function<void()> make;
  } changes[] = {
      {"locks of 2, 3 and 7",
       [&] {
         for (uint32_t n : {2u, 3u, 7u}) SetLock(&store, n, true);
       }},
      {"typing in the translation of 4", [&] { store.InsertCellInfo(4, 1, typed, 1); }},
      {"the typing undone", [&] { store.UndoLastEdit(&undone); }},
      {"typing in the source of 5", [&] { store.InsertCellInfo(5, 1, typed, 0); }},
      {"the lock of 3 cleared", [&] { SetLock(&store, 3, false); }},
      {"a locked sentence in front",
       [&] { store.InsertSentencePair(0, Cells("x"), Cells("y"), &locked_entry, 0, 0); }},
      {"a sentence after 5",
       [&] { store.InsertSentencePair(5, Cells("x"), Cells(""), nullptr, 0, 0); }},
      {"a locked sentence at the end",
       [&] {
         store.InsertSentencePair(store.GetSentenceCount(), Cells("z"), Cells("w"),
                                  &locked_entry, 0, 0);
       }},
      {"3 split", [&] { store.SplitSentence(3, 1, 0); }},
      {"the split undone", [&] { store.UndoLastEdit(&undone); }},
      {"7 joined to 6", [&] { store.JoinSentences(7, 0, 0); }},
      {"the join undone", [&] { store.UndoLastEdit(&undone); }},
      {"1 deleted", [&] { store.DeleteSentence(1); }},
      {"2 to 4 deleted whole",
       [&] {
         Caret caret;
         store.DeleteBlock({19, 2, 0, 0, 4, 0, 1}, &caret);
       }},
      {"the deletion undone", [&] { store.UndoLastEdit(&undone); }},
      {"the translations of 2 and 5 rewritten",
       [&] {
         store.BeginRewrite();
         store.RewriteSide(2, Cells("r"), 1);
         store.RewriteSide(5, Cells("s"), 1);
       }},
      {"the rewrite undone", [&] { store.UndoLastEdit(&undone); }},
      {"the store emptied", [&] { store.ClearTextStore(); }},
      {"a new document",
       [&] {
         Fill(&store, {"a|1", "b|2", "c|3"});
       }},
      {"the lock of 2", [&] { SetLock(&store, 2, true); }},
  };
  ExpectLockCountsAsRecounted(store, "the first document");
  for (const Change& change : changes) {
    change.make();
    ExpectLockCountsAsRecounted(store, change.name);
  }
  // After ClearTextStore and a fresh three-sentence document only sentence 2 is locked, so no
  // count from the earlier table survives the clear.
  EXPECT_EQ(store.CountLockedSentences(1, 3), 1u);
}

// Many changes in a random order (always the same one), each checked on a
// few ranges: a count kept wrong after some order of changes shows here.
TEST(TextStoreTest, LockCountsStayExactOverManyChanges) {
  TextStore store(kBilingual);
  // A fixed seed gives the same order of changes on every run, so a failing step can be replayed.
  std::mt19937 random(37);
  // pick(below) draws uniformly from 0 to below - 1.
  auto pick = [&](uint32_t below) {
    return std::uniform_int_distribution<uint32_t>(0, below - 1)(random);
  };
  for (int i = 0; i < 40; ++i) {
    const SentenceInfo info{0, static_cast<uint16_t>(pick(2))};
    store.InsertSentencePair(store.GetSentenceCount(), Cells("s"), Cells("t"), &info, 0,
                             0);
  }
  BlockRange undone;
  for (int step = 0; step < 3000; ++step) {
    const uint32_t count = store.GetSentenceCount();
    const uint32_t n = 1 + pick(count);
    // Seven choices: 0 and 1 set or clear a lock, 2 inserts, 3 deletes, 4 splits at position 1 (an
    // empty sentence in front), 5 joins and 6 undoes. Inserts and splits stop at 80 sentences and
    // deletions at 5.
    switch (pick(7)) {
      case 0:
      case 1:
        SetLock(&store, n, pick(2) == 0);
        break;
      case 2: {
        const SentenceInfo info{0, static_cast<uint16_t>(pick(2))};
        if (count < 80)
          store.InsertSentencePair(pick(count + 1), Cells("n"), Cells(""), &info, 0, 0);
        break;
      }
      case 3:
        if (count > 5) store.DeleteSentence(n);
        break;
      case 4:
        if (count < 80) store.SplitSentence(n, 1, 0);
        break;
      case 5:
        if (n > 1) store.JoinSentences(n, 0, 0);
        break;
      default:
        store.UndoLastEdit(&undone);
        break;
    }
    const uint32_t now = store.GetSentenceCount();
    for (int k = 0; k < 3; ++k) {
      const uint32_t first = 1 + pick(now);
      // last is drawn from first to now, so every checked range lies inside the table.
      const uint32_t last = first + pick(now - first + 1);
      ASSERT_EQ(store.CountLockedSentences(first, last),
                RecountLocked(store, first, last))
          << "step " << step << ": sentences " << first << " to " << last;
    }
  }
}

// An HTML page's sentences are never locked: bit 0 is not stored.
TEST(TextStoreTest, AnHtmlPageCountsNoLocks) {
  TextStore store(kStoreBilingualHtml | kStorePairedSides);
  Fill(&store, {"a|1", "b|2"});
  // Bit 0 is set but not kept, so the count is 0; a one-sided store counts no locks either.
  store.SetSentenceFlags(1, 1);
  EXPECT_EQ(store.CountLockedSentences(1, 2), 0u);
  TextStore plain(kStoreOneSide);
  EXPECT_EQ(plain.CountLockedSentences(1, 2), 0u);
}

}  // namespace
