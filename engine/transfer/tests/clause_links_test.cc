// Joined clauses through the whole engine: adverbial clauses, object clauses
// and infinitives, coordinated predicates and clauses each end in the
// connective the Korean clause takes, with the tense Korean keeps there.

#include <gtest/gtest.h>

#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class ClauseLinks : public SentenceRowsTest {};

// The subordinator becomes the ending of its clause's predicate; the tense
// stays where Korean keeps it (아팠기 때문에, 늦었지만, 왔을 때) and goes where
// it cannot stand (떠나기 전에, 서두르지 않으면).  A subject pronoun the clause
// shares with its main clause is said once, except before a noun made
// predicate (내가 선생님이라면); so is "it" of the main clause's subject.  A
// clause with a subject of its own comes first (내가 도착하기 전에 그는 떠났다);
// a subject shared with a clause of time or reason put first is said before
// both (그는 지쳤기 때문에 잤다), one shared with a condition after it.
TEST_F(ClauseLinks, AdverbialClausesEndInTheirConnective) {
  const Row rows[] = {
      {"If you open the door, the dog barks.", "문을 열면 개는 짖는다."},
      {"If the door does not open, I call him.", "문이 열리지 않으면 나는 그를 부른다."},
      {"Because he was tired, he slept.", "그는 피곤했기 때문에 잤다."},
      {"He slept because he was tired.", "그는 피곤했기 때문에 잤다."},
      {"Although she was busy, she helped me.", "그녀는 바빴지만 나를 도왔다."},
      {"Unless you study, you will fail.", "공부하지 않으면 너는 실패할 것이다."},
      {"Close the window before you leave.", "떠나기 전에 창문을 닫아라."},
      {"He left before I arrived.", "내가 도착하기 전에 그는 떠났다."},
      {"When he arrived, I was reading a book.",
       "그가 도착했을 때 나는 책을 읽고 있었다."},
      {"When you press the button, the machine stops.", "버튼을 누르면 기계는 멈춘다."},
      {"Wait until I return.", "내가 돌아올 때까지 기다려라."},
      {"The file is copied before it is deleted.", "파일은 삭제되기 전에 복사된다."},
      {"Even if it rains, we will go.", "비가 오더라도 우리는 갈 것이다."},
      {"Once the file is saved, close the program.",
       "파일이 저장되면 프로그램을 닫아라."},
      {"Speak slowly so that he understands.", "그가 이해하도록 천천히 말하라."},
      {"If I were a teacher, I would help him.", "내가 선생님이라면 나는 그를 돕겠다."},
      {"She sang while he cooked dinner.",
       "그가 저녁 식사를 요리하는 동안 그녀는 노래했다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A clause that a verb of saying or thinking takes is quoted (다고, and
// 라고 after the copula or a future), one of wishing takes 기를, one of
// recommending 을 것을, any other verb takes the fact (다는 것을).  A subject
// pronoun the clause shares with its verb is said once.
TEST_F(ClauseLinks, ObjectClausesTakeTheFormTheirVerbGoverns) {
  const Row rows[] = {
      {"I think that the book is good.", "나는 책이 좋다고 생각한다."},
      {"He said that his brother was a teacher.",
       "그는 그의 형제가 선생님이라고 말했다."},
      {"She believes that he will win.", "그녀는 그가 이길 것이라고 믿는다."},
      {"We hope that she will come.", "우리는 그녀가 오기를 바란다."},
      {"I know that he lives here.", "나는 그가 여기에 산다는 것을 안다."},
      {"We recommend that you buy a ticket.", "우리는 네가 표를 살 것을 추천한다."},
      {"It is believed that the ship sank.", "배가 가라앉았다고 믿어진다."},
      {"She hopes that she will win.", "그녀는 이기기를 바란다."},
      {"He said that he was a teacher.", "그는 선생님이라고 말했다."},
  };
  ExpectRows(rows, std::size(rows));
}

// An infinitive takes what its verb governs: 고 싶다 for wanting (싶어 하다
// of anyone but the speaker or the hearer asked), 기로 for deciding, 려고 for
// trying, 러 after a verb of motion.
TEST_F(ClauseLinks, InfinitivesTakeTheFormTheirVerbGoverns) {
  const Row rows[] = {
      {"I want to read this book.", "나는 이 책을 읽고 싶다."},
      {"She wants to buy a car.", "그녀는 자동차를 사고 싶어 한다."},
      {"Do you want to eat?", "너는 먹고 싶은가?"},
      {"We did not want to leave.", "우리는 떠나고 싶지 않았다."},
      {"He decided to sell his house.", "그는 집을 팔기로 결정했다."},
      {"I am happy to help you.", "나는 너를 도와서 행복하다."},
      {"He came to see me.", "그는 나를 보러 왔다."},
      {"She went to the market to buy bread.", "그녀는 빵을 사러 시장에 갔다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Predicates of one subject: the tense, a modal and a negation on the last
// only, except before 지만; whole clauses each keep theirs, except before
// 아서.  The comma before the joined clause is not written.
TEST_F(ClauseLinks, CoordinatedPredicatesAndClausesAreJoinedByEndings) {
  const Row rows[] = {
      {"He closed the window and left the room.", "그는 창문을 닫고 방을 떠났다."},
      {"The man was poor but happy.", "남자는 가난했지만 행복했다."},
      {"She read the letter and smiled.", "그녀는 편지를 읽고 미소를 지었다."},
      {"She can sing and dance.", "그녀는 노래하고 춤출 수 있다."},
      {"He could not read or write.", "그는 읽거나 쓸 수 없다."},
      {"Type your name and click the button.", "이름을 입력하고 버튼을 클릭하라."},
      {"I called him, but he did not answer.",
       "나는 그를 불렀지만 그는 대답하지 않았다."},
      {"He was hungry, so he ate the bread.", "그는 배고파서 빵을 먹었다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "and/or" is one coordinator: 및/또는 between nouns, the ending of "or"
// between predicates.
TEST_F(ClauseLinks, AndOrIsOneCoordinator) {
  const Row rows[] = {
      {"Cats and/or dogs live here.", "고양이 및/또는 개는 여기에 산다."},
      {"He could not read and/or write.", "그는 읽거나 쓸 수 없다."},
      {"The tool is slow and/or unsafe.", "도구는 느리거나 안전하지 않다."},
  };
  ExpectRows(rows, std::size(rows));
}

// An infinitive completes the noun before it (생각할 시간), is the subject
// after "it is" and an adjective (a that-clause there states a fact, unless
// the adjective asks for it), is what the subject is after "be", and has
// the object of a verb of allowing, expecting or telling for its subject.
TEST_F(ClauseLinks, InfinitivesOfNounsAdjectivesAndObjects) {
  const Row rows[] = {
      {"We need time to think.", "우리는 생각할 시간이 필요하다."},
      {"She has a book to read.", "그녀는 읽을 책이 있다."},
      {"It is easy to read this book.", "이 책을 읽는 것은 쉽다."},
      {"It is clear that the plan failed.", "계획이 실패했다는 것은 분명하다."},
      {"It is important that you read the manual.", "설명서를 읽는 것은 중요하다."},
      {"I am happy that you came.", "나는 네가 와서 행복하다."},
      {"The goal is to protect users.", "목표는 사용자들을 보호하는 것이다."},
      {"The teacher allowed him to go.", "선생님은 그를 가도록 허락했다."},
      {"He told me to wait.", "그는 나에게 기다리라고 말했다."},
      {"In order to save space, compress the files.",
       "공간을 절약하기 위해, 파일을 압축하라."},
      {"The company plans to hire new employees.", "회사는 새 직원들을 고용할 계획이다."},
      {"We need to buy milk.", "우리는 우유를 살 필요가 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "it" of the weather is not spoken; a negative subject or object denies its
// verb (아무도 ... 않았다, 어떤 학생도, 물이 없었다, 충분하지 않다), and what
// there is comes after its place (정원에 개가 있었다); "let us" suggests (-자)
// and "please" asks in the plain register's own order (-아라, -지 마라).
TEST_F(ClauseLinks, WeatherItNegativeNounsSuggestionsAndRequests) {
  const Row rows[] = {
      {"It is raining.", "비가 오고 있다."},
      {"It was late.", "늦었다."},
      {"Nobody answered.", "아무도 대답하지 않았다."},
      {"I saw nobody.", "나는 아무도 보지 않았다."},
      {"No student came.", "어떤 학생도 오지 않았다."},
      {"There was no water.", "물이 없었다."},
      {"There is not enough water in the glass.", "유리잔에 물이 충분하지 않다."},
      {"There was a dog in the garden.", "정원에 개가 있었다."},
      {"Let us open the door.", "문을 열자."},
      {"Please do not open the window.", "창문을 열지 마라."},
      {"Please open the door and close the window.", "문을 열고 창문을 닫아라."},
  };
  ExpectRows(rows, std::size(rows));
}

// A relative clause of a noun complement stands before the noun and its
// other modifiers, not before the subject.
TEST_F(ClauseLinks, RelativeClausesOfNounComplementsStayWithTheirNoun) {
  const Row rows[] = {
      {"She is the woman who helped me.", "그녀는 나를 도운 여자이다."},
      {"This is the simplest program that protects users.",
       "이것은 사용자들을 보호하는 가장 간단한 프로그램이다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Verbs Korean says around the infinitive (지 못하다, 계속 V), the way or
// place of doing it (설치하는 방법을, 갈 곳을), and an infinitive after a
// passive: its purpose (기 위해), what it allows (도록), what is expected
// (것으로).
TEST_F(ClauseLinks, InfinitivesOfManyKinds) {
  const Row rows[] = {
      {"She kept singing.", "그녀는 계속 노래했다."},
      {"The program failed to start.", "프로그램은 시작되지 못했다."},
      {"This book explains how to cook rice.", "이 책은 쌀을 요리하는 방법을 설명한다."},
      {"I know where to go.", "나는 갈 곳을 안다."},
      {"The letter was sent to warn him.", "편지는 그에게 경고하기 위해 보내졌다."},
      {"Children are allowed to read this book.", "아이들은 이 책을 읽도록 허락된다."},
      {"The company is expected to announce the results.",
       "회사는 결과를 발표할 것으로 예상된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// An adjective's infinitive is the verb of the adjective's pattern, which
// takes the tense and the negation: V-ㄹ 수 있다 (없다), V-ㄹ 것 같다, 자유롭게
// V-ㄹ 수 있다, V-기 쉽다, V-ㄹ 준비가 되어 있다, 반드시 V-ㄹ 것이다, V-기
// 어렵다.  After "it is" the infinitive stays the subject, and a that-clause
// keeps its own form.
TEST_F(ClauseLinks, AdjectivesSayTheirInfinitiveInTheirPattern) {
  const Row rows[] = {
      {"She is able to open the window.", "그녀는 창문을 열 수 있다."},
      {"He is able to swim.", "그는 수영할 수 있다."},
      {"They were not able to find the key.", "그들은 열쇠를 찾을 수 없었다."},
      {"He is unable to read the letter.", "그는 편지를 읽을 수 없다."},
      {"Visitors are free to take the pictures.",
       "방문객들은 그림을 자유롭게 가지고 갈 수 있다."},
      {"Old cables are apt to break.", "오래된 케이블은 깨지기 쉽다."},
      {"The bridge is liable to collapse.", "다리는 무너지기 쉽다."},
      {"The children are ready to leave.", "아이들은 떠날 준비가 되어 있다."},
      {"She was ready to help him.", "그녀는 그를 도울 준비가 되어 있었다."},
      {"I am sure to win.", "나는 반드시 이길 것이다."},
      {"The book is easy to read.", "책은 읽기 쉽다."},
      {"The recipe is difficult to follow.", "조리법은 따르기 어렵다."},
      {"It is difficult to open this box.", "이 상자를 여는 것은 어렵다."},
      // A passive infinitive says its passive; "may" of what is able, what
      // may be possible.
      {"The file is likely to be deleted.", "파일은 삭제될 것 같다."},
      {"The user may be able to recover the data.",
       "사용자는 데이터를 되찾을 수 있을지도 모른다."},
      {"Are you able to open the file?", "너는 파일을 열 수 있는가?"},
      // Of joined infinitives the last takes the pattern.
      {"The tool is able to read, sort and print the list.",
       "도구는 목록을 읽고 정렬하고 출력할 수 있다."},
      {"You are able to open it, read it and close it.",
       "너는 그것을 열고 그것을 읽고 그것을 닫을 수 있다."},
      {"A user who is able to write the file can change it.",
       "파일을 쓸 수 있는 사용자가 그것을 바꿀 수 있다."},
      {"The student is sure that the answer is wrong.",
       "학생은 대답이 틀리다는 것이 확실하다."},
  };
  ExpectRows(rows, std::size(rows));
}

// The adjectives whose entry takes an infinitive (a sense with the frame
// [CV]) read "to" + a word that is noun and verb as the infinitive, and the
// infinitive's verb may leave its object to the adjective's subject:
// 설치하기 쉽다, not 설치에 쉽다.  Without the infinitive the plain sense
// stands; after "it is" the infinitive is the subject and the adjective is
// said alone.
TEST_F(ClauseLinks, AdjectivesMarkedForAnInfinitiveTakeIt) {
  const Row rows[] = {
      {"This program is easy to install.", "이 프로그램은 설치하기 쉽다."},
      {"The cable is dangerous to touch.", "케이블은 만지기 위험하다."},
      {"The bridge is safe to cross.", "다리는 건너기 안전하다."},
      {"The editor is very easy to use.", "편집기는 매우 사용하기 쉽다."},
      {"The manual is hard to understand.", "설명서는 이해하기 어렵다."},
      {"This format is convenient to read.", "이 형식은 읽기 편리하다."},
      {"The server is ready to accept connections.",
       "서버는 연결을 받아들일 준비가 되어 있다."},
      {"He is willing to help us.", "그는 우리를 도울 의향이 있다."},
      {"The team is certain to win.", "팀은 반드시 이길 것이다."},
      {"The printer is unable to print the page.", "프린터는 페이지를 인쇄할 수 없다."},
      {"It is easy to use the tool.", "도구를 사용하는 것은 쉽다."},
      {"The test is easy.", "시험은 쉽다."},
      {"The data are safe.", "데이터는 안전하다."},
      {"I am ready.", "나는 준비되었다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A comparison in code kept as written is the whole condition of a clause
// after "when", "if" or "unless": the copula says it (n == 0일 때, ret != 0이면,
// len > 0이 아니면) and the clause comes first.  Elsewhere it stays a noun.
TEST_F(ClauseLinks, CodeComparisonsAreWholeConditions) {
  const Row rows[] = {
      {"The build stops when n == 0.", "n == 0일 때 빌드는 멈춘다."},
      {"If ret != 0, the program exits.", "ret != 0이면 프로그램은 종료한다."},
      {"The parser returns an error unless len > 0.",
       "len > 0이 아니면 구문 분석기는 오류를 반환한다."},
      {"The value x == 0 is wrong.", "값 x == 0은 틀리다."},
      {"The build stops when the disk is full.", "디스크가 가득 차면 빌드는 멈춘다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "except" before a clause excepts the time or the case it names (때를
// 제외하고, 경우를 제외하고); what may not be done "except in compliance with"
// terms is not done without keeping to them.  "except" before a noun keeps
// its preposition.
TEST_F(ClauseLinks, ExceptBeforeAClauseOrAPhrase) {
  const Row rows[] = {
      {"You may not copy the program except in compliance with these terms.",
       "너는 이 조건을 준수하지 않고는 프로그램을 복사할 수 없다."},
      {"The data are copied in compliance with the law.",
       "데이터는 법을 준수하여 복사된다."},
      {"The program runs except when the disk is full.",
       "디스크가 가득 찰 때를 제외하고 프로그램은 실행된다."},
      {"Everyone came except John.", "모든 사람은 John을 제외하고 왔다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A gerund after a preposition ends in what the preposition says.
TEST_F(ClauseLinks, GerundsAfterPrepositionsEndInTheirConnective) {
  const Row rows[] = {
      {"Read the manual before installing the software.",
       "소프트웨어를 설치하기 전에 설명서를 읽어라."},
      {"After reading the book, he slept.", "책을 읽고 나서 그는 잤다."},
      {"He left without saying a word.", "그는 단어를 말하지 않고 떠났다."},
      {"Save the file by clicking the button.", "버튼을 클릭해서 파일을 저장하라."},
      {"He watched television instead of studying.",
       "그는 공부하는 대신 텔레비전을 보았다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Orders joined by a coordinator each keep their own objects and adverbials;
// the first ends in the connective (고, 지만, 거나) and the last gives the
// order.  An adverbial inside the first order does not turn the rest into
// nouns joined to its noun.
TEST_F(ClauseLinks, JoinedOrdersEndInTheLastOne) {
  const Row rows[] = {
      {"Put the cable in the slot and turn the key.",
       "케이블을 슬롯에 넣고 열쇠를 돌려라."},
      {"Save the file in the folder and close the editor.",
       "폴더에 파일을 저장하고 편집기를 닫아라."},
      {"Copy the file to the disk but keep the original.",
       "디스크에 파일을 복사하지만 원본을 유지하라."},
      {"Open the file or create a new one.", "파일을 열거나 새 것을 만들어라."},
      {"Unplug the cable and wait a minute.", "케이블을 분리하고 1분 기다려라."},
  };
  ExpectRows(rows, std::size(rows));
}

// A noun phrase set against another ("X, and not Y", "X but not Y", "X, not
// Y", "not X but Y"): the denied one comes first with 이/가 아니라, the other
// keeps its case; a subject so set apart is news (학생들이), not the topic.
TEST_F(ClauseLinks, NounPhrasesSetAgainstEachOther) {
  const Row rows[] = {
      {"Delete the copy, and not the original.", "원본이 아니라 사본을 삭제하라."},
      {"He drinks water but not milk.", "그는 우유가 아니라 물을 마신다."},
      {"Open the window, not the door.", "문이 아니라 창문을 열어라."},
      {"We need a new plan, not more money.",
       "우리는 더 많은 돈이 아니라 새 계획이 필요하다."},
      {"Not the teacher but the students cleaned the room.",
       "선생님이 아니라 학생들이 방을 청소했다."},
      // Nouns made predicate: the copula denies the first (아니라).
      {"This is a bug and not a feature.", "이것은 기능이 아니라 버그이다."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
