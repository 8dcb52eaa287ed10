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
// a comparison it takes the noun compared with (오래된 방법보다).
TEST_F(EverydaySentences, OneAfterAnAdjective) {
  const Row rows[] = {
      {"I want the red one.", "나는 빨간 것을 원한다."},
      {"I bought a new one.", "나는 새 것을 샀다."},
      {"This road is longer than the old one.", "이 길은 오래된 길보다 더 길다."},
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
  };
  Check(rows, std::size(rows));
}

// "not to" before an infinitive negates the infinitive's verb.
TEST_F(EverydaySentences, NegatedInfinitive) {
  const Row rows[] = {
      {"The doctor told him not to smoke.",
       "의사는 그에게 담배를 피우지 않으라고 말했다."},
      {"He decided not to go.", "그는 가지 않기로 결정했다."},
      {"She promised not to cry.", "그녀는 울지 않기로 약속했다."},
      {"Try not to be late.", "늦지 않으려고 애쓰라."},
  };
  Check(rows, std::size(rows));
}

}  // namespace
