// The entry of a word is chosen once for each surroundings that it meets in
// the trees of a sentence and taken again in the trees where it meets them
// again.  The trees must be those of choosing every word afresh: over the
// development sets and the licence texts, with the built dictionary, every
// serialized parse (all fields, the ten best and the best alone) is compared
// with the memo off and on.  A word that meets other surroundings in another
// tree of the same sentence chooses again: a key that left out a part of
// what the choice reads would hand it the first tree's choice.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/analysis/parse_builder.h"
#include "engine/analysis/parse_printing.h"
#include "engine/analysis/slot_matching.h"
#include "engine/analysis/tests/parse_sets.h"
#include "engine/analysis/word_entries.h"
#include "engine/control/engine_entry.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/lookup_pass.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

namespace fs = std::filesystem;

using parse_sets::SerializedParses;

class EntryChoiceMemo : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, EngInit(VELL_DATA_DIR)); }
  void TearDown() override {
    SetEntryChoiceMemo(true);
    EngEnd();
  }
};

TEST_F(EntryChoiceMemo, GivesTheParsesOfChoosingEveryWordAfresh) {
  std::vector<std::string> sentences = parse_sets::SetAndLicenceSentences();
  ASSERT_GT(sentences.size(), 600u);
  int64_t chosen = 0;
  int64_t repeated = 0;
  for (const std::string& sentence : sentences) {
    std::string cp949;
    if (!text_encoding::Utf8ToCp949(sentence, &cp949).ok) continue;
    for (int count : {1, kMaxParseTrees}) {
      SetEntryChoiceMemo(false);
      std::string without = SerializedParses(cp949, count);
      BuildCounts built = LastBuildCounts();
      SetEntryChoiceMemo(true);
      std::string with = SerializedParses(cp949, count);
      BuildCounts counts = LastBuildCounts();
      EntryMemoCounts memo = LastEntryMemoCounts();
      ASSERT_EQ(without, with) << sentence << " (" << count << " wanted)";
      ASSERT_EQ(built.trees_built, counts.trees_built) << sentence;
      ASSERT_EQ(built.fits_given_up, counts.fits_given_up) << sentence;
      chosen += memo.chosen;
      repeated += memo.repeated;
    }
  }
  // Most words with frames (three in four) meet the surroundings of an
  // earlier tree.
  EXPECT_GT(repeated, 2 * chosen);
}

// What the ten best trees of |analysis| show of word |word| read with tag
// |tag|: its entry, features, mask and translation (its index and first slot,
// which move with the tree's shape, left out), once for each distinct line.
std::set<std::string> WordChoices(const std::string& analysis, const std::string& word,
                                  const std::string& tag) {
  std::set<std::string> choices;
  std::istringstream in(analysis);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind, index, text, word_tag, entry_label, entry, slot_label, slot;
    fields >> kind >> index >> text >> word_tag >> entry_label >> entry >> slot_label >>
        slot;
    if (kind != "word" || text != word || word_tag != tag) continue;
    std::string rest;
    std::getline(fields, rest);
    choices.insert(entry + rest);
  }
  return choices;
}

// Sentences whose trees give a word other fillers from one tree to the next,
// so that the same reading of it chooses another sense or keeps other
// candidates; the word's choice in the first surroundings is kept, and a key
// that left out what tells the two apart would hand it to the other trees.
TEST_F(EntryChoiceMemo, AWordInOtherSurroundingsChoosesAgain) {
  struct Row {
    const char* english;
    const char* word;
    const char* tag;
  };
  const Row rows[] = {
      // runs the company (운영) / runs ... with his brother (실행)
      {"The man runs the company with his brother.", "runs", "vt1s"},
      // called the doctor a fool: object and complement, or one object
      {"He called the doctor a fool in the meeting.", "called", "vt8c"},
      {"The user can save the file that he opened in the editor.", "save", "it1"},
  };
  for (const Row& row : rows) {
    std::string cp949 = text_encoding::Cp949(row.english);
    SetEntryChoiceMemo(false);
    std::string without = SerializedParses(cp949, kMaxParseTrees);
    SetEntryChoiceMemo(true);
    std::string with = SerializedParses(cp949, kMaxParseTrees);
    EXPECT_EQ(without, with) << row.english;
    EXPECT_GT(LastEntryMemoCounts().repeated, 0) << row.english;
    EXPECT_GE(WordChoices(with, row.word, row.tag).size(), 2u) << row.english;
  }
}

// A tree built by hand over the readings of "We took the <object>.": the verb
// (node 1) with its subject (node 2) and object (node 3).
struct HandTree {
  std::string sentence;
  std::vector<uint8_t> reading_buffer = std::vector<uint8_t>(65536);
  const Reading* readings = nullptr;
  int32_t reading_count = 0;
  int32_t object_candidates = 0;
  BuiltTree tree = {};
};

// The reading of |text| whose tag starts with |tag|; -1 for none.
int32_t FindReading(const HandTree& h, const std::string& text, const std::string& tag) {
  for (int32_t i = 0; i < h.reading_count; ++i) {
    const Reading& r = h.readings[i];
    char buffer[kPosTagSize];
    FormatPosTag(static_cast<PosCode>(r.posCode), buffer);
    std::string shown(buffer);
    shown.erase(0, shown.find_first_not_of(' '));
    if (h.sentence.compare(r.start, r.length, text) == 0 && shown.rfind(tag, 0) == 0)
      return i;
  }
  return -1;
}

void SetNode(BuiltTree* t, int n, uint8_t internal, char category, int parent, int next,
             int child, int word) {
  SerializedNode& node = t->nodes[n];
  node.parent = parent < 0 ? kSerializedNone : static_cast<uint16_t>(parent);
  node.next = next < 0 ? kSerializedNone : static_cast<uint16_t>(next);
  node.child = child < 0 ? kSerializedNone : static_cast<uint16_t>(child);
  node.word = word < 0 ? 0 : static_cast<uint16_t>(word);
  node.word_count = word < 0 ? 0 : 1;
  node.category = static_cast<uint8_t>(category);
  t->internal[n] = internal;
  if (word >= 0) t->word_node[word] = static_cast<uint16_t>(n);
}

// Word |w| of reading |reading| as the builder first writes it: the
// reading's own sense and every candidate in its mask.  The number of its
// candidates.
int32_t SetWord(BuiltTree* t, const HandTree& h, int w, int32_t reading) {
  SerializedWord& word = t->words[w];
  word = SerializedWord{};
  word.reading = static_cast<uint16_t>(reading);
  word.first_slot = static_cast<int16_t>(kSerializedNone);
  WordCandidates scratch;
  const WordCandidates* cands = nullptr;
  if (CachedWordCandidates(h.readings, reading, &scratch, &cands) < 0) return 0;
  word.candidate_mask = FullCandidateMask(cands->count);
  word.entry = cands->count > 0
                   ? cands->sections.readings[h.readings[reading].readingIndex].frame_rep
                   : 0;
  return cands->count;
}

// Looks up "We took the <object>." and builds the tree; false when a word
// has no reading of the kind the tree wants.
bool BuildHandTree(const std::string& object, HandTree* h) {
  h->sentence = "We took the " + object + ".";
  int16_t start = 0;
  auto length = static_cast<int16_t>(h->sentence.size());
  Status count = LookUpSentence(h->sentence.c_str(), h->reading_buffer.data(),
                                static_cast<int32_t>(h->reading_buffer.size()), &start,
                                &length, 0x08, 1);
  if (count <= 0) return false;
  h->readings = reinterpret_cast<const Reading*>(h->reading_buffer.data());
  h->reading_count = count;
  ResetCandidateCache();
  ResetEntryChoiceMemo();
  const int32_t took = FindReading(*h, "took", "vt");
  const int32_t we = FindReading(*h, "We", "prn");
  const int32_t noun = FindReading(*h, object, "no");
  if (took < 0 || we < 0 || noun < 0) return false;
  BuiltTree& t = h->tree;
  t.node_count = 4;
  t.word_count = 3;
  t.slot_count = 0;
  SetNode(&t, 0, 0, '1', -1, -1, 1, -1);
  SetNode(&t, 1, 16, 'V', 0, -1, 2, 0);
  SetNode(&t, 2, 21, 'S', 1, 3, -1, 1);
  SetNode(&t, 3, 22, 'O', 1, -1, -1, 2);
  SetWord(&t, *h, 0, took);
  SetWord(&t, *h, 1, we);
  h->object_candidates = SetWord(&t, *h, 2, noun);
  return true;
}

// What ChooseEntries gives for a tree: the score, then every word's entry,
// mask, features, slot and filler mark, and the slots.
std::string Choice(BuiltTree t, const HandTree& h) {
  int32_t score = 0;
  Status st = ChooseEntries(&t, TreeReadings{h.readings, h.reading_count}, &score);
  std::ostringstream out;
  out << "status " << st << " score " << score;
  for (int w = 0; w < t.word_count; ++w)
    out << " | " << t.words[w].entry << ' ' << t.words[w].candidate_mask << ' '
        << t.words[w].features << ' ' << t.words[w].first_slot << ' '
        << t.words[w].filler;
  for (int s = 0; s < t.slot_count; ++s)
    out << " / " << t.slots[s].letter << static_cast<int>(t.slots[s].flags) << ' '
        << t.slots[s].node;
  return out.str();
}

// Chooses the entries of |base| and then of |other| with the memo kept
// between them: |other| must come out as when chosen afresh.  Whether the
// two trees' choices differ (else the comparison shows nothing).
bool ExpectOwnChoice(const HandTree& h, const BuiltTree& base, const BuiltTree& other,
                     const std::string& part) {
  ResetEntryChoiceMemo();
  std::string first = Choice(base, h);
  ResetEntryChoiceMemo();
  std::string afresh = Choice(other, h);
  ResetEntryChoiceMemo();
  Choice(base, h);
  std::string after = Choice(other, h);
  EXPECT_EQ(afresh, after) << part << ": " << h.sentence;
  return first != afresh;
}

// Each part of what the verb's choice reads, changed alone from one tree to
// the other, changes the choice; chosen in the first tree and then in the
// other, the other's choice is its own, as when it is chosen afresh.  (The
// other parts of the key change with the sentences of the tests above.)
TEST_F(EntryChoiceMemo, EachPartOfTheSurroundingsTellsTheChoicesApart) {
  static HandTree h;
  ASSERT_TRUE(BuildHandTree("book", &h));
  const BuiltTree& base = h.tree;
  auto* other = new BuiltTree(base);
  other->words[0].candidate_mask = 0;
  EXPECT_TRUE(ExpectOwnChoice(h, base, *other, "the verb's candidate mask"));
  // The object's head a verb node of the same word: the same filler word,
  // of class V instead of N.
  *other = base;
  other->nodes[3].child = 4;
  other->nodes[4] = other->nodes[3];
  other->nodes[4].parent = 3;
  other->nodes[4].child = kSerializedNone;
  other->nodes[4].next = kSerializedNone;
  other->internal[4] = 16;
  other->node_count = 5;
  EXPECT_TRUE(ExpectOwnChoice(h, base, *other, "the object's class"));
  // The object's sense as chosen so far (the codes that the verb's frames
  // test): a noun of several senses, one of them a living thing, which
  // "took" wants as the one it takes along.
  bool differs = false;
  for (const char* noun : {"mouse", "guide", "judge"}) {
    if (!BuildHandTree(noun, &h) || h.object_candidates < 2) continue;
    WordCandidates scratch;
    const WordCandidates* cands = nullptr;
    ASSERT_GE(CachedWordCandidates(h.readings, h.tree.words[2].reading, &scratch, &cands),
              0);
    for (int i = 0; i < cands->count; ++i) {
      *other = h.tree;
      other->words[2].entry = cands->entries[i];
      if (ExpectOwnChoice(h, h.tree, *other, std::string("the object's sense, ") + noun))
        differs = true;
    }
  }
  EXPECT_TRUE(differs) << "no noun whose sense changes the choice of \"took\"";
  delete other;
}

}  // namespace
