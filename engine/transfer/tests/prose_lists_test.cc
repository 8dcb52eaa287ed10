// Lists and joined clauses of long written prose through the whole engine:
// every member of a list but the last ends in the connective of the list's
// coordinator, and Korean writes none of the English commas between them;
// "as" with a past participle says the manner (허용되는 대로).

#include <gtest/gtest.h>

#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class ProseLists : public SentenceRowsTest {};

TEST_F(ProseLists, ListMembersTakeTheCoordinatorsConnective) {
  const Row rows[] = {
      {"They sang, danced, and laughed.", "그들은 노래하고 춤추고 웃었다."},
      {"She opened the door, looked outside, and closed it.",
       "그녀는 문을 열고 밖에 보고 그것을 닫았다."},
      {"You may read, copy, or print the file.",
       "읽거나 복사하거나 파일을 출력할 수 있다."},
      // Nouns: no comma before the last member's particle.
      {"He bought apples, oranges, and milk.", "그는 사과, 오렌지와 우유를 샀다."},
      {"He bought apples, oranges and milk.", "그는 사과, 오렌지와 우유를 샀다."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(ProseLists, AsWithAParticipleSaysTheManner) {
  const Row rows[] = {
      {"You may do it as permitted by law.", "법으로 허용되는 대로 그것을 할 수 있다."},
      {"The files are stored as described in the manual.",
       "파일은 설명서에 설명되는 대로 저장된다."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(ProseLists, ClausesJoinedByASemicolonKeepIt) {
  const Row rows[] = {
      {"We sold the house; they bought a car.",
       "우리는 집을 팔았다; 그들은 자동차를 샀다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A fronted adverbial clause holds for both of the joined clauses after it.
TEST_F(ProseLists, AFrontedClauseBeforeTwoJoinedClauses) {
  const Row rows[] = {
      {"When it rains, we stay at home and the children read books.",
       "비가 오면 우리는 집에 머무르고 아이들은 책을 읽는다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Prepositions of two words: along with, together with (와 함께).
TEST_F(ProseLists, TwoWordPrepositions) {
  const Row rows[] = {
      {"She sent the letter along with a book.", "그녀는 책과 함께 편지를 보냈다."},
      {"He came together with his friend.", "그는 친구와 함께 왔다."},
      {"You may share the file with or without changes.",
       "변화가 있든 없든 파일을 공유할 수 있다."},
      // set off by a comma after the verb phrase
      {"You may use any media, including but not limited to paper and disks.",
       "종이와 디스크를 포함하되 이에 국한되지 않고, 어떤 매체를 사용할 수 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A labelled list item that is a noun phrase takes no particle.
TEST_F(ProseLists, LabelledNounPhraseItems) {
  const Row rows[] = {
      {"b) the source code of the program.", "b) 프로그램의 소스 코드."},
      {"(2) the source code of the program;", "(2) 프로그램의 소스 코드;"},
  };
  ExpectRows(rows, std::size(rows));
}

// "so" after a verb stands for what was said before it: do so, 그렇게 하다.
TEST_F(ProseLists, SoAfterAVerbIsAnAdverb) {
  const Row rows[] = {
      {"If you do so, you must keep the notice.", "그렇게 하면 고지를 유지해야 한다."},
      {"You must do so.", "그렇게 해야 한다."},
      // The conjunction still joins clauses.
      {"It rained, so we stayed at home.", "비가 와서 우리는 집에 머물렀다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Numbered headings and clauses keep their number before them; a noun named
// by a number keeps it behind (section 4); a heading with its date.
TEST_F(ProseLists, NumberedHeadingsAndNumberedNouns) {
  const Row rows[] = {
      {"2.1. You may copy the file.", "2.1. 파일을 복사할 수 있다."},
      {"You must obey section 4 of the license.", "라이선스의 부분 4에 복종해야 한다."},
      {"Version 3, May 2020", "버전 3, 2020년 5월"},
  };
  ExpectRows(rows, std::size(rows));
}

// "as" before a noun phrase gives the role: 으로서 / 로서 by the last sound.
TEST_F(ProseLists, AsBeforeANounPhraseGivesTheRole) {
  const Row rows[] = {
      {"You may use it as a library.", "라이브러리로서 그것을 사용할 수 있다."},
      {"He works as a teacher.", "그는 선생님으로서 일한다."},
      // as is: 있는 그대로
      {"The program is provided as is.", "프로그램은 있는 그대로 제공된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A sentence that opens with a coordinator goes on from the one before it:
// and -> 그리고, but -> 그러나, or -> 또는.
TEST_F(ProseLists, SentencesOpeningWithACoordinator) {
  const Row rows[] = {
      {"But this tool is not free.", "그러나 이 도구는 자유롭지 않다."},
      {"And you must keep the notice.", "그리고 고지를 유지해야 한다."},
      {"Or you may keep a copy.", "또는 사본을 유지할 수 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A present participle alone before its noun is said in its adnominal form.
TEST_F(ProseLists, PresentParticipleBeforeItsNoun) {
  const Row rows[] = {
      {"It is a growing problem.", "그것은 자라는 문제이다."},
      {"They saw a falling star.", "그들은 떨어지는 별을 보았다."},
      {"He heard the ringing bell.", "그는 울리는 종을 들었다."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
