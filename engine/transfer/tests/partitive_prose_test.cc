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

// A part picked out of things, wherever it stands: a complement of the
// copula keeps the things before it (도구 중 하나이다); "none" and "neither"
// deny the verb (붓 중 어느 것도 ... 않는다), as "any" under a denied verb
// does, which is any one elsewhere (어느 것이든); a count takes the things' own
// counter (경로 중 세 개, 사용자들 중 몇 명); most of a mass stays its
// greater part (이미지의 대부분); an amount of things pointed at is a part
// of them (이 층 중 다수), never 많은 이 층.
TEST_F(PartitiveProse, APartPickedOutOfThings) {
  const Row rows[] = {
      {"The smudge tool is one of the oldest tools.",
       "얼룩 도구는 가장 오래된 도구 중 하나이다."},
      {"None of the brushes are saved.", "붓 중 어느 것도 저장되지 않는다."},
      {"Neither of the windows is open.", "창문 중 어느 것도 열려 있지 않다."},
      {"You may close either of the windows.", "너는 창문 중 어느 것이든 닫을 수 있다."},
      {"You can open any of these files.", "너는 이 파일 중 어느 것이든 열 수 있다."},
      {"The filter does not change any of the layers.",
       "필터는 레이어 중 어느 것도 바꾸지 않는다."},
      {"Many of the old scripts fail.", "오래된 스크립트 중 다수는 실패한다."},
      {"Most of these channels are hidden.", "이 채널 중 대부분은 숨겨진다."},
      {"Most of the image is white.", "이미지의 대부분은 하얗다."},
      {"Three of the paths are closed.", "경로 중 세 개는 닫힌다."},
      {"A few of the users complained.", "사용자들 중 몇 명이 불평했다."},
      {"The last of the layers is locked.", "층 중 마지막은 잠겨 있다."},
      {"A lot of these layers are hidden.", "이 층 중 다수가 숨겨진다."},
      {"A number of these files are old.", "이 파일 중 여러 개가 오래되었다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A small number before its noun is counted as the noun is (파일 몇 개),
// in kinds where it has no counter (몇 가지 제안), a time by itself (몇 초,
// 며칠); both things are the two of them (두 버튼 모두); neither before a
// noun denies the verb.
TEST_F(PartitiveProse, ASmallNumberBeforeItsNoun) {
  const Row rows[] = {
      {"A few files were lost.", "파일 몇 개가 사라졌다."},
      {"The menu offers a few suggestions.", "메뉴는 몇 가지 제안을 제공한다."},
      {"Wait a few seconds.", "몇 초 기다려라."},
      {"It took a couple of days.", "며칠이 걸렸다."},
      {"We fixed quite a few bugs.", "우리는 꽤 많은 버그를 고쳤다."},
      {"Both buttons are disabled.", "두 버튼 모두가 비활성화되어 있다."},
      {"Neither option is selected.", "어느 옵션도 선택되지 않는다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A list or a set of things is one compound of the things (붓 목록, 명령
// 집합), never the verb "set"; a determiner of the list keeps the genitive.
TEST_F(PartitiveProse, AListOfThingsIsNamedByThem) {
  const Row rows[] = {
      {"Save the list of brushes.", "붓 목록을 저장하라."},
      {"Run the set of commands.", "명령 집합을 실행하라."},
      {"Save this list of brushes.", "붓의 이 목록을 저장하라."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
