/*
 * Checks the class masks of sample bytes, which of them end a word, and that ScopedCaseMode puts
 * the global KeyCaseMode back when it leaves scope.
 */
#include "lexicon/base/char_class.h"

#include <gtest/gtest.h>

#include "lexicon/base/case_mode.h"

namespace {

TEST(CharClass, ClassesOfRepresentativeBytes) {
  struct Case {
    char c;
    uint8_t mask;
  } cases[] = {{'\0', kClassControl},
               {' ', kClassControl},
               {'\x7F', kClassControl},
               {',', kClassSeparator},
               {'\\', kClassSeparator},
               {'|', kClassSentenceMark},
               {'`', kClassQuote},
               {'{', kClassOpenBracket},
               {']', kClassCloseBracket},
               {'~', kClassSymbol},
               {'z', kClassAlnum},
               {'0', kClassAlnum},
               {'\xB0', 0},
               {'\xFF', 0}};
  // The space and the NUL count as controls, and the high bytes here carry no class at all (mask
  // 0).
  for (const auto& c : cases) EXPECT_EQ(c.mask, CharClass(c.c)) << int(c.c);
}

TEST(CharClass, DelimitersEndWordsButSymbolsDoNot) {
  EXPECT_TRUE(IsDelimiter('\0'));
  EXPECT_TRUE(IsDelimiter('"'));
  EXPECT_TRUE(IsDelimiter(')'));
  EXPECT_FALSE(IsDelimiter('#'));
  EXPECT_FALSE(IsDelimiter('a'));
  EXPECT_FALSE(IsDelimiter('\xB0'));
}

TEST(CaseMode, ScopedModeRestoresThePreviousValue) {
  KeyCaseMode = kCaseFirstLetter;
  {
    ScopedCaseMode scoped(kCaseExact);
    EXPECT_EQ(kCaseExact, KeyCaseMode);
  }
  EXPECT_EQ(kCaseFirstLetter, KeyCaseMode);
  // KeyCaseMode is shared by the whole process, so the test sets it back to kCaseExact for the
  // tests that run after it.
  KeyCaseMode = kCaseExact;
}

}  // namespace
