// Lists and joined clauses of long written prose through the whole engine:
// every member of a list but the last ends in the connective of the list's
// coordinator, and Korean writes none of the English commas between them;
// "as" with a past participle says the manner (허용되는 대로).

#include <gtest/gtest.h>

#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class ProseLists : public SentenceRowsTest {};

TEST_F(ProseLists, ListMembersTakeTheCoordinatorsConnective) {
  const Row rows[] = {
      {"They sang, danced, and laughed.", "그들은 노래하고 춤추고 웃었다."},
      {"She opened the door, looked outside, and closed it.",
       "그녀는 문을 열고 밖에 보고 그것을 닫았다."},
      {"You may read, copy, or print the file.",
       "너는 파일을 읽거나 복사하거나 출력할 수 있다."},
      // Nouns: no comma before the last member's particle.
      {"He bought apples, oranges, and milk.", "그는 사과, 오렌지와 우유를 샀다."},
      {"He bought apples, oranges and milk.", "그는 사과, 오렌지와 우유를 샀다."},
  };
  ExpectRows(rows, std::size(rows));
}

// The coordinator's particle fits the member spoken before it, past the
// English comma that Korean leaves out, and a noun shared by the members is
// said with each before the particle is chosen (행동과, 취미와, never 행동와).
TEST_F(ProseLists, TheCoordinatorFitsTheMemberBeforeIt) {
  const Row rows[] = {
      {"He bought pens, books, and milk.", "그는 펜, 책과 우유를 샀다."},
      {"We need paper, pens, and ink.", "우리는 종이, 펜과 잉크가 필요하다."},
      {"The bag, the book, and the pen are here.", "가방, 책과 펜은 여기에 있다."},
      {"Copying, moving, and other actions are allowed.",
       "복사하는 행동, 움직이는 행동과 다른 행동은 허락된다."},
      {"He likes reading, singing, and other hobbies.",
       "그는 읽는 취미, 노래하는 취미와 다른 취미를 좋아한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Bare verbs joined before one object share it: the object comes before
// all of them, where it went to the last verb alone (복사하고 수정하고
// 프로그램을 배포하라).  Verbs with objects of their own keep them.
TEST_F(ProseLists, JoinedVerbsShareTheirObject) {
  const Row rows[] = {
      {"Copy, modify and distribute the program.",
       "프로그램을 복사하고 수정하고 배포하라."},
      {"Read and write the file.", "파일을 읽고 쓰라."},
      {"Install or remove packages.", "패키지를 설치하거나 제거하라."},
      {"He washed and dried the dishes.", "그는 접시를 씻고 말렸다."},
      {"You can copy and paste the text.", "너는 텍스트를 복사하고 붙여 넣을 수 있다."},
      {"You may copy the file and print it.",
       "너는 파일을 복사하고 그것을 출력할 수 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Gerunds joined after a preposition end as one: each but the last takes
// its coordinator's connective, the last the preposition's ending, where
// the last was said as a noun (되돌리고 다시 한다 것에 의해).
TEST_F(ProseLists, JoinedGerundsTakeThePrepositionsEnding) {
  const Row rows[] = {
      {"You can check the result by undoing and redoing the change.",
       "너는 변경 사항을 되돌리고 다시 해서 결과를 확인할 수 있다."},
      {"He learned it by reading the book and writing notes.",
       "그는 책을 읽고 메모를 써서 그것을 배웠다."},
      // The gerunds are joined, not the noun before "and" with the gerund
      // after it (파일과 새 파일을 연다를 닫아서).
      {"The program saves memory by closing the file and opening a new file.",
       "프로그램은 파일을 닫고 새 파일을 열어서 메모리를 절약한다."},
      {"The brush is useful for drawing or erasing lines.",
       "붓은 줄을 그리거나 지우는 데 유용하다."},
      {"The tool is useful for finding broken links.",
       "도구는 깨진 링크를 찾는 데 유용하다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A bracket or brace that nothing closes is a mark kept where it stands,
// and the sentence after it is translated; a closed pair stays an aside.
// A letter in a list ("a, b or c", "[a, b]") is no article.
TEST_F(ProseLists, AnUnclosedBracketIsAMark) {
  const Row rows[] = {
      {"The file is large (see the manual.", "파일은 크다(설명서를 보라."},
      {"Choose a, b or c.", "a, b 또는 c를 고르라."},
      {"You may (if you wish) sell the program.", "너는(바라면) 프로그램을 팔 수 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// The first half of "either ... or" and "both ... and" is said by the
// joined parts and their coordinator, never as 또한 or 양쪽의; "either"
// with no "or" after it keeps its own sense.
TEST_F(ProseLists, CorrelativePairsAreSaidByTheirCoordinator) {
  const Row rows[] = {
      {"Both the file and the directory are removed.", "파일과 디렉터리는 제거된다."},
      {"Either the file or the directory is removed.", "파일 또는 디렉터리는 제거된다."},
      {"You may either copy or modify the program.",
       "너는 프로그램을 복사하거나 수정할 수 있다."},
      {"Either copy the file or delete it.", "파일을 복사하거나 삭제하라."},
      {"Either he leaves or I leave.", "그는 떠나거나 나는 떠난다."},
      {"He bought both apples and pears.", "그는 사과와 배를 샀다."},
      {"He likes both new and old books.", "그는 새 책과 오래된 책을 좋아한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "not only A but also B": A takes 뿐만 아니라, a noun B takes 도 on its
// particle, and neither "not only" nor "also" is said apart (뿐만 아니라
// 레이어 그러나 또한 마스크 before).
TEST_F(ProseLists, NotOnlyButAlsoSaysAWithPpunmanAnira) {
  const Row rows[] = {
      {"We support not only images but also text.",
       "우리는 이미지뿐만 아니라 텍스트도 지원한다."},
      {"Not only the size but also the color changes.", "크기뿐만 아니라 색도 바뀐다."},
      {"He not only wrote the code but also tested it.",
       "그는 코드를 썼을 뿐만 아니라 그것을 시험했다."},
      {"The tool can not only draw lines but also fill areas.",
       "도구는 줄을 그릴 뿐만 아니라 영역을 채울 수 있다."},
      {"The tool is not only fast but also simple.", "도구는 빠를 뿐만 아니라 간단하다."},
  };
  ExpectRows(rows, std::size(rows));
}

// An order joined by a comma and "and" or "or" to what comes of it is the
// condition of the outcome: with "or", of its being left undone (저장하지
// 않으면), and a denied order so joined says what is not to be done
// (닫으면).  The comma and the coordinator were said as they stood
// (선택하라,와 색은 바뀐다).
TEST_F(ProseLists, AnOrderBeforeItsOutcomeIsItsCondition) {
  const Row rows[] = {
      {"Click the button, and the dialog closes.", "버튼을 클릭하면 대화 상자가 닫힌다."},
      {"Save your work often, or you may lose it.",
       "자주 작업을 저장하지 않으면 네가 그것을 잃을 수 있다."},
      {"Do not close the window, or the program stops.",
       "창을 닫으면 프로그램이 멈춘다."},
      // Two orders stay two orders.
      {"Open the file, and save it.", "파일을 열고 저장하라."},
  };
  ExpectRows(rows, std::size(rows));
}

// "how to V and how to V": the first way joins the second with the
// coordinator's particle (방법과, 방법이나); each was said as an object of
// its own with the coordinator dropped (여는 방법을 저장하는 방법을).
TEST_F(ProseLists, JoinedWaysOfDoingShareTheObjectParticle) {
  const Row rows[] = {
      {"The dialog explains how to open a file and how to save it.",
       "대화 상자는 파일을 여는 방법과 그것을 저장하는 방법을 설명한다."},
      {"You can learn how to draw lines or how to fill areas.",
       "너는 줄을 그리는 방법이나 지역을 채우는 방법을 배울 수 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// An obligation shared by joined verbs is said once, on the last, as a
// modal is; "must" marked every joined verb with 기도 (복사하기도 해야
// 하거나 삭제하기도 해야 한다).
TEST_F(ProseLists, JoinedVerbsShareAnObligation) {
  const Row rows[] = {
      {"You must copy or delete the file.", "너는 파일을 복사하거나 삭제해야 한다."},
      {"You must not copy or delete the file.",
       "너는 파일을 복사하거나 삭제해서는 안 된다."},
      {"You must either copy the file or delete it.",
       "너는 파일을 복사하거나 그것을 삭제해야 한다."},
      {"The user must log in and change the password.",
       "사용자는 로그인하고 비밀번호를 변경해야 한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A list joined to a word before it ("A and B, and C"): every member stays
// a member of its own, where all but the first member of the inner list
// were lost ("사과와,와 배를").
TEST_F(ProseLists, AListInsideAListKeepsEveryMember) {
  const Row rows[] = {
      {"We sell apples and pears, and oranges.", "우리는 사과와 배와 오렌지를 판다."},
      {"It contains the code and the manual, and the licence.",
       "그것에는 코드와 설명서와 라이선스가 들어 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(ProseLists, AsWithAParticipleSaysTheManner) {
  const Row rows[] = {
      {"You may do it as permitted by law.",
       "너는 법으로 허용되는 대로 그것을 할 수 있다."},
      {"The files are stored as described in the manual.",
       "파일은 설명서에 설명되는 대로 저장된다."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(ProseLists, ClausesJoinedByASemicolonKeepIt) {
  const Row rows[] = {
      {"We sold the house; they bought a car.",
       "우리는 집을 팔았다; 그들은 자동차를 샀다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A fronted adverbial clause holds for both of the joined clauses after it.
TEST_F(ProseLists, AFrontedClauseBeforeTwoJoinedClauses) {
  const Row rows[] = {
      {"When it rains, we stay at home and the children read books.",
       "비가 오면 우리는 집에 머무르고 아이들은 책을 읽는다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Prepositions of two words: along with, together with (와 함께).
TEST_F(ProseLists, TwoWordPrepositions) {
  const Row rows[] = {
      {"She sent the letter along with a book.", "그녀는 책과 함께 편지를 보냈다."},
      {"He came together with his friend.", "그는 친구와 함께 왔다."},
      {"You may share the file with or without changes.",
       "너는 변경 사항이 있든 없든 파일을 공유할 수 있다."},
      // set off by a comma after the verb phrase
      {"You may use any media, including but not limited to paper and disks.",
       "너는 종이와 디스크를 포함하되 이에 국한되지 않고, 어떤 매체를 사용할 수 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A labelled list item that is a noun phrase takes no particle.
TEST_F(ProseLists, LabelledNounPhraseItems) {
  const Row rows[] = {
      {"b) the source code of the program.", "b) 프로그램의 소스 코드."},
      {"(2) the source code of the program;", "(2) 프로그램의 소스 코드;"},
  };
  ExpectRows(rows, std::size(rows));
}

// "so" after a verb stands for what was said before it: do so, 그렇게 하다.
TEST_F(ProseLists, SoAfterAVerbIsAnAdverb) {
  const Row rows[] = {
      {"If you do so, you must keep the notice.",
       "그렇게 하면 너는 고지를 유지해야 한다."},
      {"You must do so.", "너는 그렇게 해야 한다."},
      // The conjunction still joins clauses.
      {"It rained, so we stayed at home.", "비가 와서 우리는 집에 머물렀다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Numbered headings and clauses keep their number before them; a noun named
// by a number keeps it behind (section 4); a heading with its date.
TEST_F(ProseLists, NumberedHeadingsAndNumberedNouns) {
  const Row rows[] = {
      {"2.1. You may copy the file.", "2.1. 너는 파일을 복사할 수 있다."},
      {"You must obey section 4 of the license.",
       "너는 라이선스의 부분 4에 복종해야 한다."},
      {"Version 3, May 2020", "버전 3, 2020년 5월"},
  };
  ExpectRows(rows, std::size(rows));
}

// "as" before a noun phrase gives the role: 으로서 / 로서 by the last sound.
TEST_F(ProseLists, AsBeforeANounPhraseGivesTheRole) {
  const Row rows[] = {
      {"You may use the program as a library.",
       "너는 라이브러리로서 프로그램을 사용할 수 있다."},
      {"He works as a teacher.", "그는 선생님으로서 일한다."},
      // as is: 있는 그대로
      {"The program is provided as is.", "프로그램은 있는 그대로 제공된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A sentence that opens with a coordinator goes on from the one before it:
// and -> 그리고, but -> 그러나, or -> 또는.
TEST_F(ProseLists, SentencesOpeningWithACoordinator) {
  const Row rows[] = {
      {"But this tool is not free.", "그러나 이 도구는 자유롭지 않다."},
      {"And you must keep the notice.", "그리고 너는 고지를 유지해야 한다."},
      {"Or you may keep a copy.", "또는 너는 사본을 유지할 수 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A present participle alone before its noun is said in its adnominal form.
TEST_F(ProseLists, PresentParticipleBeforeItsNoun) {
  const Row rows[] = {
      {"It is a growing problem.", "그것은 자라는 문제이다."},
      {"They saw a falling star.", "그들은 떨어지는 별을 보았다."},
      {"He heard the ringing bell.", "그는 울리는 종을 들었다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Joined parts beyond nouns and verbs: prepositional phrases, adverbs,
// adverbial clauses, relative clauses and infinitives each keep their own
// form before the coordinator; two adverbs are joined by 그리고.
TEST_F(ProseLists, JoinedPhrasesAndClausesOfOtherKinds) {
  const Row rows[] = {
      {"She wrote the letter in French or in English.",
       "그녀는 프랑스어에 또는 영어에 편지를 썼다."},
      {"He spoke slowly and clearly.", "그는 천천히 그리고 분명히 말했다."},
      {"You must pay if you copy the book, or if you sell it.",
       "너는 책을 복사하면 또는 그것을 팔면 지불해야 한다."},
      {"The changes that you make or to which you contribute are free.",
       "네가 만드는 또는 네가 기여하는 변화는 자유롭다."},
      {"He tried to open the door and to leave.", "그는 문을 열려고 떠나려고 애썼다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A condition put first by "should", and a fronted condition before "there
// is" or before a numbered sentence.
TEST_F(ProseLists, FrontedConditions) {
  const Row rows[] = {
      {"Should the tool fail, call the office.", "도구가 실패하면 사무실을 부르라."},
      {"Should it rain, we stay at home.", "비가 오면 우리는 집에 머무른다."},
      {"If it rains, there is no game.", "비가 오면 게임이 없다."},
      {"4. If it rains, we stay at home.", "4. 비가 오면 우리는 집에 머무른다."},
      // "should" in its own place keeps its modal sense.
      {"You should go home.", "너는 집에 가야 한다."},
      {"However, if you do so, you must pay the fee.",
       "그러나 그렇게 하면 너는 요금을 지불해야 한다."},
      {"You may come whether or not you paid.", "너는 지불하든 아니든 올 수 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A bracketed adverb or adverbial clause keeps its brackets and its place
// before the verb phrase, the clause in its conditional form.
TEST_F(ProseLists, BracketedAdverbialPieces) {
  const Row rows[] = {
      {"You may (if you wish) sell the program.", "너는(바라면) 프로그램을 팔 수 있다."},
      {"You may (at your option) sell the program.",
       "너는(선택에 따라) 프로그램을 팔 수 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Noun phrases of formal prose: a possessive after an article, a participle
// phrase after its noun (passive), a prepositional phrase set off by commas,
// prepositions of several words.
TEST_F(ProseLists, NounPhrasesOfFormalProse) {
  const Row rows[] = {
      {"You may not alter the recipients' rights.", "너는 수령자의 권리를 바꿀 수 없다."},
      {"You keep the author's name.", "너는 저작자의 이름을 유지한다."},
      {"You may use a display generated by the program.",
       "너는 프로그램에 의해 생성된 디스플레이를 사용할 수 있다."},
      {"The work, made available under the license, is free.",
       "라이선스에 따라 이용할 수 있는 저작물은 자유롭다."},
      {"Most software, including some libraries, is free.",
       "일부 라이브러리를 포함하여 대부분의 소프트웨어는 자유롭다."},
      {"Nothing other than this book helps you.",
       "이 책 이외에 아무것도 너를 돕지 않는다."},
      {"He has doubts as to the result.", "그는 결과에 관해 의심이 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "need not" is said as "do not need to"; "except as" before a participle is
// the case set aside.
TEST_F(ProseLists, NeedNotAndExceptAs) {
  const Row rows[] = {
      {"You need not include the file.", "너는 파일을 포함할 필요가 없다."},
      {"The file need not be included.", "파일은 포함될 필요가 없다."},
      {"You may not copy the file except as stated in this section.",
       "너는 이 절에서 명시되는 경우를 제외하고 파일을 복사할 수 없다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Lines with no verb: a list item labelled by a letter or a roman numeral, an
// address, a copyright line.  The parts stay in their order; a copyright
// notice passes through as written.
TEST_F(ProseLists, LabelsAddressesAndCopyrightLines) {
  const Row rows[] = {
      {"C. State the name of the publisher.", "C. 출판사의 이름을 명시하라."},
      {"ii. moral rights of the author;", "ii. 저작자의 도덕적인 권리;"},
      {"Apples, oranges, pears.", "사과, 오렌지, 배."},
      {"Copyright (C) 2021 Orvane", "Copyright (C) 2021 Orvane"},
  };
  ExpectRows(rows, std::size(rows));
}

// A clause of condition or time with no subject: a past participle is
// passive, an adjective after "if" is the predicate.
TEST_F(ProseLists, ReducedConditionsAndTimes) {
  const Row rows[] = {
      {"When distributed, the file must keep its notice.",
       "배포되면 파일은 고지를 유지해야 한다."},
      {"You may copy it, if necessary.", "너는 필요하면 그것을 복사할 수 있다."},
      // with its subject the clause stays active
      {"If you distributed the file, you must keep its notice.",
       "파일을 배포하면 너는 그 고지를 유지해야 한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Short pieces of formal prose: "Here is", an adverb set off by a comma after
// the verb phrase, "above" before a noun.
TEST_F(ProseLists, HereIsAndAdverbsSetOff) {
  const Row rows[] = {
      {"Here is a sample.", "여기에 표본이 있다."},
      {"He left the room, quickly.", "그는 방을 빨리 떠났다."},
      {"Read the above notice.", "위의 고지를 읽어라."},
  };
  ExpectRows(rows, std::size(rows));
}

// What a thing did or underwent by itself in the past is reported: the thing
// takes 이/가 and comes after the time the report is set in.  A person, a
// pronoun, a verb with an object and a passive keep the topic.
TEST_F(ProseLists, EventsAreReportedWithTheSubjectParticle) {
  const Row rows[] = {
      {"The lake froze last winter.", "지난 겨울에 호수가 얼었다."},
      {"The engine stopped suddenly.", "엔진이 갑자기 멈췄다."},
      {"The bridge collapsed during the storm.", "다리가 폭풍 동안 무너졌다."},
      {"The teacher smiled.", "선생님은 미소를 지었다."},
      {"She smiled.", "그녀는 미소를 지었다."},
      {"The company sold the factory.", "회사는 공장을 팔았다."},
      {"The tower was built in 1889.", "탑은 1889년에 지어졌다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Modifiers joined before one noun that name kinds, offer a choice or are
// both of two name as many things, each with the noun (the noun was once
// lost: 유선의 무선이다를); "both" is not said.
TEST_F(ProseLists, JoinedModifiersOfOneNoun) {
  const Row rows[] = {
      {"The router offers both wired and wireless access.",
       "라우터는 유선 접근과 무선 접근을 제공한다."},
      {"The tool reads both new and old files.",
       "도구는 새 파일과 오래된 파일을 읽는다."},
      {"Express or implied warranties are excluded.",
       "명시적인 보증 또는 묵시적인 보증은 제외된다."},
      {"We need both apples and oranges.", "우리는 사과와 오렌지가 필요하다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Qualities joined by "and" before a noun describe the same things, as a
// relative clause would: every one but the last ends in 고 and the noun is
// said once (a small and cheap house was once two houses, 작은 집과 싼 집).
TEST_F(ProseLists, JoinedQualitiesDescribeOneNoun) {
  const Row rows[] = {
      {"The shop sells red and blue cars.", "가게는 빨갛고 파란 자동차를 판다."},
      {"They rented a small and cheap room.", "그들은 작고 싼 방을 빌렸다."},
      {"She wrote a short, clear and polite letter.",
       "그녀는 짧고 분명하고 공손한 편지를 썼다."},
      {"We live in a big and new house.", "우리는 크고 새로운 집에 산다."},
      // Kinds stay apart without "both" too.
      {"The laptop has wired and wireless ports.",
       "노트북 컴퓨터는 유선 포트와 무선 포트가 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Each of two joined predicates takes the sense its own object asks for, as
// it would alone (a request or an argument is received: 받다; a length of
// time is taken: 걸리다); each once kept its commonest sense (가지고 가다).
TEST_F(ProseLists, JoinedPredicatesChooseTheirOwnSenses) {
  const Row rows[] = {
      {"The server takes the request and sends a reply.",
       "서버는 요청을 받고 답장을 보낸다."},
      {"The command takes one argument and prints it.",
       "명령은 한 인수를 받고 그것을 출력한다."},
      {"The trip takes ten minutes and costs nothing.",
       "여행은 10분이 걸리고 아무것도 들지 않는다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A thing that works runs (작동하다), a pronoun or a tool included; a person
// works at a job (일하다).
TEST_F(ProseLists, ThingsWorkAndPeopleWork) {
  const Row rows[] = {
      {"The new patch works on my machine.", "새 패치는 내 기계에 작동한다."},
      {"The tool works well.", "도구는 잘 작동한다."},
      {"He works at a bank.", "그는 은행에서 일한다."},
      // "hard" after a verb is how one works; after "be" it is the adjective.
      {"She works hard.", "그녀는 열심히 일한다."},
      {"The test is hard.", "시험은 어렵다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A thing is added to a list (추가하다) and numbers are added up (더하다),
// whose passive is 더해지다; neither is *더되다, nor is any 하다 verb whose
// stem is one syllable (말해지다, 피해지다).
TEST_F(ProseLists, AddingToAListAndAddingUp) {
  const Row rows[] = {
      {"The line was added to the file.", "줄은 파일에 추가되었다."},
      {"These are the features added to the tool.", "이것들은 도구에 추가된 기능이다."},
      {"Add 2 to the total.", "2를 합계에 더하라."},
      // A 하다 verb of one syllable says its passive with 지다.
      {"It is said that he left.", "그가 떠났다고 말해진다."},
      {"The problem was avoided.", "문제는 피해졌다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A person goes on (계속하다), so does the reader of an order or a purpose;
// a thing goes on by itself (계속되다).
TEST_F(ProseLists, PeopleContinueAndThingsContinue) {
  const Row rows[] = {
      {"Press a key to continue.", "계속하려면 열쇠를 누르라."},
      {"We will continue to support the tool.",
       "우리는 도구를 지원하는 것을 계속할 것이다."},
      {"If the problem continues, restart.", "문제가 계속되면 다시 시작하라."},
  };
  ExpectRows(rows, std::size(rows));
}

// What contains something is where it is: 상자에는 책이 들어 있다; in a
// condition 에, in a relative clause the held thing is the subject, and the
// passive's subject is what is held.
TEST_F(ProseLists, WhatContainsIsWhereThingsAre) {
  const Row rows[] = {
      {"The box contains three books.", "상자에는 책 세 권이 들어 있다."},
      {"If the file contains errors, the program stops.",
       "파일에 오류가 들어 있으면 프로그램이 멈춘다."},
      {"Find the files that contain the word.", "단어가 들어 있는 파일을 찾아라."},
      {"The data is contained in the file.", "데이터는 파일에 들어 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A clause of time with a present participle and no subject shares the main
// clause's subject (it once fell apart into fragments: 동안 파일을 읽는다).
TEST_F(ProseLists, ClauseOfTimeWithAPresentParticiple) {
  const Row rows[] = {
      {"An error occurred while copying the file.",
       "오류가 파일을 복사하는 동안 발생했다."},
      {"The tool stops while writing the file.", "도구는 파일을 쓰는 동안 멈춘다."},
      // "when" with a participle is the time, not a condition (읽을 때).
      {"The tool prints a dot when reading a file.",
       "도구는 파일을 읽을 때 점을 출력한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// What exists, or does not, is news as what "there is" names.
TEST_F(ProseLists, WhatExistsIsNews) {
  const Row rows[] = {
      {"The directory already exists.", "디렉터리가 이미 존재한다."},
      {"Such a program does not exist.", "그러한 프로그램이 존재하지 않는다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A condition or time clause put first with a subject of its own sets the
// scene, and the main clause's subject comes into it with 이/가.  After it a
// pronoun and a noun made predicate keep the topic.  Such a clause after its
// main clause comes first as well, but the subject stays the topic; a clause
// of the subject's own stays after the subject.
TEST_F(ProseLists, SubjectAfterAFrontedClauseOfItsOwn) {
  const Row rows[] = {
      {"If the disk is full, the program stops.",
       "디스크가 가득 차면 프로그램이 멈춘다."},
      {"When the timer ends, the alarm rings.", "타이머가 끝나면 경보가 울린다."},
      {"If it rains, the game is cancelled.", "비가 오면 게임은 취소된다."},
      {"The program stops if the disk is full.", "디스크가 가득 차면 프로그램은 멈춘다."},
      {"The program stops when it finds an error.", "프로그램은 오류를 찾으면 멈춘다."},
      {"The build failed because the disk was full.",
       "디스크가 가득 찼기 때문에 빌드는 실패했다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A relative clause between commas stands before its noun without them.
TEST_F(ProseLists, RelativeClauseBetweenCommas) {
  const Row rows[] = {
      {"My sister, who lives in Busan, is a nurse.", "부산에 사는 내 자매는 간호사이다."},
      {"The museum, which opened last month, has many visitors.",
       "지난달에 열린 박물관은 많은 방문객이 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Case frames: what is worked on, checked for or converted is the object
// (기능을 작업하다, 오류를 확인하다), and the result of a conversion comes
// after it (이미지를 텍스트로 변환하다).  A gathering is where things are
// done (회의에서 만나다).
TEST_F(ProseLists, CaseFramesOfVerbsAndPlacesOfEvents) {
  const Row rows[] = {
      {"We are working on the new design.", "우리는 새 설계를 작업하고 있다."},
      {"He works on Sundays.", "그는 일요일마다 일한다."},
      {"The tool checks for errors.", "도구는 오류를 확인한다."},
      {"Check the cable.", "케이블을 확인하라."},
      {"This program converts images into text.",
       "이 프로그램은 이미지를 텍스트로 변환한다."},
      {"The program converts the file.", "프로그램은 파일을 변환한다."},
      {"They met at the conference.", "그들은 회의에서 만났다."},
      {"He sang at the wedding.", "그는 결혼식에서 노래했다."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace

// Two relative clauses hung on one complement each stand before the noun
// and keep their order: each once moved itself after the other, and the
// walk over the clauses went back and forth between them without end.
TEST_F(ProseLists, TwoRelativeClausesOfOneComplementKeepTheirOrder) {
  const std::string korean = Translate(
      "files is equal to (or newer than) the time compilation is being done, the tool "
      "disables the direct mode (or, in the case of a");
  EXPECT_EQ(std::string::npos, korean.find("(status")) << korean;
  EXPECT_NE(std::string::npos, korean.find("도구")) << korean;
}

// Licence prose: an opener that denies its verb ("in no event", "under no
// circumstances") before the auxiliary and the subject, or after the
// auxiliary, says "in any case" and denies the verb (never 사건 없음); a
// whole sentence in brackets is translated inside its brackets; an adverbial
// set off by commas between the subject and its verb goes with the verb.
TEST_F(ProseLists, LicenceOpenersAndAsides) {
  const Row rows[] = {
      {"In no event shall the author be liable.", "어떤 경우에도 저작자는 책임이 없다."},
      {"In no event shall the authors be liable for any claim.",
       "어떤 경우에도 저작자들은 어떤 주장에 대해 책임이 없다."},
      {"The author shall in no event be liable.", "저작자는 어떤 경우에도 책임이 없다."},
      {"Under no circumstances will the program delete your files.",
       "어떤 경우에도 프로그램은 너의 파일을 삭제하지 않을 것이다."},
      {"(The program is free.)", "(프로그램은 자유롭다.)"},
      {"(Thus, if you change the file, you must keep the notice.)",
       "(따라서 파일을 바꾸면 너는 고지를 유지해야 한다.)"},
      {"(Don't include the brackets!)", "(괄호를 포함하지 마라!)"},
      {"The license, if any, applies to the program.",
       "라이선스는 있다면 프로그램에 적용된다."},
      {"You must give any such recipients a copy.",
       "너는 어떤 그러한 수령자에게 사본을 줘야 한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A denying opener keeps its denial in a sentence that falls back to pieces:
// the piece "in no event shall the vendor be liable for any loss" is the
// clause denied (책임이 없다), never the opener and "shall" left over and a
// bare "be" read as the clause (겠다 ... 책임이 있다).
TEST_F(ProseLists, DenyingOpenerHoldsInPieces) {
  const char* const sentences[] = {
      "In no event shall the vendor be liable for any loss, whether in an action of "
      "contract, tort or otherwise, arising from, out of or in connection with the "
      "service.",
      "IN NO EVENT SHALL THE VENDOR BE LIABLE FOR ANY LOSS, WHETHER IN AN ACTION OF "
      "CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE "
      "SERVICE.",
  };
  for (const char* english : sentences) {
    const std::string korean = Translate(english);
    EXPECT_NE(std::string::npos, korean.find("판매업체는 어떤 손실에 대해 책임이 없다"))
        << korean;
    EXPECT_EQ(std::string::npos, korean.find("책임이 있")) << korean;
    EXPECT_EQ(std::string::npos, korean.find("겠다")) << korean;
  }
}

// The "shall" of terms lays down what is so (의미한다, 무효이다, 적용된다,
// 책임이 없다) and what a party or a notice is bound to do (유지해야 한다,
// 포함되어야 한다, denied 해서는 안 된다); in a condition it is the plain
// present.  Never the prospect 할 것이다.
TEST_F(ProseLists, ShallLaysDownTerms) {
  const Row rows[] = {
      {"\"Licensor\" shall mean the copyright owner.",
       "“라이선스 허락자”는 저작권 소유자를 의미한다."},
      {"The licensee shall keep the notice.", "라이선스 이용자는 고지를 유지해야 한다."},
      {"This notice shall be included in all copies of the program.",
       "이 고지는 프로그램의 모든 사본에 포함되어야 한다."},
      {"You shall not copy the file.", "너는 파일을 복사해서는 안 된다."},
      {"The author shall not be liable.", "저작자는 책임이 없다."},
      {"Any attempt to copy it shall be void.", "그것을 복사할 모든 시도는 무효이다."},
      {"If the author shall fail to notify you, the license ends.",
       "저작자가 너에게 알리지 못하면 라이선스가 종료된다."},
      {"You shall keep the notice and include the license.",
       "너는 고지를 유지해야 하고 라이선스를 포함해야 한다."},
  };
  ExpectRows(rows, std::size(rows));
  // The polite register says the same in one word each.
  const Row polite[] = {
      {"\"Licensor\" shall mean the copyright owner.",
       "“라이선스 허락자”는 저작권 소유자를 의미합니다."},
      {"The rules shall apply to you.", "규칙은 당신에 적용됩니다."},
      {"Any attempt to copy it shall be void.", "그것을 복사할 모든 시도는 무효입니다."},
      {"This notice shall be included in all copies of the program.",
       "이 고지는 프로그램의 모든 사본에 포함되어야 합니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
}

// The clauses that bound, hope and suppose in terms: "to the extent (that)"
// 범위에서, "in the hope that" 기를 바라며 (the "will" inside it unsaid),
// "in the event that" 경우에, "so long as" 하는 한; the hope joined by "but"
// to the reserve that follows it (바라며 그러나 지원 없이), its "it" the
// main clause's subject and unsaid.
TEST_F(ProseLists, TermsBoundHopeAndSuppose) {
  const Row rows[] = {
      {"You may print the manual to the extent that the law allows it.",
       "법이 그것을 허락하는 범위에서 너는 설명서를 인쇄할 수 있다."},
      {"The files may be shared to the extent permitted by the author.",
       "파일은 저작자에 의해 허용되는 범위에서 공유될 수 있다."},
      {"We release the program in the hope that it will help you.",
       "그것이 너를 돕기를 바라며 우리는 프로그램을 출시한다."},
      {"In the event that the server fails, the client must stop.",
       "서버가 실패하는 경우에 클라이언트는 멈춰야 한다."},
      {"You may keep the copy so long as you pay the fee.",
       "너는 요금을 지불하는 한 사본을 유지할 수 있다."},
      {"The tool is shipped in the hope that it will help, but without support.",
       "돕기를 바라며 그러나 지원 없이 도구는 제공된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Fixed terms of notices and disclaimers: "All rights reserved" is the
// notice 모든 권리 보유 in any case of letters; "fitness for a particular
// purpose" one term (특정 목적에의 적합성), consent given in writing too (사전
// 서면 동의); "without even" puts 조차 on its noun (보증조차 없이).
TEST_F(ProseLists, LicenceTermsAndNotices) {
  const Row rows[] = {
      {"All rights reserved.", "모든 권리 보유."},
      {"ALL RIGHTS RESERVED.", "모든 권리 보유."},
      {"The fitness for a particular purpose is not warranted.",
       "특정 목적에의 적합성은 보증되지 않는다."},
      {"The program works without even a license.",
       "프로그램은 라이선스조차 없이 작동한다."},
      {"Do not copy the files without the written consent of the owner.",
       "소유자의 서면 동의 없이 파일을 복사하지 마라."},
      {"The name may not be used without prior written consent.",
       "이름은 사전 서면 동의 없이 사용될 수 없다."},
      {"If the file is a copy, it must be labelled as such.",
       "파일이 사본이라면 그것은 그러한 것으로 표시되어야 한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "neither ... nor" denies both parts and the verb: each part takes 도 (이름도
// ... 이름도 사용될 수 없다), the whole coordination held by "neither" even
// when its first part has an "of" phrase; "neither" before one noun is 어느
// ... 도; "either" before a coordination is said by its coordinator.
TEST_F(ProseLists, NeitherNorDeniesBoth) {
  const Row rows[] = {
      {"Neither the author nor the users may copy it.",
       "저작자도 사용자들도 그것을 복사할 수 없다."},
      {"Neither the name of the company nor the names of its staff may be used.",
       "회사의 이름도 그 직원의 이름도 사용될 수 없다."},
      {"You may copy neither the file nor the folder.",
       "너는 파일도 폴더도 복사할 수 없다."},
      {"Neither file is big.", "어느 파일도 크지 않다."},
      {"You may copy either the file or the folder.",
       "너는 파일 또는 폴더를 복사할 수 있다."},
      {"Either file is fine.", "어느 한쪽의 파일은 괜찮다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A comma before a clause without a relative word lists nouns: "the notice,
// this list of rules and the warning" is three things kept, never a notice
// that "this lists"; a contact clause without a comma is still one.
TEST_F(ProseLists, CommaListsNotContactClauses) {
  const Row rows[] = {
      {"Copies must keep the notice, this list of rules and the warning.",
       "사본은 고지, 규칙의 이 목록과 경고를 유지해야 한다."},
      {"Send the report, the log you saved and the screenshot.",
       "보고서, 저장한 로그와 스크린숏을 보내라."},
  };
  ExpectRows(rows, std::size(rows));
}

// Bracketed pieces of other kinds than clauses and noun phrases: a relative
// clause or a participle phrase stands behind its noun as an aside said as a
// relative clause, an infinitive of purpose as an adverbial.
TEST_F(ProseLists, BracketedRelativesAndPurposes) {
  const Row rows[] = {
      {"Keep the notice (which names the authors) in the file.",
       "파일에 고지(저작자들을 지명하는)를 유지하라."},
      {"Send the files (derived from the program) to the user.",
       "파일(프로그램에서 유래하는)을 사용자에게 보내라."},
      {"Keep the work (or derived from it) in the folder.",
       "폴더에 작업(또는 그것에서 유래하는)을 유지하라."},
      {"You must keep the notice (to protect the authors).",
       "너는(저작자들을 보호하기 위해) 고지를 유지해야 한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Conditions and comparisons of licence prose said where Korean says them:
// "provided that" and "as though" before the verb (유지하는 경우에 한하여,
// 포함된 것처럼);
// "notwithstanding" as a preposition; a reflexive that only stresses its noun
// left out; a participle denied by "not" after its noun as a relative
// clause; an adverb before a determiner; "start" as a noun.
TEST_F(ProseLists, LicenceConditionsAndStress) {
  const Row rows[] = {
      {"You may copy the program, provided that you keep the notice.",
       "너는 고지를 유지하는 경우에 한하여 프로그램을 복사할 수 있다."},
      {"Additional permissions shall be treated as though they were included in this "
       "license.",
       "추가적인 허가는 그들이 이 라이선스에 포함된 것처럼 다뤄져야 한다."},
      {"Notwithstanding the rules, you may copy the program.",
       "규칙에도 불구하고, 너는 프로그램을 복사할 수 있다."},
      {"The file must itself be small.", "파일은 작아야 한다."},
      {"The files themselves are free.", "파일은 자유롭다."},
      {"Keep the files not listed in the manual.",
       "설명서에 나열되지 않는 파일을 유지하라."},
      {"Almost all files are free.", "거의 모든 파일은 자유롭다."},
      {"It reads files, folders, and so on.", "그것은 파일, 폴더 등을 읽는다."},
      {"Use it as a library, not as a program.",
       "프로그램으로서가 아니라, 라이브러리로서 그것을 사용하라."},
      {"Attach them to the start of each source file.",
       "각 소스 파일의 시작에 그들을 붙여라."},
  };
  ExpectRows(rows, std::size(rows));
}
