// Verbs with their particle, and prepositions read as what they are: a verb
// of two words is one Korean verb wherever its particle stands, a particle
// with no such verb keeps its direction, and "on" before its object or a
// question is the preposition, never the state of a switch.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class PhrasalProse : public SentenceRowsTest {};

// The object between the verb and its particle: the verb of two words still
// (종료하다, not 아래로 닫다), the particle unsaid, its object's particle the
// one of the two-word verb's frame.
TEST_F(PhrasalProse, AParticleAfterTheObjectMakesOneVerb) {
  const Row rows[] = {
      {"Shut the computer down before you leave.", "떠나기 전에 컴퓨터를 종료하라."},
      {"She turned the radio off.", "그녀는 라디오를 껐다."},
      {"He brought the menu up and chose a color.",
       "그는 메뉴를 불러오고 색상을 골랐다."},
      {"Back your files up every week.", "매주 파일을 백업하라."},
      // Read alone, "look" takes no object: the noun becomes the object of
      // "look up".
      {"Look the word up in the dictionary.", "사전에서 단어를 찾아보라."},
  };
  ExpectRows(rows, std::size(rows));
}

// A verb of turning before its object and "on" is an order, not a question
// that "be" alone could open (라디오는 켜져 있는가); "be" still opens one.
TEST_F(PhrasalProse, AnOrderWithItsParticleIsNoQuestion) {
  const Row rows[] = {
      {"Turn the radio on.", "라디오를 켜라."},
      {"Is the radio on?", "라디오는 켜져 있는가?"},
      {"Was the door open?", "문은 열려 있었는가?"},
  };
  ExpectRows(rows, std::size(rows));
}

// Verbs of manuals whose particle stands beside them.
TEST_F(PhrasalProse, TheParticleBesideItsVerb) {
  const Row rows[] = {
      {"A window pops up.", "창문이 나타난다."},
      {"Click on the button.", "버튼을 클릭하라."},
      {"Hold down the Shift key.", "Shift 키를 누르고 있어라."},
      {"The color does not come into play.", "색은 작용하지 않는다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Where no verb of two words exists, the particle says its direction and
// the verb keeps its own sense.
TEST_F(PhrasalProse, AParticleWithoutSuchAVerbKeepsItsDirection) {
  const Row rows[] = {
      {"Move the layer up.", "위로 층을 옮겨라."},
      {"She threw the ball up.", "그녀는 위로 공을 던졌다."},
      {"He shut the door.", "그는 문을 닫았다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A question after a preposition is the preposition's object: said as the
// question with the preposition's particle, where it had fallen to
// fragments with "on" read as switched on (켜져 있어).
TEST_F(PhrasalProse, AQuestionAfterAPrepositionIsItsObject) {
  const Row rows[] = {
      {"The result depends on how you save the file.",
       "결과는 어떻게 네가 파일을 저장하는지에 달려 있다."},
      {"It depends on whether the file exists.", "그것은 파일이 존재하는지에 달려 있다."},
      {"This is an example of how to draw a line.", "이것은 줄을 그리는 방법의 예이다."},
      // "off" before "when" is the state, the clause says when.
      {"Turn it off when the work ends.", "일이 끝나면 그것을 끄라."},
  };
  ExpectRows(rows, std::size(rows));
}

// "on" is the preposition where it has its object, the state of a switch
// only where nothing follows it.
TEST_F(PhrasalProse, OnBeforeItsObjectIsThePreposition) {
  const Row rows[] = {
      {"The error occurs on old systems, when the disk is full.",
       "디스크가 가득 차면 오류는 오래된 시스템에 일어난다."},
      {"They used it later on when they added the tool.",
       "그들은 도구를 추가했을 때 나중에 그것을 사용했다."},
      {"The light is on.", "빛은 켜져 있다."},
      // The verb's frame names "on": its particle, not the top of the thing
      // (종이 위에), which "on" still says where no frame asks for it.
      {"The color depends on the paper.", "색은 종이에 달려 있다."},
      {"Write your name on the paper.", "종이 위에 이름을 쓰라."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
