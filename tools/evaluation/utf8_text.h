// Small UTF-8 helpers of the evaluation: code points, white space and the
// Hangul words of a Korean text.

#ifndef VELL_TOOLS_EVALUATION_UTF8_TEXT_H_
#define VELL_TOOLS_EVALUATION_UTF8_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

namespace utf8_text {

// The code points of |utf8|; a byte that opens no valid sequence becomes
// U+FFFD and the decoding goes on at the next byte.
std::u32string CodePoints(std::string_view utf8);
std::string Encode(std::u32string_view text);

// ASCII blanks, tabs, line ends and the ideographic space U+3000.
bool IsSpace(char32_t c);
// A precomposed Hangul syllable, U+AC00 to U+D7A3.
bool IsHangulSyllable(char32_t c);

// The Hangul words of a text: split at white space, punctuation stripped
// from both ends of each piece (anything that is neither a letter, a digit
// nor a Hangul syllable), and kept only when what is left is Hangul
// syllables alone.  "1990년에" and "C로" are not Hangul words; "학교에," is
// the word "학교에".
std::vector<std::string> HangulWords(std::string_view utf8);

// Whether a translation holds a "~" that stands for a word of a dictionary
// text's pattern (어떤 ~도 없는, 자식~) rather than a sign the source gave:
// a "~" beside a Hangul syllable or alone between blanks.  A home folder
// ("~/bin", "~user") and a range between numbers ("10~20") are not one.
bool HasPlaceholder(std::string_view utf8);

}  // namespace utf8_text

#endif  // VELL_TOOLS_EVALUATION_UTF8_TEXT_H_
