// A quantity "of which" or "of whom" after a clause's comma, through the
// whole engine: the first clause names the things and leads on with 는데,
// the second says what holds of some or all of them, 그중 (among them) or
// 그 (all of them); and the prepositional relatives, whose preposition the
// clause before its noun leaves unsaid.

#include <gtest/gtest.h>

#include <iterator>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class WhichPartProse : public SentenceRowsTest {};

// A past first clause keeps its past before 는데 (보냈는데); a state and a
// copula take theirs (있는데); a denying quantity denies the second verb;
// a passive second clause turned active still follows 는데.
TEST_F(WhichPartProse, AQuantityOfWhichFollowsTheClauseThatNamedTheThings) {
  const Row rows[] = {
      {"The folder has three files, two of which are empty.",
       "폴더는 파일 세 개가 있는데, 그중 두 개는 비어 있다."},
      {"The tool offers several modes, one of which is the default.",
       "도구는 여러 모드를 제공하는데, 그중 하나는 기본값이다."},
      {"She sent four messages, none of which arrived.",
       "그녀는 네 메시지를 보냈는데, 그중 어느 것도 도착하지 않았다."},
      {"The program has many options, some of which are not documented.",
       "프로그램은 많은 옵션이 있는데, 그중 일부는 문서화되지 않는다."},
      {"The page lists old brushes, most of which are small.",
       "페이지는 오래된 붓을 나열하는데, 그중 대부분은 작다."},
      {"The dialog shows two buttons, both of which are disabled.",
       "대화 상자는 버튼 두 개를 보여 주는데, 그 둘 모두가 비활성화되어 있다."},
      {"The menu lists recent images, any of which can be opened.",
       "메뉴는 최근의 이미지를 나열하는데, 그중 어느 것이든 열 수 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// The polite register ends the sentence politely, the joined clause never
// (있는데, not 있습닌데).
TEST_F(WhichPartProse, OnlyTheLastClauseIsPolite) {
  const Row rows[] = {
      {"The folder has three files, two of which are empty.",
       "폴더는 파일 세 개가 있는데, 그중 두 개가 비어 있습니다."},
      {"She sent four messages, none of which arrived.",
       "그녀는 네 메시지를 보냈는데, 그중 어느 것도 도착하지 않았습니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

// The preposition before "which" or "whom" goes with the clause, which
// stands before its noun; "whose" and its noun are the clause's subject or
// object, the owner left unsaid; what a name ends in takes 으로.
TEST_F(WhichPartProse, APrepositionalRelativeStandsBeforeItsNoun) {
  const Row rows[] = {
      {"This is the folder in which the file is saved.",
       "이것은 파일이 저장되는 폴더이다."},
      {"This is the extent to which the image changes.",
       "이것은 이미지가 바뀌는 정도이다."},
      {"The line ends with a semicolon.", "줄은 쌍반점으로 끝난다."},
      {"Choose a file whose name ends in .png.", "이름이 .png로 끝나는 파일을 고르라."},
      {"This is the user whose file you deleted.",
       "이것은 파일을 네가 삭제한 사용자이다."},
      {"The brush uses the foreground color, whose value you can change.",
       "붓은 값을 네가 변경할 수 있는 전경색을 사용한다."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
