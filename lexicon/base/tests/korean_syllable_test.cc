/*
 * Checks the Hangul syllable helpers on CP949 text: the vowel number of an open syllable, adding
 * or removing a final consonant by table, bright-vowel tests, moving a syllable between vowel
 * rows, the stem test and table setup. Inputs are written in UTF-8 and go through Cp949, and
 * results come back through Utf8. The sweeps compare all 11172 syllables (19 initials × 21 vowels
 * × 28 finals) against Unicode arithmetic, where a syllable's offset from 0xAC00 is (initial × 21
 * + vowel) × 28 + final.
 */
#include "lexicon/base/korean_syllable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

// Unicode arithmetic used as the independent reference of the sweeps below.
constexpr char32_t kFirst = 0xAC00;
constexpr int kCount = 11172;

// Encodes a code point from 0x800 to 0xFFFF as three UTF-8 bytes; for 0xAC00 these are 0xEA, 0xB0
// and 0x80.
std::string Utf8Of(char32_t c) {
  std::string s;
  s.push_back(static_cast<char>(0xE0 | (c >> 12)));
  s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
  s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  return s;
}

// For 0xAC08 the offset 8 gives final 8 and vowel 0 (8 / 28 % 21); a final of 0 means the syllable
// is open.
int FinalOf(char32_t c) { return (c - kFirst) % 28; }
int UnicodeVowelOf(char32_t c) { return (c - kFirst) / 28 % 21; }

// Applies |table| to the CP949 form of |utf8| and gives the result in UTF-8,
// with "=" appended when the table did not match.
std::string Apply(FinalConsonantTable table, const char* utf8) {
  std::string s = Cp949(utf8);
  // The expected strings show that a text with no match comes back unchanged, so the appended "="
  // is the only mark of the miss.
  int matched = AddFinalConsonant(s.data(), table);
  return Utf8(s) + (matched ? "" : "=");
}

std::string Map(const char* utf8, VowelRow from, VowelRow to) {
  std::string s = Cp949(utf8);
  int matched = MapVowelRow(s.data(), from, to);
  return Utf8(s) + (matched ? "" : "=");
}

TEST(KoreanSyllable, OpenSyllableVowelNumbersFollowTheVowelOrder) {
  const std::string vowels = Cp949("가갸거겨고교구규그기개걔게계괴귀긔과궈괘궤");
  // The expected numbers run from 1 to 21 in this string's vowel order, which differs from the
  // Unicode order; each syllable takes two CP949 bytes, hence the offset 2 × (v − 1).
  for (int v = 1; v <= 21; ++v) {
    EXPECT_EQ(v, OpenSyllableVowel(vowels.c_str() + 2 * (v - 1))) << v;
  }
  struct Case {
    const char* text;
    int vowel;
  } cases[] = {{"기", kVowelI},   {"와", kVowelWa}, {"각", 0}, {"a", 0},
               {"쨰", kVowelYae}, {"힣", 0},        {"ㄱ", 0}, {"", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.vowel, OpenSyllableVowel(Cp949(c.text).c_str())) << c.text;
  }
  EXPECT_EQ(0, OpenSyllableVowel("\xB0"));  // a lead byte cut off by the end
}

TEST(KoreanSyllable, AddAndRemoveFinalConsonants) {
  using T = FinalConsonantTable;
  struct Case {
    T table;
    const char* in;
    const char* out;
  } cases[] = {
      {T::kAddRieul, "가", "갈"},      {T::kAddSsangSiot, "서", "섰"},
      {T::kRemoveDigeut, "듣", "드"},  {T::kAddNieun, "가", "간"},
      {T::kAddBieup, "하", "합"},      {T::kAddSiot, "그", "긋"},
      {T::kAddHieut, "그", "긓"},      {T::kRemoveRieul, "흘", "흐"},
      {T::kRemoveNieun, "큰", "크"},   {T::kRemoveSiot, "낫", "나"},
      {T::kRemoveBieup, "돕", "도"},   {T::kAddRieul, "쀄", "쀌"},  // extension codes
      {T::kAddRieul, "각", "각="},  // already closed: not in an add table
      {T::kRemoveDigeut, "드", "드="}, {T::kRemoveBieup, "듣", "듣="},
      {T::kAddRieul, "a", "a="},       {T::kAddRieul, "ㄱ", "ㄱ="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.out, Apply(c.table, c.in))
        << c.in << " table " << static_cast<int>(c.table);
  }
}

TEST(KoreanSyllable, FinalTablesAgreeWithTheSyllableArithmeticForEverySyllable) {
  using T = FinalConsonantTable;
  struct Table {
    T table;
    int final_consonant;  // Unicode final index
    bool add;
  } tables[] = {{T::kAddNieun, 4, true},      {T::kAddRieul, 8, true},
                {T::kAddBieup, 17, true},     {T::kAddSsangSiot, 20, true},
                {T::kAddSiot, 19, true},      {T::kAddHieut, 27, true},
                {T::kRemoveDigeut, 7, false}, {T::kRemoveRieul, 8, false},
                {T::kRemoveNieun, 4, false},  {T::kRemoveSiot, 19, false},
                {T::kRemoveBieup, 17, false}};
  const std::string all = [] {
    std::string s;
    for (int i = 0; i < kCount; ++i) s += Utf8Of(kFirst + i);
    return Cp949(s);
  }();
  // Every syllable must convert to exactly two bytes, so syllable i sits at offsets 2i and 2i+1.
  ASSERT_EQ(2u * kCount, all.size());
  for (const auto& t : tables) {
    int matches = 0;
    for (int i = 0; i < kCount; ++i) {
      char32_t c = kFirst + i;
      char s[3] = {all[2 * i], all[2 * i + 1], 0};
      int matched = AddFinalConsonant(s, t.table);
      char32_t expected = c;
      // An add applies only to an open syllable and adds the final's index: 0xAC00 plus 8 gives
      // 0xAC08. A removal applies only to a syllable holding exactly that final, and subtracts it.
      if (t.add && FinalOf(c) == 0) expected = c + t.final_consonant;
      if (!t.add && FinalOf(c) == t.final_consonant) expected = c - t.final_consonant;
      // The match flag must be 1 exactly when the arithmetic changes the syllable. The bytes must
      // equal the expected syllable either way, so a call that does not match leaves them
      // untouched.
      ASSERT_EQ(expected != c, matched == 1) << Utf8Of(c) << " table " << int(t.table);
      ASSERT_EQ(Utf8Of(expected), Utf8(s)) << Utf8Of(c) << " table " << int(t.table);
      matches += matched;
    }
    // Each table matches 399 syllables: the 19 × 21 open ones for an add, or the same count
    // holding that one final for a removal.
    EXPECT_EQ(399, matches) << int(t.table);
  }
}

TEST(KoreanSyllable, BrightVowelsAreAYaAndO) {
  for (const char* s : {"잡", "야", "보", "아", "앟", "꺄", "똥", "뽀", "갂"}) {
    EXPECT_EQ(1, IsBrightSyllable(Cp949(s).c_str())) << s;
  }
  for (const char* s : {"먹", "와", "서", "요", "애", "의", "ㅏ", "a", ""}) {
    EXPECT_EQ(0, IsBrightSyllable(Cp949(s).c_str())) << s;
  }
  EXPECT_EQ(0, IsBrightSyllable("\xA4\xBF"));  // the letter ㅏ alone
  EXPECT_EQ(0, IsBrightSyllable("\xFE\xA1"));
}

TEST(KoreanSyllable, BrightnessAgreesWithTheVowelOfEverySyllable) {
  // ㅏ, ㅑ, ㅗ in Unicode vowel order.
  auto bright = [](char32_t c) {
    int v = UnicodeVowelOf(c);
    return v == 0 || v == 2 || v == 8;
  };
  std::string all;
  for (int i = 0; i < kCount; ++i) all += Utf8Of(kFirst + i);
  const std::string cp = Cp949(all);
  // Brightness depends on the vowel alone, so every initial and final combined with ㅏ, ㅑ or ㅗ must
  // give 1, and every other syllable 0.
  for (int i = 0; i < kCount; ++i) {
    char s[3] = {cp[2 * i], cp[2 * i + 1], 0};
    ASSERT_EQ(bright(kFirst + i) ? 1 : 0, IsBrightSyllable(s)) << Utf8Of(kFirst + i);
  }
}

TEST(KoreanSyllable, NoOtherDoubleByteCharacterIsBrightOrOpen) {
  // Every two-byte code that does not decode to a Hangul syllable.
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x41; trail <= 0xFE; ++trail) {
      char s[3] = {static_cast<char>(lead), static_cast<char>(trail), 0};
      std::string utf8;
      // A pair that fails conversion or decodes to anything but a three-byte character is checked
      // too. Both functions must therefore return 0 for malformed pairs as well as for
      // non-syllable characters.
      if (text_encoding::Cp949ToUtf8(std::string_view(s, 2), &utf8).ok &&
          utf8.size() == 3) {
        char32_t c = (utf8[0] & 0x0F) << 12 | (utf8[1] & 0x3F) << 6 | (utf8[2] & 0x3F);
        if (c >= kFirst && c < kFirst + kCount) continue;
      }
      ASSERT_EQ(0, IsBrightSyllable(s)) << std::hex << lead << " " << trail;
      ASSERT_EQ(0, OpenSyllableVowel(s)) << std::hex << lead << " " << trail;
    }
  }
}

TEST(KoreanSyllable, MapVowelRowKeepsTheInitial) {
  using R = VowelRow;
  struct Case {
    const char* in;
    R from;
    R to;
    const char* out;
  } cases[] = {
      {"허", R::kEo, R::kAe, "해"},
      {"저", R::kEo, R::kAeSsangSiot, "쟀"},
      {"주", R::kGeneralU, R::kGeneralWo, "줘"},
      {"우", R::kGeneralU, R::kGeneralWoSsangSiot, "웠"},
      {"기", R::kGeneralI, R::kGeneralYeo, "겨"},
      {"이", R::kGeneralI, R::kGeneralYeoSsangSiot, "였"},
      {"그", R::kEu, R::kA, "가"},
      {"쓰", R::kEu, R::kEoSsangSiot, "썼"},
      {"뜨", R::kEu, R::kASsangSiot, "땄"},
      {"해", R::kAe, R::kYe, "혜"},
      {"깨", R::kAe, R::kYae, "꺠"},
      {"으", R::kGeneralEu, R::kGeneralUi, "의"},
      {"짜", R::kGeneralA, R::kGeneralAe, "째"},
      {"허", R::kGeneralU, R::kGeneralWo, "허="},  // not in the ㅜ row
      {"헉", R::kEo, R::kAe, "헉="},               // a final: not in the row
      {"허", R::kEo, R::kGeneralAe, "허="},        // rows of different orders
      {"a", R::kEo, R::kAe, "a="},
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, Map(c.in, c.from, c.to)) << c.in;
}

TEST(KoreanSyllable, EveryRowHoldsEachInitialOnce) {
  const char* initials = "가나다라마바사아자차카타파하까따빠싸짜";
  std::string open = Cp949(initials);
  for (int i = 0; i < 19; ++i) {
    std::string s = open.substr(2 * i, 2);
    // ㅏ (first order) to ㅓ and back: the same syllable for every initial.
    ASSERT_EQ(1, MapVowelRow(s.data(), VowelRow::kA, VowelRow::kEo)) << i;
    EXPECT_EQ(1, MapVowelRow(s.data(), VowelRow::kEo, VowelRow::kA)) << i;
    EXPECT_EQ(open.substr(2 * i, 2), s) << i;
    ASSERT_EQ(1, MapVowelRow(s.data(), VowelRow::kGeneralA, VowelRow::kGeneralI)) << i;
    EXPECT_EQ(1, MapVowelRow(s.data(), VowelRow::kGeneralI, VowelRow::kGeneralA)) << i;
    EXPECT_EQ(open.substr(2 * i, 2), s) << i;
  }
}

TEST(KoreanSyllable, DoStemIsExactlyDoOrDob) {
  EXPECT_EQ(1, IsDoStem(Cp949("도").c_str()));
  EXPECT_EQ(1, IsDoStem(Cp949("돕").c_str()));
  // Only a text of exactly one syllable, 도 or 돕, counts: the two-syllable texts, another final,
  // another initial and Latin letters all give 0.
  for (const char* s : {"도와", "돋", "고", "", "do", "돕다"}) {
    EXPECT_EQ(0, IsDoStem(Cp949(s).c_str())) << s;
  }
  EXPECT_EQ(0, IsDoStem("\xB5"));
}

TEST(KoreanSyllable, InitBuildsTheTablesOnce) {
  // A second call must also return 0, and lookups still work after it.
  EXPECT_EQ(0, InitSyllableTables());
  EXPECT_EQ(0, InitSyllableTables());
  EXPECT_EQ(kVowelI, OpenSyllableVowel(Cp949("기").c_str()));
}

}  // namespace
