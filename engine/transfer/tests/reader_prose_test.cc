// The reader of a manual: what a tool lets the reader do is said as what
// can be done (선택할 수 있게 합니다), never as leave given (허락합니다),
// which stays with a licence or a person; the reader a thing works for is
// left unsaid in the polite register, as the reader of an order is.

#include <gtest/gtest.h>

#include <iterator>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class ReaderProse : public SentenceRowsTest {};

// "allows to V" and "allows V-ing" with no one named: a thing makes the
// doing possible.  A person still gives leave.
TEST_F(ReaderProse, AThingAllowsTheDoingItMakesPossible) {
  const Row rows[] = {
      {"The tool allows to remove the last segment.",
       "도구는 지난 부분을 제거할 수 있게 합니다."},
      {"The dialog allows changing the size.", "대화 상자는 크기를 바꿀 수 있게 합니다."},
      {"The new option permits to increase the slope.",
       "새 옵션은 경사를 늘릴 수 있게 합니다."},
      {"This dialog lets you choose a color.",
       "이 대화 상자는 색상을 고를 수 있게 합니다."},
      {"The administrator allows you to log in.",
       "관리자는 당신을 로그인하도록 허락합니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

// A licence or an agreement gives leave: the doing is what it allows, and
// "you", whoever it is given to, is not said.
TEST_F(ReaderProse, ALicenceGivesLeave) {
  const Row rows[] = {
      {"This License allows you to copy the program.",
       "이 라이선스는 프로그램을 복제하는 것을 허락합니다."},
      {"The agreement permits you to use the software.",
       "합의는 소프트웨어를 사용하는 것을 허용합니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

// What works "for you" works for whoever reads: no 당신을 위해.  The plain
// register speaks to one reader and keeps 너를 위해.
TEST_F(ReaderProse, WhatWorksForTheReaderLeavesTheReaderUnsaid) {
  const Row polite[] = {
      {"If it creates a problem for you, duplicate the image.",
       "그것이 문제를 만들면 이미지를 복제합니다."},
      {"This will work well for you.", "이것은 잘 작동합니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
  const Row plain[] = {
      {"This will work well for you.", "이것은 너를 위해 잘 작동할 것이다."},
  };
  ExpectRows(plain, std::size(plain));
}

}  // namespace
