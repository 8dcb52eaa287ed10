/*
 * Tests FullToHalfWidth on CP949 codes made from UTF-8 text: full-width letters and digits, Hangul
 * and hanja that have no ASCII form, and every look-alike punctuation form. CodeOf joins a
 * two-byte code lead byte first, and Half splits it again for the call.
 */
#include "lexicon/base/width_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/text_encoding.h"

namespace {

uint16_t CodeOf(const std::string& cp949) {
  return static_cast<uint16_t>(static_cast<unsigned char>(cp949[0]) << 8 |
                               static_cast<unsigned char>(cp949[1]));
}

char Half(uint16_t code) { return FullToHalfWidth(code >> 8, code & 0xFF); }

TEST(WidthMap, FullWidthLettersAndDigitsReadAsAscii) {
  const std::string full = text_encoding::Cp949("０９ＡＺａｚ");
  const char expected[] = "09AZaz";
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(expected[i], Half(CodeOf(full.substr(2 * i, 2)))) << i;
  }
  // Trail 0xB1 minus 0x80 is 0x31, the digit '1'.
  EXPECT_EQ('1', FullToHalfWidth(0xA3, 0xB1));
}

TEST(WidthMap, HangulAndOtherDoubleByteCodesHaveNoAsciiForm) {
  // 0x82 and 0x81 lead bytes are Hangul syllables in CP949.
  for (const char* s : {"가", "힣", "각", "똠", "갂", "醫"}) {
    EXPECT_EQ(0, Half(CodeOf(text_encoding::Cp949(s)))) << s;
  }
  EXPECT_EQ(0, FullToHalfWidth(0x82, 0x50));
  EXPECT_EQ(0, FullToHalfWidth(0x81, 0x40));
  // Trail 0xDC minus 0x80 is a backslash, neither digit nor letter, and no punctuation entry lists
  // 0xA3DC, so the result is 0.
  EXPECT_EQ(0, FullToHalfWidth(0xA3, 0xDC));  // the won sign
  // A trail below 0x80 under the full-width lead fails the letter-and-digit test and matches no
  // punctuation code.
  EXPECT_EQ(0, FullToHalfWidth(0xA3, 0x41));
}

TEST(WidthMap, PunctuationReadsEveryForm) {
  struct Case {
    const char* full;  // UTF-8
    char ascii;
  } cases[] = {
      {"\u3000", ' '}, {"！", '!'}, {"¨“”", '"'}, {"＃", '#'},   {"＄", '$'},
      {"％", '%'},     {"＆", '&'}, {"´’", '\''}, {"（", '('},   {"）", ')'},
      {"＊", '*'},     {"＋", '+'}, {"，", ','},  {"―", '-'},    {"．", '.'},
      {"／", '/'},     {"：", ':'}, {"；", ';'},  {"＜〈", '<'}, {"＝", '='},
      {"＞〉", '>'},   {"？", '?'}, {"＠", '@'},  {"〔［", '['}, {"￥＼", '\\'},
      {"〕］", ']'},   {"＾", '^'}, {"＿", '_'},  {"｀‘", '`'},  {"｛", '{'},
      {"｜", '|'},     {"｝", '}'}, {"￣", '~'},
  };
  for (const auto& c : cases) {
    const std::string codes = text_encoding::Cp949(c.full);
    // Every character of a form string must convert to a two-byte code, and each code is checked
    // on its own.
    ASSERT_EQ(0u, codes.size() % 2) << c.full;
    for (size_t i = 0; i < codes.size(); i += 2) {
      EXPECT_EQ(c.ascii, Half(CodeOf(codes.substr(i, 2)))) << c.full << " #" << i / 2;
    }
  }
}

}  // namespace
