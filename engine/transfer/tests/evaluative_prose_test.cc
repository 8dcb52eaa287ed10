// Evaluative predicates through the whole engine: an adjective said by a
// verb, the "it" that stands for an infinitive after a comparative,
// superlative or a noun that judges the doing, and "there is" with an
// infinitive.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class EvaluativeProse : public SentenceRowsTest {};

// An adjective that Korean says with a verb is that verb as a predicate,
// in the present (도움이 된다, never the past 도움이 되었다 nor the copula
// after an adnominal, 불타는이다), and its present adnominal before a noun.
TEST_F(EvaluativeProse, AnAdjectiveSaidByAVerbIsThatVerb) {
  const Row rows[] = {
      {"This is helpful.", "이것은 도움이 된다."},
      {"This is not helpful.", "이것은 도움이 되지 않는다."},
      {"It gives helpful tips.", "그것은 도움이 되는 팁을 준다."},
      {"The house is ablaze.", "집은 불탄다."},
      // What the noun does now, not what it did: 해당하는, never 해당한.
      {"Open the corresponding file.", "해당하는 파일을 열어라."},
      // A state a change left keeps its past: the disk is full.
      {"The disk is full.", "디스크는 가득 찼다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A comparative or superlative takes its infinitive: the doing is what is
// best or harder (사용하는 것은 가장 좋다), never an adverb with a purpose
// (그것은 ... 가장 잘 있다).
TEST_F(EvaluativeProse, AComparativeTakesItsInfinitive) {
  const Row rows[] = {
      {"It is best to use the key.", "열쇠를 사용하는 것은 가장 좋다."},
      {"It is better to use layers.", "층을 사용하는 것은 더 좋다."},
      {"It is harder to see the edges.", "가장자리를 보는 것은 더 어렵다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "than" after a comparative opens no infinitive: the week is what the files
// are older than (일주일보다), never a doing (늙는 것).
TEST_F(EvaluativeProse, ThanOpensNoInfinitive) {
  for (const char* english : {"Remove files older than a week.",
                              "Remove files older than AGE from the cache."}) {
    EngSetMode("CDI");
    const std::string korean = Translate(english);
    EXPECT_NE(std::string::npos, korean.find("보다")) << english << " -> " << korean;
    EXPECT_EQ(std::string::npos, korean.find("것")) << english << " -> " << korean;
  }
  EngEnd();
  EXPECT_EQ(0, EngInit(VELL_DATA_DIR));
}

// A noun that judges the doing has the infinitive as its subject; a good
// idea is what is good to do.  A noun that names what "it" is keeps the
// infinitive as its own (고를 길이다).
TEST_F(EvaluativeProse, ANounThatJudgesTheDoing) {
  const Row rows[] = {
      {"It is a good idea to save often.", "자주 저장하는 것이 좋다."},
      {"It is not a good idea to delete the file.", "파일을 삭제하는 것이 좋지 않다."},
      {"It is an error to call the function twice.",
       "두 번 함수를 호출하는 것은 오류이다."},
      {"It is a way to choose a number.", "그것은 수를 고를 길이다."},
      {"It is a good idea.", "그것은 좋은 생각이다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "worth" with a gerund says what a thing is worth doing (확인할 가치가
// 있다), never the doing joined to the worth (확인해 가치가) nor a reading
// that is worth something (가치가 있는 독서); the noun stays for its "of".
TEST_F(EvaluativeProse, WorthDoing) {
  const Row rows[] = {
      {"It is worth trying the filter.", "필터를 시도할 가치가 있다."},
      {"These settings are worth checking.", "이 설정은 확인할 가치가 있다."},
      {"The worth of the image is high.", "이미지의 가치는 높다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A place put before "there is", with or without its comma, is where the
// thing is (옵션 상자에 ... 슬라이더가 있다), never a subject with "there"
// as an adverb (옵션의 상자는 ... 거기에 슬라이더이다); "there" alone
// stays the adverb.
TEST_F(EvaluativeProse, APlaceBeforeThereIs) {
  const Row rows[] = {
      {"In the option box there is a slider to enlarge the brush.",
       "옵션 상자에 붓을 확대할 슬라이더가 있다."},
      {"At the bottom of the dialog, there are two buttons.",
       "대화 상자의 아래쪽에, 버튼 두 개가 있다."},
      {"Click there to open the file.", "파일을 열려면 거기에 클릭하라."},
  };
  ExpectRows(rows, std::size(rows));
}

// "the more ..., the more ...": the first part grows with the second,
// A-ㄹ수록, and what grows is news with 더 before its verb.
TEST_F(EvaluativeProse, TheMoreTheMore) {
  const Row rows[] = {
      {"The lower the opacity, the more paint is applied.",
       "불투명도가 낮을수록 물감이 더 적용된다."},
      {"The larger the image, the more memory is used.",
       "이미지가 클수록 메모리가 더 사용된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A comparison with an infinitive stands between the doing and the
// adjective, V-기 더 A (선택하기 더 쉽게, 읽기 더 쉽다), never over the
// doing as a thing (선택하는 것을 더 쉽게) nor before its object (더
// 가장자리를 보기); a pattern of another kind keeps "more" before it.
TEST_F(EvaluativeProse, MoreBetweenTheDoingAndTheAdjective) {
  const Row rows[] = {
      {"It makes it easier to select the area.", "그것은 지역을 선택하기 더 쉽게 한다."},
      {"This makes it more difficult to see the edges.",
       "이것은 가장자리를 보기 더 어렵게 한다."},
      {"The file is easier to read.", "파일은 읽기 더 쉽다."},
      {"Layers make it easy to edit the image.", "레이어는 이미지를 편집하기 쉽게 한다."},
      {"This tool is more likely to fail.", "이 도구는 더 실패할 것 같다."},
  };
  ExpectRows(rows, std::size(rows));
}

// The same in the polite register of manuals.
TEST_F(EvaluativeProse, PoliteRegister) {
  const Row rows[] = {
      {"It is often helpful to judge the effect.",
       "자주 효과를 판단하는 것은 도움이 됩니다."},
      {"It is a good idea to use a layer mask.",
       "레이어 마스크를 사용하는 것이 좋습니다."},
      {"It is best not to touch the file.", "파일을 만지지 않는 것은 가장 좋습니다."},
      {"They are worth reading.", "그것들은 읽을 가치가 있습니다."},
      {"The higher the value, the more details are visible.",
       "값이 높을수록 세부 사항이 더 보입니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

}  // namespace
