// Words the dictionaries lack, made of a prefix and a word they hold, through
// the shipped engine: the Korean says what the prefix adds, or the word stays
// English; and the word's equivalents are those the prefix made.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/words/tests/word_entries.h"

namespace {

using word_entries::Translate;

class PrefixedWordTranslation : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, EngInit(VELL_DATA_DIR)); }
  void TearDown() override { EngEnd(); }
};

TEST_F(PrefixedWordTranslation, ThePrefixIsSaidOrTheWordStaysEnglish) {
  struct Case {
    const char* english;
    const char* korean;
  };
  const std::vector<Case> cases = {
      // A long 하다 verb after "re" and "pre".
      {"You must reencrypt the keys.", "너는 열쇠를 다시 암호화해야 한다."},
      {"The script prevalidates the input.", "스크립트는 입력을 미리 검증한다."},
      // Negated adjectives and past participles after "un".
      {"Copying the file is unlawful.", "파일을 복사하는 것은 합법적이지 않다."},
      {"The question remained unanswered.", "질문은 대답되지 않았다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(c.korean, Translate(c.english));
  }
  // A short word whose prefix English fused into another meaning ("recite"
  // is not to cite again, 다시 인용하다) stays English, as does a prefix that
  // turns a verb round: never the stem's Korean.
  std::string recite = Translate("They recite the poem.");
  EXPECT_NE(std::string::npos, recite.find("recite")) << recite;
  EXPECT_EQ(std::string::npos, recite.find("인용")) << recite;
  std::string unsettle = Translate("Unsettle the queue.");
  EXPECT_NE(std::string::npos, unsettle.find("Unsettle")) << unsettle;
  EXPECT_EQ(std::string::npos, unsettle.find("해결")) << unsettle;
}

}  // namespace
