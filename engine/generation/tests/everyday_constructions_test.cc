// Everyday words and constructions through the whole engine (EngTranslateSimple
// on the built dictionary folder, default mode): "have" said as existence,
// "have to", "need", questions of amount, age and time, the purpose of an
// order, "more than" an amount, thanks, "have been to", "for", senses chosen
// by the object, phrasal verbs, storeys and bed, the infinitive after "to",
// the passives of verbs that have one of their own, countries and languages
// before a noun, what a thing becomes, times counted.
// Each row must come out as written, or hold the piece it names.

#include <gtest/gtest.h>

#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class EverydayConstructions : public SentenceRowsTest {
 protected:
  // Rows whose ending (question, order) is not what they check: the Korean
  // named must be in the translation.
  static void CheckPieces(const Row* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      std::string korean = Translate(rows[i].english);
      EXPECT_NE(std::string::npos, korean.find(rows[i].korean))
          << rows[i].english << " -> " << korean;
    }
  }
};

// Possession is existence in Korean: what is had is the subject of 있다,
// and denied it is 없다 ("no X" leaves its "no" unsaid).  A meal is eaten,
// a drink drunk, a time spent.
TEST_F(EverydayConstructions, HaveIsExistence) {
  const Row rows[] = {
      {"I have a bicycle.", "나는 자전거가 있다."},
      {"She has a cat.", "그녀는 고양이가 있다."},
      {"I have an apple.", "나는 사과가 있다."},
      {"I do not have a car.", "나는 자동차가 없다."},
      {"We have no money.", "우리는 돈이 없다."},
      {"We have no time.", "우리는 시간이 없다."},
      {"The server does not have the file.", "서버는 파일이 없다."},
      {"We had lunch at noon.", "우리는 정오에 점심을 먹었다."},
      {"She had coffee.", "그녀는 커피를 마셨다."},
      {"They had a good time in Busan.", "그들은 부산에서 좋은 시간을 보냈다."},
      {"He has finished his work.", "그는 일을 끝냈다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "a number of", "a lot of", "a great deal of" are amounts before their noun
// (여러, 많은), and a subject they count brings something new (이/가); "the
// number of" is still a number.
TEST_F(EverydayConstructions, DeterminersOfAnAmount) {
  const Row rows[] = {
      {"A number of users reported the bug.", "여러 사용자가 버그를 보고했다."},
      {"The tool has a number of options.", "도구는 여러 옵션이 있다."},
      {"There is a great deal of work.", "많은 일이 있다."},
      {"A lot of people came.", "많은 사람들이 왔다."},
      {"Lots of people came.", "많은 사람들이 왔다."},
  };
  ExpectRows(rows, std::size(rows));
  const Row numbers[] = {{"The number of users grew.", "사용자의 수가"}};
  CheckPieces(numbers, std::size(numbers));
}

// "there" with a modal before "be": what will or may exist is the subject
// of 있다, and "not" after the modal denies it (없을 것이다).
TEST_F(EverydayConstructions, ThereWithAModal) {
  const Row rows[] = {
      {"There will be a party tonight.", "오늘 밤 파티가 있을 것이다."},
      {"There will not be a bus tomorrow.", "내일 버스가 없을 것이다."},
      {"There would be no reason to wait.", "기다릴 이유가 없을 것이다."},
      {"There must be a key in the drawer.", "서랍에 열쇠가 있어야 한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "have to V" is an obligation (V-어야 하다); denied, it is no need (V-ㄹ
// 필요가 없다), never a prohibition.
TEST_F(EverydayConstructions, HaveTo) {
  const Row rows[] = {
      {"I have to go now.", "나는 지금 가야 한다."},
      {"She had to wait.", "그녀는 기다려야 했다."},
      {"I have to finish this report.", "나는 이 보고서를 끝내야 한다."},
      {"We did not have to wait.", "우리는 기다릴 필요가 없었다."},
      {"Users have to restart the computer.", "사용자들은 컴퓨터를 다시 시작해야 한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// What is needed is the subject of 필요하다; "need to V" is V-ㄹ 필요가 있다.
TEST_F(EverydayConstructions, Need) {
  const Row rows[] = {
      {"We need a bigger table.", "우리는 더 큰 탁자가 필요하다."},
      {"I do not need his help.", "나는 그의 도움이 필요하지 않다."},
      {"We needed more time.", "우리는 더 많은 시간이 필요했다."},
      {"We need to go.", "우리는 갈 필요가 있다."},
      {"They do not need to come.", "그들은 올 필요가 없다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "How" with a word of measure asks for the amount itself.  The question's
// ending is not what these rows check.
TEST_F(EverydayConstructions, QuestionsOfAmount) {
  const Row rows[] = {
      {"How much is this bag?", "이 가방은 얼마"},
      {"How old is his sister?", "몇 살"},
      {"How far is the airport?", "공항은 얼마나 멀리 있"},
      {"How long did they stay?", "얼마나 오래 머물렀"},
      {"What time is it now?", "지금 몇 시"},
      {"What time does the train leave?", "기차는 몇 시에 떠나"},
      {"What time did they arrive?", "몇 시에 도착했"},
      {"How many people came?", "사람 몇 명이 왔"},
      {"How many books does she have?", "책 몇 권이 있"},
      {"How many countries did they visit?", "몇 나라를 방문했"},
  };
  CheckPieces(rows, std::size(rows));
}

// The purpose of an order, or of a thing needed, is the condition it meets,
// said first (V-려면); a verb of motion keeps its purpose (사러 가다), and a
// need of doing stays one (V-ㄹ 필요가 있다).
TEST_F(EverydayConstructions, PurposeOfAnOrderIsACondition) {
  const Row rows[] = {
      {"Click the button to start the installation.", "설치를 시작하려면 버튼을 클릭"},
      {"Use this command to list the files.", "파일을 나열하려면 이 명령을 사용"},
      {"To save the file, press the key.", "파일을 저장하려면, "},
      {"Go to the store to buy milk.", "우유를 사러 가게에 가"},
  };
  CheckPieces(rows, std::size(rows));
  const Row statements[] = {
      {"Users need an account to log in.", "로그인하려면 사용자들은 계정이 필요하다."},
      {"We need to protect the rights of users.",
       "우리는 사용자들의 권리를 보호할 필요가 있다."},
  };
  ExpectRows(statements, std::size(statements));
}

// "more than" and "less than" an amount name the amount with the bound it
// passes (이상, 미만; a count before its noun 넘는); of anything else they
// compare (보다).
TEST_F(EverydayConstructions, MoreThanAnAmount) {
  const Row rows[] = {
      {"The storm destroyed more than one hundred houses.",
       "폭풍은 백 채가 넘는 집을 파괴했다."},
      {"More than 500 people signed the letter.", "500명이 넘는 사람은 편지에 서명했다."},
      {"I waited for more than an hour.", "나는 한 시간 이상 동안 기다렸다."},
      {"She has more books than me.", "그녀는 나보다 더 많은 책이 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "Thank you for ..." gives thanks: for a deed, the deed is the reason (와서
// 고맙다); for a thing, the thanks are for it (선물에 감사한다).  Thanking
// someone else stays an order.
TEST_F(EverydayConstructions, ThanksForSomething) {
  const Row rows[] = {
      {"Thank you for coming.", "와서 고맙다."},
      {"Thank you for helping me.", "나를 도와서 고맙다."},
      {"Thank you for the gift.", "선물에 감사한다."},
  };
  ExpectRows(rows, std::size(rows));
  const Row orders[] = {{"Thank him for the gift.", "그에게 감사"}};
  CheckPieces(orders, std::size(orders));
}

// "have been to X" is the experience of having gone there (가 본 적이 있다,
// never: 없다); "had been to" keeps its past.  Having been in a place stays
// being there.
TEST_F(EverydayConstructions, BeenToAPlace) {
  const Row rows[] = {
      {"I have been to Paris.", "나는 파리에 가 본 적이 있다."},
      {"She has never been to Seoul.", "그녀는 서울에 가 본 적이 없다."},
      {"I have not been to Busan.", "나는 부산에 가 본 적이 없다."},
      {"I had been to Busan.", "나는 부산에 가 본 적이 있었다."},
      {"He has been in Seoul for ten years.", "그는 10년 동안 서울에 있었다."},
  };
  ExpectRows(rows, std::size(rows));
  const Row questions[] = {{"Have they ever been to Japan?", "일본에 가 본 적이 있"}};
  CheckPieces(questions, std::size(questions));
}

// "for" is for someone's benefit (어머니를 위해); for a thing it says what
// is concerned (실수에 대해), a purpose what is served (어떤 목적으로), an
// employer where the work is done (회사에서), a place where one heads (도시로).
TEST_F(EverydayConstructions, ForAThingOrAPlace) {
  const Row rows[] = {
      {"I bought a gift for my mother.", "나는 어머니를 위해 선물을 샀다."},
      {"He apologized for the mistake.", "그는 실수에 대해 사과했다."},
      {"The teacher is responsible for the students.",
       "선생님은 학생들에 대해 책임이 있다."},
      {"She works for a small company.", "그녀는 작은 회사에서 일한다."},
      {"He left for the city.", "그는 도시로 떠났다."},
      {"We waited for two hours.", "우리는 두 시간 동안 기다렸다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Senses chosen by what the verb takes: a place entered is gone into, what
// is typed is entered into the machine.
TEST_F(EverydayConstructions, SensesByObject) {
  const Row rows[] = {
      {"She entered the room.", "그녀는 방에 들어갔다."},
      {"They must enter a name.", "그들은 이름을 입력해야 한다."},
  };
  ExpectRows(rows, std::size(rows));
  const Row orders[] = {{"Enter the password.", "비밀번호를 입력"}};
  CheckPieces(orders, std::size(orders));
}

// Verbs of several words said with one (고대하다, 우연히 만나다, 돌보다), and
// "make" with what is done (실수를 하다, 결정을 내리다).
TEST_F(EverydayConstructions, PhrasalVerbsAndLightVerbs) {
  const Row rows[] = {
      {"We are looking forward to the holiday.", "우리는 휴일을 고대하고 있다."},
      {"She ran into her teacher.", "그녀는 선생님을 우연히 만났다."},
      {"He takes care of his sister.", "그는 자매를 돌본다."},
      {"I would like a new bicycle.", "나는 새 자전거를 원한다."},
      {"I would like to go home.", "나는 집에 가고 싶다."},
      {"She made a mistake.", "그녀는 실수를 했다."},
      {"We made a decision.", "우리는 결정을 내렸다."},
      {"He does not have a cold.", "그는 감기에 걸리지 않는다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A storey is counted (5층); bed without an article is sleep (자기 전에,
// 자러 가다).
TEST_F(EverydayConstructions, FloorsAndBed) {
  const Row rows[] = {
      {"She lives on the fifth floor.", "그녀는 5층에 산다."},
      {"He reads a book before bed.", "그는 자기 전에 책을 읽는다."},
      {"I go to bed at ten.", "나는 열 시에 자러 간다."},
  };
  ExpectRows(rows, std::size(rows));
}

// After "to", a word that is both a noun and a verb is the infinitive when a
// verb takes it (its subject is the clause's): 잘 필요가 있다, not 잠에;
// after another preposition the noun stays (부팅 시간에).
TEST_F(EverydayConstructions, InfinitiveOverNounAfterTo) {
  const Row rows[] = {
      {"I need to sleep.", "나는 잘 필요가 있다."},
      {"They want to talk.", "그들은 이야기하고 싶어 한다."},
      {"She has to work tomorrow.", "그녀는 내일 일해야 한다."},
      {"We decided to rest.", "우리는 쉬기로 결정했다."},
      {"The disk is checked at boot time.", "디스크는 부팅 시간에 확인된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A verb with a passive of its own says it (its entry names it): 닫혔다,
// 줄어든다, 바뀌었다, not the productive 닫아졌다, 줄여진다, 바꿔졌다; its
// lasting state is -어 있다, and denied stays so (쓰여 있지 않다).  Verbs
// without one keep the productive passive (지어졌다).
TEST_F(EverydayConstructions, VerbsWithAPassiveOfTheirOwn) {
  const Row rows[] = {
      {"The window was closed by the wind.", "창문은 바람에 의해 닫혔다."},
      {"The noise is reduced.", "소음은 줄어든다."},
      {"All changes will be lost.", "모든 변화는 사라질 것이다."},
      {"The price was changed.", "가격은 바뀌었다."},
      {"The road was blocked.", "길은 막혔다."},
      {"The thief was caught.", "도둑은 잡혔다."},
      {"The rule is not written in the manual.", "규칙은 설명서에 쓰여 있지 않다."},
      {"The cable is attached to the printer.", "케이블은 프린터에 붙어 있다."},
      // lock: its entries mark the lasting state, its passive is 잠기다.
      {"The file is locked.", "파일은 잠겨 있다."},
      {"The account is not locked.", "계정은 잠겨 있지 않다."},
      {"The house was built in 1990.", "집은 1990년에 지어졌다."},
      // A passive subject stands for one object: read is 읽다 (읽히다), not
      // 읽어 주다, whose frame has two.  A verb of showing or giving to
      // someone takes the passive of the verb before 주다 (보여 주다: 보이다).
      {"The book is read by many students.", "책은 많은 학생에 의해 읽힌다."},
      {"Her letters were read aloud.", "그녀의 편지는 소리 내어 읽혔다."},
      {"The photos are shown on the screen.", "사진은 화면에 보인다."},
  };
  ExpectRows(rows, std::size(rows));
}

// An adjective that is the state a change left is said by the verb its
// entry names, whatever words it is of (속이 빈: 속이 비어 있다).
TEST_F(EverydayConstructions, ResultStatesNamedByTheirEntries) {
  const Row rows[] = {
      {"The disk is full.", "디스크는 가득 찼다."},
      {"The box is not empty.", "상자는 비어 있지 않다."},
      {"The tree is hollow.", "나무는 속이 비어 있다."},
      {"The bus is late.", "버스는 늦었다."},
  };
  ExpectRows(rows, std::size(rows));
}

// An adjective of a country or a language modifies as the bare noun does, as
// Korean writes it (한국 음식, 영어 책), never with 의.
TEST_F(EverydayConstructions, CountriesAndLanguagesBeforeANoun) {
  const Row rows[] = {
      {"She likes Korean food.", "그녀는 한국 음식을 좋아한다."},
      {"He reads English books.", "그는 영어 책을 읽는다."},
      {"We use a Japanese keyboard.", "우리는 일본 키보드를 사용한다."},
      {"The French version is old.", "프랑스 버전은 오래되었다."},
  };
  ExpectRows(rows, std::size(rows));
}

// What a thing is changed, set or translated into is said with 으로 after
// the object (이름을 foo로 변경하다), never as a place (foo에).
TEST_F(EverydayConstructions, WhatAThingBecomes) {
  const Row rows[] = {
      {"She translated the book into Korean.", "그녀는 책을 한국어로 번역했다."},
      {"The caterpillar changed into a butterfly.", "애벌레는 나비로 바뀌었다."},
      {"He changed his mind.", "그는 마음을 바꿨다."},
  };
  ExpectRows(rows, std::size(rows));
  const Row orders[] = {
      {"Change the name to foo.", "이름을 foo로 변경"},
      {"Set the value to 5.", "값을 5로 설정"},
  };
  CheckPieces(orders, std::size(orders));
}

// "times" after a number or a quantity counts occasions (번), never eras.
TEST_F(EverydayConstructions, TimesCountsOccasions) {
  const Row pieces[] = {
      {"I read it three times.", "3 번"},
      {"Please reboot several times.", "여러 번"},
  };
  CheckPieces(pieces, std::size(pieces));
}

}  // namespace
