// Single letters that are no words of their own, through the whole engine:
// an initialism written with dots passes through as a name, its dot with it
// while the sentence goes on, and a verb's past form written with an
// apostrophe ("free'd") reads as that form.

#include <gtest/gtest.h>

#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

class LetterForms : public SentenceRowsTest {};

TEST_F(LetterForms, InitialismsAndElidedPastForms) {
  struct Row {
    const char* english;
    const char* korean;
  };
  const Row rows[] = {
      // The dot behind the last letter is no sentence end inside a sentence.
      {"We follow the D.R.Y. principle.", "우리는 D.R.Y. 원칙을 따른다."},
      {"The U.N. report is long.", "U.N. 보고서는 길다."},
      // An initialism takes the particle of its last letter.
      {"M.I.T. wrote the program.", "M.I.T.는 프로그램을 썼다."},
      {"The buffer wasn't free'd in that case.", "버퍼는 저 경우에 해제되지 않았다."},
      {"The list was cache'd twice.", "목록은 두 번 캐시에 저장되었다."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.english);
    EXPECT_EQ(row.korean, Translate(row.english));
  }
  // A pronoun's "'d" stays a contraction.
  std::string would = Translate("I'd open the file.");
  EXPECT_EQ(std::string::npos, would.find("I'd")) << would;
  EXPECT_NE(std::string::npos, would.find("파일")) << would;
}

}  // namespace
