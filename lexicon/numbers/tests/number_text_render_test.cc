/*
 * Tests the number-text renderer and its irregular-number check. Render converts each UTF-8 case
 * to CP949, renders it into a fixed buffer and converts the result back to UTF-8, so the cases can
 * be written as readable Korean. RenderNumberText returns the number flags it applied, and Render
 * passes them out on request. The bounds test checks truncation at the caller's size, at
 * kRenderedTextSize, and at a double-byte boundary.
 */
#include "lexicon/numbers/number_text_render.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lexicon/numbers/number_flags.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

std::string Render(const std::string& utf8, uint32_t flags,
                   uint32_t* number_flags = nullptr) {
  // The buffer is exactly kRenderedTextSize bytes, which is also the renderer's own cap, so no
  // case can be cut by this buffer before the renderer cuts it.
  char out[kRenderedTextSize];
  // The return value is a set of kNum flags, not a length.
  uint32_t used = RenderNumberText(Cp949(utf8).c_str(), out, sizeof out, flags);
  if (number_flags != nullptr) *number_flags = used;
  return Utf8(out);
}

TEST(NumberTextRenderTest, Cases) {
  struct Case {
    const char* in;
    uint32_t flags;
    const char* out;
  };
  // Examples: "1,23" is irregular and stays as written even with separators; "3/4" without
  // kRenderSlashFraction comes out denominator first as "4분의3"; with kRenderWords, "12345" becomes
  // "1만2345" while "007" is kept.
  const std::vector<Case> cases = {
      {"1,234", kRenderSeparators, "1,234"},
      {"1234", kRenderSeparators, "1,234"},
      {"1,234", 0, "1234"},
      {"1,23", kRenderSeparators, "1,23"},  // irregular: digit by digit
      {"2,000년", kRenderSeparators, "2000년"},
      {"3/4", kRenderSlashFraction, "3/4"},
      {"3/4", 0, "4분의3"},
      {"12345", kRenderWords, "1만2345"},
      {"007", kRenderWords, "007"},
      {"3.25달러", 0, "3.25달러"},
      {"제3장 12절", kRenderWords, "제3장 12절"},
      {"1,000", kRenderKeepText, "1,000"},
      {"1,000", kRenderNoNumbers, "1,000"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.out, Render(c.in, c.flags));
  }
}

TEST(NumberTextRenderTest, GivesTheNumberFlags) {
  uint32_t flags = 0;
  Render("1,234", kRenderSeparators | kRenderWords, &flags);
  // A regular number rendered with separators and words reports both flags.
  EXPECT_EQ(kNumSeparators | kNumWords, flags);
  Render("1,23", kRenderSeparators, &flags);
  // An irregular grouping reports only digit-by-digit reading.
  EXPECT_EQ(kNumDigitByDigit, flags);
  Render("1,234", kRenderKeepText, &flags);
  // Keeping the text reports no number flags at all.
  EXPECT_EQ(0u, flags);
}

TEST(NumberTextRenderTest, IrregularNumbers) {
  struct Case {
    const char* text;
    int irregular;
  };
  // A leading zero ("05"), a comma group that is not three digits ("1,23", "1,2345", "12,34.5") or
  // a comma after the point ("1.5,000") make a number irregular, while a long first group
  // ("1234,567") does not.
  for (const Case& c :
       {Case{"0", 0}, Case{"05", 1}, Case{"1234", 0}, Case{"1,234", 0}, Case{"1,23", 1},
        Case{"1,2345", 1}, Case{"1,234.5", 0}, Case{"1.5,000", 1}, Case{"12,34.5", 1},
        Case{"1234,567", 0}, Case{"3개", 0}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.irregular, IsIrregularNumber(c.text));
  }
}

// The output is bounded by its size and by kRenderedTextSize, terminated, and
// never ends in half of a double-byte character.
TEST(NumberTextRenderTest, BoundedOutput) {
  std::string hangul = Cp949("가");
  char small[8];
  std::memset(small, 'x', sizeof small);
  // Four two-byte characters into 7 bytes: three whole characters take 6 bytes and the NUL the
  // seventh, because half of the fourth is never written; small[7] lies outside the given size and
  // stays 'x'.
  RenderNumberText((hangul + hangul + hangul + hangul).c_str(), small, 7, 0);
  EXPECT_EQ(hangul + hangul + hangul, std::string(small));
  EXPECT_EQ('x', small[7]);

  std::string long_text(5000, 'a');
  std::vector<char> out(6000, 'x');
  RenderNumberText(long_text.c_str(), out.data(), out.size(), 0);
  // Even with 6000 bytes of room the output stops at kRenderedTextSize - 1 characters, and the
  // byte after the NUL is untouched.
  EXPECT_EQ(kRenderedTextSize - 1, std::strlen(out.data()));
  EXPECT_EQ('x', out[kRenderedTextSize]);

  std::string digits(5000, '7');
  // A 5000-digit run with separators is cut to plain digits; no commas appear in the truncated
  // text.
  RenderNumberText(digits.c_str(), out.data(), out.size(), kRenderSeparators);
  EXPECT_EQ(kRenderedTextSize - 1, std::strlen(out.data()));
  EXPECT_EQ(std::string(kRenderedTextSize - 1, '7'), std::string(out.data()));
}

}  // namespace
