#include "lexicon/base/byte_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

TEST(CompareBytes, UnsignedOrder) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  } cases[] = {
      {"", "", 0},
      {"abc", "abc", 0},
      {"abc", "abd", -1},
      {"abd", "abc", 1},
      {"ab", "abc", -1},
      {"abc", "ab", 1},
      {"\xB0\xA1", "a", 1},  // bytes above 0x7F
                             // sort after ASCII
      {"A", "a", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, CompareBytes(c.a, c.b)) << c.a;
}

TEST(CompareBytesN, StopsAtCountOrEnd) {
  EXPECT_EQ(0, CompareBytesN("abcx", "abcy", 3));
  EXPECT_EQ(-1, CompareBytesN("abcx", "abcy", 4));
  EXPECT_EQ(0, CompareBytesN("ab", "ab", 10));
  EXPECT_EQ(-1, CompareBytesN("ab", "abc", 10));
  EXPECT_EQ(1, CompareBytesN("\xFF", "\x01", 1));
  EXPECT_EQ(0, CompareBytesN("x", "y", 0));
}

TEST(Fold, OnlyAsciiLetters) {
  for (int c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : ch;
    char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : ch;
    EXPECT_EQ(lower, FoldLower(ch)) << c;
    EXPECT_EQ(upper, FoldUpper(ch)) << c;
  }
}

TEST(CopyTruncated, CutsToRoomAndPadsWithNul) {
  struct Case {
    const char* text;
    const char* copy;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"abcde", "abcde"},  // exactly fits with its NUL
      {"abcdef", "abcde"},
      {"abcdefghij", "abcde"},
  };
  for (const Case& c : cases) {
    char out[6];
    std::memset(out, 'x', sizeof out);
    CopyTruncated(out, sizeof out, c.text);
    EXPECT_STREQ(c.copy, out) << c.text;
    for (size_t i = std::strlen(c.copy); i < sizeof out; ++i)
      EXPECT_EQ('\0', out[i]) << c.text << " at " << i;
  }
}

TEST(IntToRadixText, Digits) {
  struct Case {
    int32_t value;
    int radix;
    const char* text;
  } cases[] = {
      {255, 16, "ff"},
      {-10, 10, "-10"},
      {0, 10, "0"},
      {0, 2, "0"},
      {5, 2, "101"},
      {35, 36, "z"},
      {INT32_MAX, 10, "2147483647"},
      {INT32_MIN, 10, "-2147483648"},
      {INT32_MIN, 2, "-10000000000000000000000000000000"},
  };
  for (const Case& c : cases) {
    char out[kRadixTextSize];
    EXPECT_EQ(out, IntToRadixText(c.value, out, sizeof out, c.radix)) << c.text;
    EXPECT_STREQ(c.text, out);
  }
}

TEST(IntToRadixText, RefusedRadixOrRoom) {
  char out[8] = "keep";
  EXPECT_EQ(nullptr, IntToRadixText(10, out, sizeof out, 1));
  EXPECT_EQ(nullptr, IntToRadixText(10, out, sizeof out, 37));
  EXPECT_EQ(nullptr, IntToRadixText(-100, out, 4, 10));  // needs 5 bytes
  EXPECT_STREQ("keep", out);
  EXPECT_EQ(out, IntToRadixText(-100, out, 5, 10));
  EXPECT_STREQ("-100", out);
}

}  // namespace
