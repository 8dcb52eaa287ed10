// Predicates and sentence types through the whole engine (EngTranslateSimple
// on the built dictionary folder, default mode): "be" with a word that is an
// adjective and an adverb alike, statements ended by a full stop that read
// as questions, "may have" and "might have" with a participle, a verb that
// agrees with its subject, a capital A that is a letter, "name" with a
// role, and "open to change".
// Each row must come out as written.

#include <gtest/gtest.h>

#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class Predicates : public SentenceRowsTest {};

// After "be" a word spelled as both an adjective and an adverb says what
// the subject is like: the adjective (빠르다, 곧다), never an adverb beside
// the verb of being (빨리 있다), nor one that goes to the verb before the
// clause (바로 생각한다).
TEST_F(Predicates, BeWithAnAdjectiveSpelledAsAnAdverb) {
  const Row rows[] = {
      {"The new parser is fast.", "새 구문 분석기는 빠르다."},
      {"The program is very fast.", "프로그램은 매우 빠르다."},
      {"The road to the village is straight.", "마을로 가는 길은 곧다."},
      {"The exam was hard.", "시험은 어려웠다."},
      {"The bus was late again.", "버스는 다시 늦었다."},
      {"My train was early.", "내 기차는 일렀다."},
      {"I think that the answer is right.", "나는 대답이 옳다고 생각한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A full stop makes no question of a line whose subject is left out: "be"
// and its complement say what the program is or was.  An inversion whose
// subject is plainly one (a pronoun, a noun under a determiner) stays a
// question, and a question mark asks as ever.
TEST_F(Predicates, FullStopAfterAnInvertedLine) {
  const Row rows[] = {
      {"Was slow on large files.", "큰 파일 위에서 느렸다."},
      {"Seems fine.", "괜찮다."},
      {"Did the build finish.", "빌드가 끝났는가."},
      {"Is it ready.", "그것은 준비되었는가."},
      {"Is the disk full?", "디스크는 가득 찼는가?"},
  };
  ExpectRows(rows, std::size(rows));
}

// "may have V-ed" and "might have V-ed" guess at the past: the verb takes
// the past under the guess (먹었을 수도 있다, 놓쳤을지도 모른다), denied
// and passive alike; "might" alone still guesses at what is to come.
TEST_F(Predicates, MayAndMightHaveDone) {
  const Row rows[] = {
      {"The cat may have eaten the fish.", "고양이는 물고기를 먹었을 수도 있다."},
      {"They may have forgotten the password.", "그들은 비밀번호를 잊었을 수도 있다."},
      {"He might have missed the train.", "그는 기차를 놓쳤을지도 모른다."},
      {"The letter may not have arrived.", "편지는 도착하지 않았을 수도 있다."},
      {"The file might have been moved.", "파일은 옮겨졌을지도 모른다."},
      {"She might come.", "그녀는 올지도 모른다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A verb agrees with its subject: the modal after a clause of "whose" is the
// modal of the sentence, not a noun that gives a plural verb a singular
// subject.
TEST_F(Predicates, VerbAgreesWithItsSubject) {
  const Row rows[] = {
      {"A user whose disk is full can delete old files.",
       "디스크가 가득 찬 사용자가 오래된 파일을 삭제할 수 있다."},
      {"A student whose essay is late can send it tomorrow.",
       "수필이 늦은 학생이 내일 그것을 보낼 수 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A capital A with no noun after it is the letter, kept as written; before
// its noun it is the article, which Korean leaves unsaid.
TEST_F(Predicates, CapitalAIsALetterWhereNoNounFollows) {
  const Row rows[] = {
      {"Choose option A.", "옵션 A를 고르라."},
      {"A user can press A.", "사용자가 A를 누를 수 있다."},
      {"The student got grade A.", "학생은 등급 A를 얻었다."},
      {"Plan A failed.", "계획 A는 실패했다."},
      {"A new user reads the manual.", "새 사용자가 설명서를 읽는다."},
      {"A teacher opened the door.", "선생님이 문을 열었다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "name X Y" with a person's role for Y appoints X to it (감독으로
// 임명했다); with a name it gives the name (딸의 이름을 미나라고 지었다).
// "open to change" is what may still change, not an infinitive after the
// adjective.
TEST_F(Predicates, NamedToARoleAndOpenToChange) {
  const Row rows[] = {
      {"He was named captain.", "그는 선장으로 임명되었다."},
      {"They named him director.", "그들은 그를 감독으로 임명했다."},
      {"We named our daughter Mina.", "우리는 딸의 이름을 미나라고 지었다."},
      {"The plan is open to change.", "계획은 바뀔 수 있다."},
      {"The museum is open to the public.", "박물관은 대중에게 열려 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
