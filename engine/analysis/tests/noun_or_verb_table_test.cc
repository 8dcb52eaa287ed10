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

// A compound subject with a participle phrase after it: "files" stays a
// noun (no 제출하다), and the passive is the sentence's own verb.  Only
// "been" opens a participle phrase of be and a participle, so "errors are
// skipped" no longer stands after a noun.
TEST_F(NounOrVerbTable, ACompoundSubjectBeforeAParticipleStaysANoun) {
  const Row rows[] = {
      {"Image files giving errors are skipped.",
       "오류를 일으키는 이미지 파일은 건너뛰어진다."},
      {"Old font files causing crashes are removed.",
       "충돌을 일으키는 오래된 글꼴 파일은 제거된다."},
      {"Brush files containing bad data are ignored.",
       "나쁜 데이터가 들어 있는 붓 파일은 무시된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// The perfect before a participle keeps "been" as its auxiliary: the
// perfect progressive and the perfect passive, with "not" and after
// "had".
TEST_F(NounOrVerbTable, BeenOpensThePerfectBeforeAParticiple) {
  const Row rows[] = {
      {"He has been reading a book.", "그는 책을 읽고 있었다."},
      {"The file has been saved.", "파일은 저장되었다."},
      {"The file has not been moved.", "파일은 옮겨지지 않았다."},
      {"The tool had been running.", "도구가 실행되고 있었다."},
  };
  ExpectRows(rows, std::size(rows));
}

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
