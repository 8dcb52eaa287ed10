// Senses and counters chosen by the class of a noun, through the whole
// engine: a noun without a class must not pass for an animal or a length of
// time, and the noun of a prepositional phrase (not its preposition) is what
// a frame's classes are tested on.

#include <gtest/gtest.h>

#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class ClassFit : public SentenceRowsTest {};

TEST_F(ClassFit, TakeALengthOfTimeButCarryAThing) {
  const Row rows[] = {
      // A number of minutes, hours or days is what something takes.
      {"The bus ride takes ten minutes.", "버스 타기는 10분이 걸린다."},
      {"The repair took two days.", "수리는 이틀이 걸렸다."},
      // Things, with a class or without one, are carried along.
      {"Take your umbrella.", "우산을 가지고 가라."},
      {"He took the money.", "그는 돈을 가지고 갔다."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(ClassFit, BooksAndSheetsHaveTheirCounters) {
  const Row rows[] = {
      {"She bought three books.", "그녀는 책 세 권을 샀다."},
      {"He reads two magazines.", "그는 잡지 두 권을 읽는다."},
      {"We have four tickets.", "우리는 표 네 장이 있다."},
      {"She wrote three letters.", "그녀는 편지 세 통을 썼다."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(ClassFit, ANumberBeforeOfCountsByItsNounsClass) {
  // The counter of "one of ..." comes from the noun after "of"; a noun of
  // no class, or of a class with no counter, is never counted as an animal.
  for (const char* english :
       {"He is one of the best players.", "This is version 3 of the licence.",
        "One of the options is wrong.", "She read one of the books."}) {
    SCOPED_TRACE(english);
    EXPECT_EQ(std::string::npos, Translate(english).find("마리"));
  }
  EXPECT_NE(std::string::npos, Translate("She read one of the books.").find("1권"));
  EXPECT_NE(std::string::npos, Translate("He is one of the best players.").find("1명"));
}

TEST_F(ClassFit, LetsSuggests) {
  const Row rows[] = {
      {"Let's go.", "가자."},
      {"Let's eat lunch.", "점심을 먹자."},
      {"Let us go.", "가자."},
  };
  ExpectRows(rows, std::size(rows));
  // Any other "'s" stays "is" or the possessive.
  EXPECT_EQ("그것은 그의 책이다.", Translate("It's his book."));
}

TEST_F(ClassFit, SpatialPrepositionsStandApartFromTheirNoun) {
  const Row rows[] = {
      {"The bird flew over the house.", "새는 집 위에 날았다."},
      {"She stood in front of the door.", "그녀는 문 앞에 섰다."},
      {"He swam across the river.", "그는 강 건너편에 수영했다."},
      {"The cat slept underneath the car.", "고양이는 자동차 아래에 잤다."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
