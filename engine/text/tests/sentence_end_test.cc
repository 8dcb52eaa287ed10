#include "engine/text/sentence_end.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/text_encoding.h"

namespace {

// |text| is "<word> <next...>"; the word runs up to the first blank.
int32_t EndsAt(const std::string& text) {
  size_t blank = text.find(' ');
  return IsSentenceEnd(text.c_str(), static_cast<int32_t>(blank), 0);
}

TEST(IsSentenceEnd, Rules) {
  struct Case {
    const char* text;
    int32_t end;
  } cases[] = {
      {"A. Lincoln", 1},       // two characters or fewer
      {"is.  Two blanks", 1},  // next is a blank
      {"word. \tx", 1},
      {"Mrs. Smith", 0},
      {"Mrs. smith", 0},
      {"Prof. Kim", 0},
      {"Dec. 25", 0},
      {"Jan. Smith", 0},
      {"Dog. The", 1},
      {"Dog. 5", 0},  // capitalised 4: next upper
      {"Inc. Next", 1},
      {"Corp. Next", 1},
      {"No. Five", 1},
      {"No. 5", 0},
      {"Mr. Smith", 0},
      {"Dr. Who", 0},
      {"cat. The", 1},
      {"cat. 5", 1},
      {"etc. Then", 1},
      {"i.e. The", 0},
      {"e.g. Any", 0},
      {"f.g. X", 0},
      {"i.e. 5", 0},
      {"end. 5", 1},
      {"ended. The", 1},
      {"ended. 5", 1},
      {"ended. the", 0},
      {"Smith. the", 0},  // a lower-case word never starts a sentence
      {"\"Hello.\" He", 1},
      {"\"Hello.\" 5", 0},
      {"(Really.) Then", 1},
      {"word.' x", 0},
      {"[ref.] Next", 1},
      // Initials before a name; a single capital still ends ("A. Lincoln").
      {"H.J. Lu", 0},
      {"J.R.R. Tolkien", 0},
      {"H.J. 5", 0},  // capitalised 4: next upper
      {"U.S. Government", 0},
      {"U.S.A. The", 1},  // a word that opens sentences
      {"U.S. Then", 1},
      {"H.j. Lu", 1},
      {"HJ.. Lu", 1},
      // A single initial before the last word of a name that ends a clause.
      {"E. Aasland.", 0},
      {"S. Engelschall*", 0},
      {"Q. Smith)", 0},
      {"Q. Smith <jon@example.org>", 0},
      {"E. Aasland", 0},
      {"E. Aasland wrote it", 1},  // prose may follow a sentence's end
      {"B. The", 1},
      {"I. Smith.", 1},
      // Abbreviations before a number.
      {"approx. 10", 0},
      {"approx. The", 1},
      {"etc. 10", 0},
      {"incl. 3", 0},
      {"resp. 2", 0},
      {"approxi. 10", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.end, EndsAt(c.text)) << c.text;
}

TEST(IsSentenceEnd, DoubleByteNextCharacterEnds) {
  std::string text = "Mr. " + text_encoding::Cp949("김");
  EXPECT_EQ(1, EndsAt(text));
}

TEST(IsSentenceEnd, WordAtTheEndOfTheText) {
  const char text[] = "word.";
  EXPECT_EQ(1, IsSentenceEnd(text, 5, 0));  // nothing follows: never read past the NUL
  EXPECT_EQ(0, IsSentenceEnd(nullptr, 5, 0));
  EXPECT_EQ(0, IsSentenceEnd(text, 0, 0));
}

}  // namespace
