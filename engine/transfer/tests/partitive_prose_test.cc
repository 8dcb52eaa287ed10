// Parts and amounts through the whole engine: a quantifier with "of" picks
// its part out of the things named after it (파일 중 일부, 버튼 각각), and a
// phrase of amount before its noun says how many (다양한 도구, 대부분의
// 이미지) rather than a range or a number the noun has.

#include <gtest/gtest.h>

#include <iterator>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class PartitiveProse : public SentenceRowsTest {};

// The things come first: with 중 where a part is picked out of them, bare
// where the quantifier goes over each or all of them; never the things'
// part in the genitive (파일의 일부, 버튼의 각각).
TEST_F(PartitiveProse, AQuantifierWithOfTakesItsPartFromTheThings) {
  const Row rows[] = {
      {"Some of the files were deleted.", "파일 중 일부는 삭제되었다."},
      {"Each of the buttons opens a dialog.", "버튼 각각은 대화 상자를 연다."},
      {"Several of the plugins crashed.", "플러그인 중 여러 개가 충돌했다."},
      {"All of the brushes are saved.", "붓 모두는 저장된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A variety, a range or a majority before a noun says how many there are;
// a counting phrase leaves no plural mark on people (대부분의 사용자들).
// "a range of values" alone stays a range.
TEST_F(PartitiveProse, AnAmountBeforeItsNounSaysHowMany) {
  const Row rows[] = {
      {"A variety of tools is included.", "다양한 도구는 포함되어 있다."},
      {"A wide range of formats is supported.", "다양한 형식은 지원된다."},
      {"The majority of users like it.", "대부분의 사용자는 그것을 좋아한다."},
      {"Select a range of values.", "값의 범위를 선택하라."},
  };
  ExpectRows(rows, std::size(rows));
}

// A setting's figure with "of" is its value and follows its name (품질 90),
// never a thing the setting belongs to (90의 품질); a measure with its unit
// still comes first (10픽셀의 반지름).
TEST_F(PartitiveProse, AFigureWithOfIsTheSettingsValue) {
  const Row rows[] = {
      {"Save the image with a quality of 90.", "품질 90으로 이미지를 저장하라."},
      {"A quality of 75 is good.", "품질 75가 좋다."},
      {"Use a radius of 10 pixels.", "10픽셀의 반지름을 사용하라."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
