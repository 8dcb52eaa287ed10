// Adverbials set off by commas inside a clause, and the words that follow a
// version, through the whole engine: the adverbial goes with its verb, the
// object or subject after it keeps its particle, and the sentence parses
// whole instead of falling into pieces with a bare noun at the end.

#include <gtest/gtest.h>

#include <iterator>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class SetOffAdverbial : public SentenceRowsTest {};

// Between a verb and its object, after "there is", after a modal, and
// between a subordinator and its clause (checked in the polite register of software
// text).
TEST_F(SetOffAdverbial, GoesWithItsVerb) {
  const Row rows[] = {
      {"Select, if needed, the folder.", "필요하면 폴더를 선택합니다."},
      {"You have chosen, for example, the blue channel.",
       "예를 들어 파란 채널을 골랐습니다."},
      {"There are, however, two exceptions.", "그러나 두 예외가 있습니다."},
      {"If, for example, you close the window, the image is lost.",
       "예를 들어 창을 닫으면 이미지는 사라집니다."},
      {"You can, in most cases, open it.", "대부분의 경우에 그것을 열 수 있습니다."},
      {"The file must, in that case, be saved again.",
       "파일은 그 경우에 다시 저장되어야 합니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

// "or later" and its kin after a name and its version say that version and
// those after it; "more than once" is again and again.
TEST_F(SetOffAdverbial, VersionsAndRepeats) {
  const Row rows[] = {
      {"This plug-in needs GIMP 2.10 or later.",
       "이 플러그인은 GIMP 2.10 이상이 필요합니다."},
      {"Install Python 3.8 or newer.", "파이썬 3.8 이상을 설치합니다."},
      {"You can run the command more than once.", "여러 번 명령을 실행할 수 있습니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

// A verb phrase in brackets after a noun is said as a thing done, its verb
// before 것 in the adnominal form: 회전시키는 것, never the declarative's ㄴ
// left on the stem (회전시킨는 것).
TEST_F(SetOffAdverbial, AVerbPhraseInBracketsKeepsItsStem) {
  const Row rows[] = {
      {"The tools (crop and rotate) are in the toolbox.",
       "도구(자르고 회전시키는 것)는 도구 상자에 있습니다."},
      {"Some steps (e.g., changing the size) are slow.",
       "일부 단계(예를 들어, 크기를 바꾸는 것)는 느립니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

}  // namespace
