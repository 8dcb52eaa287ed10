// The phrasing of software licences and of the prose around them: who a
// right is given to, and two clauses offered as the only choices.

#include <gtest/gtest.h>

#include <iterator>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class LicenceProse : public SentenceRowsTest {};

// Given, granted or sent "to" someone: the one who receives it takes 에게; a
// body of people is written to as a place is, 에.
TEST_F(LicenceProse, SomeoneReceivesWithEge) {
  const Row rows[] = {
      {"The licence is granted to every user.", "라이선스는 모든 사용자에게 부여됩니다."},
      {"The rights are given to every person who receives a copy.",
       "권리는 사본을 받는 모든 사람에게 주어집니다."},
      {"Send the report to the author.", "보고서를 저작자에게 보냅니다."},
      {"Write to the Free Software Foundation.", "자유 소프트웨어 재단에 씁니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

// A present participle right behind a person says what the person does, as
// a relative clause before the person (사본을 받는 모든 사용자에게), not how
// the main action is done (받아서); "using" behind a thing keeps its means.
TEST_F(LicenceProse, ParticipleBehindAPersonSaysWhatTheyDo) {
  const Row rows[] = {
      {"The licence is granted to every user receiving a copy.",
       "라이선스는 사본을 받는 모든 사용자에게 부여됩니다."},
      {"The author helps users running old versions.",
       "저작자는 오래된 버전을 실행하는 사용자들을 돕습니다."},
      {"Select the area using the tool.", "도구를 사용해서 영역을 선택합니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

// "Either S, or S": the two clauses joined by 거나, where "either" read as a
// determiner of the first subject turned the clause into a noun phrase.
TEST_F(LicenceProse, EitherJoinsTwoClauses) {
  const Row rows[] = {
      {"Either the file opens, or an error is shown.",
       "파일은 열리거나 오류가 보입니다."},
      {"Either you accept these terms, or you may not use the program.",
       "이 조건을 받아들이거나 프로그램을 사용할 수 없습니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

// "provided that" bounds a permission to the case it names: V-는 경우에
// 한하여, wherever the clause stands.
TEST_F(LicenceProse, ProvidedThatBoundsThePermission) {
  const Row rows[] = {
      {"Copies are allowed provided that the author is named.",
       "저작자가 지명되는 경우에 한하여 사본은 허락됩니다."},
      {"Provided that the notice is kept, you may copy the file.",
       "고지가 유지되는 경우에 한하여 파일을 복사할 수 있습니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

// "whether X or not" beside its main clause, behind it or before it: the
// main clause holds either way (X-든 아니든); after "it does not matter" the
// clause stays what does not matter.
TEST_F(LicenceProse, WhetherOrNotBesideAClause) {
  const Row rows[] = {
      {"The author is not liable, whether the damage is direct or not.",
       "손상이 직접적이든 아니든 저작자는 책임이 없습니다."},
      {"Whether you use the program or not, you must pay.",
       "프로그램을 사용하든 아니든 지불해야 합니다."},
      {"It does not matter whether the file exists or not.",
       "파일이 존재하는지 아닌지는 문제가 되지 않습니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

// The disclaimer of a licence: "as is" in backtick quotes closes at its two
// apostrophes, and the formula "including, but not limited to," may run to
// the verb with no closing comma.
TEST_F(LicenceProse, DisclaimerParsesWhole) {
  const Row rows[] = {
      {"The tool is provided ``as is''.", "도구는 “있는 그대로” 제공됩니다."},
      {"All warranties, including, but not limited to, the warranty of fitness are "
       "disclaimed.",
       "적합성의 보증을 포함하여 모든 보증은 부인됩니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

// "including but not limited to" before a noun says what the noun is (않는),
// before a verb how it is done (않고).
TEST_F(LicenceProse, IncludingButNotLimitedToByWhatItModifies) {
  const Row rows[] = {
      {"The warranties, including but not limited to the warranty of merchantability, "
       "are "
       "disclaimed.",
       "상품성의 보증을 포함하되 이에 국한되지 않는 보증은 부인됩니다."},
      {"You may use any medium, including but not limited to paper.",
       "종이를 포함하되 이에 국한되지 않고, 어떤 매체를 사용할 수 있습니다."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

}  // namespace
