// A relative clause with a subject of its own stands for its noun through a
// place that it leaves open, and a word that reads as a modal is a noun only
// behind a determiner; modals before "be": the team's own sentences through the whole
// engine on the built dictionary folder.

#include <gtest/gtest.h>

#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class RelativeGapTable : public SentenceRowsTest {};

// A modal, an adverb and a passive: no relative clause "[that] can be still"
// with "can" (깡통) or "will" (의지) as its subject.
TEST_F(RelativeGapTable, AModalBeforeStillIsNoNounOfARelativeClause) {
  const Row rows[] = {
      {"Deleted messages can still be recovered.",
       "아직 삭제된 메시지를 되찾을 수 있다."},
      {"Other windows can still be moved.", "아직 다른 창문을 옮길 수 있다."},
      {"Many pages will still be opened.", "많은 페이지는 아직 열릴 것이다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Clauses whose verb leaves its object to the noun stay relative clauses,
// with a relative word or without; after "whose" the clause is complete.
TEST_F(RelativeGapTable, ClausesWithAGapOrWhoseStay) {
  const Row rows[] = {
      {"The tools we use are free.", "우리가 사용하는 도구는 자유롭다."},
      {"The rights that the license grants are listed.",
       "라이선스가 부여하는 권리는 나열된다."},
      {"The user whose file is open is here.", "파일이 열린 사용자는 여기에 있다."},
      // A clause after a noun of reason leaves nothing open and stays.
      {"That is the reason it failed.", "저것은 그것이 실패한 이유이다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Behind a determiner or a possessive the word is the noun.
TEST_F(RelativeGapTable, AModalWordBehindADeterminerIsTheNoun) {
  const Row rows[] = {
      {"Open the can.", "깡통을 열어라."},
      {"The can is empty.", "깡통은 비어 있다."},
      {"It is his will.", "그것은 그의 의지이다."},
  };
  ExpectRows(rows, std::size(rows));
}

// The bare "be" after a modal is the auxiliary of the passive as "is" is:
// the participle is no noun complement of "be" (달리기이어야) and "left" no
// adjective (왼쪽일).
TEST_F(RelativeGapTable, AModalBeforeBeAndAParticipleIsThePassive) {
  const Row rows[] = {
      {"The tests must be run again.", "테스트는 다시 실행되어야 한다."},
      {"The script will be run at night.", "스크립트는 밤에 실행될 것이다."},
      {"This value may be left empty.", "이 값은 빈 채로 남겨질 수 있다."},
      {"The result should be kept.", "결과는 유지되어야 한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// An adjective whose state is a verb of existence (빈: 비어 있다) stays that
// state under a modal or an obligation, where its stem said a change (빌 수
// 있다, 벼서는); a state that a past names keeps saying the change (가득 찰 수
// 있다).
TEST_F(RelativeGapTable, AStateOfExistenceStaysUnderAModal) {
  const Row rows[] = {
      {"The file may be empty.", "파일은 비어 있을 수 있다."},
      {"The box should be empty.", "상자는 비어 있어야 한다."},
      {"The list must not be empty.", "목록은 비어 있어서는 안 된다."},
      {"The disk may be full.", "디스크는 가득 찰 수 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "will not be V-ed": the passive goes on before the denial that comes
// before the prospect (삭제되지 않을 것이다); it was made on the denying verb,
// and the bytes came out broken (삭제하지 않ら풀 것이다).
TEST_F(RelativeGapTable, AWillNotPassiveIsDeniedBeforeTheProspect) {
  const Row rows[] = {
      {"The file will not be deleted.", "파일은 삭제되지 않을 것이다."},
      {"The file would not be saved.", "파일은 저장되지 않을 것이다."},
      {"The data will not be lost.", "데이터는 사라지지 않을 것이다."},
      {"He will not save the file.", "그는 파일을 저장하지 않을 것이다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "might not V" denies the verb before the surmise, as "will not" does
// before the prospect (오지 않을지도 모른다, not 올지도 모르지 않는다).
TEST_F(RelativeGapTable, AMightNotIsDeniedBeforeTheSurmise) {
  const Row rows[] = {
      {"He might not come.", "그는 오지 않을지도 모른다."},
      {"The package might not be installed.", "패키지는 설치되지 않을지도 모른다."},
      {"They might not know.", "그들은 모를지도 모른다."},
      {"The file might be deleted.", "파일은 삭제될지도 모른다."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace

// A preposition left at the end of a relative clause or of an infinitive
// after its noun goes with its verb, which it may give its sense (look for:
// 찾다), and says no particle: the noun is its object.  One that has its
// object after it stays a phrase of the verb.
TEST_F(RelativeGapTable, AStrandedPrepositionGoesWithItsVerb) {
  const Row rows[] = {
      {"This is the server that the client connects to.",
       "이것은 클라이언트가 연결되는 서버이다."},
      {"The disk you are writing to is full.", "네가 쓰고 있는 디스크는 가득 찼다."},
      {"The file you are looking for was deleted.", "네가 찾고 있는 파일은 삭제되었다."},
      {"I found the file that you were talking about.",
       "나는 네가 이야기하고 있었던 파일을 찾았다."},
      {"You have three colors to choose from.", "너는 고를 세 색이 있다."},
      {"We need a box to put the tools in.", "우리는 도구를 넣을 상자가 필요하다."},
      {"The file that you saved in the folder is large.",
       "네가 폴더에 저장한 파일은 크다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "what" with the clause that leaves its place open is the thing the clause
// names, 것 after the clause (a question word before a noun is not said); a
// clause after a noun stays that noun's.
TEST_F(RelativeGapTable, WhatAndItsClauseNameAThing) {
  const Row rows[] = {
      {"What you see is what you get.", "네가 보는 것이 네가 얻는 것이다."},
      {"The script removes what it does not need.",
       "스크립트는 그것이 필요하지 않은 것을 제거한다."},
      {"The result depends on what you have typed.",
       "결과는 네가 입력한 것에 달려 있다."},
      {"This is what happened.", "이것은 일어난 것이다."},
      {"The result depends on what mode you have chosen.",
       "결과는 네가 고른 모드에 달려 있다."},
      {"The menu which lists the files is open.", "파일을 나열하는 메뉴는 열려 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "the one" and "the ones" stand as a noun before the clause that says
// which (것, 것들); alone a pronoun takes no article.
TEST_F(RelativeGapTable, TheOneWithItsClauseIsANoun) {
  const Row rows[] = {
      {"Drag the one that gets an icon into the folder.",
       "폴더로 아이콘을 얻는 것을 끌어라."},
      {"The ones you selected were deleted.", "네가 선택한 것들은 삭제되었다."},
  };
  ExpectRows(rows, std::size(rows));
}

// What will or would be, said before its noun, is the prospective adnominal
// alone (삭제될 파일), not the prospect's 것이 in the adnominal (삭제될 것인).
TEST_F(RelativeGapTable, WillAndWouldBeforeTheirNounAreTheProspectiveAdnominal) {
  const Row rows[] = {
      {"The files that will be deleted are listed.", "삭제될 파일은 나열된다."},
      {"The tool that would help you is here.", "너를 도울 도구는 여기에 있다."},
      {"This shows what will happen.", "이것은 무엇이 일어날지 보여 준다."},
      {"The program that will not start is old.", "시작되지 않을 프로그램은 오래되었다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "which" after the comma that ends a clause, with a verb phrase of its own,
// speaks of that clause: the subject of a clause of its own, 이 (이는 ...을
// 의미한다); between commas inside its sentence it stays its noun's clause.
TEST_F(RelativeGapTable, WhichAfterAClauseIsASubjectThatPointsBack) {
  const Row rows[] = {
      {"The file is deleted, which means that you cannot restore it.",
       "파일은 삭제된다, 이는 네가 그것을 복원할 수 없다는 것을 의미한다."},
      {"The folder, which is empty, is hidden.", "빈 폴더는 숨겨진다."},
  };
  ExpectRows(rows, std::size(rows));
}
