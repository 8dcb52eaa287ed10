/*
 * Checks three byte-text helpers against fixed tables. CompareBytes must give exactly -1, 0 or 1
 * in unsigned byte order. FoldLower and FoldUpper must change only the ASCII letters.
 * CopyTruncated must cut the text to the room it is given and fill the rest with NULs.
 */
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
  // The result is checked as exactly -1, 0 or 1, not just by its sign.
  for (const Case& c : cases) EXPECT_EQ(c.result, CompareBytes(c.a, c.b)) << c.a;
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
    // Filling with 'x' first makes any byte the copy leaves unwritten fail the NUL check below;
    // for "abc" the six bytes must end as "abc" and three NULs.
    std::memset(out, 'x', sizeof out);
    CopyTruncated(out, sizeof out, c.text);
    EXPECT_STREQ(c.copy, out) << c.text;
    for (size_t i = std::strlen(c.copy); i < sizeof out; ++i)
      EXPECT_EQ('\0', out[i]) << c.text << " at " << i;
  }
}

}  // namespace
