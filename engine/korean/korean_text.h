// Small pieces that the Korean word-form, particle and output modules share:
// stepping through CP949 text by characters (always from the start of the
// text, so that a trail byte is never taken for a lead byte), appending to a
// caller's buffer of fixed capacity, and a syllable's vowel and final consonant.

#ifndef VELL_ENGINE_KOREAN_KOREAN_TEXT_H_
#define VELL_ENGINE_KOREAN_KOREAN_TEXT_H_

#include <cstddef>
#include <cstring>
#include <string_view>

namespace korean_text {

// The start of the last character of |text|, found by stepping from the start;
// |text| itself when the text is empty.
const char* LastChar(const char* text);

// The start of the character before the one at |at| (|at| a character start of
// |text|); null when |at| is the first.
const char* CharBefore(const char* text, const char* at);

// The number of characters of |text|.
size_t CharCount(const char* text);

// True when the character at |at| is a two-byte character (it may be a
// syllable; the syllable operations tell).
bool IsDoubleByte(const char* at);

// The length of the longest prefix of the |length| bytes of |text| that is at
// most |limit| bytes and does not end inside a two-byte character (a lead
// byte whose trail byte lies beyond is left out).
size_t CutAtCharacter(const char* text, size_t length, size_t limit);

// Appends |piece| to the NUL-terminated |buffer| of |capacity| bytes.  A
// piece that does not fit whole is not written: false.
bool Append(char* buffer, size_t capacity, std::string_view piece);

// Copies |text| into |buffer| of |capacity| bytes, cut after capacity - 1
// bytes as snprintf(buffer, capacity, "%s", text) cuts it, without reading
// the text past that.
inline void CopyText(char* buffer, size_t capacity, const char* text) {
  if (capacity == 0) return;
  size_t length = strnlen(text, capacity - 1);
  std::memmove(buffer, text, length);
  buffer[length] = '\0';
}

// Replaces the text from |from| (a position in |buffer|) to the end by
// |piece|; false, and the buffer unchanged, when it does not fit.
bool ReplaceTail(char* buffer, size_t capacity, char* from, std::string_view piece);

// True when |text| ends with |suffix| on a character boundary.
bool EndsWith(const char* text, std::string_view suffix);

// True when |text| begins with |prefix|.
inline bool StartsWith(const char* text, std::string_view prefix) {
  return std::strncmp(text, prefix.data(), prefix.size()) == 0;
}

// The Unicode jamo indices of the Hangul syllable at |syllable| (initial
// 0-18, vowel 0-20, final 0-27, in Unicode order); false for any other
// character.
bool SyllableParts(const char* syllable, int* initial, int* vowel, int* final_consonant);

// Writes over the syllable at |syllable| the syllable of the same initial with
// the Unicode vowel index |vowel| and final index |final_consonant|; false,
// and the bytes unchanged, when |syllable| is not a Hangul syllable.
bool RebuildSyllable(char* syllable, int vowel, int final_consonant);

// Unicode final indices used by the word forms.
inline constexpr int kFinalNone = 0;
inline constexpr int kFinalRieul = 8;       // ㄹ
inline constexpr int kFinalBieup = 17;      // ㅂ
inline constexpr int kFinalSiot = 19;       // ㅅ
inline constexpr int kFinalSsangSiot = 20;  // ㅆ

// Unicode vowel indices used by the word forms.
inline constexpr int kUnicodeVowelAe = 1;   // ㅐ
inline constexpr int kUnicodeVowelYa = 2;   // ㅑ
inline constexpr int kUnicodeVowelYae = 3;  // ㅒ
inline constexpr int kUnicodeVowelEo = 4;   // ㅓ
inline constexpr int kUnicodeVowelE = 5;    // ㅔ
inline constexpr int kUnicodeVowelYeo = 6;  // ㅕ
inline constexpr int kUnicodeVowelYe = 7;   // ㅖ

}  // namespace korean_text

#endif  // VELL_ENGINE_KOREAN_KOREAN_TEXT_H_
