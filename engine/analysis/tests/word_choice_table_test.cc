// Word choice through the whole engine on the built dictionary folder: the
// sense a verb takes by its object or subject, a frame by its preposition or
// its second object, verbs and nouns of several words, adjectives that
// modify as a bare noun, and the word forms of adjectives that are adnominal
// phrases of 있다 and 없다.

#include <gtest/gtest.h>

#include <string>

#include "engine/control/engine_entry.h"
#include "platform/text_encoding.h"

namespace {

struct Row {
  const char* english;
  const char* korean;
};

class WordChoiceTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { started_ = EngInit(VELL_DATA_DIR); }
  static void TearDownTestSuite() { EngEnd(); }
  void SetUp() override { ASSERT_EQ(0, started_); }

  static std::string Translate(const char* english) {
    char out[4096];
    Status s = EngTranslateSimple(0, english, nullptr, sizeof out, out, nullptr, nullptr);
    if (s < 0) return "(status " + std::to_string(s) + ")";
    return text_encoding::Utf8(out);
  }

  static void Check(const Row* rows, size_t count) {
    for (size_t i = 0; i < count; ++i)
      EXPECT_EQ(rows[i].korean, Translate(rows[i].english)) << rows[i].english;
  }

  static inline Status started_ = -1;
};

TEST_F(WordChoiceTable, AVerbTakesTheSenseItsFillerAsksFor) {
  const Row rows[] = {
      {"We took a taxi to the station.", "우리는 역에 택시를 탔다."},
      {"He took the money.", "그는 돈을 가지고 갔다."},
      {"He wears glasses.", "그는 안경을 쓴다."},
      {"She wore a red dress.", "그녀는 빨간 드레스를 입었다."},
      {"You must fasten your seat belt.", "당신은 안전벨트를 매야 한다."},
      {"The moon rose.", "달은 떴다."},
      {"Prices rose.", "가격은 올랐다."},
      {"The script runs.", "스크립트는 실행된다."},
      {"Run the script.", "스크립트를 실행해라."},
      {"You should see a dentist.", "당신은 치과 의사에게 진찰을 받아야 한다."},
      {"I saw a bird.", "나는 새를 보았다."},
      {"They built a new bridge.", "그들은 새로운 다리를 지었다."},
      {"We built the package.", "우리는 패키지를 빌드했다."},
  };
  Check(rows, std::size(rows));
}

TEST_F(WordChoiceTable, FramesTakeTheirPrepositionAndSecondObject) {
  const Row rows[] = {
      {"I looked for the file.", "나는 파일을 찾았다."},
      {"I looked at the screen.", "나는 화면을 보았다."},
      {"He told his friend the news.", "그는 친구에게 소식을 말했다."},
  };
  Check(rows, std::size(rows));
}

TEST_F(WordChoiceTable, WordsOfSeveralWords) {
  const Row rows[] = {
      {"She gave up her job.", "그녀는 일자리를 포기했다."},
      {"He turned off the computer.", "그는 컴퓨터를 껐다."},
      {"The meeting took place yesterday.", "회의는 어제 열렸다."},
      {"The plane took off.", "비행기는 이륙했다."},
      {"The central bank raised the interest rate.", "중앙은행은 금리를 올렸다."},
      {"Copy the source code to your home directory.",
       "홈 디렉터리에 소스 코드를 복사해라."},
  };
  Check(rows, std::size(rows));
}

TEST_F(WordChoiceTable, AdjectivesThatModifyAsANoun) {
  const Row rows[] = {
      {"The economic situation is bad.", "경제 상황은 나쁘다."},
      {"Open the current directory.", "현재 디렉터리를 열어라."},
  };
  Check(rows, std::size(rows));
}

TEST_F(WordChoiceTable, AdnominalPhrasesOfExistence) {
  const Row rows[] = {
      {"This option is not available.", "이 옵션은 이용할 수 없다."},
      {"They were not responsible.", "그들은 책임이 없었다."},
      {"The driver is responsible.", "운전자는 책임이 있다."},
      {"She sent the file.", "그녀는 파일을 보냈다."},
  };
  Check(rows, std::size(rows));
}

}  // namespace
