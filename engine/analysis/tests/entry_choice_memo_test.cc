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
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/analysis/parse_builder.h"
#include "engine/analysis/parse_printing.h"
#include "engine/analysis/slot_matching.h"
#include "engine/control/engine_entry.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

namespace fs = std::filesystem;

std::string Analysis(const std::string& cp949, int count) {
  PrintOptions options;
  options.serialized = true;
  options.count = count;
  std::string out;
  PrintAnalysis(cp949.c_str(), options, &out);
  return out;
}

// The sentences of both sets and a quarter of the longer licence lines.
std::vector<std::string> Sentences() {
  std::vector<std::string> sentences;
  test_files::AddSetSentences(std::string(VELL_SOURCE_DIR) + "/data/testset/dev.tsv",
                              &sentences);
  test_files::AddSetSentences(std::string(VELL_SOURCE_DIR) + "/data/testset/tech.tsv",
                              &sentences);
  int n = 0;
  for (const fs::path& p : test_files::LicenceFiles()) {
    std::ifstream in(p);
    std::string line;
    while (std::getline(in, line)) {
      if (std::count(line.begin(), line.end(), ' ') < 8) continue;
      if (++n % 4 == 0) sentences.push_back(line);
    }
  }
  return sentences;
}

class EntryChoiceMemo : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, EngInit(VELL_DATA_DIR)); }
  void TearDown() override {
    SetEntryChoiceMemo(true);
    EngEnd();
  }
};

TEST_F(EntryChoiceMemo, GivesTheParsesOfChoosingEveryWordAfresh) {
  std::vector<std::string> sentences = Sentences();
  ASSERT_GT(sentences.size(), 600u);
  int64_t chosen = 0;
  int64_t repeated = 0;
  for (const std::string& sentence : sentences) {
    std::string cp949;
    if (!text_encoding::Utf8ToCp949(sentence, &cp949).ok) continue;
    for (int count : {1, kMaxParseTrees}) {
      SetEntryChoiceMemo(false);
      std::string without = Analysis(cp949, count);
      BuildCounts built = LastBuildCounts();
      SetEntryChoiceMemo(true);
      std::string with = Analysis(cp949, count);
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
    std::string without = Analysis(cp949, kMaxParseTrees);
    SetEntryChoiceMemo(true);
    std::string with = Analysis(cp949, kMaxParseTrees);
    EXPECT_EQ(without, with) << row.english;
    EXPECT_GT(LastEntryMemoCounts().repeated, 0) << row.english;
    EXPECT_GE(WordChoices(with, row.word, row.tag).size(), 2u) << row.english;
  }
}

}  // namespace
