#include "platform/dbcs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/text_encoding.h"

namespace {

// "\xB0\xA1" is one two-byte character; "\x81" "A" is one whose trail byte is
// an ASCII letter.
TEST(Dbcs, NextCharStepsOverWholeCharacters) {
  const char text[] =
      "a\xB0\xA1\x81"
      "Ab\xB0";
  const char* p = text;
  size_t widths[6] = {};
  int n = 0;
  while (*p != '\0') {
    widths[n++] = dbcs::CharWidth(p);
    p = dbcs::NextChar(p);
  }
  ASSERT_EQ(5, n);
  const size_t expected[] = {1, 2, 2, 1, 1};  // a lead byte before the NUL stands alone
  for (int i = 0; i < n; ++i) EXPECT_EQ(expected[i], widths[i]) << i;
  EXPECT_EQ(text + std::strlen(text), p);
}

TEST(Dbcs, IsCharStartNeverInsideACharacter) {
  const char text[] =
      "a\xB0\xA1\x81"
      "A";
  const bool starts[] = {true, true, false, true, false, true};
  for (size_t at = 0; at < sizeof starts; ++at)
    EXPECT_EQ(starts[at], dbcs::IsCharStart(text, at)) << at;
}

TEST(Dbcs, FindSingleByteSkipsTrailBytes) {
  const char text[] =
      "\x81"
      "AxA/";
  EXPECT_EQ(2, dbcs::FindSingleByte(text, 5, 'x'));
  EXPECT_EQ(3, dbcs::FindSingleByte(text, 5, 'A'));  // not the trail byte at 1
  EXPECT_EQ(4, dbcs::FindSingleByte(text, 5, '/'));
  EXPECT_EQ(-1, dbcs::FindSingleByte(text, 4, '/'));  // outside the length
  EXPECT_EQ(-1, dbcs::FindSingleByte(text, 5, '\''));
}

// The Latin letters CP949 holds beyond ASCII, taken from their UTF-8 forms
// through the converter, and characters near them that are no letters.
TEST(Dbcs, LatinLettersOfRowsEightAndNine) {
  struct Case {
    const char* utf8;
    bool letter;
    bool capital;
  };
  const Case cases[] = {
      {"\u00c6", true, true},   {"\u0141", true, true},   {"\u00d8", true, true},
      {"\u014a", true, true},   {"\u0142", true, false},  {"\u00f8", true, false},
      {"\u00f0", true, false},  {"\u0149", true, false},  {"\u00aa", false, false},
      {"\u00ba", false, false}, {"\uac00", false, false}, {"\u25a1", false, false},
  };
  for (const Case& c : cases) {
    const std::string cp949 = text_encoding::Cp949(c.utf8);
    ASSERT_EQ(2u, cp949.size()) << c.utf8;
    EXPECT_EQ(c.letter, dbcs::IsLatinLetter(cp949.c_str())) << c.utf8;
    EXPECT_EQ(c.capital, dbcs::IsLatinCapital(static_cast<unsigned char>(cp949[0]),
                                              static_cast<unsigned char>(cp949[1])))
        << c.utf8;
  }
}

}  // namespace
