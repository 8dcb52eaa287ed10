/*
 * Tests ParseNumberExpression, which reads an English number at the front of a text, and the
 * pre-checks NumberMayStartWithWord and NumberMayStartAt. The parser takes digits, number words,
 * ordinals, fractions and Roman numerals. It returns how many bytes it consumed, writes a
 * normalized rendering, and reports kNum* flags and a saturated integer value. The last test runs
 * the parser and the pre-checks over real text. Under each case mode it requires that no start the
 * parser reads is rejected by a pre-check, and that the pre-checks still turn away many words.
 */
#include "lexicon/numbers/number_expression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/status.h"
#include "platform/tests/test_files.h"

namespace {

// What one parse gives back: the bytes consumed, the rendering, the flags and the integer value.
struct Parsed {
  int32_t length;
  std::string out;
  uint32_t flags;
  int32_t value;
};

// The buffer is static and shared by every call, so it is cleared first. When no number is found
// the parser leaves the output as it was, and a stale result would otherwise show through.
Parsed Parse(const std::string& text) {
  static char out[kNumberTextCapacity];
  out[0] = '\0';
  Parsed p;
  p.length = ParseNumberExpression(text.c_str(), out, sizeof out, &p.flags, &p.value);
  p.out = out;
  return p;
}

// Short names for the flags that the case tables combine most often.
constexpr uint32_t D = kNumDigits, W = kNumWords, O = kNumOrdinal, F = kNumFraction;

// Digit rules shown by the cases: a separator group must be exactly three digits ("1,2345" stops
// after 1), a point counts only when a digit follows it, and an ordinal suffix must agree with the
// last digit ("21nd" stops after 21). A decade "s" or "'s" needs a year ending in 0, a leading 0
// adds kNumDigitByDigit, and a sign stays in the rendering but not in the value ("-5" gives 5).
TEST(ParseNumberExpression, NumbersInDigitsAndWords) {
  struct Case {
    const char* text;
    int32_t length;
    const char* out;
    uint32_t flags;
    int32_t value;
  } cases[] = {
      // Digits.
      {"1,250 people", 5, "1,250", D | kNumSeparators, 1250},
      {"12,345,678.", 10, "12,345,678", D | kNumSeparators, 12345678},
      {"1,2345", 1, "1", D, 1},  // a group needs exactly three digits
      {"12,345,67", 6, "12,345", D | kNumSeparators, 12345},
      {"1234,567", 4, "1234", D, 1234},
      {"3.5 kg", 3, "3.5", D | kNumDecimal, 3},
      {"3. Then", 1, "3", D, 3},
      {"21st", 4, "21", D | O, 21},
      {"22nd,", 4, "22", D | O, 22},
      {"23rd", 4, "23", D | O, 23},
      {"11th", 4, "11", D | O, 11},
      {"21nd", 2, "21", D, 21},  // suffix must match the last digit
      {"1990s", 5, "1990", D | kNumDecade, 1990},
      {"1960's music", 6, "1960", D | kNumDecade, 1960},
      {"1995s", 4, "1995", D, 1995},  // decades end in 0
      {"007", 3, "007", D | kNumDigitByDigit, 7},
      {"0", 1, "0", D, 0},
      {"5 6", 1, "5", D, 5},
      {"5-6", 1, "5", D, 5},
      {"5 and 6", 1, "5", D, 5},
      {"-5 degrees", 2, "-5", D, 5},
      {"+1,000", 6, "+1,000", D | kNumSeparators, 1000},
      // Words.
      {"twenty-one people", 10, "21", W, 21},
      {"twenty one", 10, "21", W, 21},
      {"seventeen", 9, "17", W, 17},
      {"three hundred and five", 22, "305", W, 305},
      {"two thousand thirty", 19, "2,030", W, 2030},
      {"two thousand three hundred", 26, "2,300", W, 2300},
      {"one hundred twenty thousand", 27, "120,000", W, 120000},
      {"one million two hundred thousand", 32, "1,200,000", W, 1200000},
      {"a hundred", 9, "100", W, 100},
      {"two hundreds", 12, "200", W, 200},
      {"nineteen hundred ninety", 23, "1,990", W, 1990},
      {"1.5 million", 11, "1,500,000", D | kNumDecimal | W, 1500000},
      {"5 hundred and 3", 15, "503", D | W, 503},
      {"one two", 3, "1", W, 1},  // 2 does not fit after 1
      {"twenty twenty", 6, "20", W, 20},
      {"three hundred and a book", 13, "300", W, 300},
      {"a book", 0, "", 0, 0},
      {"an hour", 0, "", 0, 0},
      {"Twenty", 0, "", 0, 0},  // words match exactly
      {"tenfold", 0, "", 0, 0},
      {"thousand", 0, "", 0, 0},
      // Ordinals.
      {"twenty-first", 12, "21", W | O, 21},
      {"twentieth century", 9, "20", W | O, 20},
      {"one hundred and first", 21, "101", W | O, 101},
      {"hundredth", 9, "100", W | O, 100},
      {"two thousandth", 14, "2,000", W | O, 2000},
      {"5 first", 1, "5", D, 5},  // no ordinal after digits
      // Fractions.
      {"three quarters", 14, "0.75", W, 0},
      {"a quarter", 9, "0.25", W, 0},
      {"quarter", 7, "0.25", W, 0},
      {"one half", 8, "0.5", W, 0},
      {"half an hour", 7, "0.5", W, 0},
      {"half a million", 14, "500,000", W, 500000},
      {"two and a half", 14, "2.5", W, 2},
      {"one and a half million", 22, "1,500,000", W, 1500000},
      {"three halves", 0, "", 0, 0},  // larger than one
      {"half three", 4, "0.5", W, 0},
      {"3/4", 3, "3/4", D | kNumSlash | F, 3},
      {"3 /4", 4, "3/4", D | kNumSlash | F, 3},
      {"3/ 4", 1, "3", D, 3},
      {"1/2/3", 3, "1/2", D | kNumSlash | F, 1},
      {"1/2nd", 1, "1", D, 1},  // the denominator is not an ordinal
      {"three fifths", 12, "3/5", W | F, 3},
      {"one fourth of", 10, "1/4", W | F, 1},
      {"two thirds", 10, "2/3", W | F, 2},
      {"three hundredths", 16, "3/100", W | F, 3},
      {"one second", 3, "1", W, 1},  // a time, not a half
      {"three seconds", 5, "3", W, 3},
      {"twenty fifths", 6, "20", W, 20},  // not smaller than the denominator
      {"twenty fifth", 12, "25", W | O, 25},
      {"hundredths", 0, "", 0, 0},  // a plural ordinal is a denominator
  };
  // Word rules shown by the cases: words are rendered as digits with commas from 1,000 up, and an
  // "and" is consumed only when a number follows it. Halves and quarters become decimals whose
  // value is the integer part (2.5 gives 2). Other fractions become n/d with kNumFraction only
  // when the numerator is smaller than the denominator, so "twenty fifths" stops at 20. A digit
  // fraction's value is its numerator.
  for (const Case& c : cases) {
    Parsed p = Parse(c.text);
    EXPECT_EQ(c.length, p.length) << c.text;
    // A length of 0 means no number was read, and then only the length is checked.
    if (c.length > 0) {
      EXPECT_EQ(c.out, p.out) << c.text;
      EXPECT_EQ(c.flags, p.flags) << std::hex << c.text << " " << p.flags;
      EXPECT_EQ(c.value, p.value) << c.text;
    }
  }
}

// Roman numerals are copied as they stand, in either case, with kNumRoman and value 0. Reading
// stops before punctuation or a space. Malformed runs such as IIII or XM read nothing, and so does
// a run followed by a letter or digit, as in "mix", "VIb" and "X2".
TEST(ParseNumberExpression, RomanNumeralsAreCopied) {
  struct Case {
    const char* text;
    int32_t length;
  } cases[] = {{"IV.", 2}, {"xii ", 3}, {"XLIV", 4}, {"LXXXVIII", 8},
               {"xc)", 2}, {"Iv", 2},   {"I", 1},    {"IIII", 0},
               {"XM", 0},  {"mix", 0},  {"VIb", 0},  {"X2", 0}};
  for (const Case& c : cases) {
    Parsed p = Parse(c.text);
    EXPECT_EQ(c.length, p.length) << c.text;
    if (c.length > 0) {
      EXPECT_EQ(std::string(c.text, c.length), p.out);
      EXPECT_EQ(kNumRoman, p.flags);
      EXPECT_EQ(0, p.value);
    }
  }
}

// Without a number, the flags are cleared and the output is left alone, but a leading sign is
// still written: "-x" leaves "-" with a return of 0. Null flag and value pointers are accepted.
TEST(ParseNumberExpression, NoNumberLeavesTheOutputButForASign) {
  char out[16] = "unchanged";
  uint32_t flags = 99;
  EXPECT_EQ(0, ParseNumberExpression("the end", out, sizeof out, &flags, nullptr));
  EXPECT_STREQ("unchanged", out);
  EXPECT_EQ(0u, flags);
  EXPECT_EQ(0, ParseNumberExpression("-x", out, sizeof out, nullptr, nullptr));
  EXPECT_STREQ("-", out);
}

// An upper-case plural S after a scale word counts only in kCaseAnyLetter. Under kCaseExact, the
// parse stops after "two" (3 bytes).
TEST(ParseNumberExpression, UpperCasePluralOnlyUnderCaseModeTwo) {
  {
    ScopedCaseMode mode(kCaseExact);
    EXPECT_EQ(3, Parse("two hundredS").length);
  }
  {
    ScopedCaseMode mode(kCaseAnyLetter);
    Parsed p = Parse("two hundredS");
    EXPECT_EQ(12, p.length);
    EXPECT_EQ("200", p.out);
  }
}

// Eleven 9s consume 11 bytes and saturate the value at INT_MAX. A run of 25 digits is flagged
// kNumDigitByDigit, as a leading zero would be, and a 3000-digit run is read only up to
// kMaxNumberDigits.
TEST(ParseNumberExpression, LongDigitStringsSaturateAndStayBounded) {
  Parsed p = Parse("99999999999 dollars");
  EXPECT_EQ(11, p.length);
  EXPECT_EQ(INT_MAX, p.value);

  std::string digits25(25, '7');
  p = Parse(digits25);
  EXPECT_EQ(25, p.length);
  EXPECT_EQ(digits25, p.out);
  EXPECT_EQ(D | kNumDigitByDigit, p.flags);
  EXPECT_EQ(INT_MAX, p.value);

  // A run longer than a number holds is read up to the limit.
  std::string run(3000, '1');
  p = Parse(run);
  EXPECT_EQ(static_cast<int32_t>(kMaxNumberDigits), p.length);
  EXPECT_EQ(run.substr(0, kMaxNumberDigits), p.out);

  // A scale word that would pass the limit appends no zeros.
  std::string big = "1" + std::string(2045, '0');
  // The scale word is consumed (2046 digits + 9 bytes), but its three zeros are left out because
  // they would pass the digit limit.
  p = Parse(big + " thousand");
  EXPECT_EQ(static_cast<int32_t>(big.size() + 9), p.length);
  EXPECT_EQ(big, p.out);
  EXPECT_EQ(D | W | kNumDigitByDigit, p.flags);

  std::string decimals = "1." + std::string(2500, '5');
  p = Parse(decimals);
  // The decimal part is cut at kMaxNumberDigits as well: 2 bytes for "1." plus the limit.
  EXPECT_EQ(static_cast<int32_t>(2 + kMaxNumberDigits), p.length);
}

TEST(ParseNumberExpression, RenderingThatDoesNotFitIsReported) {
  char out[4];
  uint32_t flags = 0;
  int32_t value = 0;
  // The value is still the full 123456 even though only "123" fits. A capacity of 0 gives
  // kBadArgument here, where FormatKoreanNumber gives kTextTooLong.
  EXPECT_EQ(status::kTextTooLong,
            ParseNumberExpression("123456", out, sizeof out, &flags, &value));
  EXPECT_STREQ("123", out);
  EXPECT_EQ(123456, value);
  EXPECT_EQ(status::kBadArgument, ParseNumberExpression("1", out, 0, &flags, &value));
}

TEST(ParseNumberExpression, LargestRenderingFitsTheDocumentedCapacity) {
  // Sign, integer and decimal parts of kMaxNumberDigits each, on both sides of a slash. This is
  // the longest text the parser can produce, and it must be consumed whole and fit
  // kNumberTextCapacity, the size of Parse's buffer.
  std::string longest = "-" + std::string(kMaxNumberDigits, '9') + "." +
                        std::string(kMaxNumberDigits, '9') + "/" +
                        std::string(kMaxNumberDigits, '9') + "." +
                        std::string(kMaxNumberDigits, '9');
  Parsed p = Parse(longest);
  EXPECT_EQ(static_cast<int32_t>(longest.size()), p.length);
  EXPECT_EQ(longest, p.out);
}

// The test in front of the number reader may let a word through that opens
// no number, but never stop one that does.
TEST(NumberMayStartWithWord, NumberWordsPassAndPlainWordsDoNot) {
  for (const char* word :
       {"one",        "seven", "twelve", "nineteen",  "twenty",   "ninety",
        "eleven",     "first", "ninth",  "twentieth", "thirds",   "hundredth",
        "hundredths", "half",  "halves", "quarter",   "quarters", "a",
        "an",         "xii",   "IV",     "lxxxviii",  "i",        "hundredthS"})
    EXPECT_TRUE(NumberMayStartWithWord(word)) << word;
  // Of this list only "ones" passes, which the check is allowed to let through. "hundred" and
  // "thousand" alone start no number, matching the parser, which reads nothing for "thousand".
  for (const char* word : {"the", "house", "software", "licence", "hundred", "thousand",
                           "ones", "mix", "ill", "tenfold", "xiiii", "lxxxviiii", ""})
    EXPECT_EQ(std::string_view(word) == "ones", NumberMayStartWithWord(word)) << word;
}

TEST(NumberMayStartWithWord, NeverStopsANumberOfRealText) {
  // The lines come from the source tree and must number more than 500, so that the counts below
  // mean something.
  const std::vector<std::string> lines = test_files::SetAndLicenceLines(VELL_SOURCE_DIR);
  ASSERT_GT(lines.size(), 500u);
  auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  for (int mode : {kCaseExact, kCaseFirstLetter, kCaseAnyLetter}) {
    ScopedCaseMode scoped(mode);
    int word_numbers = 0;
    int skipped = 0;
    int numbers = 0;
    for (const std::string& line : lines) {
      for (size_t at = 0; at < line.size(); ++at) {
        // Every position that does not continue a word, marks and digits too.
        if (!letter(line[at]) || at == 0 || !letter(line[at - 1])) {
          bool may_start = NumberMayStartAt(line.c_str() + at);
          if (Parse(line.substr(at)).length > 0) {
            ++numbers;
            EXPECT_TRUE(may_start) << line.substr(at);
          }
        }
        // Every start of a run of letters, also behind digits ("10am").
        if (!letter(line[at]) || (at > 0 && letter(line[at - 1]))) continue;
        size_t end = at;
        while (end < line.size() && letter(line[end])) ++end;
        std::string_view word(line.data() + at, end - at);
        bool may = NumberMayStartWithWord(word);
        Parsed p = Parse(line.substr(at));
        if (p.length > 0) {
          ++word_numbers;
          EXPECT_TRUE(may) << line.substr(at);
        }
        if (!may) ++skipped;
      }
    }
    // The sets hold numbers in words, and most words skip the reader.
    EXPECT_GT(word_numbers, 100);
    EXPECT_GT(numbers, 1000);
    EXPECT_GT(skipped, 30000);
  }
}

}  // namespace
