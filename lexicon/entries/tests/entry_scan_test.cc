#include "lexicon/entries/entry_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text_encoding.h"

namespace {

std::string Cp(const char* utf8) { return text_encoding::Cp949(utf8); }

struct ScanResult {
  Status status;
  std::string field;
  size_t stop;  // cursor offset after the call
};

ScanResult Scan(const std::string& text, const char* delimiters, int flags,
                size_t capacity = 513) {
  std::string out(capacity + 1, '#');
  const char* cursor = text.c_str();
  Status s = EntryScanField(capacity, out.data(), &cursor, delimiters, flags);
  return {s, out.c_str(), static_cast<size_t>(cursor - text.c_str())};
}

TEST(EntryScanField, Fields) {
  const std::string wide_blank = Cp("　");  // the ideographic space
  // A two-byte character whose second byte is ':' (0x3A is no CP949 trail
  // byte) and one whose second byte is 'A' (a trail byte and a delimiter).
  const std::string hangul_a = Cp("갂");  // 0x81 0x41
  ASSERT_EQ(0x41, static_cast<unsigned char>(hangul_a[1]));
  struct Case {
    std::string text;
    const char* delimiters;
    int flags;
    Status status;
    std::string field;
    size_t stop;
  } cases[] = {
      {"abc  :rest", ":", 0, 0, "abc", 5},
      {"   :x", ":", 0, 0, "", 3},
      {"abc", ":", 0, 0, "abc", 3},
      {"abc", ":", kScanNeedDelimiter, status::kNoProgress, "", 0},
      {"", ":", 0, 0, "", 0},
      {"", ":", kScanNeedDelimiter, status::kNoProgress, "", 0},
      // An escaped delimiter is part of the field, the backslash only with flag 2.
      {"a\\:b:c", ":", 0, 0, "a:b", 4},
      {"a\\:b:c", ":", kScanKeepBackslash, 0, "a\\:b", 4},
      {"a\\\\:b", ":", 0, 0, "a\\", 3},
      {"a\\\\:b", ":", kScanKeepBackslash, 0, "a\\\\", 3},
      // A backslash with nothing left to escape.
      {"ab\\", ":", 0, 0, "ab", 3},
      // Tabs become spaces; inner blanks stay, trailing blanks of every kind go.
      {"a\tb \t" + wide_blank + " ]", "]", 0, 0, "a b", 8},
      {"a" + wide_blank + "b]", "]", 0, 0, "a" + wide_blank + "b", 4},
      // An escaped blank at the end is kept.
      {"ab\\ :", ":", 0, 0, "ab ", 4},
      // The second byte of a two-byte character is never a delimiter.
      {hangul_a + "A", "A", 0, 0, hangul_a, 2},
      // A lead byte cut off by the end of the text is dropped.
      {"ab\xB0", ":", 0, 0, "ab", 3},
      {"ab\xB0", ":", kScanNeedDelimiter, status::kNoProgress, "", 0},
      // The first of several delimiters ends the field.
      {"head(v):x", "(:", kScanNeedDelimiter, 0, "head", 4},
      {Cp("가다:x"), ":\r\n", kScanWiden | kScanKeepBackslash, 0, Cp("가다"), 4},
  };
  for (const Case& c : cases) {
    ScanResult r = Scan(c.text, c.delimiters, c.flags);
    EXPECT_EQ(c.status, r.status) << c.text;
    EXPECT_EQ(c.field, r.field) << c.text;
    EXPECT_EQ(c.stop, r.stop) << c.text;
  }
}

TEST(EntryScanField, Capacity) {
  std::string full(512, 'x');
  ScanResult fits = Scan(full + ":", ":", 0, 513);
  EXPECT_EQ(0, fits.status);
  EXPECT_EQ(full, fits.field);
  EXPECT_EQ(512u, fits.stop);

  ScanResult over = Scan(full + "x:", ":", 0, 513);
  EXPECT_EQ(status::kNoRoom, over.status);
  EXPECT_EQ("", over.field);
  EXPECT_EQ(0u, over.stop);  // the cursor stays where the scan began

  // Every copied byte counts, blanks that are cut later and kept backslashes too.
  EXPECT_EQ(status::kNoRoom, Scan("ab  :", ":", 0, 4).status);
  EXPECT_EQ(0, Scan("ab\\:", ":", 0, 4).status);
  EXPECT_EQ(status::kNoRoom, Scan("ab\\:", ":", kScanKeepBackslash, 4).status);
  // A two-byte character does not fit into the last free byte.
  EXPECT_EQ(status::kNoRoom, Scan("a" + Cp("가"), ":", 0, 3).status);
  EXPECT_EQ(status::kNoRoom, Scan("", ":", 0, 0).status);
  EXPECT_EQ(0, Scan("", ":", 0, 1).status);
}

TEST(EntryScanFieldAfterBlanks, SkipsLeadingBlanks) {
  std::string text = " \t" + Cp("　") + "word :";
  char out[16];
  const char* cursor = text.c_str();
  ASSERT_EQ(0,
            EntryScanFieldAfterBlanks(sizeof out, out, &cursor, ":", kScanNeedDelimiter));
  EXPECT_STREQ("word", out);
  EXPECT_EQ(':', *cursor);

  std::string open = "  word";
  cursor = open.c_str();
  EXPECT_EQ(status::kNoProgress,
            EntryScanFieldAfterBlanks(sizeof out, out, &cursor, ":", kScanNeedDelimiter));
  EXPECT_EQ(open.c_str() + 2, cursor);
}

TEST(EntrySkipBlanks, MixedBlanks) {
  const std::string wide = Cp("　");
  struct Case {
    std::string text;
    size_t stop;
  } cases[] = {
      {"", 0},
      {"x", 0},
      {" \t x", 3},
      {" " + wide + "\t" + wide + "x", 6},
      {wide + wide, 4},
      // The first byte of the ideographic space alone is no blank.
      {std::string("\xA1\xA2"), 0},
  };
  for (const Case& c : cases) {
    const char* cursor = c.text.c_str();
    EntrySkipBlanks(&cursor);
    EXPECT_EQ(c.stop, static_cast<size_t>(cursor - c.text.c_str())) << c.text;
  }
}

}  // namespace
