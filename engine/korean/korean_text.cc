/*
 * Implements the CP949 helpers declared in korean_text.h: stepping through characters with dbcs
 * from the start of a text, bounded writes into caller buffers, and splitting and rebuilding
 * Hangul syllables. Syllable lookups go through a table built on first use by converting all 11172
 * syllables in one call. When that build fails, each syllable is converted alone through
 * text_encoding. SyllableParts and RebuildSyllable both rely on the Unicode layout, where index =
 * (initial * 21 + vowel) * 28 + final.
 */
#include "engine/korean/korean_text.h"

#include <cstdint>
#include <string>

#include "platform/dbcs.h"
#include "platform/text_encoding.h"

namespace korean_text {
namespace {

constexpr char32_t kFirstSyllable = 0xAC00;
constexpr char32_t kLastSyllable = 0xD7A3;
constexpr int kVowels = 21;
constexpr int kFinals = 28;

// 0xD7A3 - 0xAC00 + 1 = 11172 syllables, one table slot each.
constexpr int kSyllables = kLastSyllable - kFirstSyllable + 1;

// The CP949 code of every Hangul syllable and back, made once by a single
// conversion of all of them; the word forms ask for a syllable's parts many
// times for every sentence.
struct SyllableCodes {
  // Stays false when the bulk conversion fails or gives an unexpected shape; callers then convert
  // one syllable at a time.
  bool ready = false;
  // By (lead byte - 0x80) * 256 + trail byte: the syllable's index plus 1,
  // 0 for any other character.
  uint16_t index_of[0x80 * 0x100] = {};
  // By syllable index: the two CP949 bytes, lead byte high.
  uint16_t code_of[kSyllables] = {};
};

SyllableCodes MakeSyllableCodes() {
  SyllableCodes t;
  std::string utf8;
  utf8.reserve(3 * kSyllables);
  // Every syllable lies in U+0800-U+FFFF, so it takes three UTF-8 bytes; for example, U+AC00
  // becomes EA B0 80.
  for (char32_t c = kFirstSyllable; c <= kLastSyllable; ++c) {
    utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
    utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  std::string cp949;
  // Each syllable must come out as exactly two bytes, or position 2*i would not belong to syllable
  // i.
  if (!text_encoding::Utf8ToCp949(utf8, &cp949).ok || cp949.size() != 2 * kSyllables)
    return t;
  for (int i = 0; i < kSyllables; ++i) {
    auto lead = static_cast<uint8_t>(cp949[2 * i]);
    auto trail = static_cast<uint8_t>(cp949[2 * i + 1]);
    // A single-byte result would break the index arithmetic, so the whole table is dropped and
    // left not ready.
    if (lead < 0x80) return SyllableCodes{};
    t.index_of[(lead - 0x80) * 0x100 + trail] = static_cast<uint16_t>(i + 1);
    t.code_of[i] = static_cast<uint16_t>(lead << 8 | trail);
  }
  t.ready = true;
  return t;
}

const SyllableCodes& TheSyllableCodes() {
  // A function-local static is built once, on the first call, even when first calls run
  // concurrently.
  static const SyllableCodes codes = MakeSyllableCodes();
  return codes;
}

// The code point of the single Hangul syllable at |syllable|, converted one
// at a time; 0 for anything else.
char32_t ConvertedCodePoint(const char* syllable) {
  std::string utf8;
  if (!text_encoding::Cp949ToUtf8(std::string_view(syllable, 2), &utf8).ok ||
      utf8.size() != 3)
    return 0;
  auto b = [&utf8](int i) {
    return static_cast<char32_t>(static_cast<uint8_t>(utf8[i]));
  };
  // Decodes a three-byte UTF-8 sequence: four bits from the first byte and six from each of the
  // others.
  char32_t c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return c >= kFirstSyllable && c <= kLastSyllable ? c : 0;
}

// The code point of the single Hangul syllable at |syllable|; 0 for anything
// else.
char32_t SyllableCodePoint(const char* syllable) {
  // A trail byte is required so that the lookup never reads the NUL as the second byte.
  if (!dbcs::IsLeadByte(syllable[0]) || syllable[1] == '\0') return 0;
  const SyllableCodes& codes = TheSyllableCodes();
  if (!codes.ready) return ConvertedCodePoint(syllable);
  auto lead = static_cast<uint8_t>(syllable[0]);
  auto trail = static_cast<uint8_t>(syllable[1]);
  if (lead < 0x80) return 0;
  uint16_t index = codes.index_of[(lead - 0x80) * 0x100 + trail];
  // Slots hold index + 1, so 0 marks a code that is no syllable; a stored 1 gives U+AC00.
  return index == 0 ? 0 : kFirstSyllable + index - 1;
}

}  // namespace

const char* LastChar(const char* text) {
  const char* last = text;
  for (const char* p = text; *p != '\0'; p = dbcs::NextChar(p)) last = p;
  return last;
}

const char* CharBefore(const char* text, const char* at) {
  const char* before = nullptr;
  // The loop stops at |at|, so it keeps the last start before it; when |at| == |text| the loop
  // never runs and the result stays null.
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
    // A lead byte whose trail falls past |end| is left out; for example, "a\xB0\xA1" with limit 2
    // gives 1.
    if (at + width > end) break;
    at += width;
  }
  return at;
}

bool Append(char* buffer, size_t capacity, std::string_view piece) {
  size_t length = std::strlen(buffer);
  // The +1 reserves room for the NUL; when the piece does not fit, nothing is written.
  if (length + piece.size() + 1 > capacity) return false;
  std::memcpy(buffer + length, piece.data(), piece.size());
  buffer[length + piece.size()] = '\0';
  return true;
}

bool ReplaceTail(char* buffer, size_t capacity, char* from, std::string_view piece) {
  auto at = static_cast<size_t>(from - buffer);
  // Capacity is counted from the buffer start, not from |from|; memmove allows a piece that lies
  // inside the buffer.
  if (at + piece.size() + 1 > capacity) return false;
  std::memmove(from, piece.data(), piece.size());
  from[piece.size()] = '\0';
  return true;
}

bool EndsWith(const char* text, std::string_view suffix) {
  size_t length = std::strlen(text);
  if (suffix.size() > length) return false;
  size_t at = length - suffix.size();
  // A match that begins on a trail byte is rejected, because the bytes would belong to a different
  // character.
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
  // The new parts are range-checked only after the old syllable proved to be Hangul; the initial
  // is kept.
  if (vowel < 0 || vowel >= kVowels || final_consonant < 0 || final_consonant >= kFinals)
    return false;
  // For 먹 with vowel 4 and final 20, this gives (6 * 21 + 4) * 28 + 20 = 3660 past U+AC00.
  char32_t c = kFirstSyllable + (initial * kVowels + vowel) * kFinals + final_consonant;
  const SyllableCodes& codes = TheSyllableCodes();
  if (codes.ready) {
    uint16_t code = codes.code_of[c - kFirstSyllable];
    syllable[0] = static_cast<char>(code >> 8);
    syllable[1] = static_cast<char>(code & 0xFF);
    return true;
  }
  // Without the table, the single syllable is encoded by hand and converted on its own.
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
