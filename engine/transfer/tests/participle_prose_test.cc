// Participle phrases after their noun in manual prose through the whole
// engine: the phrase is said before the noun as its adnominal clause, and
// the sentence's own verb stays the one after it.

#include <gtest/gtest.h>

#include <iterator>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class ParticipleProse : public SentenceRowsTest {};

// "called" and "named" after a noun give the thing's name: 이라는, in
// whichever sense the verb was read (never Layers를 불린, Pencil이라고 지명된).
TEST_F(ParticipleProse, ANameAfterCalledOrNamed) {
  const Row rows[] = {
      {"Open the dialog called Layers.", "Layers라는 대화 상자를 열어라."},
      {"A brush named Pencil is added.", "Pencil이라는 붓이 추가된다."},
      {"GIMP has a tool called the Paths tool.", "GIMP는 Paths 도구라는 도구가 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A present or past participle phrase after the subject: the phrase stands
// before its noun, and the passive or modal after it is the sentence's verb.
TEST_F(ParticipleProse, APhraseAfterTheSubject) {
  const Row rows[] = {
      {"Programs using the library must be rebuilt.",
       "라이브러리를 사용하는 프로그램은 다시 지어져야 한다."},
      {"Layers created by the filter are hidden.", "필터가 만든 레이어는 숨겨진다."},
      {"Files giving errors are skipped.", "오류를 주는 파일은 건너뛰어진다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Two nouns joined after the participle's "by" are its agents, not the
// end of a first clause ("actions performed by plugins" | "or scripts can
// be undone"): a clause joined without a comma costs more.
TEST_F(ParticipleProse, AgentsJoinedAfterBy) {
  const Row rows[] = {
      {"Actions performed by plugins or scripts can be undone.",
       "플러그인 또는 스크립트가 수행한 동작을 되돌릴 수 있다."},
      {"Images made by cameras or scanners are large.",
       "카메라 또는 스캐너가 만든 이미지는 크다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Two orders joined, each with its object: "exit" is the verb that ends a
// program (종료하다), never a noun joined to the first object; a place is
// left (나가다).
TEST_F(ParticipleProse, TwoOrdersWithTheirObjects) {
  const Row rows[] = {
      {"Save the image and exit the editor.", "이미지를 저장하고 편집기를 종료하라."},
      {"Close the window and exit GIMP.", "창을 닫고 GIMP를 종료하라."},
      {"Exit the building.", "건물에서 나가라."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
