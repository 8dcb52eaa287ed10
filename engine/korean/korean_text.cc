#include "engine/korean/korean_text.h"

#include <string>

#include "platform/dbcs.h"
#include "platform/text_encoding.h"

namespace korean_text {
namespace {

constexpr char32_t kFirstSyllable = 0xAC00;
constexpr char32_t kLastSyllable = 0xD7A3;
constexpr int kVowels = 21;
constexpr int kFinals = 28;

// The code point of the single Hangul syllable at |syllable|; 0 for anything
// else.
char32_t SyllableCodePoint(const char* syllable) {
  if (!dbcs::IsLeadByte(syllable[0]) || syllable[1] == '\0') return 0;
  std::string utf8;
  if (!text_encoding::Cp949ToUtf8(std::string_view(syllable, 2), &utf8).ok ||
      utf8.size() != 3)
    return 0;
  auto b = [&utf8](int i) {
    return static_cast<char32_t>(static_cast<uint8_t>(utf8[i]));
  };
  char32_t c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return c >= kFirstSyllable && c <= kLastSyllable ? c : 0;
}

}  // namespace

const char* LastChar(const char* text) {
  const char* last = text;
  for (const char* p = text; *p != '\0'; p = dbcs::NextChar(p)) last = p;
  return last;
}

const char* CharBefore(const char* text, const char* at) {
  const char* before = nullptr;
  for (const char* p = text; *p != '\0' && p < at; p = dbcs::NextChar(p)) before = p;
  return before;
}

size_t CharCount(const char* text) {
  size_t n = 0;
  for (const char* p = text; *p != '\0'; p = dbcs::NextChar(p)) ++n;
  return n;
}

bool IsDoubleByte(const char* at) { return dbcs::IsLeadByte(at[0]) && at[1] != '\0'; }

size_t CutAtCharacter(const char* text, size_t length, size_t limit) {
  size_t end = limit < length ? limit : length;
  size_t at = 0;
  while (at < end) {
    size_t width = dbcs::IsLeadByte(text[at]) ? 2 : 1;
    if (at + width > end) break;
    at += width;
  }
  return at;
}

bool Append(char* buffer, size_t capacity, std::string_view piece) {
  size_t length = std::strlen(buffer);
  if (length + piece.size() + 1 > capacity) return false;
  std::memcpy(buffer + length, piece.data(), piece.size());
  buffer[length + piece.size()] = '\0';
  return true;
}

bool ReplaceTail(char* buffer, size_t capacity, char* from, std::string_view piece) {
  auto at = static_cast<size_t>(from - buffer);
  if (at + piece.size() + 1 > capacity) return false;
  std::memmove(from, piece.data(), piece.size());
  from[piece.size()] = '\0';
  return true;
}

bool EndsWith(const char* text, std::string_view suffix) {
  size_t length = std::strlen(text);
  if (suffix.size() > length) return false;
  size_t at = length - suffix.size();
  return std::memcmp(text + at, suffix.data(), suffix.size()) == 0 &&
         dbcs::IsCharStart(text, at);
}

bool SyllableParts(const char* syllable, int* initial, int* vowel, int* final_consonant) {
  char32_t c = SyllableCodePoint(syllable);
  if (c == 0) return false;
  int index = static_cast<int>(c - kFirstSyllable);
  *initial = index / (kVowels * kFinals);
  *vowel = index / kFinals % kVowels;
  *final_consonant = index % kFinals;
  return true;
}

bool RebuildSyllable(char* syllable, int vowel, int final_consonant) {
  int initial = 0;
  int old_vowel = 0;
  int old_final = 0;
  if (!SyllableParts(syllable, &initial, &old_vowel, &old_final)) return false;
  if (vowel < 0 || vowel >= kVowels || final_consonant < 0 || final_consonant >= kFinals)
    return false;
  char32_t c = kFirstSyllable + (initial * kVowels + vowel) * kFinals + final_consonant;
  std::string utf8;
  utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
  utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
  utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  std::string cp949;
  if (!text_encoding::Utf8ToCp949(utf8, &cp949).ok || cp949.size() != 2) return false;
  syllable[0] = cp949[0];
  syllable[1] = cp949[1];
  return true;
}

}  // namespace korean_text
