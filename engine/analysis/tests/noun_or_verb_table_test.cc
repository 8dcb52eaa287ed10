// A word that reads as a noun and as a verb ("files", "errors") is the noun
// of its subject when a participle phrase follows it and the finite verb
// comes later.  The team's own sentences through the whole engine on the
// built dictionary folder.

#include <gtest/gtest.h>

#include <iterator>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class NounOrVerbTable : public SentenceRowsTest {};

// "error" is the noun after an adjective and in the plural; as a
// verb it is the rarer reading, kept where nothing else fits.
TEST_F(NounOrVerbTable, ErrorIsTheNounUnlessOnlyAVerbFits) {
  const Row rows[] = {
      {"A common error is a missing file.", "흔한 오류는 없어진 파일이다."},
      {"Errors in the log are listed below.", "로그에 있는 오류는 아래에 나열되어 있다."},
      {"The build errored.", "빌드가 오류가 났다."},
  };
  ExpectRows(rows, std::size(rows));
}

// The finite passive and the perfect keep their auxiliaries.
TEST_F(NounOrVerbTable, FinitePassivesAndPerfectsStay) {
  const Row rows[] = {
      {"The layer was moved by the program.", "레이어는 프로그램에 의해 옮겨졌다."},
      {"The pages have been printed.", "페이지는 인쇄되었다."},
      {"The old files are removed.", "오래된 파일은 제거된다."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
