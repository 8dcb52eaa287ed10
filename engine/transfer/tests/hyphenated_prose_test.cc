// Hyphenated words through the whole engine: an adverb joined to a
// participle says how (잘 문서화된), and the words that manuals make of
// several words with hyphens are one word (끌어서 놓기, 파일 끝), so that
// their sentences parse whole instead of leaving halves behind.

#include <gtest/gtest.h>

#include <iterator>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class HyphenatedProse : public SentenceRowsTest {};

TEST_F(HyphenatedProse, AnAdverbJoinedToAParticipleSaysHow) {
  const Row rows[] = {
      {"It has a well-documented API.", "그것은 잘 문서화된 API가 있다."},
      {"Select the newly-created layer.", "새로 만들어진 층을 선택하라."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(HyphenatedProse, WordsOfSeveralWordsAreOneWord) {
  const Row rows[] = {
      {"Drag-and-drop support has been extended.", "끌어서 놓기 지원은 연장되었다."},
      {"The selector displays an out-of-gamut warning.",
       "선택기는 색 영역을 벗어난 경고를 보여 준다."},
      {"Read the step-by-step guide.", "단계별 안내서를 읽어라."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
