#include "platform/ascii.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Every byte, as char: only the 62 ASCII letters and digits are classed, and
// only 'A'-'Z' change when lowered.
TEST(Ascii, ClassesOnlyAsciiLettersAndDigits) {
  const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    bool digit = b >= '0' && b <= '9';
    bool letter = b != 0 && std::strchr(letters, b) != nullptr;
    bool upper = b >= 'A' && b <= 'Z';
    EXPECT_EQ(digit, ascii::IsDigit(c)) << b;
    EXPECT_EQ(letter, ascii::IsLetter(c)) << b;
    EXPECT_EQ(digit || letter, ascii::IsAlnum(c)) << b;
    EXPECT_EQ(upper, ascii::IsUpper(c)) << b;
    EXPECT_EQ(upper ? b + 32 : b, ascii::Lower(c)) << b;
  }
}

}  // namespace
