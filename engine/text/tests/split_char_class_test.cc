/*
 * Checks how the splitter classifies the character at a position and how many bytes it spans.
 * CharClassAt gives the class of the bytes at a pointer, and CharLength, given that class, gives
 * the character's length, so each length check passes CharClassAt's own result. Double-byte cases
 * are written in UTF-8 and converted to CP949, so the splitter's code table is checked against
 * that conversion.
 */
#include "engine/text/split_char_class.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text_encoding.h"

namespace {

using namespace split_class;
using text_encoding::Cp949;

// An empty text and a newline both count as the end. CR and control bytes count as blanks, and
// bytes from 0x7F up, standing alone, are other.
TEST(CharClassAt, SingleBytes) {
  struct Case {
    const char* text;
    // The expected class. Brackets have bare numbers, and each closer is 4 above its opener: '('
    // is 20 and ')' is 24.
    int32_t cls;
  } cases[] = {
      {"", kEnd},       {"\n", kEnd},
      {"\t", kTab},     {" ", kBlank},
      {"\r", kBlank},   {"\x01", kBlank},
      {"7", kDigit},    {"Q", kUpper},
      {"q", kLower},    {",", kComma},
      {".", kPeriod},   {"'", kApostrophe},
      {"`", kGrave},    {"\"", kDoubleQuote},
      {"-", kRule},     {"=", kRule},
      {"_", kRule},     {"#", kSign},
      {"*", kSign},     {"+", kSign},
      {"$", kSymbol},   {"%", kSymbol},
      {"&", kSymbol},   {"/", kSymbol},
      {"!", kMark},     {":", kMark},
      {";", kMark},     {"?", kMark},
      {"@", kOther},    {"~", kOther},
      {"\x7F", kOther}, {"\xFE", kOther},
      {"\xFF", kOther}, {"(", 20},
      {"[", 21},        {"{", 22},
      {"<", 23},        {")", 24},
      {"]", 25},        {"}", 26},
      {">", 27},
  };
  for (const Case& c : cases) EXPECT_EQ(c.cls, CharClassAt(c.text)) << c.text;
}

// A backslash opens an escape only before certain bytes. "\[" is a 2-byte open tag, and it becomes
// an 8-byte link end only when "</A>\]" follows, with A in either case. Before a blank, 0x7F, a
// lead byte or the end, the backslash is one byte of other.
TEST(CharClassAt, Escapes) {
  struct Case {
    const char* text;
    int32_t cls;
    size_t length;
  } cases[] = {
      {"\\[<b>\\]", kEscOpenTag, 2},
      {"\\[</A>\\] x", kEscLinkEnd, 8},
      {"\\[</a>\\]", kEscLinkEnd, 8},
      {"\\[</A>", kEscOpenTag, 2},
      {"\\{", kEscOpenBrace, 2},
      {"\\]", kEscCloseTag, 2},
      {"\\}", kEscCloseBrace, 2},
      {"\\|", kEscBreak, 2},
      {"\\n", kEscOther, 2},
      {"\\\\", kEscOther, 2},
      {"\\ ", kOther, 1},
      {"\\", kOther, 1},
      {"\\\x7F", kOther, 1},
      {"\\\xB0\xA1", kOther, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.cls, CharClassAt(c.text)) << c.text;
    EXPECT_EQ(c.length, CharLength(c.text, CharClassAt(c.text))) << c.text;
  }
}

// The double-byte classes, written with the characters themselves: the table
// of codes in the splitter must agree with the CP949 conversion.
TEST(CharClassAt, DoubleByteCharacters) {
  struct Case {
    const char* utf8;
    // Wide brackets pair the same way, each closer 20 above its opener: 63 and 83.
    int32_t cls;
  } cases[] = {
      {"\u3000", kWideBlank},
      {"、", kWideComma},
      {"，", kWideComma},
      {"．", kWideFullStop},
      {"。", kWideSentenceMark},
      {"：", kWideSentenceMark},
      {"；", kWideSentenceMark},
      {"？", kWideSentenceMark},
      {"！", kWideSentenceMark},
      {"‘", kWideOpenSingle},
      {"’", kWideCloseSingle},
      {"“", kWideOpenDouble},
      {"”", kWideCloseDouble},
      {"―", kWideDash},
      {"＝", kWideDash},
      {"（", 63},
      {"〔", 64},
      {"［", 65},
      {"｛", 66},
      {"〈", 67},
      {"《", 68},
      {"「", 69},
      {"『", 70},
      {"【", 71},
      {"）", 83},
      {"〕", 84},
      {"］", 85},
      {"｝", 86},
      {"〉", 87},
      {"》", 88},
      {"」", 89},
      {"』", 90},
      {"】", 91},
      {"＊", kWideMarkSymbol},
      {"＠", kWideMarkSymbol},
      {"§", kWideMarkSymbol},
      {"☆", kWideMarkSymbol},
      {"●", kWideMarkSymbol},
      {"■", kWideMarkSymbol},
      {"▼", kWideMarkSymbol},
      {"※", kWideMarkSymbol},
      {"０", kWideDigit},
      {"９", kWideDigit},
      {"Ａ", kWideUpper},
      {"Ｚ", kWideUpper},
      {"ａ", kWideLower},
      {"ｚ", kWideLower},
      {"ぁ", kHiragana},
      {"ん", kHiragana},
      {"ァ", kKatakana},
      {"ヶ", kKatakana},
      {"А", kWideLetter},
      {"я", kWideLetter},
      {"漢", kWideLetter},
      {"字", kWideLetter},
      // Hangul syllables are letters, never kana or punctuation.
      {"가", kWideLetter},
      {"힝", kWideLetter},
      {"똠", kWideLetter},
      {"갂", kWideLetter},
      {"펲", kWideLetter},
      // Other characters.
      {"·", kWideOther},
      {"ㄱ", kWideOther},
      {"→", kWideOther},
      {"…", kWideOther},
      {"＄", kWideOther},
  };
  for (const Case& c : cases) {
    std::string bytes = Cp949(c.utf8);
    // Each sample must convert to exactly one two-byte character, or the class checks below would
    // read the wrong bytes.
    ASSERT_EQ(2u, bytes.size()) << c.utf8;
    EXPECT_EQ(c.cls, CharClassAt(bytes.c_str())) << c.utf8;
    EXPECT_EQ(2u, CharLength(bytes.c_str(), CharClassAt(bytes.c_str()))) << c.utf8;
  }
}

// A lead byte with no trail byte after it is one byte of other. That way a following newline or
// blank keeps its own class, and the line end is still found.
TEST(CharClassAt, LeadByteWithoutTrailStandsAlone) {
  // At the end of the text, and before a newline that must not be swallowed.
  EXPECT_EQ(kOther, CharClassAt("\xB0"));
  EXPECT_EQ(1u, CharLength("\xB0", kOther));
  EXPECT_EQ(kOther, CharClassAt("\xB0\n"));
  EXPECT_EQ(kOther, CharClassAt("\xB0 "));
  // A high byte followed by an ASCII digit is not taken as a pair either.
  EXPECT_EQ(kOther, CharClassAt("\x80"
                                "0"));
}

}  // namespace
