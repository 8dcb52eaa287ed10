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
