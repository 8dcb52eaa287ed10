#include "engine/korean/korean_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text_encoding.h"

namespace {

// The syllable's parts as the Unicode code point of its CP949 code gives
// them, converted on their own; false for a code that is no syllable.
bool PartsByConversion(const char* code, int* initial, int* vowel, int* final_consonant) {
  std::string utf8;
  if (!text_encoding::Cp949ToUtf8(std::string_view(code, 2), &utf8).ok ||
      utf8.size() != 3)
    return false;
  auto b = [&utf8](int i) {
    return static_cast<char32_t>(static_cast<uint8_t>(utf8[i]));
  };
  char32_t c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  if (c < 0xAC00 || c > 0xD7A3) return false;
  int index = static_cast<int>(c - 0xAC00);
  *initial = index / (21 * 28);
  *vowel = index / 28 % 21;
  *final_consonant = index % 28;
  return true;
}

// Every two-byte code of CP949 gives the parts that its own conversion
// gives: the 11,172 syllables theirs, every other character none.
TEST(SyllableParts, EveryCodeAsItsConversion) {
  int syllables = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x41; trail <= 0xFE; ++trail) {
      const char code[3] = {static_cast<char>(lead), static_cast<char>(trail), '\0'};
      int want[3] = {-1, -1, -1};
      int got[3] = {-1, -1, -1};
      bool expected = PartsByConversion(code, &want[0], &want[1], &want[2]);
      bool found = korean_text::SyllableParts(code, &got[0], &got[1], &got[2]);
      ASSERT_EQ(expected, found) << std::hex << lead << " " << trail;
      if (!expected) continue;
      ++syllables;
      EXPECT_EQ(want[0], got[0]);
      EXPECT_EQ(want[1], got[1]);
      EXPECT_EQ(want[2], got[2]);
    }
  }
  EXPECT_EQ(11172, syllables);
}

TEST(SyllableParts, OtherCharactersHaveNone) {
  int i = 0;
  int v = 0;
  int f = 0;
  EXPECT_FALSE(korean_text::SyllableParts("a", &i, &v, &f));
  EXPECT_FALSE(korean_text::SyllableParts("", &i, &v, &f));
  // A lead byte at the end of the text.
  const char lone[2] = {static_cast<char>(0xB0), '\0'};
  EXPECT_FALSE(korean_text::SyllableParts(lone, &i, &v, &f));
  // A jamo is no syllable.
  EXPECT_FALSE(
      korean_text::SyllableParts(text_encoding::Cp949("ㄱ").c_str(), &i, &v, &f));
}

TEST(RebuildSyllable, ChangesVowelAndFinalAndKeepsTheInitial) {
  struct Row {
    const char* syllable;
    int vowel;
    int final_consonant;
    const char* expected;
  };
  const Row rows[] = {
      {"가", 4, 0, "거"},                             // ㅏ to ㅓ
      {"하", 1, 0, "해"},                             // ㅏ to ㅐ
      {"먹", 4, korean_text::kFinalNone, "머"},       // the final dropped
      {"가", 0, korean_text::kFinalRieul, "갈"},      // a final added
      {"힣", 20, 27, "힣"},                           // the last syllable
      {"돕", 8, korean_text::kFinalSsangSiot, "돘"},  // a syllable outside KS X 1001
  };
  for (const Row& r : rows) {
    std::string s = text_encoding::Cp949(r.syllable);
    ASSERT_TRUE(korean_text::RebuildSyllable(s.data(), r.vowel, r.final_consonant))
        << r.syllable;
    EXPECT_EQ(r.expected, text_encoding::Utf8(s)) << r.syllable;
  }
  std::string s = text_encoding::Cp949("가");
  EXPECT_FALSE(korean_text::RebuildSyllable(s.data(), 21, 0));
  EXPECT_FALSE(korean_text::RebuildSyllable(s.data(), 0, 28));
  EXPECT_EQ("가", text_encoding::Utf8(s));
}

}  // namespace
