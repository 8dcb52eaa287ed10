// Entry choice by slot matching: an ambiguous verb takes the sense whose
// frame wants the kind of subject or object that the sentence has.

#include <gtest/gtest.h>

#include <string>

#include "engine/analysis/parse_printing.h"
#include "engine/analysis/tests/analysis_fixture.h"
#include "platform/text_encoding.h"

namespace {

using analysis_fixture::AnalysisEngine;

class SemanticMatching : public AnalysisEngine {};

struct Row {
  const char* english;
  const char* tree;  // the best tree with each word's chosen translation
};

TEST_F(SemanticMatching, AnAmbiguousVerbTakesTheSenseItsFillersFit) {
  const Row rows[] = {
      // eat: an animate subject eats, a substance corrodes.
      {"The dog ate the bone.",
       "(1 (V ate/먹 (S dog/개 (T The/그)) (O bone/뼈 (T the/그)) (Y ./.)))"},
      {"The acid ate the metal.",
       "(1 (V ate/부식시키 (S acid/산 (T The/그)) (O metal/금속 (T the/그)) (Y ./.)))"},
      // run: a human runs an organization, anyone runs a machine.
      {"The man runs the company.",
       "(1 (V runs/운영 (S man/남자 (T The/그)) (O company/회사 (T the/그)) (Y ./.)))"},
      {"The man runs the machine.",
       "(1 (V runs/작동시키 (S man/남자 (T The/그)) (O machine/기계 (T the/그)) (Y "
       "./.)))"},
  };
  for (const Row& row : rows) {
    std::string text = text_encoding::Cp949(row.english);
    std::string line;
    EXPECT_GT(BestTreeLine(text.c_str(), 0, &line, nullptr, kTreeEntries), 0)
        << row.english;
    EXPECT_EQ(row.tree, text_encoding::Utf8(line)) << row.english;
  }
}

// A frame that places every constituent wins over one that leaves the
// second object without a place; a frame that names its preposition takes
// only a phrase of that preposition; a frame that wants a vehicle takes one.
TEST_F(SemanticMatching, FramesPlaceTheirFillers) {
  const Row rows[] = {
      {"He told me a story.",
       "(1 (V told/이야기해 주 (S He/그) (Q me/나) (O story/이야기 (T a/한)) (Y ./.)))"},
      {"He told a story.", "(1 (V told/말 (S He/그) (O story/이야기 (T a/한)) (Y ./.)))"},
      {"He tells the boy a story.",
       "(1 (V tells/이야기해 주 (S He/그) (Q boy/소년 (T the/그)) (O story/이야기 (T "
       "a/한)) "
       "(Y ./.)))"},
      {"I looked at the picture.",
       "(1 (V looked/바라보 (S I/나) (P at/에 (O picture/그림 (T the/그))) (Y ./.)))"},
      {"I looked for the key.",
       "(1 (V looked/찾 (S I/나) (P for/을 위하여 (O key/열쇠 (T the/그))) (Y ./.)))"},
      {"We took the bus.", "(1 (V took/타 (S We/우리) (O bus/버스 (T the/그)) (Y ./.)))"},
      {"We took the book.",
       "(1 (V took/가지고 가 (S We/우리) (O book/책 (T the/그)) (Y ./.)))"},
  };
  for (const Row& row : rows) {
    std::string text = text_encoding::Cp949(row.english);
    std::string line;
    EXPECT_GT(BestTreeLine(text.c_str(), 0, &line, nullptr, kTreeEntries), 0)
        << row.english;
    EXPECT_EQ(row.tree, text_encoding::Utf8(line)) << row.english;
  }
}

}  // namespace
