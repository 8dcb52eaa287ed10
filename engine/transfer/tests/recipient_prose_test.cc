// Recipients, doers, causes and places through the whole engine: who
// receives a thing takes 에게, a thing or a program it goes to 에; a passive's
// doer is 에 의해, its cause 으로 인해; software holds things as a room does.

#include <gtest/gtest.h>

#include <iterator>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class RecipientProse : public SentenceRowsTest {};

// A frame that gives its receiver 에게 gives it to a machine, a program, a
// folder or a known name as to a place; people, pronouns of people and
// names the dictionary does not know keep 에게.
TEST_F(RecipientProse, ThingsReceiveWithEPeopleWithEge) {
  const Row rows[] = {
      {"The report is sent to the server.", "보고서는 서버에 보내진다."},
      {"Send the patch to the folder.", "패치를 폴더에 보내라."},
      {"The package was sent to Debian.", "패키지는 데비안에 보내졌다."},
      {"The browser sends a request to the server.", "브라우저는 요청을 서버에 보낸다."},
      {"Give the program to the user.", "프로그램을 사용자에게 줘라."},
      {"Send the file to John.", "파일을 John에게 보내라."},
      {"The book was given to her.", "책은 그녀에게 주어졌다."},
      {"Copies may be distributed to the public.", "사본은 대중에게 배포될 수 있다."},
      {"This gives nice patterns to strokes or fills.",
       "이것은 좋은 패턴을 획 또는 채우기에 준다."},
      {"The tool is useful for this.", "도구는 이것에 유용하다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "anyone" given to or taken from is whoever it is (누구에게나); under a
// denied verb it is no one (누구에게도), never 누구든지에게.
TEST_F(RecipientProse, AnyoneReceivesAsWhoeverItIs) {
  const Row rows[] = {
      {"Give the key to anyone.", "열쇠를 누구에게나 줘라."},
      {"The program may be given to anybody.", "프로그램은 누구에게나 주어질 수 있다."},
      {"He did not give it to anyone.", "그는 그것을 누구에게도 주지 않았다."},
      {"Never send your password to anyone.",
       "절대로 비밀번호를 누구에게도 보내지 마라."},
  };
  ExpectRows(rows, std::size(rows));
}

// Doers joined after one article are doers still; means joined stay means;
// what a thing is caused by is its cause, someone who caused it the doer.
TEST_F(RecipientProse, DoersMeansAndCauses) {
  const Row rows[] = {
      {"The software is provided by the authors and contributors.",
       "소프트웨어는 저작자들과 기여자들에 의해 제공된다."},
      {"It was written by developers and users.",
       "그것은 개발자들과 사용자들에 의해 쓰였다."},
      {"The package is delivered by bus and train.", "패키지는 버스와 기차로 전달된다."},
      {"The crash is caused by a bug.", "충돌은 버그로 인해 발생한다."},
      {"The problem is caused by the settings.", "문제는 설정으로 인해 발생한다."},
      {"The crash was caused by the user.", "충돌은 사용자에 의해 발생했다."},
  };
  ExpectRows(rows, std::size(rows));
}

// What is done in a dialog, an editor or a browser is done there (에서);
// what is put or saved in a place is put there (에), a 하다 verb as well.
TEST_F(RecipientProse, SoftwareHoldsThingsAsARoomDoes) {
  const Row rows[] = {
      {"Edit the file in the editor.", "편집기에서 파일을 편집하라."},
      {"Select a color in the dialog.", "대화 상자에서 색상을 선택하라."},
      {"Open the link in your browser.", "브라우저에서 링크를 열어라."},
      {"The files in this folder are deleted.", "이 폴더에 있는 파일은 삭제된다."},
      {"Save the file in the box.", "상자에 파일을 저장하라."},
      {"Store the images in the folder.", "폴더에 이미지를 저장하라."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
