/*
 * Gives the class number the splitter's rules use for the character at a text position, and the
 * number of bytes that character spans. CharClassAt tests, in order: NUL and newline, tab, bytes
 * below '!', CP949 double-byte pairs (exact punctuation codes, then code ranges), other high
 * bytes, backslash escapes and plain ASCII. CharLength turns a class back into a byte count. Lone
 * high bytes, and lead bytes without a trail, follow the split rules' lone_high_byte_is_blank
 * setting.
 */
#include "engine/text/split_char_class.h"

#include <cstring>

#include "engine/text/split_rules.h"
#include "platform/dbcs.h"

using namespace split_class;

namespace {

// Single punctuation characters of CP949, each with its class.  The codes are
// those of the characters the splitter's rules name (the ideographic space,
// the full-width stops and marks, dashes, quotes and brackets).
struct WideCode {
  uint16_t code;
  uint8_t cls;
};
// A closing bracket's class is its opening bracket's class plus 20: 〔 is 64 and 〕 is 84.
constexpr WideCode kWidePunctuation[] = {
    {0xA1A1, kWideBlank},         // ideographic space
    {0xA1A2, kWideComma},         // 、
    {0xA1A3, kWideSentenceMark},  // 。
    {0xA1AA, kWideDash},          // ―
    {0xA1AE, kWideOpenSingle},    // ‘
    {0xA1AF, kWideCloseSingle},   // ’
    {0xA1B0, kWideOpenDouble},    // “
    {0xA1B1, kWideCloseDouble},   // ”
    {0xA1B2, 64},                 // 〔
    {0xA1B3, 84},                 // 〕
    {0xA1B4, 67},                 // 〈
    {0xA1B5, 87},                 // 〉
    {0xA1B6, 68},                 // 《
    {0xA1B7, 88},                 // 》
    {0xA1B8, 69},                 // 「
    {0xA1B9, 89},                 // 」
    {0xA1BA, 70},                 // 『
    {0xA1BB, 90},                 // 』
    {0xA1BC, 71},                 // 【
    {0xA1BD, 91},                 // 】
    {0xA3A1, kWideSentenceMark},  // ！
    {0xA3A8, 63},                 // （
    {0xA3A9, 83},                 // ）
    {0xA3AA, kWideMarkSymbol},    // ＊
    {0xA3AC, kWideComma},         // ，
    {0xA3AE, kWideFullStop},      // ．
    {0xA3BA, kWideSentenceMark},  // ：
    {0xA3BB, kWideSentenceMark},  // ；
    {0xA3BD, kWideDash},          // ＝
    {0xA3BF, kWideSentenceMark},  // ？
    {0xA3C0, kWideMarkSymbol},    // ＠
    {0xA3DB, 65},                 // ［
    {0xA3DD, 85},                 // ］
    {0xA3FB, 66},                 // ｛
    {0xA3FD, 86},                 // ｝
};

// Ranges of CP949 codes (lead and trail bytes each within bounds).
struct WideRange {
  uint8_t lead_first, lead_last, trail_first, trail_last;
  uint8_t cls;
};
// These ranges are tried only after kWidePunctuation, and the first range that holds both bytes
// wins; no punctuation code falls in the last two rows.
constexpr WideRange kWideRanges[] = {
    {0xA1, 0xA1, 0xD7, 0xE5, kWideMarkSymbol},  // § ※ ☆ ★ ○ ● ◎ ◇ ◆ □ ■ △ ▲ ▽ ▼
    {0xA3, 0xA3, 0xB0, 0xB9, kWideDigit},   // ０-９
    {0xA3, 0xA3, 0xC1, 0xDA, kWideUpper},   // Ａ-Ｚ
    {0xA3, 0xA3, 0xE1, 0xFA, kWideLower},   // ａ-ｚ
    {0xAA, 0xAA, 0xA1, 0xF3, kHiragana},    // ぁ-ん
    {0xAB, 0xAB, 0xA1, 0xF6, kKatakana},    // ァ-ヶ
    {0xAC, 0xAC, 0xA1, 0xC1, kWideLetter},  // Cyrillic capitals
    {0xAC, 0xAC, 0xD1, 0xF1, kWideLetter},  // Cyrillic small letters
    {0xB0, 0xC8, 0xA1, 0xFE, kWideLetter},  // Hangul syllables
    {0xCA, 0xFD, 0xA1, 0xFE, kWideLetter},  // Hanja
    {0x81, 0xA0, 0x41, 0xFE, kWideLetter},  // Hangul syllables of the extension
    {0xA1, 0xC6, 0x41, 0xA0, kWideLetter},  // ... continued below the KS X 1001 rows
};

int32_t WideClass(unsigned char lead, unsigned char trail) {
  uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
  for (const WideCode& w : kWidePunctuation)
    if (w.code == code) return w.cls;
  for (const WideRange& r : kWideRanges) {
    if (lead >= r.lead_first && lead <= r.lead_last && trail >= r.trail_first &&
        trail <= r.trail_last)
      return r.cls;
  }
  return kWideOther;
}

int32_t AsciiClass(unsigned char c) {
  if (c >= '0' && c <= '9') return kDigit;
  if (c >= 'A' && c <= 'Z') return kUpper;
  if (c >= 'a' && c <= 'z') return kLower;
  switch (c) {
    case ',':
      return kComma;
    case '.':
      return kPeriod;
    case '\'':
      return kApostrophe;
    case '`':
      return kGrave;
    case '"':
      return kDoubleQuote;
    case '-':
    case '=':
    case '_':
      return kRule;
    case '#':
    case '*':
    case '+':
      return kSign;
    case '$':
    case '%':
    case '&':
    case '/':
      return kSymbol;
    case '!':
    case ':':
    case ';':
    case '?':
      return kMark;
    case '(':
      return kOpenParen;
    case '[':
      return kOpenSquare;
    case '{':
      return kOpenCurly;
    case '<':
      return kOpenAngle;
    case ')':
      return kCloseParen;
    case ']':
      return kCloseSquare;
    case '}':
      return kCloseCurly;
    case '>':
      return kCloseAngle;
    default:
      return kOther;
  }
}

bool IsLinkEnd(const char* p) {
  // The closing anchor tag in either case, wrapped in markup escapes, is one class spanning 8
  // bytes.
  return std::strncmp(p, "\\[</A>\\]", 8) == 0 || std::strncmp(p, "\\[</a>\\]", 8) == 0;
}

int32_t EscapeClass(const char* p) {
  unsigned char next = static_cast<unsigned char>(p[1]);
  switch (next) {
    case '[':
      return IsLinkEnd(p) ? kEscLinkEnd : kEscOpenTag;
    case '{':
      return kEscOpenBrace;
    case ']':
      return kEscCloseTag;
    case '}':
      return kEscCloseBrace;
    case '|':
      return kEscBreak;
    default:
      // A backslash before a blank, control or high byte is a lone one-byte kOther, and the next
      // byte is classed by itself.
      return next > ' ' && next < 0x7F ? kEscOther : kOther;
  }
}

// CP949 trail bytes are 0x41 and above; a lead byte before anything else
// stands alone, so that a newline or the end of the text is never swallowed.
bool IsTrailByte(unsigned char c) { return c >= 0x41 && c != 0xFF; }

}  // namespace

int32_t CharClassAt(const char* p) {
  unsigned char c = static_cast<unsigned char>(p[0]);
  if (c == '\0' || c == '\n') return kEnd;
  if (c == '\t') return kTab;
  // Control bytes other than tab, newline and NUL count as blanks, along with the space.
  if (c < '!') return kBlank;
  if (dbcs::IsLeadByte(c)) {
    unsigned char trail = static_cast<unsigned char>(p[1]);
    // Trail bytes start at 0x41, so a lead byte before a newline, NUL or blank is classed alone
    // and does not take the line end with it.
    if (IsTrailByte(trail)) return WideClass(c, trail);
    return CurrentSplitRules().lone_high_byte_is_blank ? kBlank : kOther;
  }
  if (c >= 0x80 && CurrentSplitRules().lone_high_byte_is_blank) return kBlank;
  // 0x7F, and any high byte the rules do not make blank, is kOther.
  if (c >= 0x7F) return kOther;
  if (c == '\\') return EscapeClass(p);
  return AsciiClass(c);
}

namespace split_class {

size_t CharLength(const char* p, int32_t c) {
  // A newline is one byte to step over; NUL spans 0 bytes, being the end of the text.
  if (c == kEnd) return p[0] == '\0' ? 0 : 1;
  if (IsDoubleByte(c)) return 2;
  // This is tested before the range check below, since kEscLinkEnd lies among the escapes (101 to
  // 109) yet spans all of "\[</A>\]"; the other escapes span the backslash and one byte.
  if (c == kEscLinkEnd) return 8;
  if (c >= kEscOpenTag) return 2;
  return 1;
}

}  // namespace split_class
