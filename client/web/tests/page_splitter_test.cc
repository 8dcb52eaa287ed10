#include "client/web/page_splitter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;

// |text| is "word next...": the period-ended word, a blank, what follows.
bool Ends(const std::string& text) {
  size_t blank = text.find(' ');
  if (blank == std::string::npos) blank = text.size();
  const char* next =
      blank < text.size() ? text.c_str() + blank + 1 : text.c_str() + blank;
  return vorn_split::EndsSentence(text.c_str(), static_cast<int32_t>(blank), next);
}

TEST(VornSentenceEnd, AbbreviationsAndShapes) {
  struct Case {
    const char* text;
    bool end;
  } cases[] = {
      {"Dr. Smith", false},     {"Mr. Smith", false},   {"No. Five", true},
      {"No. 5", false},         {"Hi. 5", true},        {"Hi. There", true},
      {"Hi. there", false},     {"approx. Ten", false}, {"tel. Call", false},
      {"cf. Smith", false},     {"etc. The", true},     {"U.S. Army", false},
      {"Ph.D. Student", false}, {"Hello. World", true}, {"Smith. 5", false},
      {"10. Next", true},       {"(a). Next", true},    {"A. Smith", false},
      {"x. Next", true},        {"Jan. First", false},  {"Jun. The", false},
      {"May. The", true},       {"i.e. The", false},    {"... X", false},
      {"end.", true},           {"word. ", true},       {"\"Go.\" He", true},
      {"\"Go.\" he", false},    {"(Mrs.) Smith", true}, {"vol. Two", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.end, Ends(c.text)) << c.text;
}

TEST(VornSentenceEnd, NumberBeforeAWordIsNoEndOnlyAfterASpace) {
  // At a line end the character after the word is the line's end, no space.
  std::string text = "Report.\n5 more";
  EXPECT_TRUE(vorn_split::EndsSentence(text.c_str(), 7, text.c_str() + 8));
}

TEST(VornListMarker, Shapes) {
  struct Case {
    std::string text;
    int32_t length;
    bool digit_period;
  } cases[] = {
      {"1. First", 2, true},
      {"1.a word", 2, true},
      {"1.5 million people", 0, false},
      {"1.Introduction to it", 2, true},
      {"a) item", 2, false},
      {"(iv) item", 4, false},
      {"- item", 1, false},
      {"-- item", 2, false},
      {"-5 degrees", 0, false},
      {Cp949("―― 항목"), 4, false},
      {Cp949("―항목"), 0, false},
      {Cp949("――항목"), 4, false},
      {"Note: read this", 5, false},
      {"Step-2: go", 7, false},
      {": alone", 1, false},
      {"http://x.test", 0, false},
      {"Plain words", 0, false},
  };
  for (const Case& c : cases) {
    bool digit_period = !c.digit_period;
    EXPECT_EQ(c.length, vorn_split::LeadingLabel(c.text.c_str(), &digit_period))
        << c.text;
    if (c.length > 0) EXPECT_EQ(c.digit_period, digit_period) << c.text;
  }
}

}  // namespace
