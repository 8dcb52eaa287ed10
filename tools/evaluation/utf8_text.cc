/*
 * Converts between UTF-8 bytes and code points, and uses the decoded text to find Hangul words and
 * "~" placeholders. CodePoints calls the private decoder Next until the input is used up, and
 * Encode writes code points back as UTF-8. HangulWords and HasPlaceholder both decode first, then
 * classify each code point with IsSpace, IsWordChar and IsHangulSyllable.
 */
#include "tools/evaluation/utf8_text.h"

namespace utf8_text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the sequence at |i|; advances |i| past it.
char32_t Next(std::string_view s, size_t* i) {
  unsigned char b = static_cast<unsigned char>(s[*i]);
  if (b < 0x80) {
    ++*i;
    return b;
  }
  // The high bits of the lead byte give the count of continuation bytes: 110xxxxx one, 1110xxxx
  // two, 11110xxx three; a continuation byte or 0xF8..0xFF as lead gives 0.
  size_t extra = (b & 0xE0) == 0xC0   ? 1
                 : (b & 0xF0) == 0xE0 ? 2
                 : (b & 0xF8) == 0xF0 ? 3
                                      : 0;
  // A bad lead, or a sequence cut off by the end of the text, uses up one byte only, so decoding
  // goes on at the next byte.
  if (extra == 0 || *i + extra >= s.size()) {
    ++*i;
    return kReplacement;
  }
  // 0x3F >> extra keeps the payload bits of the lead; for E2 82 AC this is 0xE2 & 0x0F = 2, and
  // two six-bit steps give 0x20AC.
  char32_t c = b & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    unsigned char t = static_cast<unsigned char>(s[*i + k]);
    if ((t & 0xC0) != 0x80) {
      ++*i;
      return kReplacement;
    }
    c = (c << 6) | (t & 0x3F);
  }
  *i += extra + 1;
  return c;
}

bool IsWordChar(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  // Past ASCII, Hangul syllables, the jamo U+3131..U+318E and all of U+00C0..U+1FFF count as word
  // characters, so trimming never strips them.
  return IsHangulSyllable(c) || (c >= 0x3131 && c <= 0x318E) || (c >= 0xC0 && c < 0x2000);
}

}  // namespace

std::u32string CodePoints(std::string_view utf8) {
  std::u32string out;
  size_t i = 0;
  while (i < utf8.size()) out.push_back(Next(utf8, &i));
  return out;
}

std::string Encode(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' ||
         c == 0x3000;
}

bool IsHangulSyllable(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

std::vector<std::string> HangulWords(std::string_view utf8) {
  std::vector<std::string> words;
  std::u32string text = CodePoints(utf8);
  size_t i = 0;
  // Each pass takes the next non-blank run [i, end), trims non-word characters off both ends into
  // [first, last), and keeps the piece only if it is non-empty and all Hangul syllables.
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    size_t end = i;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    size_t first = i, last = end;
    while (first < last && !IsWordChar(text[first])) ++first;
    while (last > first && !IsWordChar(text[last - 1])) --last;
    bool hangul = first < last;
    for (size_t k = first; k < last && hangul; ++k) hangul = IsHangulSyllable(text[k]);
    if (hangul)
      words.push_back(Encode(std::u32string_view(text).substr(first, last - first)));
    i = end;
  }
  return words;
}

bool HasPlaceholder(std::string_view utf8) {
  std::u32string text = CodePoints(utf8);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != U'~') continue;
    // Either end of the string counts as a blank, so a "~" standing alone is a placeholder.
    char32_t before = i > 0 ? text[i - 1] : U' ';
    char32_t after = i + 1 < text.size() ? text[i + 1] : U' ';
    if (IsHangulSyllable(before) || IsHangulSyllable(after)) return true;
    if (IsSpace(before) && IsSpace(after)) return true;
  }
  return false;
}

}  // namespace utf8_text
