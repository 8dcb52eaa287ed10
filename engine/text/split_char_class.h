// Character classes of the sentence splitter.
//
// One class number for the character at a text position: ASCII by kind,
// backslash escapes of the page markup ("\[" ... "\]"), and double-byte CP949
// characters by what they are (blank, full stop, bracket, letter, ...).  The
// numbers are the ones the splitter's rules are written in.

#ifndef VELL_ENGINE_TEXT_SPLIT_CHAR_CLASS_H_
#define VELL_ENGINE_TEXT_SPLIT_CHAR_CLASS_H_

#include <cstddef>
#include <cstdint>

namespace split_class {

inline constexpr int32_t kEnd = 0;    // NUL or newline
inline constexpr int32_t kBlank = 1;  // other bytes below '!' but tab
inline constexpr int32_t kTab = 2;
inline constexpr int32_t kDigit = 3;
inline constexpr int32_t kUpper = 4;
inline constexpr int32_t kLower = 5;
inline constexpr int32_t kComma = 6;
inline constexpr int32_t kPeriod = 7;
inline constexpr int32_t kApostrophe = 8;
inline constexpr int32_t kGrave = 9;
inline constexpr int32_t kDoubleQuote = 10;
inline constexpr int32_t kRule = 15;    // - = _
inline constexpr int32_t kSign = 16;    // # * +
inline constexpr int32_t kSymbol = 17;  // $ % & /
inline constexpr int32_t kMark = 18;    // ! : ; ?
inline constexpr int32_t kOther = 19;
inline constexpr int32_t kOpenParen = 20;  // ( [ { < are 20 to 23
inline constexpr int32_t kOpenSquare = 21;
inline constexpr int32_t kOpenCurly = 22;
inline constexpr int32_t kOpenAngle = 23;
inline constexpr int32_t kCloseParen = 24;  // ) ] } > are 24 to 27
inline constexpr int32_t kCloseSquare = 25;
inline constexpr int32_t kCloseCurly = 26;
inline constexpr int32_t kCloseAngle = 27;

// Double-byte characters.
inline constexpr int32_t kWideBlank = 41;  // the ideographic space
inline constexpr int32_t kWideDigit = 42;
inline constexpr int32_t kWideUpper = 43;
inline constexpr int32_t kWideLower = 44;
inline constexpr int32_t kHiragana = 45;
inline constexpr int32_t kKatakana = 46;
inline constexpr int32_t kWideLetter = 47;       // Hangul, Hanja, Cyrillic
inline constexpr int32_t kWideComma = 48;        // 、 ，
inline constexpr int32_t kWideFullStop = 49;     // ．
inline constexpr int32_t kWideOpenSingle = 50;   // ‘
inline constexpr int32_t kWideOpenDouble = 51;   // “
inline constexpr int32_t kWideCloseSingle = 52;  // ’
inline constexpr int32_t kWideCloseDouble = 53;  // ”
inline constexpr int32_t kWideDash = 54;         // ― ＝
inline constexpr int32_t kWideMiddleDot = 55;    // no CP949 member
inline constexpr int32_t kWideMarkSymbol = 56;  // ＊ ＠ § ☆ ★ ○ ● ◎ ◇ ◆ □ ■ △ ▲ ▽ ▼ ※
inline constexpr int32_t kWideSentenceMark = 58;  // 。 ： ； ？ ！
inline constexpr int32_t kWideOther = 59;
inline constexpr int32_t kWideOpenFirst = 63;  // （ 〔 ［ ｛ 〈 《 「 『 【 are 63 to 71
inline constexpr int32_t kWideOpenLast = 71;
inline constexpr int32_t kWideCloseFirst = 83;  // the closing ones 83 to 91
inline constexpr int32_t kWideCloseLast = 91;

// Backslash escapes.
inline constexpr int32_t kEscOpenTag = 101;     // "\["
inline constexpr int32_t kEscOpenBrace = 102;   // "\{"
inline constexpr int32_t kEscCloseTag = 103;    // "\]"
inline constexpr int32_t kEscCloseBrace = 104;  // "\}"
inline constexpr int32_t kEscBreak = 105;       // "\|"
inline constexpr int32_t kEscLinkEnd = 106;     // "\[</A>\]" or "\[</a>\]"
inline constexpr int32_t kEscOther = 109;       // "\" and another printable byte

inline constexpr bool IsDoubleByte(int32_t c) {
  return c >= kWideBlank && c <= kWideCloseLast;
}
inline constexpr bool IsOpening(int32_t c) { return c >= kOpenParen && c <= kOpenAngle; }
inline constexpr bool IsClosing(int32_t c) {
  return c >= kCloseParen && c <= kCloseAngle;
}
inline constexpr bool IsWideClosing(int32_t c) {
  return c == kWideCloseSingle || c == kWideCloseDouble ||
         (c >= kWideCloseFirst && c <= kWideCloseLast);
}

// Bytes taken by the character at |p| whose class is |c| (at least 1 before the
// end of the text).
size_t CharLength(const char* p, int32_t c);

}  // namespace split_class

// The splitter's class of the character at |p|.
int32_t CharClassAt(const char* p);

#endif  // VELL_ENGINE_TEXT_SPLIT_CHAR_CLASS_H_
