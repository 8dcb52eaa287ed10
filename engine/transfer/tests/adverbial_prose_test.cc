// Adverbial clauses and non-finite verbs of manual prose through the whole
// engine: the clause or phrase that says how, why, when or on what condition
// the main clause holds, each joined by the ending Korean joins it with.

#include <gtest/gtest.h>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class AdverbialProse : public SentenceRowsTest {};

// "so that", "as long as", "now that", "even if" and "whenever" open a
// clause that belongs to the main one, never a second clause beside it: the
// clause takes its ending (맞도록, 유지하는 한, 열려 있기 때문에) and comes
// first, after a modal main clause too.
TEST_F(AdverbialProse, SubordinatorsOfMoreThanOneWord) {
  const Row rows[] = {
      {"You can change the size so that the image fits the window.",
       "이미지가 창에 맞도록 너는 크기를 바꿀 수 있다."},
      {"Move the layer so that it covers the image.",
       "그것이 이미지를 덮도록 레이어를 옮겨라."},
      {"You can copy it as long as you keep the notice.",
       "너는 고지를 유지하는 한 그것을 복사할 수 있다."},
      {"Now that the file is open, you can edit it.",
       "파일이 열려 있기 때문에 너는 그것을 편집할 수 있다."},
      {"Whenever you click, the image changes.", "클릭할 때마다 이미지는 바뀐다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "cause X to V": what causes it makes X do it, X the doer (이/가) and the
// verb in 게 하다, never a thing it "causes" (닫힐 창문을 일으킨다); the past
// stays on 하다.  "allow" beside it still makes the doing possible.
TEST_F(AdverbialProse, CauseMakesItsObjectDoIt) {
  const Row rows[] = {
      {"This causes the window to close.", "이것은 창문이 닫히게 한다."},
      {"The option causes the tool to use the foreground color.",
       "옵션은 도구가 전경색을 사용하게 한다."},
      {"The bug caused the program to crash.", "버그는 프로그램이 충돌하게 했다."},
      {"This allows you to change the color.", "이것은 색을 바꿀 수 있게 한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A present participle with no conjunction after the verb phrase, or put
// first, says how the action is done: the participle ends in 아서/어서 and
// comes first, a comma beside it unwritten.  Before a noun's verb, or right
// after a subject, the participle still describes its noun.
TEST_F(AdverbialProse, ParticiplesOfMeans) {
  const Row rows[] = {
      {"Select the area using the Lasso tool.", "Lasso 도구를 사용해서 영역을 선택하라."},
      {"You can select the area using the tool.",
       "너는 도구를 사용해서 영역을 선택할 수 있다."},
      {"Using the menu, open the file.", "메뉴를 사용해서 파일을 열어라."},
      {"Paint the image, using a large brush.", "큰 붓을 사용해서 이미지를 칠하라."},
      {"Entries starting with a dot are ignored.", "점으로 시작하는 항목은 무시된다."},
      {"The man using the computer is my brother.",
       "컴퓨터를 사용하는 남자는 나의 형제이다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "each time" or "every time" with its clause is said as "whenever" is: the
// clause ends in ㄹ 때마다 and neither the noun nor its determiner is said
// again (매번).
TEST_F(AdverbialProse, EachTimeIsWhenever) {
  const Row rows[] = {
      {"Each time you click the button, a new layer is created.",
       "네가 버튼을 클릭할 때마다 새 레이어가 만들어진다."},
      {"The image changes every time you drag the cursor.",
       "이미지는 네가 커서를 끌 때마다 바뀐다."},
      {"Every time I see him, he smiles.", "내가 그를 볼 때마다 그는 미소를 짓는다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "make it ADJ to V": the "it" stands for the infinitive and is not said.
// An adjective whose reading holds the doing takes the infinitive into it
// (바꾸기 쉽게); "possible" and "impossible" say what can or cannot be done
// (저장할 수 있게, 열 수 없게).  The making is 하다.
TEST_F(AdverbialProse, MakeItAdjectiveToDo) {
  const Row rows[] = {
      {"This makes it easy to change the colors.", "이것은 색을 바꾸기 쉽게 한다."},
      {"This makes the tool easy to use.", "이것은 도구를 사용하기 쉽게 한다."},
      {"The option makes it possible to save the file.",
       "옵션은 파일을 저장할 수 있게 한다."},
      {"It made it impossible to open the file.", "그것은 파일을 열 수 없게 했다."},
      {"This makes the program slow.", "이것은 프로그램을 느리게 한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "as" before a clause: with a verb of knowing or saying it is what the main
// clause agrees with (듯이); with a present action it goes on beside the main
// clause (면서); with a state or a past event it is the reason.  "since" of
// a past event is the reason too, unless the main clause is perfect, where it
// is the time from which.  "as" before a participle, or right behind its
// verb with no comma, says the manner (설명되는 대로, 받는 대로).
TEST_F(AdverbialProse, AsAndSinceByWhatTheirClauseSays) {
  const Row rows[] = {
      {"As I said, the file is large.", "내가 말했듯이 파일은 크다."},
      {"As the window gets smaller, the image shrinks.",
       "창이 더 작아지면서 이미지는 줄어든다."},
      {"As the disk was full, the copy failed.",
       "디스크가 가득 찼기 때문에 사본은 실패했다."},
      {"The copy is fast, as the disk is new.", "디스크가 새롭기 때문에 사본은 빠르다."},
      {"You may copy the code as you receive it.",
       "너는 그것을 받는 대로 코드를 복사할 수 있다."},
      {"Since you saved the file, you can close it.",
       "파일을 저장했기 때문에 너는 그것을 닫을 수 있다."},
      {"Since the program started, it has used more memory.",
       "프로그램이 시작된 이래로 그것은 더 많은 메모리를 사용했다."},
      {"The tool works as described in the manual.",
       "도구는 설명서에 설명되는 대로 작동한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "having" before a past participle is the perfect of a gerund after its
// preposition or of a participle clause put first: what was done before the
// main clause (닫고 나서), its tense left to the main clause.  "having" as a
// gerund of its own keeps its sense (백업이 있는 것).
TEST_F(AdverbialProse, PerfectGerundsAndParticiples) {
  const Row rows[] = {
      {"After having saved the image, close the window.",
       "이미지를 저장하고 나서 창을 닫아라."},
      {"Having opened the file, he read it.", "파일을 열고 나서 그는 그것을 읽었다."},
      {"The program exits without having saved the file.",
       "프로그램은 파일을 저장하지 않고 종료한다."},
      {"Having a backup is useful.", "백업이 있는 것은 유용하다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A subordinator with no subject and no verb before a comma: a place is
// where the main clause's subject is (있는 동안, 있으면), an adjective is
// what it is (작지만, 유용하지만: "while" before one grants it), a participle
// is done to it (끝나면).  An adjective before its noun is no such clause
// (다음 달까지).  The commonest cut-short clauses are said as one adverbial.
TEST_F(AdverbialProse, ClausesWithoutSubjectOrVerb) {
  const Row rows[] = {
      {"While in this mode, you cannot paint.", "이 모드에 있는 동안 너는 칠할 수 없다."},
      {"Once inside the image, the pointer changes.",
       "이미지 안에 있으면 포인터는 바뀐다."},
      {"Although small, the tool is useful.", "작지만 도구는 유용하다."},
      {"While useful, the tool is slow.", "유용하지만 도구는 느리다."},
      {"Once finished, close the dialog.", "끝나면 대화 상자를 닫아라."},
      {"The meeting was postponed until next month.", "회의는 다음 달까지 연기되었다."},
      {"Unless otherwise stated, the file is copied.",
       "달리 명시되지 않는 한, 파일은 복사된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A participle behind its verb phrase and a comma goes along with the
// action (유지하면서, 잃으면서), an intransitive one with its prepositional
// phrase too (돌아오면서); "using" there still says the means, and so
// does a participle without the comma (잡아서).
TEST_F(AdverbialProse, TrailingParticiplesGoAlong) {
  const Row rows[] = {
      {"Open the copy, keeping the original.", "원본을 유지하면서 사본을 열어라."},
      {"The program crashed, losing the changes.",
       "프로그램은 변경 사항을 잃으면서 충돌했다."},
      {"The dialog closes, returning to the main window.",
       "대화 상자는 주 창으로 돌아오면서 닫힌다."},
      {"Paint the image, using a large brush.", "큰 붓을 사용해서 이미지를 칠하라."},
      {"Select the area holding the mouse button.",
       "마우스 버튼을 잡아서 영역을 선택하라."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
