// Everyday words and constructions through the whole engine (EngTranslateSimple
// on the built dictionary folder, default mode): "have" said as existence
// with what is had as subject (차가 있다), its meals and its times, "have to"
// and its denial; "need" as 필요하다; questions of amount, age and time.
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

class EverydayConstructions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(0, EngInit(VELL_DATA_DIR)); }
  static void TearDownTestSuite() { EngEnd(); }

  static void Check(const Row* rows, size_t count) {
    for (size_t i = 0; i < count; ++i)
      EXPECT_EQ(rows[i].korean, Translate(rows[i].english)) << rows[i].english;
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
  Check(rows, std::size(rows));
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
  Check(rows, std::size(rows));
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
  Check(rows, std::size(rows));
}

// "How" with a word of measure asks for the amount itself.  The question's
// ending is not what these rows check: each names the piece that must be in
// the translation.
TEST_F(EverydayConstructions, QuestionsOfAmount) {
  const Row rows[] = {
      {"How much is this bag?", "이 가방은 얼마이"},
      {"How old is his sister?", "몇 살이"},
      {"How far is the airport?", "공항은 얼마나 멀리 있"},
      {"How long did they stay?", "얼마나 오래 머물렀"},
  };
  for (const Row& row : rows) {
    std::string korean = Translate(row.english);
    EXPECT_NE(std::string::npos, korean.find(row.korean))
        << row.english << " -> " << korean;
  }
}

}  // namespace
