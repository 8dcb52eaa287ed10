// Pronouns, "that", "one" and "there is" through the whole engine: what a
// pronoun of written text points back at, a that-clause as what the subject
// is, "one" standing for a thing, the question whether something exists, and
// the "it" that stands for a clause after "seem".

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class PronounProse : public SentenceRowsTest {};

// A sentence whose Korean must say one thing and never another; the rest of
// the sentence is other rules' business.
struct Said {
  const char* english;
  const char* said;
  const char* never;
};

void ExpectSaid(const Said* cases, size_t count, std::string (*translate)(const char*)) {
  for (size_t i = 0; i < count; ++i) {
    std::string korean = translate(cases[i].english);
    EXPECT_NE(std::string::npos, korean.find(cases[i].said))
        << cases[i].english << " -> " << korean;
    EXPECT_EQ(std::string::npos, korean.find(cases[i].never))
        << cases[i].english << " -> " << korean;
  }
}

// "be" with a that-clause says the fact as what the subject is (것이다),
// never the pronoun "that" with a clause hung on it (큰 저것이다).
TEST_F(PronounProse, AThatClauseAfterBeIsWhatTheSubjectIs) {
  const Row rows[] = {
      {"The problem is that the file is too large.", "문제는 파일이 너무 크다는 것이다."},
      {"The reason was that nobody had tested the code.",
       "이유는 아무도 코드를 시험하지 않았다는 것이었다."},
      // The infinitive keeps its own shape.
      {"My plan is to finish the work today.", "내 계획은 오늘 일을 끝내는 것이다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "one" alone stands for a thing (하나), among others with "of" (중
// 하나); the figure 1 is a name's number only.
TEST_F(PronounProse, OneAloneIsAThingNotAFigure) {
  const Row rows[] = {
      {"Select one of the layers.", "층 중 하나를 선택하라."},
      {"I lost my pen, so I bought a new one.", "나는 펜을 잃어서 새 것을 샀다."},
      {"Is there a way to undo this?", "이것을 되돌릴 방법이 있는가?"},
      {"Version one is old.", "버전 1은 오래되었다."},
  };
  ExpectRows(rows, std::size(rows));
  const Said said[] = {
      {"If a layer has no mask, you can add one.", "하나를", "1을"},
      {"One of the files is missing.", "파일 중 하나", "파일의"},
      {"You may want a shortcut for a command that does not have one.", "하나", "1이"},
  };
  ExpectSaid(said, std::size(said), &Translate);
}

// Asked whether something exists, the thing is news and exists (있는가),
// never "there" read as a place (거기에) with the copula.
TEST_F(PronounProse, AQuestionAsksWhetherSomethingExists) {
  const Said said[] = {
      {"Are there any errors in the log?", "로그에 어떤 오류가 있는가?", "거기에"},
      {"Is there a newer version of the program?", "있는가?", "거기에"},
  };
  ExpectSaid(said, std::size(said), &Translate);
}

// What exists, or is denied, is news after the place; what is wrong with a
// thing is a problem it has (문제), never a wrong nothing with it.
TEST_F(PronounProse, WhatThereIsComesAfterItsPlace) {
  const Row rows[] = {
      {"There is nothing wrong with it.", "그것에 아무 문제도 없다."},
      {"There is something wrong with the file.", "파일에 문제가 있다."},
      {"There is nothing wrong.", "아무 문제도 없다."},
      {"There is nobody in the room.", "방에 아무도 없다."},
      {"There is nothing in the box.", "상자에 아무것도 없다."},
      // Not said of existence, the denied subject keeps its place.
      {"Nothing happened in the office.", "아무것도 사무실에서 일어나지 않았다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "It is possible to V" says what can be done (V-ㄹ 수 있다); another
// adjective keeps the infinitive as the thing it is said of.
TEST_F(PronounProse, ItIsPossibleToSaysWhatCanBeDone) {
  const Row rows[] = {
      {"It is possible to change the size of the brush.", "붓의 크기를 바꿀 수 있다."},
      {"It is impossible to undo this step.", "이 단계를 되돌릴 수 없다."},
      {"It is easy to make a mistake.", "실수를 하는 것은 쉽다."},
      // What is advised by no one in particular.
      {"It is recommended that you save the file.", "파일을 저장할 것을 권장한다."},
      {"It is advised to keep a backup.", "백업을 유지할 것을 권장한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// "seem" with a clause says how a thing looks (것으로 보이다); the "it" that
// stands for the clause is not spoken, and the one it seems so to is the
// topic.
TEST_F(PronounProse, ItSeemsThatSaysHowAThingLooks) {
  const Row rows[] = {
      {"It seems that the program has crashed.", "프로그램이 충돌한 것으로 보인다."},
      {"He seems to be happy.", "그는 행복한 것으로 보인다."},
      {"A new window appears.", "새 창문이 나타난다."},
  };
  ExpectRows(rows, std::size(rows));
  const Said said[] = {
      {"It seems to me that the file is broken.", "나에게는 파일이", "그것은"},
      {"It appears that the file is missing.", "것으로 보인다.", "그것은"},
  };
  ExpectSaid(said, std::size(said), &Translate);
}

// Written text points back with 그것 and 그것들, and says 그들 of people
// only; the plain register of speech keeps the thing in sight (저것) and the
// people "they" names.
TEST_F(PronounProse, WrittenTextPointsBackAtThings) {
  const Row polite[] = {
      {"While you are doing that, the image is locked.",
       "그것을 하고 있는 동안 이미지는 잠겨 있습니다."},
      {"They can be pictures or text.", "그것들은 그림이거나 텍스트입니다."},
      // Also where the copula took the pronoun's word.
      {"The result is that.", "결과는 그것입니다."},
      {"The filters are slow, but they give good results.",
       "필터는 느리지만 그것들은 좋은 결과를 줍니다."},
  };
  ExpectPoliteRows(polite, std::size(polite));
  EngSetMode("CDI");
  const Said people[] = {
      {"Users often ask why they cannot save their files.", "그들이", "그것들"},
      // One person beside it leaves "they" to the things.
      {"As the files are plain text, they can be edited by the expert user.", "그것들",
       "그들"},
  };
  ExpectSaid(people, std::size(people), &Translate);
  EngEnd();
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  const Row plain[] = {
      {"That is the selection.", "저것은 선택이다."},
      {"They named their daughter Mina.", "그들은 딸의 이름을 미나라고 지었다."},
  };
  ExpectRows(plain, std::size(plain));
}

}  // namespace
