// Choosing another translation of a verb whose tense, modality, negation or
// passive an ending or an auxiliary carries, through the engine's entries as
// the server calls them: only the verb's stem changes, and the ending that the
// first translation gave it stays, passive included (사용될 것이다 becomes
// 이용될 것이다, a verb with a passive of its own says it: 쓰일 것이다).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/words/tests/word_entries.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using word_entries::Current;
using word_entries::Translate;
using word_entries::WordAt;

class ModalEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(word_entries::StartWithChoiceDictionary(scratch_));
    // A sense of the user's own, listed as "활용하다<--choice".
    int32_t number = 0;
    ASSERT_EQ(
        0, EngSetDict("use", Cp949("use(vt):활용하다 (H)::[SN][ON]").c_str(), &number));
  }
  void TearDown() override { EngEnd(); }

  test_files::ScratchFolder scratch_{"modal_edit"};
};

TEST_F(ModalEdit, AChosenVerbKeepsItsEnding) {
  struct Case {
    const char* english;
    const char* verb;    // the word clicked
    const char* first;   // the first translation
    const char* choice;  // the start of the equivalent chosen
    const char* edited;  // the translation after the choice
  };
  const Case cases[] = {
      // A modal passive: the auxiliary carries the modal ending.
      {"It will be used.", "used", "그것은 활용될 것이다.", "이용하다",
       "그것은 이용될 것이다."},
      {"It will be used.", "used", "그것은 활용될 것이다.", "사용하다",
       "그것은 사용될 것이다."},
      // A verb with a passive of its own says it, as generation does.
      {"It will be used.", "used", "그것은 활용될 것이다.", "쓰다",
       "그것은 쓰일 것이다."},
      {"It will be opened.", "opened", "그것은 열릴 것이다.", "개설하다",
       "그것은 개설될 것이다."},
      // The first translation's own sense gives it back.
      {"It will be opened.", "opened", "그것은 열릴 것이다.", "열다",
       "그것은 열릴 것이다."},
      {"The file will be changed.", "changed", "파일은 바뀔 것이다.", "변경하다",
       "파일은 변경될 것이다."},
      {"It can be changed.", "changed", "그것을 바꿀 수 있다.", "변경하다",
       "그것을 변경할 수 있다."},
      // Negation under a modal; a verb without a passive of its own (지워지다).
      {"The file must not be deleted.", "deleted", "파일은 삭제되어서는 안 된다.",
       "지우다", "파일은 지워져서는 안 된다."},
      // The auxiliary's ending is glued to the verb (써야), with no mark left.
      {"You should use it.", "use", "너는 그것을 활용해야 한다.", "쓰다",
       "너는 그것을 써야 한다."},
      {"It was used.", "used", "그것은 활용되었다.", "이용하다", "그것은 이용되었다."},
      {"It has been used.", "used", "그것은 활용되었다.", "쓰다", "그것은 쓰였다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.english) + " -> " + c.choice);
    ASSERT_EQ(c.first, Translate(c.english));
    auto at = static_cast<int32_t>(std::strstr(c.english, c.verb) - c.english);
    int32_t word = WordAt(at);
    ASSERT_GE(word, 0);
    Status st = 0;
    std::vector<std::string> list = word_entries::GetWord(word, &st);
    int32_t choice = -1;
    for (size_t i = 1; i < list.size() && choice < 0; ++i) {
      if (list[i].rfind(c.choice, 0) == 0) choice = static_cast<int32_t>(i);
    }
    ASSERT_GT(choice, 0) << "not listed";
    ASSERT_EQ(0, EngSetWord(word, choice));
    EXPECT_EQ(c.edited, Current());
  }
}

}  // namespace
