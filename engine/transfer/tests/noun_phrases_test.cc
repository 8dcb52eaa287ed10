// Noun phrases through the whole engine: counted nouns, the plural mark,
// possessive pronouns and the particle of a place adverbial.

#include <gtest/gtest.h>

#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class NounPhrases : public SentenceRowsTest {};

TEST_F(NounPhrases, CountedNounsTakeNumeralAndCounter) {
  const Row rows[] = {
      // Things and animals: noun, native numeral, counter of the noun's class.
      {"She saw three dogs.", "그녀는 개 세 마리를 보았다."},
      {"He has five cars.", "그는 자동차 다섯 대가 있다."},
      {"We visited two cities.", "우리는 도시 두 곳을 방문했다."},
      // Kinds and ways are counted by 가지; "types of" counts the kinds the
      // noun comes in, before them.
      {"We tried two methods.", "우리는 방법 두 가지를 시도했다."},
      {"There are three types of files.", "세 가지 유형의 파일이 있다."},
      // Digits stay digits and join their counter.
      {"They bought 3 computers.", "그들은 컴퓨터 3대를 샀다."},
      // Up to three people: the numeral before the noun; more: the noun, the
      // numeral and the counter; many: counter and 의.
      {"Two girls sang.", "두 소녀가 노래했다."},
      {"The teacher met four students.", "선생님은 학생 네 명을 만났다."},
      {"Ten people came.", "사람 열 명이 왔다."},
      {"The company hired 200 workers.", "회사는 200명의 노동자를 고용했다."},
      // A large number in words is said in words; in digits, in digits.
      {"The company hired five thousand workers.", "회사는 오천 명의 노동자를 고용했다."},
      {"A million users visited the website.", "백만 명의 사용자가 웹사이트를 방문했다."},
      {"The city has 5,000 houses.", "도시는 5000채의 집이 있다."},
      {"The company hired 2000 workers.", "회사는 2000명의 노동자를 고용했다."},
      // A noun with modifiers keeps them before it; the count follows.
      {"The company hired three hundred new workers.",
       "회사는 새 노동자 삼백 명을 고용했다."},
  };
  ExpectRows(rows, std::size(rows));
  // A year before a noun in the singular dates it; it counts nothing.
  EXPECT_EQ(std::string::npos, Translate("The 2010 election was close.").find("2010개"));
  EXPECT_NE(std::string::npos, Translate("The 2010 election was close.").find("2010 "));
}

TEST_F(NounPhrases, OnlyPeopleTakeThePluralMark) {
  const Row rows[] = {
      {"I like dogs and cats.", "나는 개와 고양이를 좋아한다."},
      {"The girls read books.", "소녀들은 책을 읽는다."},
      // A quantifier counts them already.
      {"Many students read books.", "많은 학생은 책을 읽는다."},
      {"The school needs more teachers.", "학교는 더 많은 선생님이 필요하다."},
      // So does a round number of them, or the amount "more than" names.
      {"The zoo attracts thousands of visitors.",
       "동물원은 수천 명의 방문객을 끌어들인다."},
      {"More than twenty students came.", "학생 스무 명 이상은 왔다."},
      {"The teacher counted the number of students.", "선생님은 학생의 수를 셌다."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(NounPhrases, PossessivesOfTheSubjectAreDroppedOthersContracted) {
  const Row rows[] = {
      {"He sold his car.", "그는 자동차를 팔았다."},
      {"You forgot your key.", "너는 열쇠를 잊었다."},
      {"My son is a student.", "내 아들은 학생이다."},
      {"Our teacher met my father.", "우리 선생님은 내 아버지를 만났다."},
      // "its" and "their" of a noun subject; an object clause has its
      // governor's subject.
      {"The company sold its factory.", "회사는 공장을 팔았다."},
      {"The students forgot to bring their books.",
       "학생들은 책을 가져오는 것을 잊었다."},
      // A noun tells no sex: "his" after it may be someone else's.
      {"The girl met his father.", "소녀는 그의 아버지를 만났다."},
      // A thing's owner named before is pointed at with 그.
      {"I like the city and its people.", "나는 도시와 그 사람들을 좋아한다."},
      {"The program and its documentation are free.", "프로그램과 그 문서는 자유롭다."},
      // An order is given to "you".
      {"Write your name.", "이름을 쓰라."},
      // "that one" says the subject's noun again.
      {"This car is as fast as that one.", "이 자동차는 저 자동차만큼 빠르다."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(NounPhrases, PlacesOfActivitiesTakeEseo) {
  const Row rows[] = {
      {"The boys played in the street.", "소년들은 거리에서 놀았다."},
      {"We met at the station.", "우리는 역에서 만났다."},
      {"He waited for the teacher at the office.", "그는 사무실에서 선생님을 기다렸다."},
      // Being and dwelling somewhere keep 에.
      {"They live in the city.", "그들은 도시에 산다."},
      {"The book is on the table.", "책은 탁자 위에 있다."},
      // A place said as an adverb is where one goes or stays.
      {"We will stay home.", "우리는 집에 머무를 것이다."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(NounPhrases, PrepositionsBecomeKoreanPlaceNounsAndParticles) {
  const Row rows[] = {
      // A spatial noun apart from its noun, with 에서, 에 or 의.
      {"The dog slept under the chair.", "개가 의자 밑에서 잤다."},
      {"There was a small village near the mountain.", "산 근처에 작은 마을이 있었다."},
      {"The house near the school is big.", "학교 근처의 집은 크다."},
      // In a place, under a noun: where it is.
      {"The students in the school are happy.", "학교에 있는 학생들은 행복하다."},
      {"She stood behind me.", "그녀는 내 뒤에 섰다."},
      // Under terms or a licence is what one goes by.
      {"The file is distributed under the license.", "파일은 라이선스에 따라 배포된다."},
      // By: the means, or an amount with no particle.
      {"We went to the beach by bus.", "우리는 버스로 해변에 갔다."},
      {"The price rose by 5 percent.", "가격이 5퍼센트 올랐다."},
      {"The trip costs about 100 dollars.", "여행은 약 100달러 든다."},
      {"The trip costs around 100 dollars.", "여행은 약 100달러 든다."},
      // A passive's doer keeps 에 의해; a passive by no doer, a means.
      {"The children were rescued by firefighters.",
       "아이들은 소방관들에 의해 구조되었다."},
      {"The message was sent by email.", "메시지는 이메일로 보내졌다."},
      // A determined one is a doer again.
      {"The file was created by this program.", "파일은 이 프로그램에 의해 만들어졌다."},
      {"He translated the letter into Korean.", "그는 편지를 한국어로 번역했다."},
      // On a thing is on its top; a verb whose frame names "on" gives its
      // own particle (sit: 의자에 앉다).
      {"The cat sat on the chair.", "고양이는 의자에 앉았다."},
      {"The book on the table is red.", "탁자 위의 책은 빨갛다."},
      // The way to a place goes there.
      {"Where is the road to the city?", "도시로 가는 길은 어디에 있는가?"},
      {"The path to the lake is long.", "호수로 가는 경로는 길다."},
      // Shown, told or known, it still goes there, and the place never
      // hangs on the verb (역에 길을 보여 주다).
      {"Show me the way to the station.", "나에게 역으로 가는 길을 보여 줘라."},
      {"I know the road to the village.", "나는 마을로 가는 길을 안다."},
      {"I gave the book to her.", "나는 책을 그녀에게 줬다."},
      // In someone's opinion or view: what it goes by (으로는 after a
      // consonant, 로는 after a vowel); a program's view is a place.
      {"In my opinion, the plan is good.", "내 의견으로는, 계획은 좋다."},
      {"The plan is good in my view.", "계획은 내 견해로는 좋다."},
      {"In the view, select a file.", "보기에서, 파일을 선택하라."},
      // For someone with an adjective: to whom it is so.
      {"These shoes are too small for me.", "이 신발은 나에게 너무 작다."},
      {"The team won the championship for the first time.",
       "팀은 처음으로 선수권 대회를 이겼다."},
      // Without stands apart; with a tool is 로, with people 와 함께.
      {"She drinks coffee without sugar.", "그녀는 설탕 없이 커피를 마신다."},
      {"He cut the bread with a knife.", "그는 칼로 빵을 잘랐다."},
      {"She went to the park with her friends.", "그녀는 친구들과 함께 공원에 갔다."},
      // Thousands of people: the people are the head, counted (and so
      // without the plural mark).
      {"Thousands of students protested.", "수천 명의 학생은 항의했다."},
      {"She drank two liters of water.", "그녀는 2리터의 물을 마셨다."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(NounPhrases, TimeAdverbialsAreKoreanTimeWords) {
  const Row rows[] = {
      {"We played soccer every evening.", "우리는 매일 저녁 축구를 했다."},
      // A whole stretch of time says how long (all day was once 모든 날).
      {"The baby slept all day.", "아기는 하루 종일 잤다."},
      {"It snowed all night.", "밤새 눈이 왔다."},
      {"He talks about football all the time.", "그는 항상 축구에 대해 이야기한다."},
      {"She cleaned the house last week.", "그녀는 지난주에 집을 청소했다."},
      {"They will visit us next year.", "그들은 내년에 우리를 방문할 것이다."},
      {"He met the teacher this morning.", "그는 오늘 아침에 선생님을 만났다."},
      {"He worked in London for five years.", "그는 5년 동안 London에서 일했다."},
      // Hours and months in words take native numerals, the first days
      // their own words; digits stay digits; "an hour" is one of them.
      {"I waited for two hours.", "나는 두 시간 동안 기다렸다."},
      {"She stayed for five months.", "그녀는 다섯 달 동안 머물렀다."},
      {"It rained for three days.", "사흘 동안 비가 왔다."},
      {"I worked for 3 hours.", "나는 3시간 동안 일했다."},
      {"He slept for an hour.", "그는 한 시간 동안 잤다."},
      // Before, after and during a thing: the time noun stands apart.
      {"I will call you after dinner.", "나는 저녁 식사 후에 너를 부르겠다."},
      {"She slept during the meeting.", "그녀는 회의 동안 잤다."},
      {"He drank tea instead of coffee.", "그는 커피 대신에 차를 마셨다."},
      {"The shop is closed on Mondays.", "가게는 월요일마다 닫힌다."},
      // A bare number is a year after in/since, an hour after at.
      {"This house was built in 1990.", "이 집은 1990년에 지어졌다."},
      {"The shop opens at nine.", "가게는 아홉 시에 열린다."},
      {"We met at 5.", "우리는 5시에 만났다."},
      // "each" of a thing is 각; after a singular subject "read" is the
      // past (the present would be "reads").
      {"Each student read a book.", "각 학생은 책을 읽었다."},
  };
  ExpectRows(rows, std::size(rows));
  // "the first time" is no length of time.
  EXPECT_EQ(std::string::npos, Translate("It rained for the first time.").find("동안"));
}

TEST_F(NounPhrases, MostAndMoreMarkTheAdjectiveAfterThem) {
  const Row rows[] = {
      {"This is the most expensive car.", "이것은 가장 비싼 자동차이다."},
      {"He wants a more expensive car.", "그는 더 비싼 자동차를 원한다."},
      {"She is as tall as her mother.", "그녀는 어머니만큼 키가 크다."},
      // Than an adverb: its particle, no blank.
      {"Today is colder than yesterday.", "오늘은 어제보다 춥다."},
      // A superlative's place is where it is so, before it; a plain noun
      // predicate's place is its own (한국의 큰 도시).
      {"He is the best student in the class.", "그는 수업에서 가장 좋은 학생이다."},
      {"Seoul is a big city in Korea.", "서울은 한국의 큰 도시이다."},
      {"The river was the highest in twenty years.", "강은 20년 만에 가장 높았다."},
  };
  ExpectRows(rows, std::size(rows));
}

// An age in years or months, said of a person or an animal, is a noun
// predicate (열한 살이다); of a thing it stays with its adjective.
TEST_F(NounPhrases, AgesAreNounPredicates) {
  const Row rows[] = {
      {"My son is eleven years old.", "내 아들은 열한 살이다."},
      {"Her grandmother is 90 years old.", "그녀의 할머니는 90살이다."},
      {"The puppy is three months old.", "강아지는 3개월이다."},
  };
  ExpectRows(rows, std::size(rows));
  EXPECT_NE(std::string::npos,
            Translate("The girl, who is seven years old, sings well.").find("일곱 살인"));
  EXPECT_EQ(std::string::npos, Translate("The bridge is fifty years old.").find("살"));
}

// "which" and "what" before a noun are its determiners: 어느, 무슨.
TEST_F(NounPhrases, QuestionWordsBeforeANounAreDeterminers) {
  const Row rows[] = {
      {"Which car do you like?", "너는 어느 자동차를 좋아하는가?"},
      {"What color is your bag?", "가방은 무슨 색인가?"},
      {"Which is yours?", "너의 것은 어느 것인가?"},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(NounPhrases, NewBeforeItsNounIsTheDeterminer) {
  const Row rows[] = {
      {"I bought a new car.", "나는 새 자동차를 샀다."},
      {"It is a new idea.", "그것은 새 생각이다."},
      // Said of the subject, or compared, "new" is the adjective.
      {"The car is new.", "자동차는 새롭다."},
      {"The house is not new.", "집은 새롭지 않다."},
      {"This is the newest version.", "이것은 가장 새로운 버전이다."},
  };
  ExpectRows(rows, std::size(rows));
}

// An adjective said as a negated verb: a verb of action modifies its noun
// with 않는 (the lines that do not match), a state with 않은 (a passive, a
// descriptive verb, what was left unread or unchanged).
TEST_F(NounPhrases, NegatedActionsAndStatesBeforeTheirNoun) {
  const Row rows[] = {
      {"Select the non-matching lines.", "일치하지 않는 줄을 선택하라."},
      {"The tool skips nonexisting files.", "도구는 존재하지 않는 파일을 건너뛴다."},
      {"He fixed the nonworking printer.", "그는 작동하지 않는 프린터를 고쳤다."},
      {"A caseless search finds both words.",
       "대소문자를 구별하지 않는 검색이 양쪽의 말을 찾는다."},
      {"She deleted the unread messages.", "그녀는 읽지 않은 메시지를 삭제했다."},
      {"The manager ignored the unimportant details.",
       "관리자는 중요하지 않은 세부 사항을 무시했다."},
      {"The server rejects unconfirmed requests.",
       "서버는 확인되지 않은 요청을 거부한다."},
      // What cannot happen to the noun: a passive with 않는.
      {"He bought an unbreakable phone.", "그는 깨지지 않는 전화를 샀다."},
      // Said of the subject, the verb of action takes its present.
      {"The file is nonexisting.", "파일이 존재하지 않는다."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
