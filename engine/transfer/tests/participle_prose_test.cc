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
      {"Files giving errors are skipped.", "오류를 일으키는 파일은 건너뛰어진다."},
      {"The image shown in the window is small.", "창에 표시된 이미지는 작다."},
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

// Qualities offered as a choice describe one thing, as with "and": each but
// the last ends in 거나, and the noun is said once (없어지거나 읽을 수 없는
// 파일, was 없어진 파일 또는 읽을 수 없는 파일).  A participle joins as the
// last one only; the legal pair "express or implied" stays apart.
TEST_F(ParticipleProse, QualitiesJoinedByOr) {
  const Row rows[] = {
      {"Missing or unreadable files are skipped.",
       "없어지거나 읽을 수 없는 파일은 건너뛰어진다."},
      {"Use a small or large brush.", "작거나 큰 붓을 사용하라."},
      {"Old or damaged files are removed.", "오래되었거나 손상된 파일은 제거된다."},
      {"Remove created or deleted layers.", "만들어진 층 또는 삭제된 층을 제거하라."},
      {"The software is provided without any express or implied warranty.",
       "소프트웨어는 어떤 명시적인 보증 또는 묵시적인 보증도 없이 제공된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Trouble or errors that a thing gives are caused (일으키다), in what it
// gives them to; anything else given is still given (주다).
TEST_F(ParticipleProse, TroubleGivenIsCaused) {
  const Row rows[] = {
      {"Scripts giving errors are disabled.",
       "오류를 일으키는 스크립트는 비활성화되어 있다."},
      {"Broken files give trouble to the program.",
       "깨진 파일은 프로그램에 문제를 일으킨다."},
      {"Give the book to him.", "책을 그에게 줘라."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
