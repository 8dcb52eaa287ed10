#include "lexicon/base/width_map.h"
#include "platform/ascii.h"

#include <cstdint>

namespace {

// Letters and digits: 0xA380 + the ASCII code.
constexpr unsigned char kFullWidthLead = 0xA3;

// The codes read as one punctuation character; unused places are 0.
struct PunctuationCodes {
  char ascii;
  uint16_t codes[3];
};

// clang-format off
constexpr PunctuationCodes kPunctuation[] = {
    {' ',  {0xA1A1}},                  // ideographic space
    {'!',  {0xA3A1}},
    {'"',  {0xA1A7, 0xA1B0, 0xA1B1}},  // diaeresis, curly double quotes
    {'#',  {0xA3A3}},
    {'$',  {0xA3A4}},
    {'%',  {0xA3A5}},
    {'&',  {0xA3A6}},
    {'\'', {0xA2A5, 0xA1AF}},          // acute accent, right single quote
    {'(',  {0xA3A8}},
    {')',  {0xA3A9}},
    {'*',  {0xA3AA}},
    {'+',  {0xA3AB}},
    {',',  {0xA3AC}},
    {'-',  {0xA1AA}},                  // horizontal bar
    {'.',  {0xA3AE}},
    {'/',  {0xA3AF}},
    {':',  {0xA3BA}},
    {';',  {0xA3BB}},
    {'<',  {0xA3BC, 0xA1B4}},          // angle bracket
    {'=',  {0xA3BD}},
    {'>',  {0xA3BE, 0xA1B5}},
    {'?',  {0xA3BF}},
    {'@',  {0xA3C0}},
    {'[',  {0xA1B2, 0xA3DB}},          // tortoise-shell bracket
    {'\\', {0xA1CD, 0xA1AC}},          // yen sign, full-width backslash
    {']',  {0xA1B3, 0xA3DD}},
    {'^',  {0xA3DE}},
    {'_',  {0xA3DF}},
    {'`',  {0xA3E0, 0xA1AE}},          // left single quote
    {'{',  {0xA3FB}},
    {'|',  {0xA3FC}},
    {'}',  {0xA3FD}},
    {'~',  {0xA3FE}},                  // macron
};
// clang-format on

using ascii::IsDigit;
using ascii::IsLetter;

}  // namespace

char FullToHalfWidth(unsigned char lead, unsigned char trail) {
  if (lead == kFullWidthLead) {
    auto c = static_cast<unsigned char>(trail - 0x80);
    if (trail >= 0x80 && (IsDigit(c) || IsLetter(c))) return static_cast<char>(c);
  }
  uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
  for (const auto& p : kPunctuation) {
    for (uint16_t c : p.codes) {
      if (c != 0 && c == code) return p.ascii;
    }
  }
  return 0;
}
