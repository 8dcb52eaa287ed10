// Verbs said outside a clause of the sentence, through the whole engine: a
// quoted or bracketed title said as a thing (“파일을 여는 것”) and what a
// licence gives leave to do (사본을 파는 것을 허용합니다).  Each stem class
// keeps its own present adnominal: ㄹ drops (여는, 만드는, 파는), 르 stays
// (자르는), the ㅂ, ㄷ and ㅅ stems keep their final before 는 (돕는, 듣는,
// 짓는), never the plain declarative cut short (연는, 만든는) nor the stem
// with 는 glued on (팔는).  A verb among nouns, or before 것, is said in the
// same adnominal (회전과 뒤집는 것을), never as 뒤집는다를 or 누른다 것.

#include <gtest/gtest.h>

#include <iterator>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class FragmentForms : public SentenceRowsTest {};

TEST_F(FragmentForms, AQuotedOrBracketedTitleIsSaidAsAThing) {
  const Row rows[] = {
      {"For details, see \"Open the file\".",
       "자세한 내용은, “파일을 여는 것”을 보십시오."},
      {"See \"Sell a brush\" and \"Build the plug-in\".",
       "“붓을 파는 것”과 “플러그인을 빌드하는 것”을 보십시오."},
      {"The page (open a new file) explains it.",
       "페이지(새 파일을 여는 것)는 그것을 설명합니다."},
      {"Read \"Help a friend\".", "“친구를 돕는 것”을 읽습니다."},
      {"Read \"Listen to music\".", "“음악을 듣는 것”을 읽습니다."},
      {"Read \"Build a house\".", "“집을 짓는 것”을 읽습니다."},
      {"Read \"Write a letter\".", "“편지를 쓰는 것”을 읽습니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

TEST_F(FragmentForms, WhatALicenceAllowsTakesTheStemsAdnominal) {
  const Row rows[] = {
      {"This license permits you to sell copies of the program.",
       "이 라이선스는 프로그램의 사본을 파는 것을 허용합니다."},
      {"This license permits you to make copies of the program.",
       "이 라이선스는 프로그램의 사본을 만드는 것을 허용합니다."},
      {"This license permits you to copy the program.",
       "이 라이선스는 프로그램을 복제하는 것을 허용합니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

// A verb coordinated with a noun takes the group's particle behind 것, and a
// clause said as a thing is adnominal before 것.
TEST_F(FragmentForms, AVerbSaidAsAThingIsAdnominalBeforeTheThing) {
  const Row rows[] = {
      {"The editor supports rotation and cutting.",
       "편집기는 회전과 자르는 것을 지원합니다."},
      {"Rotation and flipping are easy.", "회전과 뒤집는 것은 쉽습니다."},
      {"With the user pressing the key, the tool draws a line.",
       "사용자가 키를 누르는 것과 함께, 도구는 줄을 그립니다."},
      // A predicate read in a noun's place keeps its particle behind 것.
      {"Choose the best.", "가장 좋은 것을 고릅니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

}  // namespace
