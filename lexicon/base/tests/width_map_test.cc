#include "lexicon/base/width_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lexicon/base/dbcs_byte_type.h"
#include "platform/text_encoding.h"

namespace {

uint16_t CodeOf(const std::string& cp949) {
  return static_cast<uint16_t>(static_cast<unsigned char>(cp949[0]) << 8 |
                               static_cast<unsigned char>(cp949[1]));
}

char Half(uint16_t code) { return FullToHalfWidth(code >> 8, code & 0xFF); }

TEST(DbcsByteType, TellsLeadTrailAndSingleBytesFromTheStart) {
  // "A", 가 (B0 A1), a trail byte that is itself in the lead range, 0xFE.
  const std::string text = "A" + text_encoding::Cp949("가") + "\xB0\xB0" + "\xFE" + "z";
  struct Case {
    size_t n;
    int type;
  } cases[] = {{0, kDbcsSingleByte}, {1, kDbcsLeadByte},  {2, kDbcsTrailByte},
               {3, kDbcsLeadByte},   {4, kDbcsTrailByte}, {5, kDbcsSingleByte},
               {6, kDbcsSingleByte}};
  for (const auto& c : cases) EXPECT_EQ(c.type, DbcsByteType(text.c_str(), c.n)) << c.n;
}

TEST(DbcsByteType, StopsAtTheEndOfTheText) {
  EXPECT_EQ(kDbcsSingleByte, DbcsByteType("", 0));
  EXPECT_EQ(kDbcsSingleByte, DbcsByteType("", 5));
  EXPECT_EQ(kDbcsLeadByte, DbcsByteType("a\xB0", 9));  // a lead byte cut off by the NUL
  EXPECT_EQ(kDbcsTrailByte, DbcsByteType("\xB0\xA1", 9));
}

TEST(WidthMap, FullWidthLettersAndDigitsReadAsAscii) {
  const std::string full = text_encoding::Cp949("０９ＡＺａｚ");
  const char expected[] = "09AZaz";
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(expected[i], Half(CodeOf(full.substr(2 * i, 2)))) << i;
  }
  EXPECT_EQ('1', FullToHalfWidth(0xA3, 0xB1));
}

TEST(WidthMap, AsciiLettersAndDigitsWriteFullWidth) {
  EXPECT_EQ(0xA3E1, HalfToFullWidth('a'));
  EXPECT_EQ(0xA3DA, HalfToFullWidth('Z'));
  EXPECT_EQ(CodeOf(text_encoding::Cp949("７")), HalfToFullWidth('7'));
}

TEST(WidthMap, HangulAndOtherDoubleByteCodesHaveNoAsciiForm) {
  // 0x82 and 0x81 lead bytes are Hangul syllables in CP949.
  for (const char* s : {"가", "힣", "각", "똠", "갂", "醫"}) {
    EXPECT_EQ(0, Half(CodeOf(text_encoding::Cp949(s)))) << s;
  }
  EXPECT_EQ(0, FullToHalfWidth(0x82, 0x50));
  EXPECT_EQ(0, FullToHalfWidth(0x81, 0x40));
  EXPECT_EQ(0, FullToHalfWidth(0xA3, 0xDC));  // the won sign
  EXPECT_EQ(0, FullToHalfWidth(0xA3, 0x41));
  EXPECT_EQ(0, HalfToFullWidth(0));
  EXPECT_EQ(0, HalfToFullWidth('\x7F'));
  EXPECT_EQ(0, HalfToFullWidth(0xB0));
}

TEST(WidthMap, PunctuationReadsEveryFormAndWritesOne) {
  struct Case {
    const char* full;  // UTF-8; the first is the form written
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
    ASSERT_EQ(0u, codes.size() % 2) << c.full;
    EXPECT_EQ(CodeOf(codes), HalfToFullWidth(c.ascii)) << c.ascii;
    for (size_t i = 0; i < codes.size(); i += 2) {
      EXPECT_EQ(c.ascii, Half(CodeOf(codes.substr(i, 2)))) << c.full << " #" << i / 2;
    }
  }
}

TEST(WidthMap, EveryWrittenCodeReadsBack) {
  for (int c = 0x20; c < 0x7F; ++c) {
    uint16_t full = HalfToFullWidth(static_cast<unsigned char>(c));
    ASSERT_NE(0, full) << c;
    EXPECT_EQ(static_cast<char>(c), Half(full)) << c;
  }
}

}  // namespace
