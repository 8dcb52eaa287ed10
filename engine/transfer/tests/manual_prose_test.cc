// Shapes of manual prose that read word by word had left the sentence in
// fragments: a relative adverb after its noun, and set phrases of several
// words that say one thing.

#include <gtest/gtest.h>

#include <iterator>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class ManualProse : public SentenceRowsTest {};

// "where" after a noun opens a clause that stands before the noun, the
// adverb unsaid; "when" after an object still says when the verb happens.
TEST_F(ManualProse, ARelativeAdverbOpensAClauseBeforeItsNoun) {
  const Row rows[] = {
      {"Colors are stored in images where the precision is high.",
       "색은 정밀도가 높은 이미지에 저장된다."},
      {"I know the place where you live.", "나는 네가 사는 장소를 안다."},
      {"You see the file when you open it.", "너는 그것을 열면 파일을 본다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A set phrase is one adverbial or one preposition, not its words apart
// (켜져 있는 ... 날다 for "on the fly", 을 위하여 지금 for "for now").
TEST_F(ManualProse, SetPhrasesAreOneUnit) {
  const Row rows[] = {
      {"For now, open the image.", "지금은, 이미지를 열어라."},
      {"First of all, open the image.", "우선, 이미지를 열어라."},
      {"It changes the size on the fly.", "그것은 크기를 즉석에서 바꾼다."},
      {"The result differs depending on your platform.",
       "결과는 너의 플랫폼에 따라 차이가 난다."},
      {"On the other hand, the file is small.", "반면에, 파일은 작다."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
