// Verbs said outside a clause of the sentence, through the whole engine: a
// quoted or bracketed title said as a thing (“파일을 여는 것”) and what a
// licence gives leave to do (사본을 파는 것을 허용합니다).  Each stem class
// keeps its own present adnominal: ㄹ drops (여는, 만드는, 파는), 르 stays
// (자르는), the ㅂ, ㄷ and ㅅ stems keep their final before 는 (돕는, 듣는,
// 짓는), never the plain declarative cut short (연는, 만든는) nor the stem
// with 는 glued on (팔는).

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

}  // namespace
