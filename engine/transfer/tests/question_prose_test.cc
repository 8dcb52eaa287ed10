// Indirect questions and explanation frames of manual prose through the
// whole engine: a clause that asks (how, where, why) says its question with
// -는지, and "This is because S" says the reason as what the subject is.

#include <gtest/gtest.h>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class QuestionProse : public SentenceRowsTest {};

// A clause that opens with how, where or why after a verb of knowing,
// showing or telling asks its question: the clause ends in -는지 and the
// question word stands behind the clause's subject, never a statement
// quoted (어떻게 도구가 작동한다고) or a fact (어디에 파일이 있다는 것을).
TEST_F(QuestionProse, QuestionWordClausesAsk) {
  const Row rows[] = {
      {"This section explains how the tool works.",
       "이 절은 도구가 어떻게 작동하는지 설명한다."},
      {"You can see where the file is.", "너는 파일이 어디에 있는지 볼 수 있다."},
      {"I do not know why the program fails.", "나는 프로그램이 왜 실패하는지 모른다."},
      {"The manual describes where each setting is stored.",
       "설명서는 각 설정이 어디에 저장되는지 설명한다."},
      {"Nobody knows who wrote this code.", "아무도 누가 이 코드를 썼는지 모른다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A past clause that asks keeps its past before 는지 in every frame that
// asks: a question word, "whether", and a question after a preposition;
// the adnominal past (쓴지, 저장된지) says no question.
TEST_F(QuestionProse, PastQuestionsKeepTheirPast) {
  const Row rows[] = {
      {"I do not know why the program failed.", "나는 프로그램이 왜 실패했는지 모른다."},
      {"Check whether the image was saved.", "이미지가 저장되었는지 확인하라."},
      {"It depends on whether the file was saved.",
       "그것은 파일이 저장되었는지에 달려 있다."},
      {"Check whether the image is saved.", "이미지가 저장되는지 확인하라."},
  };
  ExpectRows(rows, std::size(rows));
}

// "This is because S": the reason is the copula's complement, S-기
// 때문이다, in every tense; "because" after a predicate of its own still
// gives the reason first (때문에).
TEST_F(QuestionProse, IsBecauseNamesTheReason) {
  const Row rows[] = {
      {"This is because the layer has no alpha channel.",
       "이것은 레이어가 알파 채널이 없기 때문이다."},
      {"This was because the server had stopped.", "이것은 서버가 멈췄기 때문이었다."},
      {"The file is empty because the program crashed.",
       "프로그램이 충돌했기 때문에 파일은 비어 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "in other words" says the same again: 다시 말해.
TEST_F(QuestionProse, InOtherWordsRestates) {
  const Row rows[] = {
      {"In other words, the image is empty.", "다시 말해, 이미지는 비어 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
