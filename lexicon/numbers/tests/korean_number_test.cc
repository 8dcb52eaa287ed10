/*
 * Exercises FormatKoreanNumber, FormatKoreanFraction and DigitStringValue through what they return
 * and what they write into a caller's buffer: the rendered text, the status or integer value, and
 * how the text is cut when the buffer is short. Expected strings are written in UTF-8 and passed
 * through Cp949 before comparing, because the renderers write CP949 bytes.
 */
#include "lexicon/numbers/korean_number.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "lexicon/base/status.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;

// Renders into a 256-byte buffer and returns the text. The return code of FormatKoreanNumber is
// handed back through |value| when one is given, so the value test can read the integer that a
// successful call returns.
std::string Render(const char* integer, const char* decimal, uint32_t flags,
                   int32_t style, int32_t* value = nullptr) {
  char out[256];
  int32_t rc = FormatKoreanNumber(integer, decimal, out, sizeof out, flags, style);
  if (value) *value = rc;
  return out;
}

// kNumWords with kStyleGenerated groups by four digits from the right. For example, 123456789
// splits into 1|2345|6789 and gives 1억2345만6789, and a group of zeros drops its unit, so 100010001
// reads 1억1만1. kNumSeparators puts commas in every three digits in either style. kNumWords with
// kStyleParsed also gives commas. kNumDigits and kNumDigitByDigit keep the digits as given, and so
// do leading zeros. A 21-digit integer or a 17-digit decimal part comes out plain.
TEST(FormatKoreanNumber, FormsByFlagsAndStyle) {
  struct Case {
    const char* integer;
    const char* decimal;
    uint32_t flags;
    int32_t style;
    const char* utf8;
  } cases[] = {
      {"123456789", "", kNumWords, kStyleGenerated, "1억2345만6789"},
      {"100000000", "", kNumWords, kStyleGenerated, "1억"},
      {"100010001", "", kNumWords, kStyleGenerated, "1억1만1"},
      {"10305", "", kNumWords, kStyleGenerated, "1만305"},
      {"12345678901234567890", "", kNumWords, kStyleGenerated,
       "1234경5678조9012억3456만7890"},
      {"0", "", kNumWords, kStyleGenerated, "0"},
      {"1", "5", kNumWords, kStyleGenerated, "1.5"},  // grouping takes no decimals
      {"1234567", "", kNumWords, kStyleParsed, "1,234,567"},
      {"1234567", "", kNumSeparators, kStyleParsed, "1,234,567"},
      {"1234567", "", kNumSeparators, kStyleGenerated, "1,234,567"},
      {"1234567", "25", kNumSeparators, kStyleGenerated, "1,234,567.25"},
      {"123", "", kNumSeparators, kStyleGenerated, "123"},
      {"1234567", "", 0, kStyleGenerated, "1234567"},
      {"1234567", "", kNumDigits, kStyleParsed, "1234567"},
      {"0070000", "", kNumDigitByDigit | kNumWords, kStyleGenerated, "0070000"},
      // Too long for grouping or separators: plain, whatever the flags.
      {"123456789012345678901", "", kNumWords, kStyleGenerated, "123456789012345678901"},
      {"1234", "12345678901234567", kNumSeparators, kStyleParsed,
       "1234.12345678901234567"},
      {"", "", kNumWords, kStyleGenerated, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp949(c.utf8), Render(c.integer, c.decimal, c.flags, c.style))
        << c.integer << "." << c.decimal << " flags " << c.flags << " style " << c.style;
  }
}

// The returned value saturates. 2147483647 is exactly INT_MAX, and 2147483648 or a 23-digit string
// also give INT_MAX. An empty integer part gives 0, whatever the decimals are. Leading zeros add
// nothing, as in DigitStringValue("007"), which is 7.
TEST(FormatKoreanNumber, GivesTheIntegerValueSaturated) {
  int32_t value = -1;
  Render("123456789", "", kNumWords, kStyleGenerated, &value);
  EXPECT_EQ(123456789, value);
  Render("2147483647", "", 0, kStyleParsed, &value);
  EXPECT_EQ(INT_MAX, value);
  Render("2147483648", "", 0, kStyleParsed, &value);
  EXPECT_EQ(INT_MAX, value);
  Render("99999999999999999999999", "", 0, kStyleParsed, &value);
  EXPECT_EQ(INT_MAX, value);
  Render("", "5", 0, kStyleParsed, &value);
  EXPECT_EQ(0, value);
  EXPECT_EQ(7, DigitStringValue("007"));
}

TEST(FormatKoreanNumber, OutputThatDoesNotFitIsCutBetweenCharacters) {
  char out[3];
  // "1만" is three bytes and needs four with its NUL.
  EXPECT_EQ(status::kTextTooLong,
            FormatKoreanNumber("10000", "", out, sizeof out, kNumWords, kStyleGenerated));
  // Only "1" is left. The two-byte syllable is never written in half, so the buffer holds one
  // digit and the NUL.
  EXPECT_STREQ("1", out);
  // Four bytes hold three digits and the NUL. A null decimal pointer is taken like an empty one.
  char small[4];
  EXPECT_EQ(status::kTextTooLong,
            FormatKoreanNumber("123456", nullptr, small, sizeof small, 0, kStyleParsed));
  EXPECT_STREQ("123", small);
  // A capacity of zero is reported as kTextTooLong, the same status as a short buffer.
  EXPECT_EQ(status::kTextTooLong,
            FormatKoreanNumber("1", nullptr, small, 0, 0, kStyleParsed));
}

// In generated text, kNumWords reads the denominator first and then 분의 and the numerator, and the
// denominator itself is grouped, so 100000 becomes 10만. kStyleParsed, or the kNumDigits and
// kNumSlash flags, keep the numerator/denominator form, with separators applied to each part. Each
// case expects a return of 0.
TEST(FormatKoreanFraction, WordFractionsInGeneratedTextReadDenominatorFirst) {
  struct Case {
    const char* numerator;
    const char* denominator;
    uint32_t flags;
    int32_t style;
    const char* utf8;
  } cases[] = {
      {"3", "5", kNumWords, kStyleGenerated, "5분의3"},
      {"3", "100000", kNumWords, kStyleGenerated, "10만분의3"},
      {"3", "5", kNumWords, kStyleParsed, "3/5"},
      {"3", "4", kNumDigits | kNumSlash, kStyleGenerated, "3/4"},
      {"1000", "3000", kNumSlash | kNumSeparators, kStyleGenerated, "1,000/3,000"},
      // A part too long for the renderer keeps the "/" form.
      {"3", "123456789012345678901", kNumWords, kStyleGenerated,
       "3/123456789012345678901"},
  };
  for (const Case& c : cases) {
    char out[128];
    EXPECT_EQ(0, FormatKoreanFraction(c.numerator, "", c.denominator, nullptr, out,
                                      sizeof out, c.flags, c.style));
    EXPECT_EQ(Cp949(c.utf8), out) << c.numerator << "/" << c.denominator;
  }
}

TEST(FormatKoreanFraction, FractionWordDoesNotFitWhole) {
  char out[4];  // "5" + "분의" would need 4 bytes and a NUL
  EXPECT_EQ(status::kTextTooLong, FormatKoreanFraction("3", "", "5", "", out, sizeof out,
                                                       kNumWords, kStyleGenerated));
  // The fraction word is dropped whole rather than cut after its first syllable, so only the
  // denominator "5" remains.
  EXPECT_STREQ("5", out);
}

}  // namespace
