// A noun with its number behind it, a name of a release, a patch or a
// build: the particle after it fits the number as it is read (2 이: 2는, 2를;
// 3.1 삼 점 일: 3.1은), not the noun before it.  Through the whole engine on
// the built dictionary folder.

#include <gtest/gtest.h>

#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class NumberedNames : public SentenceRowsTest {};

TEST_F(NumberedNames, TheParticleFitsTheNumber) {
  const Row rows[] = {
      {"Version 2 adds a new menu.", "버전 2는 새 메뉴를 추가한다."},
      {"Install version 2.", "버전 2를 설치하라."},
      {"Patch 5 fixes the crash.", "패치 5는 충돌을 고친다."},
      {"I like version 3.", "나는 버전 3을 좋아한다."},
      // A number after the noun is its name, never the subject of a
      // relative clause with nothing left open ("7 was" slow).
      {"Version 7 was slow.", "버전 7은 느렸다."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(NumberedNames, ADecimalNumberEndsInItsLastDigit) {
  const Row rows[] = {
      {"Release 3.1 is available.", "3.1은"},
      {"Version 1.2 was released in 2020.", "1.2는"},
  };
  for (const Row& row : rows) {
    std::string korean = Translate(row.english);
    EXPECT_NE(std::string::npos, korean.find(row.korean))
        << row.english << " -> " << korean;
  }
}

}  // namespace
