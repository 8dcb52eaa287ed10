// The English of software through the whole engine: the hearer left unsaid,
// the verbs that Korean denies with a word of their own, and help lines read
// as descriptions in the polite register while "please" keeps an order.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class SoftwareEnglish : public SentenceRowsTest {};

// The polite register of software leaves the hearer unsaid, and what the
// hearer owns is theirs unsaid where no person acts on it; the plain one
// says it as the subject of a statement or question, but not of a request,
// an order, or a condition where "you" is anyone.
TEST_F(SoftwareEnglish, TheHearerIsLeftUnsaid) {
  const Row polite[] = {
      {"You must close the window.", "창문을 닫아야 합니다."},
      {"Do you use this program?", "이 프로그램을 사용합니까?"},
      {"If you press the button, the program ends.",
       "버튼을 누르면 프로그램은 끝납니다."},
      {"The tool deletes your files.", "도구는 파일을 삭제합니다."},
      // The hearer a thing gives, shows or helps; a person's deed keeps 당신.
      {"The tool shows you the result.", "도구는 결과를 보여 줍니다."},
      {"This feature helps you find errors.", "이 기능은 오류를 찾도록 돕습니다."},
      {"He gave you the book.", "그는 당신에게 책을 줬습니다."},
      // "that" of written text points back (그), not at a thing in sight.
      {"That window shows the log.", "그 창문은 로그를 보여 줍니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
  const Row rows[] = {
      // "you" as the subject, of a statement and of a question; a request.
      {"You must close the window.", "너는 창문을 닫아야 한다."},
      {"Do you use this program?", "너는 이 프로그램을 사용하는가?"},
      {"Can you open the door?", "문을 열어 줄 수 있는가?"},
      {"Will you open the door?", "문을 열어 주겠는가?"},
      // An order, a condition, what is said of "it".
      {"Close the window before you leave.", "떠나기 전에 창문을 닫아라."},
      {"If you press the button, the program ends.", "버튼을 누르면 프로그램은 끝난다."},
      {"It is important that you read the manual.", "설명서를 읽는 것은 중요하다."},
      // "your" inside the subject: the hearer owns it.
      {"Your letter arrived yesterday.", "편지가 어제 도착했다."},
      // What the hearer has is what there is.
      {"You have a new message.", "너는 새 메시지가 있다."},
      {"Do you have a pen?", "너는 펜이 있는가?"},
      // Anyone else's stays, and so does "your" beside another subject.
      {"He opened the door.", "그는 문을 열었다."},
      {"She likes your house.", "그녀는 너의 집을 좋아한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// The hearer named: 너 in the plain register, as its endings are (네가 as a
// subject, 너의 as an owner); 당신 in the polite one.
TEST_F(SoftwareEnglish, TheHearerIsNamedInTheRegister) {
  const Row plain[] = {
      {"I hope that you will win.", "나는 네가 이기기를 바란다."},
      {"I know that you are busy.", "나는 네가 바쁘다는 것을 안다."},
      {"He gave your book to me.", "그는 너의 책을 나에게 줬다."},
      {"She thanked you.", "그녀는 너에게 감사했다."},
  };
  ExpectRows(plain, std::size(plain));
  const Row polite[] = {
      {"I hope that you will win.", "나는 당신이 이기기를 바랍니다."},
      {"He gave your book to me.", "그는 당신의 책을 나에게 줬습니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
}

// A message reporting a thing's state or what happened to it says the thing
// as news in the polite register (파일이 저장되었습니다); a noun made
// predicate, a present fact of how things work and a pronoun keep the topic,
// and the plain register keeps it throughout.  After a condition put first
// with a subject of its own the subject is news in either register.
TEST_F(SoftwareEnglish, ReportedStatesAndEventsAreNews) {
  const Row polite[] = {
      {"The file was saved.", "파일이 저장되었습니다."},
      {"The name is too long.", "이름이 너무 깁니다."},
      {"The server refused the connection.", "서버가 연결을 거절했습니다."},
      {"The default value is 10.", "기본값은 10입니다."},
      {"The files are sorted by name.", "파일은 이름으로 정렬됩니다."},
      {"If the file is empty, the program stops.",
       "파일이 비어 있으면 프로그램이 멈춥니다."},
      {"It is too long.", "그것은 너무 깁니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
  const Row plain[] = {
      {"The file was saved.", "파일은 저장되었다."},
      {"The name is too long.", "이름은 너무 길다."},
  };
  ExpectRows(plain, std::size(plain));
}

// What will happen is announced in the present in the polite register of
// messages; a question and "would" keep the modal, and so does the plain
// register.
TEST_F(SoftwareEnglish, WillIsAnnouncedInThePresent) {
  const Row polite[] = {
      {"The file will be deleted.", "파일은 삭제됩니다."},
      {"The file will not be deleted.", "파일은 삭제되지 않습니다."},
      {"The program will stop.", "프로그램은 멈춥니다."},
      {"Will the program stop?", "프로그램은 멈출 것입니까?"},
      {"It would fail.", "그것은 실패할 것입니다."},
      // The speaker's own "I will" is his intention in this register too.
      {"I will send the file.", "나는 파일을 보내겠습니다."},
      {"I will not open the door.", "나는 문을 열지 않겠습니다."},
      {"He must have deleted the file.", "그는 파일을 삭제했음에 틀림없습니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
  const Row plain[] = {
      {"The file will be deleted.", "파일은 삭제될 것이다."},
      {"The program will stop.", "프로그램은 멈출 것이다."},
  };
  ExpectRows(plain, std::size(plain));
}

TEST_F(SoftwareEnglish, VerbsDeniedByAWordOfTheirOwn) {
  const Row rows[] = {
      // not know: 모르다.
      {"I do not know his name.", "나는 그의 이름을 모른다."},
      {"She did not know the answer.", "그녀는 대답을 몰랐다."},
      // not have: 없다, the thing had becomes the subject.
      {"The shop does not have the book.", "가게는 책이 없다."},
      {"He did not have a car.", "그는 자동차가 없었다."},
      // "no" and "any" before what is not had say nothing Korean says.
      {"He has no car.", "그는 자동차가 없다."},
      {"I do not have any money.", "나는 돈이 없다."},
      // "any" under any other denial takes 도 as "no" does; a message
      // that says what could not be done leaves it out.
      {"He did not eat any apples.", "그는 어떤 사과도 먹지 않았다."},
      {"Did not find any keys.", "열쇠를 찾지 못했다."},
      // Not denied: unchanged (have is existence too: 자동차가 있다).
      {"I know his name.", "나는 그의 이름을 안다."},
      {"He has a car.", "그는 자동차가 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A label before a clause stands before it with its colon, and takes no
// particle.
TEST_F(SoftwareEnglish, ALabelBeforeAClause) {
  const Row rows[] = {
      {"Error: the file does not exist.", "오류: 파일이 존재하지 않는다."},
      {"Note: the price is high.", "메모: 가격은 높다."},
      {"Warning: the water is hot.", "경고: 물은 뜨겁다."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(SoftwareEnglish, HelpLinesAreDescriptionsWhenStatementsAreAsked) {
  const Row rows[] = {
      {"Close the window.", "창문을 닫습니다."},
      {"Sort the lines.", "줄을 정렬합니다."},
      // "please" keeps the order, a formal one in the polite register.
      {"Please close the window.", "창문을 닫으십시오."},
      {"Please wait.", "기다리십시오."},
      {"Please open the door.", "문을 여십시오."},
      {"Please select a file.", "파일을 선택하십시오."},
      {"Please do not open the door.", "문을 열지 마십시오."},
      // Joined verbs of an order read as one description, or stay one
      // request under "please".
      {"Open the door and close the window.", "문을 열고 창문을 닫습니다."},
      {"Please open the door and close the window.", "문을 열고 창문을 닫으십시오."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

// The hearer asked what they want to do, in the polite register: the
// honorific 시 and 겠 (ㄹ stems drop their ㄹ before 시); the plain register
// and anyone else keep 싶다.
TEST_F(SoftwareEnglish, WhatTheHearerWantsIsAskedWithTheHonorific) {
  const Row rows[] = {
      {"Do you want to save the changes?", "변경 사항을 저장하시겠습니까?"},
      {"Do you want to open the door?", "문을 여시겠습니까?"},
      {"Do you want to eat an apple?", "사과를 먹으시겠습니까?"},
      {"Does he want to go?", "그는 가고 싶어 합니까?"},
  };
  ExpectPoliteRows(rows, std::size(rows));
  const Row plain[] = {
      {"Do you want to open the door?", "너는 문을 열고 싶은가?"},
  };
  ExpectRows(plain, std::size(plain));
}

// "please" in the plain register asks with the register's own order, as its
// statements end in -다; "let us" suggests in each register's own form, and
// "let's not" suggests not doing it.
TEST_F(SoftwareEnglish, RequestsAndSuggestionsKeepTheRegister) {
  const Row rows[] = {
      {"Please close the window.", "창문을 닫아라."},
      {"Please do not open the door.", "문을 열지 마라."},
      {"Let us open the file.", "파일을 열자."},
      // "not" after "us" denies the suggested verb: V-지 말자.
      {"Let's not open the door.", "문을 열지 말자."},
      {"Let us not wait.", "기다리지 말자."},
  };
  ExpectRows(rows, std::size(rows));
  const Row polite[] = {
      {"Please close the window.", "창문을 닫으십시오."},
      {"Let's close the window.", "창문을 닫읍시다."},
      {"Let's not delete the file.", "파일을 삭제하지 맙시다."},
      {"Let's go home.", "집에 갑시다."},
      {"Let's start the program.", "프로그램을 시작합시다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
}

// In the polite register an adjective's infinitive ends as the adjective's
// pattern does, with the hearer unsaid: 바꿀 수 있습니다.
TEST_F(SoftwareEnglish, AdjectivesWithAnInfinitiveArePolite) {
  const Row polite[] = {
      {"You are able to change the settings.", "설정을 변경할 수 있습니다."},
      {"You are not able to delete the folder.", "폴더를 삭제할 수 없습니다."},
      {"You are free to copy the program.", "프로그램을 자유롭게 복사할 수 있습니다."},
      {"The printer is likely to stop.", "프린터가 멈출 것 같습니다."},
      {"We are ready to start the test.", "우리는 시험을 시작할 준비가 되어 있습니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
}

// A message with no subject: "unable to" as "cannot", and a noun phrase
// under "no" said as the existence denied.
TEST_F(SoftwareEnglish, MessagesWithNoSubjectOrNoVerb) {
  const Row rows[] = {
      {"Unable to open the door.", "문을 열 수 없다."},
      {"Unable to find the key.", "열쇠를 찾을 수 없다."},
      {"No answer.", "대답이 없다."},
      {"No books to read.", "읽을 책이 없다."},
      {"Warning: no water.", "경고: 물이 없다."},
      // An infinitive after the noun, not a "to" phrase of place, and "more"
      // as "no more" says it.
      {"No cups to wash.", "씻을 컵이 없다."},
      {"No more letters to send.", "더 이상 보낼 편지가 없다."},
      {"No more apples.", "더 이상 사과가 없다."},
      // "nothing" with what it is nothing to do.
      {"Nothing to eat.", "먹을 것이 없다."},
      {"Error: nothing to read.", "오류: 읽을 것이 없다."},
      {"Nothing happened.", "아무것도 일어나지 않았다."},
      // "no" is never a noun of its own.
      {"No student came.", "어떤 학생도 오지 않았다."},
      // Another determiner leaves the noun phrase as it is.
      {"This book.", "이 책."},
      // A modal or "did" with no subject.
      {"Cannot open the door.", "문을 열 수 없다."},
      // "did not" with no subject says what could not be done; with a
      // subject it denies as before.
      {"Did not find the key.", "열쇠를 찾지 못했다."},
      {"Did not start the car.", "자동차를 시작하지 못했다."},
      {"He did not find the key.", "그는 열쇠를 찾지 않았다."},
      // A noun and a participle with no "be": done, or with "not" holding.
      {"Access denied.", "접근은 부인되었다."},
      {"Service not supported.", "서비스는 지원되지 않는다."},
      // A present participle alone: work going on.
      {"Reading the book.", "책을 읽고 있다."},
      {"Opening the window.", "창문을 열고 있다."},
      // An ellipsis ends the sentence as a full stop does.
      {"Reading the book...", "책을 읽고 있다..."},
      // "since" before a point in time stands apart (이후); a source
      // package's files named in capitals are names.
      {"Changes since version 1.2:", "버전 1.2 이후 변경 사항:"},
      {"Read INSTALL first.", "먼저 INSTALL을 읽어라."},
      // What completes by itself is completed (완료되다).
      {"The download completed.", "다운로드가 완료되었다."},
      // "Done." reports the work finished.
      {"Done.", "완료."},
      // A verb in the past alone: what the program did.
      {"Failed.", "실패했다."},
      {"Washed three cups.", "컵 세 개를 씻었다."},
  };
  ExpectRows(rows, std::size(rows));
}

// What can or cannot be done to a thing is said of the doing, the thing its
// object; a passive with its doer, or without an ability, stays passive.
TEST_F(SoftwareEnglish, AbilityPassivesAreSaidActively) {
  const Row rows[] = {
      {"The key could not be found.", "열쇠를 찾을 수 없다."},
      {"The house cannot be sold.", "집을 팔 수 없다."},
      {"Old letters can be copied.", "오래된 편지를 복사할 수 있다."},
      {"The book can be given to him.", "책을 그에게 줄 수 있다."},
      {"The door could be opened by the key.", "문은 열쇠에 의해 열릴 수 있다."},
      {"The letter was written by him.", "편지는 그에 의해 쓰였다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A past participle after its noun is a relative clause reduced: a passive
// before the noun, in the past adnominal of what was done to it; one that
// names its doer says what the doer did (그가 쓴 편지).
TEST_F(SoftwareEnglish, ReducedRelatives) {
  const Row rows[] = {
      {"The letters written by him are long.", "그가 쓴 편지는 길다."},
      {"The files created by the program are large.", "프로그램이 만든 파일은 크다."},
      // A bare noun before the participle is no measure before an
      // adjective.
      {"The option used for the test is valid.", "테스트를 위해 사용된 옵션은 유효하다."},
      // A present participle after its noun says what the noun does, before
      // it (it was joined with 고 ahead of the noun: 들어 있고 파일은).
      {"Files containing errors are removed.", "오류가 들어 있는 파일은 제거된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A condition with a past participle and no subject ("if not set", "if
// given") is said passively, its subject the main clause's.
TEST_F(SoftwareEnglish, ReducedConditions) {
  const Row rows[] = {
      {"If not set, the value is used.", "설정되지 않으면 값은 사용된다."},
      {"If given, the file is read.", "주어지면 파일은 읽힌다."},
      {"Unless specified, the default is used.", "지정되지 않으면 기본값은 사용된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "X is required to V": the doing first, as a condition, then what it
// needs; "need to" keeps its own form.
TEST_F(SoftwareEnglish, RequiredTo) {
  const Row rows[] = {
      {"A key is required to open the door.", "문을 열려면 열쇠가 필요하다."},
      {"Money was required to buy a house.", "집을 사려면 돈이 필요했다."},
      {"He needs to open the door.", "그는 문을 열 필요가 있다."},
      // A person required to do something.
      {"Students are required to read the book.", "학생들은 책을 읽을 필요가 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "for details" and "for more information" point the reader onward: 자세한
// 내용은, first in the sentence.
TEST_F(SoftwareEnglish, PointersToMoreDetail) {
  const Row rows[] = {
      {"See the map for details.", "자세한 내용은 지도를 보라."},
      {"Read the book for more information.", "자세한 정보는 책을 읽어라."},
  };
  ExpectRows(rows, std::size(rows));
}

// Option names stand as programs spell them, apart from the word before,
// with the particle their last sound asks for (-v: 브이, --all: 올).
TEST_F(SoftwareEnglish, OptionNamesPassThrough) {
  const Row rows[] = {
      {"The option -v is not valid.", "옵션 -v는 유효하지 않다."},
      {"Use the option --all.", "옵션 --all을 사용하라."},
  };
  ExpectRows(rows, std::size(rows));
}

// A clause under "whether" ends in -는지, whatever verb takes it.
TEST_F(SoftwareEnglish, WhetherClauses) {
  const Row rows[] = {
      {"I wonder whether he is happy.", "나는 그가 행복한지 궁금해한다."},
      {"Check whether the file exists.", "파일이 존재하는지 확인하라."},
      {"He checks whether the shop sells bread.", "그는 가게가 빵을 파는지 확인한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "no" before nouns joined, or before "such": what there is none of, all
// the members denied together.
TEST_F(SoftwareEnglish, NoSuchAndJoinedNounsDenied) {
  const Row rows[] = {
      {"No such user.", "그러한 사용자가 없다."},
      {"No such book or pen.", "그러한 책 또는 펜이 없다."},
      {"No book or pen.", "책 또는 펜이 없다."},
      {"No apples, pears or cups.", "사과, 배 또는 컵이 없다."},
      {"There is no book or pen.", "책 또는 펜이 없다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A "no" that no clause denies says the absence with its noun, and never
// leaves a dictionary pattern in the output: "with no X" is "without X"
// (before a noun, what lacks it), and what exists with an adjective after it
// is said with the adjective before it.
TEST_F(SoftwareEnglish, NoThatNoClauseDenies) {
  const Row rows[] = {
      {"Run the program with no arguments.", "인수 없이 프로그램을 실행합니다."},
      {"There are no files available.", "이용할 수 있는 파일이 없습니다."},
      {"A list with no entries.", "항목 없는 목록."},
  };
  ExpectPoliteRows(rows, std::size(rows));
}

// What was not found is what could not be found: the finding, with the thing
// as its object; a finder named keeps the passive (발견되다), and other verbs keep
// theirs.
TEST_F(SoftwareEnglish, NotFoundIsWhatCouldNotBeFound) {
  const Row rows[] = {
      {"Key not found.", "열쇠를 찾을 수 없다."},
      {"The letter is not found.", "편지를 찾을 수 없다."},
      {"The letter was not found.", "편지를 찾지 못했다."},
      {"The books were not found in the house.", "집에서 책을 찾지 못했다."},
      {"The letter was not found by him.", "편지는 그에 의해 발견되지 않았다."},
      {"The letter was not opened.", "편지는 열리지 않았다."},
  };
  ExpectRows(rows, std::size(rows));
  const Row polite[] = {
      {"The letter was not found.", "편지를 찾지 못했습니다."},
      {"No such door.", "그러한 문이 없습니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
}

// Passives with a form of their own: a causative 시키다 verb becomes its
// 되다 verb, and what is known is 알려지다; the active keeps its verb.
TEST_F(SoftwareEnglish, PassivesOfTheirOwnForm) {
  const Row rows[] = {
      {"The house was damaged by the storm.", "집은 폭풍에 의해 손상되었다."},
      {"The cause is not known.", "원인은 알려지지 않는다."},
      {"His name is known.", "그의 이름은 알려진다."},
      {"I do not know his name.", "나는 그의 이름을 모른다."},
  };
  ExpectRows(rows, std::size(rows));
  // A verb that Korean says negated keeps the negation outside its passive
  // (권장되지 않다, never 권장하지 않아지다), its object said as the subject.
  const Row polite[] = {
      {"This option is deprecated.", "이 옵션은 사용이 권장되지 않습니다."},
      {"Remote access is disallowed.", "원격의 접근은 허용되지 않습니다."},
      {"Hidden files are not shown.", "숨김 파일은 보이지 않습니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
}

// A numbered step: its number and period are a label before the order the
// step gives, never the subject of a present verb.
TEST_F(SoftwareEnglish, NumberedStepsAreLabels) {
  const Row rows[] = {
      {"1. Open the door.", "1. 문을 열어라."},
      {"12. Close the window.", "12. 창문을 닫아라."},
      // A sentence with its own subject keeps it.
      {"2. He opened the door.", "2. 그는 문을 열었다."},
  };
  ExpectRows(rows, std::size(rows));
  const Row polite[] = {
      {"1. Open the door.", "1. 문을 엽니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
}

// "through" takes its object with 을 (친구를 통해, gzip을 통해), after a
// Latin word too.
TEST_F(SoftwareEnglish, ThroughTakesItsObjectWithAParticle) {
  const Row rows[] = {
      {"He sent the letter through his friend.", "그는 친구를 통해 편지를 보냈다."},
      {"He sent the file through ssh.", "그는 SSH를 통해 파일을 보냈다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "e.g." and "i.e." inside a sentence are adverbs, as "for example" and
// "that is" are (예를 들어, 즉): their points end no sentence, and nothing of
// them is left in Latin letters.
TEST_F(SoftwareEnglish, AbbreviationsInsideASentence) {
  const char* rows[][2] = {
      {"Some animals (e.g. cats) sleep.", "예를 들어 고양이"},
      {"I like fruit, e.g. apples.", "예를 들어"},
      {"He ate it, i.e. the apple.", "즉"},
  };
  for (const auto& row : rows) {
    std::string korean = Translate(row[0]);
    EXPECT_NE(std::string::npos, korean.find(row[1])) << row[0] << " -> " << korean;
    EXPECT_EQ(std::string::npos, korean.find(".e")) << row[0] << " -> " << korean;
    EXPECT_EQ(std::string::npos, korean.find("e.g")) << row[0] << " -> " << korean;
  }
}

// An abbreviation that ends the sentence gives its point to the sentence:
// the Korean sentence ends in its period.
TEST_F(SoftwareEnglish, AnAbbreviationAtTheEndGivesItsPoint) {
  const char* rows[][2] = {
      {"Use a tool, e.g. sed.", "예를 들어"},
      {"The copy takes 3 minutes approx.", "약"},
      {"The office opens in Jan.", "1월"},
      {"We met at 6 p.m.", "오후 6시"},
      {"Sort the names, i.e. the keys.", "즉"},
  };
  for (const auto& row : rows) {
    std::string korean = Translate(row[0]);
    EXPECT_NE(std::string::npos, korean.find(row[1])) << row[0] << " -> " << korean;
    ASSERT_FALSE(korean.empty()) << row[0];
    EXPECT_EQ('.', korean.back()) << row[0] << " -> " << korean;
  }
}

// A program's help is its help text (도움말) where the sentence is
// technical: a help line that ends in "and exit", a help page; thanks for
// help keep the everyday word.
TEST_F(SoftwareEnglish, TheProgramsHelp) {
  const Row rows[] = {
      {"Show the help and exit.", "도움말을 보여 주고 종료하라."},
      {"The help page is long.", "도움말 페이지는 길다."},
      {"Thank you for your help.", "도움에 감사한다."},
  };
  ExpectRows(rows, std::size(rows));
  const Row polite[] = {
      {"Display this help and exit.", "이 도움말을 표시하고 종료합니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
}

// A quoted word keeps both its quotes, apart from the word before it, and
// its particle follows the closing quote.
TEST_F(SoftwareEnglish, AQuotedWordKeepsBothQuotes) {
  const Row rows[] = {
      {"The word \"foo\" is long.", "단어 “foo”는 길다."},
      {"\"Foo\" is a name.", "“Foo”는 이름이다."},
      {"The term \"free software\" is long.", "용어 “자유 소프트웨어”는 길다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "in which case" joins what follows in that case (그 경우에는), as one
// coordinator, not a preposition and a relative pronoun.
TEST_F(SoftwareEnglish, InWhichCase) {
  const Row rows[] = {
      {"The shop may be closed, in which case we go home.",
       "가게는 닫힐 수 있다, 그 경우에는 우리는 집에 간다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "only" and "even" before a subject or object are its particle (만,
// 조차), in place of the case particle; the hearer singled out is said.
TEST_F(SoftwareEnglish, OnlyAndEvenMarkTheirNoun) {
  const Row rows[] = {
      {"Only children know it.", "아이들만 그것을 안다."},
      {"He reads only books.", "그는 책만 읽는다."},
      {"Even children know it.", "아이들조차 그것을 안다."},
      {"Only you can do it.", "너만 그것을 할 수 있다."},
      // Before the phrase of a preposition, behind the preposition's particle,
      // written with it.
      {"He works only in the office.", "그는 사무실에서만 일한다."},
      {"The option is read only from the file.", "옵션은 파일에서만 읽힌다."},
      {"Nothing is known even about the file.",
       "아무것도 파일에 대해서조차 알려지지 않는다."},
      // The object before the adverb keeps its own particle (never 아무것도조차).
      {"It says nothing even about the error.",
       "그것은 오류에 대해서조차 아무것도 말하지 않는다."},
  };
  ExpectRows(rows, std::size(rows));
  // A phrase that fills a slot of its verb says the verb's particle: the
  // adverb is not lost.
  EXPECT_NE(std::string::npos,
            Translate("The rule applies even to old files.").find("조차"));
  const Row polite[] = {
      {"Only you can do it.", "당신만 그것을 할 수 있습니다."},
      {"You can do it.", "그것을 할 수 있습니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
}

// A key of the keyboard named before "key" keeps its name (Enter 키), never
// the verb or the noun it spells (열쇠에 들어가라, 이동 열쇠), in the mode of
// software text and in the default one alike.
TEST_F(SoftwareEnglish, KeysKeepTheirNames) {
  const Row rows[] = {
      {"Press the Enter key.", "Enter 키를 누르라."},
      {"Hold the Shift key.", "Shift 키를 잡아라."},
  };
  ExpectRows(rows, std::size(rows));
  const Row polite[] = {
      {"Press the Tab key twice.", "두 번 Tab 키를 누릅니다."},
      {"Type your password and press the Enter key.",
       "비밀번호를 입력하고 Enter 키를 누릅니다."},
      {"Please press the Escape key.", "Esc 키를 누르십시오."},
  };
  ExpectPoliteRows(polite, std::size(polite));
}

// The words of change logs and manuals: their verb forms (backed, capped,
// grayed out, hooked up), comparisons (closest) and phrases (hardly ever)
// are read with their senses.
TEST_F(SoftwareEnglish, ChangeLogVocabulary) {
  const Row polite[] = {
      {"The buffer is backed by a file.", "버퍼는 파일에 의해 뒷받침됩니다."},
      {"The old code was backed out.", "오래된 코드가 되돌려졌습니다."},
      {"The size is capped at ten files.", "크기는 파일 열 개에 제한됩니다."},
      {"The buttons are grayed out.", "버튼은 흐리게 표시됩니다."},
      {"Hook up the new handler.", "새 처리기를 연결합니다."},
      {"Loop until the queue is empty.", "대기열이 빌 때까지 반복합니다."},
      {"The closest value is used.", "가장 가까운 값은 사용됩니다."},
      {"This value is closer to the limit.", "이 값이 한계에 더 가깝습니다."},
      {"The program hardly ever crashes.", "프로그램은 드물게 충돌합니다."},
      {"The two values are interchanged.", "두 값이 교환됩니다."},
      {"We ditched the old parser.", "우리는 오래된 구문 분석기를 버렸습니다."},
      {"Lastly, close the window.", "마지막으로, 창문을 닫습니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
}

// A clause joined to the next with 고 takes the connective on its stem; the
// polite ending belongs to the last predicate alone, passive or not.
TEST_F(SoftwareEnglish, AJoinedClauseTakesThePoliteEndingOnlyAtTheEnd) {
  const Row polite[] = {
      {"The files are copied and the logs are removed.",
       "파일은 복사되고 로그는 제거됩니다."},
      {"The program started and the window opened.",
       "프로그램이 시작되었고 창이 열렸습니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
}

// The derived words of change logs keep what their prefix says (다시, 해제,
// 취소), their forms (resubmitted) and their passives: a native 하다 verb
// such as 곱하다 takes 곱해지다, and a verb whose Korean holds no object
// (매핑 해제하다, 브랜드 변경하다) takes its 되다 form.
TEST_F(SoftwareEnglish, DerivedWordsOfChangeLogs) {
  const Row polite[] = {
      {"Unbreak the build.", "빌드를 고칩니다."},
      {"Reenable the tests.", "시험을 다시 활성화합니다."},
      {"Readd the missing file.", "없어진 파일을 다시 추가합니다."},
      {"The patch was resubmitted.", "패치가 다시 제출되었습니다."},
      {"Unmap the buffer.", "버퍼를 매핑 해제합니다."},
      {"The buffer is unmapped.", "버퍼는 매핑 해제됩니다."},
      {"Unapply the patches after the build.", "빌드 후에 패치를 적용 취소합니다."},
      {"The package was rebranded.", "패키지가 브랜드 변경되었습니다."},
      {"The numbers are multiplied.", "수는 곱해집니다."},
      {"The feature is predicated on the new interface.",
       "기능은 새 인터페이스에 근거합니다."},
      {"This only papers over the problem.", "이것은 문제만 덮어 감춥니다."},
      {"Remove the unportable code.", "이식할 수 없는 코드를 제거합니다."},
      {"This function returns an untyped pointer.",
       "이 함수는 타입이 없는 포인터를 반환합니다."},
      {"Fix a thinko in the error path.", "오류 경로에서 착각을 고칩니다."},
      // The keys of cryptography are 키, written as one noun.
      {"The public key is stored here.", "공개 키는 여기에 저장됩니다."},
      {"The signing key has expired.", "서명 키가 만료되었습니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
}

// Joined clauses in the polite register: the connective joins the stem
// (열었지만, 저장하고), the polite ending comes once at the end, and a
// "please" before the first of joined orders asks for all of them.
TEST_F(SoftwareEnglish, JoinedClausesArePoliteOnceAtTheEnd) {
  const Row polite[] = {
      {"Save the file in the folder and close the editor.",
       "폴더에 파일을 저장하고 편집기를 닫습니다."},
      {"Please sign the letter and send it to us.",
       "편지에 서명하고 우리에게 보내십시오."},
      {"He opened the door, but she closed the window.",
       "그는 문을 열었지만 그녀는 창문을 닫았습니다."},
      {"Copy the file to the disk but keep the original.",
       "디스크에 파일을 복사하지만 원본을 유지합니다."},
      {"Open the file or create a new one.", "파일을 열거나 새 것을 만듭니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
}

}  // namespace

// A name from the system's lists in small letters keeps the letters the
// sentence writes it with; a lower-case token keeps the entry's own.
TEST_F(SoftwareEnglish, NamesKeepTheTokensLetters) {
  const Row rows[] = {
      {"My friend lives in Cairo.", "내 친구는 Cairo에 산다."},
      {"We use Pango and Cairo.", "우리는 Pango와 Cairo를 사용한다."},
      {"Cairo's API is small.", "Cairo의 API는 작다."},
      {"Cairo is a big city.", "Cairo는 큰 도시이다."},
  };
  ExpectRows(rows, std::size(rows));
  std::string korean = Translate("Use cairo to draw.");
  EXPECT_NE(std::string::npos, korean.find("cairo")) << korean;
}

// "approx." before a number is one adverb with its point, and the sentence
// goes on past it.
TEST_F(SoftwareEnglish, AbbreviationsBeforeANumber) {
  const Row rows[] = {
      {"The copy takes approx. 3 minutes.", "사본은 약 3분이 걸린다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A sign that ends a word of letters ("char*", "C++") belongs to the word:
// the next word stands apart from it.
TEST_F(SoftwareEnglish, SignedWordsStandApart) {
  const Row rows[] = {
      {"The method returns a char* pointer.", "메서드는 char* 포인터를 반환한다."},
      {"A C++ program reads the file.", "C++ 프로그램이 파일을 읽는다."},
      {"He learned C++ quickly.", "그는 C++를 빨리 배웠다."},
      // Code that opens with a sign stands apart from the word before it.
      {"The name is stored in *argv.", "이름은 *argv에 저장된다."},
      {"The test is skipped by #ifdef DEBUG.", "시험은 #ifdef DEBUG로 건너뛰어진다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Initials before a name keep their periods and end no sentence: the
// translation is one sentence that writes the name whole.
TEST_F(SoftwareEnglish, InitialsStayWithTheirName) {
  const char* rows[][2] = {
      {"The book was written by J.R.R. Tolkien.", "J.R.R. Tolkien"},
      {"The patch was written by H.J. Smith.", "H.J. Smith"},
  };
  for (const auto& row : rows) {
    std::string korean = Translate(row[0]);
    EXPECT_NE(std::string::npos, korean.find(row[1])) << row[0] << " -> " << korean;
    // One sentence: its only "다." ends the text.
    EXPECT_EQ(korean.size() - std::string("다.").size(), korean.find("다."))
        << row[0] << " -> " << korean;
  }
}

// A bracketed aside behind a noun among fragments keeps its brackets in
// order, after the noun it explains, and a semicolon between two fragments
// needs no list separator of its own.
TEST_F(SoftwareEnglish, ABracketedAsideFollowsItsNoun) {
  const Row rows[] = {
      {"Version 4 (the manual)", "버전 4(설명서)"},
      {"The old tool, edition 2 (the \"Tool\").", "오래된 도구, 판 2(“도구”)."},
      {"Version 3.1 (the \"Package\"); you may copy this file.",
       "버전 3.1(“패키지”); 너는 이 파일을 복사할 수 있다."},
      {"Edition 2 (the guide); you may not sell it.",
       "판 2(안내서); 너는 그것을 팔 수 없다."},
  };
  ExpectRows(rows, std::size(rows));
}

// A noun with an aside takes its particle behind the closing bracket, in the
// form the noun asks for.
TEST_F(SoftwareEnglish, AParticleFollowsTheAside) {
  const Row rows[] = {
      {"Read the manual (the guide) first.", "먼저 설명서(안내서)를 읽어라."},
      {"The program (the \"Software\") is free.", "프로그램(“소프트웨어”)은 자유롭다."},
      {"The box (a bag) is here.", "상자(가방)는 여기에 있다."},
  };
  ExpectRows(rows, std::size(rows));
}
