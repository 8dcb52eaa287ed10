// Everyday constructions through the whole engine (EngTranslateSimple on the
// built dictionary folder, in the default mode, where only a sentence's first
// word may be capitalised): a predicative adjective against a noun of the
// same spelling, reference marks between sentences and behind a noun, the
// first word of a sentence after another one, and the negated infinitive.
// Each row must come out as written.

#include <gtest/gtest.h>

#include <string>

#include "engine/control/engine_entry.h"
#include "platform/text_encoding.h"

namespace {

struct Row {
  const char* english;
  const char* korean;
};

std::string Translate(const char* english) {
  char out[4096];
  Status s = EngTranslateSimple(0, english, nullptr, sizeof out, out, nullptr, nullptr);
  if (s < 0) return "(status " + std::to_string(s) + ")";
  return text_encoding::Utf8(out);
}

class EverydaySentences : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(0, EngInit(VELL_DATA_DIR)); }
  static void TearDownTestSuite() { EngEnd(); }

  static void Check(const Row* rows, size_t count) {
    for (size_t i = 0; i < count; ++i)
      EXPECT_EQ(rows[i].korean, Translate(rows[i].english)) << rows[i].english;
  }
};

// After "be", a bare singular count noun that also reads as an adjective is
// the adjective (kind: 종류 / 친절한, light: 빛 / 가벼운, fine: 벌금 /
// 괜찮은).  Behind a determiner, as a plural or as a mass noun the noun stays.
TEST_F(EverydaySentences, PredicativeAdjectiveBeforeBareNoun) {
  const Row rows[] = {
      {"He is kind.", "그는 친절하다."},
      {"She is very kind.", "그녀는 매우 친절하다."},
      {"The bag is light.", "가방은 가볍다."},
      {"My mother is fine.", "내 어머니는 괜찮다."},
      {"I'm fine.", "나는 괜찮다."},
      {"She is a kind teacher.", "그녀는 친절한 선생님이다."},
      {"They are doctors.", "그들은 의사이다."},
      {"It is water.", "그것은 물이다."},
      {"This is my book.", "이것은 나의 책이다."},
  };
  Check(rows, std::size(rows));
}

// A reference mark keeps its form and its place: between two sentences it
// stays between them; behind a noun it stays behind the noun, before the
// noun's particle, which follows the noun's own last sound.  The word after
// a sentence's end, or after a label there, is a first word: its capital is
// no obstacle to its reading (We: 우리).
TEST_F(EverydaySentences, ReferenceMarksKeepTheirPlace) {
  const Row rows[] = {
      {"The shop was closed. We went home.", "가게는 닫혔다. 우리는 집에 갔다."},
      {"The shop was closed. (3) We went home.", "가게는 닫혔다. (3) 우리는 집에 갔다."},
      {"(3) We went home.", "(3) 우리는 집에 갔다."},
      {"I sat down. [7] It was late.", "나는 앉았다. [7] 늦었다."},
      {"He reads the book [5] every day.", "그는 매일 책[5]을 읽는다."},
      {"The manual [2] explains the options.", "설명서[2]는 옵션을 설명한다."},
      {"The program reads the file [4].", "프로그램은 파일[4]을 읽는다."},
      {"Read the notes [12] and the manual [13].", "메모[12]와 설명서[13]를 읽어라."},
  };
  Check(rows, std::size(rows));
}

// "on" and "off" after "be" are the state of a thing that is switched
// (켜져 있다, 꺼져 있다); before a noun phrase "on" stays a preposition.
TEST_F(EverydaySentences, PredicativeOnlyAdjectives) {
  const Row rows[] = {
      {"The radio was off.", "라디오는 꺼져 있었다."},
      {"The lamp is on.", "등은 켜져 있다."},
      {"I met her on Monday.", "나는 월요일에 그녀를 만났다."},
      {"The book is on the table.", "책은 탁자 위에 있다."},
  };
  Check(rows, std::size(rows));
}

// "one" after an article and an adjective stands for a noun (빨간 것); after
// a comparison it takes the noun compared with, and the old one set against
// it is the one before it (예전 길보다).
TEST_F(EverydaySentences, OneAfterAnAdjective) {
  const Row rows[] = {
      {"I want the red one.", "나는 빨간 것을 원한다."},
      {"I bought a new one.", "나는 새 것을 샀다."},
      {"This road is longer than the old one.", "이 길은 예전 길보다 더 길다."},
      {"The new shoes are more comfortable than the old ones.",
       "새 신발은 예전 신발보다 더 편안하다."},
  };
  Check(rows, std::size(rows));
}

// The comparative of an adjective of one syllable is a word of its own
// (whiter, bluer, truer), as the dictionary's entries spell it; so is the
// plural of a noun that is countable as well (foods).
TEST_F(EverydaySentences, ComparativesAndPluralsOfHandWrittenWords) {
  const Row rows[] = {
      {"This shirt is whiter than that shirt.", "이 셔츠는 저 셔츠보다 더 하얗다."},
      {"The new car is blacker than the old one.",
       "새 자동차는 예전 자동차보다 더 검다."},
      {"The sea is bluer than the sky.", "바다는 하늘보다 더 파랗다."},
      {"These foods are healthy.", "이 음식은 건강하다."},
  };
  Check(rows, std::size(rows));
}

// An interjection alone is a whole sentence; "Thank you" is thanks, not an
// order to thank (감사해라), while "I thank you" keeps the verb.
TEST_F(EverydaySentences, InterjectionsStandAlone) {
  const Row rows[] = {
      {"Thank you.", "고맙습니다."},
      {"Hello!", "안녕하세요!"},
      {"Yes.", "예."},
      {"I thank you.", "나는 너에게 감사한다."},
  };
  Check(rows, std::size(rows));
}

// "last week", "next year" after a verb that can do without an object are
// the time of the event (지난주에), not its object (지난주를).
TEST_F(EverydaySentences, TimePhraseIsNoObject) {
  const Row rows[] = {
      {"We met last week.", "우리는 지난주에 만났다."},
      {"The shop opened last year.", "작년에 가게가 열렸다."},
      {"I will see you next week.", "나는 다음 주에 너를 볼 것이다."},
      {"He reads a newspaper every morning.", "그는 매일 아침 신문을 읽는다."},
      // "every" and "each" before a time noun: the time, after a verb that
      // can take an object too (달린다, not 아침을 실행한다).
      {"He runs each morning.", "그는 매일 아침 달린다."},
      {"The server restarts every hour.", "서버는 시간마다 다시 시작한다."},
      {"He visits us each week.", "그는 매주 우리를 방문한다."},
      // A day named from now is the time, alone too (내일을 만날, not).
      {"We will meet tomorrow.", "우리는 내일 만날 것이다."},
      {"This is the bag that I lost yesterday.", "이것은 내가 어제 잃은 가방이다."},
  };
  Check(rows, std::size(rows));
}

// What an object is made into: a colour painted is what it is painted with
// (하얀색으로 칠했다); a name given is said as a quote after whose name it
// is (고양이의 이름을 Nabi라고 지었다).
TEST_F(EverydaySentences, ColoursAndNamesGiven) {
  const Row rows[] = {
      {"He painted the wall white.", "그는 벽을 하얀색으로 칠했다."},
      {"They painted the house brown.", "그들은 집을 갈색으로 칠했다."},
      {"Paint the box black.", "상자를 검은색으로 칠하라."},
      // The colour read as the head of the object is the same.
      {"We painted the fence blue.", "우리는 울타리를 파란색으로 칠했다."},
      {"We named the cat Nabi.", "우리는 고양이의 이름을 Nabi라고 지었다."},
      {"She named her son Minho.", "그녀는 아들의 이름을 Minho라고 지었다."},
  };
  Check(rows, std::size(rows));
}

// A day named from now after an adjective predicate is the time of the
// state, never a noun the adjective describes (추운 오늘이다); as a subject
// or before "'s" it stays a noun.
TEST_F(EverydaySentences, DayFromNowAfterAnAdjective) {
  const Row rows[] = {
      {"The weather is very cold today.", "날씨는 오늘 매우 춥다."},
      {"He is busy tonight.", "그는 오늘 밤 바쁘다."},
      {"Today is Monday.", "오늘은 월요일이다."},
      {"Tomorrow will be sunny.", "내일은 화창할 것이다."},
      {"Today's weather is nice.", "오늘의 날씨는 좋다."},
  };
  Check(rows, std::size(rows));
}

// "not to" before an infinitive negates the infinitive's verb.
TEST_F(EverydaySentences, NegatedInfinitive) {
  const Row rows[] = {
      {"The doctor told him not to smoke.",
       "의사는 그에게 담배를 피우지 않으라고 말했다."},
      {"He decided not to go.", "그는 가지 않기로 결정했다."},
      {"She promised not to cry.", "그녀는 울지 않겠다고 약속했다."},
      {"Try not to be late.", "늦지 않으려고 애쓰라."},
  };
  Check(rows, std::size(rows));
}

// What the predicate becomes: "will not V" denies the verb; the speaker's
// own "I will V" is his intention (-겠다), anyone else's the prospect; a
// promise quotes the intention; the progressive denied is plain negation.
TEST_F(EverydaySentences, PredicateForms) {
  const Row rows[] = {
      {"She will not come tomorrow.", "그녀는 내일 오지 않을 것이다."},
      {"The test will not be easy.", "시험은 쉽지 않을 것이다."},
      {"I will read the book tonight.", "나는 오늘 밤 책을 읽겠다."},
      {"I'll close the door.", "나는 문을 닫겠다."},
      {"I will not open the window.", "나는 창문을 열지 않겠다."},
      {"He will read the book tonight.", "그는 오늘 밤 책을 읽을 것이다."},
      {"I will be late.", "나는 늦을 것이다."},
      {"She promised to write a letter.", "그녀는 편지를 쓰겠다고 약속했다."},
      {"The phone is not ringing.", "전화가 울리지 않는다."},
      {"The children were not sleeping.", "아이들이 자지 않았다."},
      {"If I were a bird, I would fly.", "내가 새라면 나는 날겠다."},
      // "must have V-ed" is what is certain of the past; "should have" the
      // obligation before it.
      {"He must have forgotten the key.", "그는 열쇠를 잊었음에 틀림없다."},
      {"He must not have seen the sign.", "그는 표지판을 보지 않았음에 틀림없다."},
      // The same of a passive, in its passive: its own (읽히다, 닫히다), the
      // 되다 verb, else -어지다; never a relative clause "must have been".
      {"The letter must have been written by his sister.",
       "편지는 그의 자매에 의해 쓰였음에 틀림없다."},
      {"The window must have been closed.", "창문은 닫혔음에 틀림없다."},
      {"The message must not have been deleted.", "메시지는 삭제되지 않았음에 틀림없다."},
      {"The car must have been stolen.", "자동차는 훔쳐졌음에 틀림없다."},
      {"He should have called me.", "그는 나를 불렀어야 한다."},
      // "no longer" denies its verb as "never" does.
      {"I no longer smoke.", "나는 더 이상 담배를 피우지 않는다."},
      {"This version is no longer supported.", "이 버전은 더 이상 지원되지 않는다."},
      // A change into a state (get, become, turn + adjective): A-아지다;
      // an adjective said as a verb keeps it (화가 났다).
      {"The hall got dark.", "강당은 어두워졌다."},
      {"His cough got worse.", "그의 기침은 더 나빠졌다."},
      {"The leaves turned yellow.", "잎은 노래졌다."},
      {"She became angry.", "그녀는 화가 났다."},
      // "make X ADJ": X is made so, -게 하다.
      {"The music made me sad.", "음악은 나를 슬프게 했다."},
      {"This makes the program slow.", "이것은 프로그램을 느리게 한다."},
      {"He made a cake.", "그는 케이크를 만들었다."},
      // "take" of time: the time is what it takes; "a few" counts (몇).
      {"It took two hours.", "두 시간이 걸렸다."},
      {"The trip took a few hours.", "여행은 몇 시간이 걸렸다."},
      {"It has a cold.", "그것은 감기에 걸린다."},
      // What the time is taken for comes first (-는 데); "longer" is more
      // of it (더 오래 걸리다).
      {"It took an hour to wash the car.", "자동차를 씻는 데 한 시간이 걸렸다."},
      {"The upgrade takes longer to install.",
       "업그레이드는 설치하는 데 더 오래 걸린다."},
      {"Large downloads take longer.", "큰 다운로드는 더 오래 걸린다."},
      // A state that is the result of a change: 가득 찼다, 비어 있다.
      {"The glass is full.", "유리잔은 가득 찼다."},
      {"If the box is empty, stop.", "상자가 비어 있으면 멈춰라."},
      {"An old house is cheap.", "오래된 집이 싸다."},
      // The perfect of a long time up to now; "just" beside the perfect.
      {"They have lived in Busan for five years.", "그들은 5년 동안 부산에 살아 왔다."},
      // The same of "have been V-ing"; without a length of time, the
      // progressive (기다리고 있었다), never "been" with a gerund (이었다).
      {"He has been living here since 2010.", "그는 2010년 이후 여기에 살아 왔다."},
      {"She has been working here for ten years.", "그녀는 10년 동안 여기에 일해 왔다."},
      {"I have been waiting.", "나는 기다리고 있었다."},
      {"We have waited for two hours.", "우리는 두 시간 동안 기다렸다."},
      {"He has studied English since 2015.", "그는 2015년 이후 영어를 공부했다."},
      {"I have just eaten.", "나는 방금 먹었다."},
      // What is expected to happen: V-ㄹ 것으로 예상하다.
      {"We expect the price to rise.", "우리는 가격이 오를 것으로 예상한다."},
      {"The team is expected to win.", "팀은 이길 것으로 예상된다."},
      {"She wants him to go.", "그녀는 그가 가기를 원한다."},
      // An adjective heading a noun phrase takes its particle as a noun.
      {"I like the red one.", "나는 빨간 것을 좋아한다."},
      {"The program writes a diagnostic.", "프로그램은 진단을 쓴다."},
      // What ought to have been done; being late; knowing in the past.
      {"She should have been a doctor.", "그녀는 의사였어야 한다."},
      {"The train is late.", "기차는 늦었다."},
      {"I am not late.", "나는 늦지 않았다."},
      {"She knew the answer.", "그녀는 대답을 알고 있었다."},
      {"He did not know the answer.", "그는 대답을 몰랐다."},
      // The state a change left: 되어 있다; at the time of the change, and
      // what is done each time, the change.
      {"The printer is not connected.", "프린터는 연결되어 있지 않다."},
      {"The format is described in the manual.", "형식은 설명서에 설명되어 있다."},
      {"If the printer is connected, print the page.",
       "프린터가 연결되어 있으면 페이지를 인쇄하라."},
      {"The program starts when the cable is connected.",
       "케이블이 연결되면 프로그램은 시작된다."},
      {"The phone connects to the computer.", "전화는 컴퓨터에 연결된다."},
  };
  Check(rows, std::size(rows));
}

// A passive participle next to its noun says what was done to it: the past
// adnominal (정렬된, 주어진), not the retrospective 정렬되었던, and one that
// names its doer what the doer did (프로그램이 만든); one of a
// lasting state is said in the present (선호되는).  A full relative clause
// keeps its tense.
TEST_F(EverydaySentences, ParticiplesBeforeAndAfterTheirNoun) {
  const Row rows[] = {
      {"Merge the sorted files.", "정렬된 파일을 병합하라."},
      {"Open the given file.", "주어진 파일을 열어라."},
      {"The preferred method is simple.", "선호되는 방법은 간단하다."},
      {"Copy the files listed below.", "아래에 나열된 파일을 복사하라."},
      {"Open the files created by the program.", "프로그램이 만든 파일을 열어라."},
      {"The file that is used by the program is big.",
       "프로그램에 의해 사용되는 파일은 크다."},
  };
  Check(rows, std::size(rows));
}

// "certain" before a noun is the determiner (어떤), after "a" too; after a
// verb it is the adjective (확실하다), a that-clause after "it is certain"
// what is certain; "certain that" is no determiner with a pronoun.
TEST_F(EverydaySentences, CertainAsDeterminerAndAdjective) {
  const Row rows[] = {
      {"A certain man came.", "어떤 남자가 왔다."},
      {"The result is certain.", "결과는 확실하다."},
      {"The date is not certain.", "날짜는 확실하지 않다."},
      {"It is certain that the train will be late.",
       "기차가 늦을 것이라는 것은 확실하다."},
  };
  Check(rows, std::size(rows));
}

// "stay" before an adjective: the state goes on (계속), said by
// the adjective as a predicate; an open or closed thing is in the state the
// change left (열려 있다, 닫혀 있다), before its noun it stays the adjective.
TEST_F(EverydaySentences, StatesThatLast) {
  const Row rows[] = {
      {"The shop is open.", "가게는 열려 있다."},
      {"The gate stays closed.", "문은 계속 닫혀 있다."},
      {"The lid stays open.", "뚜껑은 계속 열려 있다."},
      {"The children stayed silent.", "아이들은 계속 조용했다."},
      {"Stay calm.", "계속 침착하라."},
      {"An open door.", "열린 문."},
  };
  Check(rows, std::size(rows));
}

}  // namespace

// A list item's bullet at the head of a line, a blank behind it, is the
// list's mark: it stays as written with its blank, and the sentence behind
// it reads as if it began the line (an order stays an order, the subject is
// the sentence's own).  A sign glued to a number is no bullet.
TEST_F(EverydaySentences, ListBulletsStayMarks) {
  const Row rows[] = {
      {"- Close the window.", "- 창문을 닫아라."},
      {"* Close the window.", "* 창문을 닫아라."},
      {"+ He added a new menu.", "+ 그는 새 메뉴를 추가했다."},
      {"o The program reads the file.", "o 프로그램은 파일을 읽는다."},
      {"-  Close the window.", "-  창문을 닫아라."},
      {"- [docs] Close the window.", "- [docs] 창문을 닫아라."},
      {"-2 is a number.", "-2는 수이다."},
      {"a) Close the window.", "a) 창문을 닫아라."},
      {"(a) Close the window.", "(a) 창문을 닫아라."},
  };
  Check(rows, std::size(rows));
}
