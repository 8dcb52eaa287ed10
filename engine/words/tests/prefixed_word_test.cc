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
      {"The key is unexportable.", "열쇠는 내보낼 수 없다."},
      {"The change remained unreviewed.", "변화는 검토되지 않았다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(c.korean, Translate(c.english));
  }
  // A short word whose prefix English fused into another meaning ("rebus"
  // is no bus again) stays English, as does a prefix that turns a verb
  // round: never the stem's Korean.  (The words are ones the dictionaries
  // lack: once a word has an entry of its own, the entry reads it.)
  std::string rebus = Translate("They solve the rebus.");
  EXPECT_NE(std::string::npos, rebus.find("rebus")) << rebus;
  EXPECT_EQ(std::string::npos, rebus.find("버스")) << rebus;
  std::string unpublish = Translate("Unpublish the page.");
  EXPECT_NE(std::string::npos, unpublish.find("Unpublish")) << unpublish;
  EXPECT_EQ(std::string::npos, unpublish.find("출판")) << unpublish;
  EXPECT_EQ(std::string::npos, unpublish.find("공개")) << unpublish;
}

}  // namespace
