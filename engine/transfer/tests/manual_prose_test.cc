// Shapes of manual prose that read word by word had left the sentence in
// fragments: a relative adverb after its noun, set phrases of several words
// that say one thing, modals read as the nouns they also spell, and the
// words of a drawing program's manual.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class ManualProse : public SentenceRowsTest {};

// "where" after a noun opens a clause that stands before the noun, the
// adverb unsaid; "when" after an object still says when the verb happens.
TEST_F(ManualProse, ARelativeAdverbOpensAClauseBeforeItsNoun) {
  const Row rows[] = {
      {"Colors are stored in images where the precision is high.",
       "색상은 정밀도가 높은 이미지에 저장된다."},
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

// A modal before a bare verb, "not" or an adverb or two between, is the
// modal: never the tin or the wish that its spelling also names, even where
// a word beside it has no fitting reading and the tin had made a parse that
// spans the sentence ("깡통이 지금 고르는 너는").
TEST_F(ManualProse, AModalBeforeAVerbIsNeverANoun) {
  struct Case {
    const char* english;
    const char* modal;  // the verb with the modal's ending
    const char* noun;   // the noun reading, which must not show
  };
  const Case cases[] = {
      {"You can now choose fill color for the layer.", "고를 수 있", "깡통"},
      {"You can change Tom's swap folder.", "바꿀 수 있", "깡통"},
      {"The fill will spread until the color changes.", "퍼질 것", "의지"},
      {"Maybe you will have to tune it later, but you know the value.", "할 것", "의지"},
      {"It will also let you use any font it finds.", "할 것", "의지"},
  };
  for (const Case& c : cases) {
    std::string korean = Translate(c.english);
    EXPECT_NE(std::string::npos, korean.find(c.modal)) << c.english << " -> " << korean;
    EXPECT_EQ(std::string::npos, korean.find(c.noun)) << c.english << " -> " << korean;
  }
}

// Where no bare verb follows, or an article or a possessive stands before,
// the word keeps its noun.
TEST_F(ManualProse, AModalSpellingKeepsItsNounElsewhere) {
  const Row rows[] = {
      {"A can of beans is here.", "여기에 콩의 깡통이 있다."},
      {"The will of the people is strong.", "사람들의 의지는 강하다."},
      {"He opened the can and ate the beans.", "그는 깡통을 열고 콩을 먹었다."},
      {"The can will open.", "깡통은 열릴 것이다."},
      {"It is in the can now.", "그것은 지금 깡통에 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// What fills an area is a noun of its own (채우기), where "fill" had only
// its verb and "the fill spreads" read as an order to fill; the verb stays.
TEST_F(ManualProse, TheFillIsANounBesideItsVerb) {
  const Row rows[] = {
      {"The fill starts at the point.", "채우기는 점에 시작된다."},
      {"The fill will spread until the color changes.",
       "색상이 바뀔 때까지 채우기는 퍼질 것이다."},
      {"Fill the area with a color.", "지역을 색으로 채워라."},
      {"The tool fills the area.", "도구는 영역을 채운다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "a bit" is a small degree and "a couple of" a few, where they were the
// binary digit and a married couple (비트에 더 어둡다, 초의 부부); the digit
// stays where a verb takes it for its object.
TEST_F(ManualProse, SmallAmountsAreDegreesAndNumbers) {
  const Row rows[] = {
      {"It is a bit darker.", "그것은 조금 더 어둡다."},
      // After a verb and its object the digit still wins ("Reduce it a bit."
      // 그것에 비트를 줄여라): the degree is the weaker reading so that "A bit
      // is the smallest unit of data." keeps its noun.
      {"The image is a bit blurry.", "이미지는 조금 흐릿하다."},
      {"It needs a bit of simple math.", "그것은 약간의 간단한 수학이 필요하다."},
      {"Wait a couple of seconds.", "몇 초 기다려라."},
      {"Set a bit in the register.", "레지스터에 비트를 설정하라."},
      {"The couple lives here.", "부부는 여기에 산다."},
  };
  ExpectRows(rows, std::size(rows));
}

// In a program the shortcut is the keys that do a command (단축키); a link
// on the desktop keeps 바로 가기, and a shorter road stays 지름길.
TEST_F(ManualProse, AShortcutInAProgramIsItsKeys) {
  const Row rows[] = {
      {"Create a new shortcut for the menu.", "메뉴에 대해 새 단축키를 만들어라."},
      {"Edit the shortcut in the dialog.", "대화 상자에서 단축키를 편집하라."},
      {"Create a desktop shortcut.", "바탕 화면 바로 가기를 만들어라."},
      {"This road is a shortcut.", "이 길은 지름길이다."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
