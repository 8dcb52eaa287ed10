// Object complements through the whole engine (EngTranslateSimple on the
// built dictionary folder, default mode): what the object is elected, named
// or called, the state it is kept or left in and how it is made, in the
// active and in the passive; and a list of nouns left in pieces by the chart,
// which keeps its order.

#include <gtest/gtest.h>

#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class ObjectComplements : public SentenceRowsTest {};

// A noun complement takes the particle of its verb's frame: what one is
// elected or considered is 으로, what one is called is (이)라고.  Two noun
// phrases after such a verb are its object and that complement.
TEST_F(ObjectComplements, NounComplementTakesTheParticleOfTheVerb) {
  const Row rows[] = {
      {"People call him a genius.", "사람들은 그를 천재라고 부른다."},
      {"They call the command a shell.", "그들은 명령을 셸이라고 부른다."},
      {"The club elected him captain.", "클럽은 그를 선장으로 선출했다."},
      {"We consider the result a success.", "우리는 결과를 성공으로 여긴다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Verbs that take a receiver and a thing keep doing so: the rule that reads
// two noun phrases as object and complement is the naming verbs' own.
TEST_F(ObjectComplements, VerbsOfGivingKeepTheirReceiver) {
  const Row rows[] = {
      {"Give me the book.", "나에게 책을 줘라."},
      {"They made her a cake.", "그들은 그녀에게 케이크를 만들었다."},
  };
  ExpectRows(rows, std::size(rows));
}

// An adjective complement of keep and leave is the state the thing is kept
// in: a state a change left is said with -ㄴ 채로, any other with -게; of
// make and render it is how the thing is made, -게 (있다 and 없다 too).
TEST_F(ObjectComplements, AdjectiveComplementByTheVerb) {
  const Row rows[] = {
      {"Leave the window open.", "창문을 열린 채로 둬라."},
      {"Keep the door closed.", "문을 닫힌 채로 유지하라."},
      {"Keep the answer short.", "대답을 짧게 유지하라."},
      {"Make the script executable.", "스크립트를 실행할 수 있게 하라."},
      {"The bug renders the program useless.", "버그는 프로그램을 쓸모없게 만든다."},
      {"The gift made him happy.", "선물은 그를 행복하게 했다."},
      {"They painted the fence blue.", "그들은 울타리를 파란색으로 칠했다."},
      // An adjective said by a noun, or a noun read in its place, is what
      // the thing is kept as.
      {"Keep the key private.", "열쇠를 개인적으로 유지하라."},
      {"Keep your password secret.", "비밀번호를 비밀로 유지하라."},
      {"Leave the option disabled.", "옵션을 비활성화된 채로 둬라."},
  };
  ExpectRows(rows, std::size(rows));
}

// What is left so is a state: an adverb after the object of "leave" is no
// complement ("left the house early" is no leaving of the house in a state).
TEST_F(ObjectComplements, LeaveTakesOnlyAStateAsComplement) {
  std::string korean = Translate("He left the house early.");
  EXPECT_NE(std::string::npos, korean.find("떠났다")) << korean;
  EXPECT_EQ(std::string::npos, korean.find("뒀다")) << korean;
}

// In the passive the subject is the thing named or kept, and the noun after
// the verb its complement, with the particle the active verb gives it.
TEST_F(ObjectComplements, PassiveKeepsTheComplement) {
  const Row rows[] = {
      {"The city is called Seoul.", "도시는 서울이라고 불린다."},
      {"The dog was called Rex.", "개는 Rex라고 불렸다."},
      {"He was elected president.", "그는 대통령으로 선출되었다."},
      {"The window was left open.", "창문은 열린 채로 남겨졌다."},
      {"The value is set to true.", "값은 참으로 설정된다."},
      {"Set the option to false.", "옵션을 거짓으로 설정하라."},
  };
  ExpectRows(rows, std::size(rows));
}

// A sentence the chart leaves in pieces, whose first piece is a list of noun
// phrases ("X, version 2"): the items keep their English order, where they
// came out reversed, each with a stray 에.  ("is distributed" no longer
// stands after a noun as a participle phrase, so the first piece is the
// pronoun with its clause: 파일이 ... 배포되는 이것.)
TEST_F(ObjectComplements, FragmentListKeepsItsOrder) {
  const struct {
    const char* english;
    const char* first;
    const char* second;
  } rows[] = {
      {"This file is distributed under the GNU General Public License, version 2 or "
       "later.",
       "파일", "버전 2"},
      {"This program is free software, version 2 or later.", "이것", "버전 2"},
  };
  for (const auto& row : rows) {
    std::string korean = Translate(row.english);
    size_t first = korean.find(row.first);
    size_t second = korean.find(row.second);
    ASSERT_NE(std::string::npos, first) << row.english << " -> " << korean;
    ASSERT_NE(std::string::npos, second) << row.english << " -> " << korean;
    EXPECT_LT(first, second) << row.english << " -> " << korean;
    EXPECT_EQ(std::string::npos, korean.find(std::string(row.second) + "에"))
        << row.english << " -> " << korean;
  }
}

}  // namespace
