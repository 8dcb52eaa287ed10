#include "engine/korean/word_forms.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "lexicon/entries/code_letters.h"
#include "platform/text_encoding.h"

namespace {

using korean_forms::VerbForm;
using text_encoding::Cp949;
using text_encoding::Utf8;

// |stem| conjugated by |type| into |form|, in UTF-8.
std::string Inflect(int type, const char* stem, int form, uint8_t data = 0) {
  char text[kWordTextSize];
  std::strcpy(text, Cp949(stem).c_str());
  InflectKorean(type, form, text, sizeof text, nullptr, data);
  return Utf8(text);
}

struct FormCase {
  int type;
  const char* stem;
  int form;
  const char* expected;
};

TEST(InflectKorean, RegularAndHadaVerbs) {
  const FormCase cases[] = {
      {1, "공부", VerbForm::kFormS, "공부하다"}, {1, "공부", VerbForm::kFormY, "공부해"},
      {1, "공부", VerbForm::kFormB, "공부합"},   {25, "먹", VerbForm::kFormY, "먹어"},
      {25, "먹", VerbForm::kFormD, "먹었"},      {25, "먹", VerbForm::kFormK, "먹으면"},
      {25, "먹", VerbForm::kFormB, "먹습"},      {25, "먹", VerbForm::kFormG, "먹는다"},
      {25, "가", VerbForm::kFormY, "가"},        {25, "가", VerbForm::kFormD, "갔"},
      {25, "가", VerbForm::kFormM, "갈"},        {25, "가", VerbForm::kFormG, "간다"},
      {25, "주", VerbForm::kFormY, "줘"},        {25, "주", VerbForm::kFormD, "줬"},
      {25, "주", VerbForm::kFormR, "줘라"},      {25, "오", VerbForm::kFormY, "와"},
      {25, "오", VerbForm::kFormR, "와라"},      {25, "기", VerbForm::kFormY, "겨"},
      {25, "마시", VerbForm::kFormD, "마셨"},    {25, "잡", VerbForm::kFormY, "잡아"},
      {25, "보", VerbForm::kFormY, "보아"},      {25, "되", VerbForm::kFormD, "되었"},
      {25, "웃", VerbForm::kForm4, "웃으"},      {25, "가", VerbForm::kFormF, "가고"},
  };
  for (const FormCase& c : cases)
    EXPECT_EQ(c.expected, Inflect(c.type, c.stem, c.form))
        << c.stem << " form " << c.form;
}

// Standard spelling drops the 아/어 of an ending after a stem in ㅏ, ㅓ or ㅕ
// and writes it contracted after ㅐ and ㅔ; after ㅗ (보아) and ㅚ (되어)
// the full form stays.  Adjectives stored in the adnominal form do the same.
TEST(InflectKorean, VowelContractionIsConsistent) {
  const FormCase cases[] = {
      {25, "보내", VerbForm::kFormY, "보내"},   {25, "보내", VerbForm::kFormD, "보냈"},
      {25, "보내", VerbForm::kFormR, "보내라"}, {25, "보내", VerbForm::kFormG, "보낸다"},
      {25, "보내", VerbForm::kFormK, "보내면"}, {25, "세", VerbForm::kFormD, "셌"},
      {25, "켜", VerbForm::kFormY, "켜"},       {25, "켜", VerbForm::kFormD, "켰"},
      {25, "서", VerbForm::kFormD, "섰"},       {25, "끝내", VerbForm::kFormD, "끝냈"},
      {26, "센", VerbForm::kFormD, "셌"},       {26, "센", VerbForm::kFormS, "세다"},
      {25, "되", VerbForm::kFormY, "되어"},     {25, "쉬", VerbForm::kFormD, "쉬었"},
  };
  for (const FormCase& c : cases)
    EXPECT_EQ(c.expected, Inflect(c.type, c.stem, c.form))
        << c.stem << " form " << c.form;
}

// Adjective entries whose Korean is a present adnominal phrase (책임이 있는,
// 이용할 수 있는, 재미있는, 보이는) are conjugated as the 있다/없다 or the
// verb they are made of, never from the 는.
TEST(InflectKorean, PresentAdnominalPhrases) {
  const FormCase cases[] = {
      {26, "책임이 있는", VerbForm::kForm1, "책임이 있"},
      {26, "책임이 있는", VerbForm::kFormY, "책임이 있어"},
      {26, "책임이 있는", VerbForm::kFormS, "책임이 있다"},
      {26, "책임이 있는", VerbForm::kFormT, "책임이 있는"},
      {26, "끊임없는", VerbForm::kFormD, "끊임없었"},
      {26, "보이는", VerbForm::kFormG, "보인다"},
      {26, "보이는", VerbForm::kFormD, "보였"},
  };
  for (const FormCase& c : cases)
    EXPECT_EQ(c.expected, Inflect(c.type, c.stem, c.form))
        << c.stem << " form " << c.form;
}

// The copula contracts 이어 to 여 after a vowel (남자였다), not after a
// final consonant (학생이었다).
TEST(InflectKorean, CopulaAfterAVowel) {
  const FormCase cases[] = {
      {23, "남자", VerbForm::kFormD, "남자였"},
      {23, "남자", VerbForm::kFormY, "남자여"},
      {23, "학생", VerbForm::kFormD, "학생이었"},
      {23, "남자", VerbForm::kFormS, "남자이다"},
      {24, "의사", VerbForm::kFormD, "의사였"},
  };
  for (const FormCase& c : cases)
    EXPECT_EQ(c.expected, Inflect(c.type, c.stem, c.form))
        << c.stem << " form " << c.form;
}

// 하다 by itself is an empty stem of the 하다 class.
TEST(InflectKorean, HadaByItself) {
  const FormCase cases[] = {
      {1, "", VerbForm::kFormY, "해"},
      {1, "", VerbForm::kFormD, "했"},
      {1, "", VerbForm::kFormG, "한다"},
      {25, "", VerbForm::kFormG, ""},  // other classes need a stem
  };
  for (const FormCase& c : cases)
    EXPECT_EQ(c.expected, Inflect(c.type, c.stem, c.form)) << "form " << c.form;
}

TEST(InflectKorean, IrregularClasses) {
  const FormCase cases[] = {
      {21, "듣", VerbForm::kFormY, "들어"},  // ㄷ
      {21, "걷", VerbForm::kFormK, "걸으면"},
      {21, "듣", VerbForm::kFormG, "듣는다"},
      {17, "돕", VerbForm::kFormY, "도와"},  // ㅂ verbs
      {17, "눕", VerbForm::kFormY, "누워"},
      {17, "눕", VerbForm::kFormF, "눕고"},
      {17, "눕", VerbForm::kForm4, "누우"},
      {18, "추", VerbForm::kFormY, "추워"},  // ㅂ adjectives, stored 추운
      {18, "추", VerbForm::kFormS, "춥다"},
      {18, "추", VerbForm::kFormT, "추운"},
      {18, "추", VerbForm::kFormF, "춥게"},
      {18, "추", VerbForm::kFormB, "춥습"},
      {16, "고", VerbForm::kFormY, "고와"},  // 곱다
      {16, "고", VerbForm::kFormM, "고울"},
      {13, "짓", VerbForm::kFormY, "지어"},  // ㅅ
      {13, "짓", VerbForm::kFormF, "짓고"},
      {13, "낫", VerbForm::kFormY, "나아"},
      {14, "나", VerbForm::kFormS, "낫다"},  // 낫다, stored 나은
      {14, "나", VerbForm::kFormT, "나은"},
      {19, "살", VerbForm::kFormT, "사는"},  // ㄹ verbs
      {19, "살", VerbForm::kFormG, "산다"},
      {19, "살", VerbForm::kFormB, "삽"},
      {19, "살", VerbForm::kForm4, "살"},
      {20, "긴", VerbForm::kFormY, "길어"},  // ㄹ adjectives, stored 긴
      {20, "긴", VerbForm::kFormB, "깁"},
      {20, "긴", VerbForm::kFormT, "긴"},
      {6, "쓰", VerbForm::kFormY, "써"},  // ㅡ
      {6, "아프", VerbForm::kFormD, "아팠"},
      {6, "쓰", VerbForm::kFormG, "쓴다"},
      {7, "바쁜", VerbForm::kFormY, "바빠"},
      {7, "바쁜", VerbForm::kFormS, "바쁘다"},
      {10, "흐르", VerbForm::kFormY, "흘러"},  // 르
      {10, "모르", VerbForm::kFormD, "몰랐"},
      {11, "다른", VerbForm::kFormY, "달라"},
      {8, "이르", VerbForm::kFormY, "이르러"},  // 러
      {9, "푸른", VerbForm::kFormY, "푸르러"},
      {9, "푸른", VerbForm::kFormF, "푸르게"},
      {3, "푸", VerbForm::kFormY, "퍼"},  // 우
      {3, "푸", VerbForm::kFormF, "푸고"},
      {4, "그러", VerbForm::kFormY, "그래"},  // 어
      {4, "그러", VerbForm::kFormG, "그런다"},
      {12, "파란", VerbForm::kFormY, "파래"},  // ㅎ
      {12, "파란", VerbForm::kFormS, "파랗다"},
      {12, "하얀", VerbForm::kFormD, "하얬"},
      {12, "누런", VerbForm::kFormY, "누레"},
      {12, "그런", VerbForm::kFormY, "그래"},
      {12, "파란", VerbForm::kFormF, "파랗게"},
      {26, "좋은", VerbForm::kFormY, "좋아"},  // regular adjectives
      {26, "작은", VerbForm::kFormB, "작습"},
      {26, "싼", VerbForm::kFormD, "쌌"},
      {26, "시린", VerbForm::kFormY, "시려"},
      {26, "높은", VerbForm::kFormT, "높은"},
      {2, "깨끗", VerbForm::kFormT, "깨끗한"},  // 하다 adjectives
      {2, "착", VerbForm::kFormF, "착하게"},
  };
  for (const FormCase& c : cases)
    EXPECT_EQ(c.expected, Inflect(c.type, c.stem, c.form))
        << c.stem << " form " << c.form;
}

TEST(InflectKorean, ExistentialsAndCopulas) {
  const FormCase cases[] = {
      {22, "있", VerbForm::kFormG, "있다"},
      {22, "없", VerbForm::kFormT, "없는"},
      {22, "재미있", VerbForm::kFormK, "재미있으면"},
      {22, "아니", VerbForm::kFormS, "아니다"},
      {22, "계시", VerbForm::kFormY, "계셔"},
      {22, "이", VerbForm::kFormK, "이라면"},
      // A past stem ends like 있: 먹지 않았다, not 먹지 않았.
      {22, "먹지 않았", VerbForm::kFormS, "먹지 않았다"},
      {22, "않", VerbForm::kFormB, "않습"},
      {22, " 뿐만 아니", VerbForm::kFormY, " 뿐만 아니라"},
      {23, "학생", VerbForm::kFormS, "학생이다"},
      {23, "학생", VerbForm::kFormT, "학생인"},
      {24, "나라", VerbForm::kFormT, "나라의"},
      {27, "때문", VerbForm::kFormB, "때문입"},
  };
  for (const FormCase& c : cases)
    EXPECT_EQ(c.expected, Inflect(c.type, c.stem, c.form))
        << c.stem << " form " << c.form;
}

// The ending type of a class letter is the letter's row of the class table.
// Taken as the row plus one, every class would conjugate as its neighbour:
// 먹 as an adjective (먹다, not 먹는다), 살 keeping its stored adnominal form.
TEST(InflectKorean, EndingTypeIsTheClassRow) {
  struct LetterCase {
    const char* letter;
    const char* stored;
    int form;
    const char* expected;
  };
  const LetterCase cases[] = {
      {"K", "먹다", VerbForm::kFormG, "먹는다"},
      {"k", "좋은", VerbForm::kFormY, "좋아"},
      {"H", "공부하다", VerbForm::kFormG, "공부한다"},
      {"h", "깨끗한", VerbForm::kFormY, "깨끗해"},
      {"L", "살다", VerbForm::kFormT, "사는"},
      {"D", "듣다", VerbForm::kFormY, "들어"},
      {"B", "돕다", VerbForm::kFormY, "도와"},
      {"b", "추운", VerbForm::kFormY, "추워"},
      {"T", "있다", VerbForm::kFormT, "있는"},
      {"W", "푸다", VerbForm::kFormY, "퍼"},
      {"E", "흐르다", VerbForm::kFormY, "흘러"},
      {"f", "파란", VerbForm::kFormY, "파래"},
  };
  for (const LetterCase& c : cases) {
    int type = ConjClassIndex(c.letter);
    char stem[kWordTextSize];
    ConjEndingMatches(type, Cp949(c.stored).c_str(), stem, sizeof stem);
    InflectKorean(type, c.form, stem, sizeof stem, nullptr, 0);
    EXPECT_EQ(c.expected, Utf8(stem)) << c.letter << " " << c.stored;
  }
}

TEST(InflectKorean, OutOfRangeAndShortStems) {
  char text[kWordTextSize];
  std::strcpy(text, Cp949("먹").c_str());
  EXPECT_EQ(0, InflectKorean(28, 1, text, sizeof text, nullptr, 0));
  EXPECT_EQ(0, InflectKorean(25, 15, text, sizeof text, nullptr, 0));
  EXPECT_EQ(0, InflectKorean(0, 1, text, sizeof text, nullptr, 0));
  EXPECT_EQ("먹", Utf8(text));
  // 르-irregulars need two syllables; an empty stem is too short for any type.
  std::strcpy(text, Cp949("르").c_str());
  EXPECT_EQ(10, InflectKorean(10, 1, text, sizeof text, nullptr, 0));
  EXPECT_EQ("르", Utf8(text));
  text[0] = '\0';
  EXPECT_EQ(25, InflectKorean(25, 1, text, sizeof text, nullptr, 0));
  // A non-Hangul last character stays; the ending still follows.
  std::strcpy(text, "OK");
  InflectKorean(25, VerbForm::kFormS, text, sizeof text, nullptr, 0);
  EXPECT_EQ("OK다", Utf8(text));
}

TEST(InflectKorean, NeverOverrunsTheBuffer) {
  char text[5];
  std::strcpy(text, Cp949("공부").c_str());  // 4 bytes: no room for 하다
  InflectKorean(1, VerbForm::kFormS, text, sizeof text, nullptr, 0);
  EXPECT_EQ("공부", Utf8(text));
}

struct Generated {
  std::string stem;
  std::string attachment;
  std::string joined;
  int form;
  int class_byte;
};

Generated Generate(int type, const char* stem, int form, uint32_t options, int modal = 0,
                   uint8_t data = 0, const char* state_verb = nullptr,
                   int state_verb_type = 0) {
  char s[kWordTextSize];
  char a[kWordTextSize] = "";
  char p[kWordTextSize] = "";
  std::strcpy(s, Cp949(stem).c_str());
  WordFormBuffers buffers{s, sizeof s, a, sizeof a, p, sizeof p};
  std::string verb = state_verb != nullptr ? Cp949(state_verb) : "";
  if (state_verb != nullptr) {
    buffers.state_verb = verb.c_str();
    buffers.state_verb_type = state_verb_type;
  }
  Generated g;
  g.form = form;
  g.class_byte = GenerateWordForm(type, &g.form, nullptr, options, modal, buffers, data);
  g.stem = Utf8(s);
  g.attachment = Utf8(a);
  AttachWordText(s, sizeof s, a);
  g.joined = Utf8(s);
  return g;
}

TEST(GenerateWordForm, DictionaryFormOfAVerbIsThePlainDeclarative) {
  Generated g = Generate(25, "먹", VerbForm::kFormS, 0);
  EXPECT_EQ("먹는다", g.joined);
  EXPECT_EQ(VerbForm::kFormG, g.form);
  // Not for an adjective.
  EXPECT_EQ("좋다", Generate(26, "좋은", VerbForm::kFormS, 0).joined);
}

TEST(GenerateWordForm, TypeOutsideTheTable) {
  EXPECT_EQ("먹", Generate(40, "먹", VerbForm::kFormS, 0x200).joined);
  EXPECT_EQ("먹", Generate(-1, "먹", VerbForm::kFormS, 0x200).joined);
  EXPECT_EQ("먹", Generate(0, "먹", VerbForm::kFormS, 0x200).joined);
}

TEST(GenerateWordForm, PresentAdnominalPhraseWithAModal) {
  // must: the modal 0x20 asks for 어야 한다.
  EXPECT_EQ("책임이 있어야 한다",
            Generate(26, "책임이 있는", VerbForm::kFormS, 0x20).joined);
  // An adnominal phrase before a noun stays as it is.
  EXPECT_EQ("책임이 있는", Generate(26, "책임이 있는", VerbForm::kFormT, 0).joined);
}

// A verb in the simple past before its noun: -(으)ㄴ by its class (내가 산
// 책, 나를 도운 남자), where the rules would give the retrospective 샀던.
TEST(GenerateWordForm, PastAdnominalOfVerbs) {
  struct PastCase {
    int type;
    const char* stem;
    const char* expected;
  };
  const PastCase cases[] = {
      {25, "사", "산"},      {25, "오", "온"},     {25, "읽", "읽은"},
      {1, "공부", "공부한"}, {19, "만들", "만든"}, {17, "돕", "도운"},
      {21, "듣", "들은"},    {13, "짓", "지은"},   {6, "쓰", "쓴"},
      {10, "고르", "고른"},
  };
  for (const PastCase& c : cases)
    EXPECT_EQ(c.expected, Generate(c.type, c.stem, VerbForm::kFormT, 0x00200000).joined)
        << c.stem;
  // The past perfect keeps the retrospective form; a negated past the rules'.
  EXPECT_EQ("먹었던", Generate(25, "먹", VerbForm::kFormT, 0x00100000).joined);
  EXPECT_NE("먹은", Generate(25, "먹", VerbForm::kFormT, 0x00200200).joined);
  // In the dictionary form nothing changes.
  EXPECT_EQ("먹었다", Generate(25, "먹", VerbForm::kFormS, 0x00200000).joined);
  // A passive participle: the past adnominal of the passive, by its suffix.
  EXPECT_EQ("정렬된", Generate(1, "정렬", VerbForm::kFormT, 0x00101000, 0, 6).joined);
  EXPECT_EQ("주어진", Generate(25, "주", VerbForm::kFormT, 0x00201000, 0, 5).joined);
  EXPECT_EQ("먹힌", Generate(25, "먹", VerbForm::kFormT, 0x00101000, 0, 4).joined);
  EXPECT_EQ("공격당한", Generate(1, "공격", VerbForm::kFormT, 0x00101000, 0, 7).joined);
  // The passive of a resulting state stands as the state.
  EXPECT_EQ("설명되어 있다",
            Generate(1, "설명", VerbForm::kFormS, 0x00001000, kResultingState, 6).joined);
  EXPECT_EQ("설명되어 있지 않다",
            Generate(1, "설명", VerbForm::kFormS, 0x00001200, kResultingState, 6).joined);
  // The present passive before a noun stays.
  EXPECT_EQ("정렬되는", Generate(1, "정렬", VerbForm::kFormT, 0x00001000, 0, 6).joined);
}

// A verb's own passive in place of the productive -어지다: the passive verb
// takes the endings the passive would have (쓰입니다, 줄어들었다, 쓰인), and
// the resulting state is its -어 있다.
TEST(GenerateWordForm, LexicalPassives) {
  struct Case {
    const char* passive;
    int passive_type;
    bool state;
    int form;
    uint32_t options;  // without the passive bit, which the passive verb drops
    const char* expected;
  } cases[] = {
      {"쓰이", 25, false, VerbForm::kFormS, 0x10, "쓰입니다"},
      {"쓰이", 25, false, VerbForm::kFormS, 0x00200010, "쓰였습니다"},
      {"쓰이", 25, false, VerbForm::kFormT, 0x00200000, "쓰인"},
      {"쓰이", 25, true, VerbForm::kFormS, 0, "쓰여 있다"},
      {"쓰이", 25, true, VerbForm::kFormS, 0x210, "쓰여 있지 않습니다"},
      {"줄어들", 19, false, VerbForm::kFormS, 0x10, "줄어듭니다"},
      {"줄어들", 19, false, VerbForm::kFormS, 0x00200000, "줄어들었다"},
      {"바뀌", 25, false, VerbForm::kFormS, 0x00200000, "바뀌었다"},
      {"닫히", 25, true, VerbForm::kFormS, 0, "닫혀 있다"},
      {"사라지", 25, false, VerbForm::kFormS, 0x10, "사라집니다"},
      {"열리", 25, false, VerbForm::kFormK, 0, "열리면"},
  };
  for (const Case& c : cases) {
    char stem[kWordTextSize];
    std::strcpy(stem, Cp949("쓰").c_str());
    int type = 6;
    ASSERT_TRUE(LexicalPassiveStem(stem, sizeof stem, Cp949(c.passive).c_str(),
                                   c.passive_type, c.state, &type))
        << c.passive;
    EXPECT_EQ(c.state ? 22 : c.passive_type, type) << c.passive;
    EXPECT_EQ(c.expected, Generate(type, Utf8(stem).c_str(), c.form, c.options).joined)
        << c.passive << " " << std::hex << c.options;
  }
  // A type outside the table, or a result that does not fit, changes nothing.
  char stem[8];
  std::strcpy(stem, Cp949("쓰").c_str());
  int type = 6;
  EXPECT_FALSE(
      LexicalPassiveStem(stem, sizeof stem, Cp949("쓰이").c_str(), 0, false, &type));
  EXPECT_FALSE(
      LexicalPassiveStem(stem, sizeof stem, Cp949("쓰이").c_str(), 28, false, &type));
  EXPECT_FALSE(LexicalPassiveStem(stem, sizeof stem, Cp949("사라지고 있").c_str(), 25,
                                  true, &type));
  EXPECT_EQ("쓰", Utf8(stem));
  EXPECT_EQ(6, type);
}

TEST(GenerateWordForm, HadaByItself) {
  EXPECT_EQ("하는가", Generate(1, "", VerbForm::kFormS, 0x40000000).joined);  // question
  EXPECT_EQ("했다", Generate(1, "", VerbForm::kFormS, 0x00200000).joined);    // past
  EXPECT_EQ("하라", Generate(1, "", VerbForm::kFormS, 0x4).joined);           // order
}

// The plain order: -라 after a stem that ends open in 하, 르 or ㅡ, form R
// after the others.
TEST(GenerateWordForm, PlainOrders) {
  struct Case {
    int type;
    const char* stem;
    const char* expected;
  } cases[] = {
      {10, "누르", "누르라"}, {6, "쓰", "쓰라"},    {25, "닫", "닫아라"},
      {25, "읽", "읽어라"},   {19, "열", "열어라"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, Generate(c.type, c.stem, VerbForm::kFormS, 0x4).joined)
        << c.stem;
}

TEST(GenerateWordForm, ModalAttachment) {
  Generated g = Generate(25, "먹", VerbForm::kFormS, 0x20000, 1);
  EXPECT_EQ("먹을", g.stem);
  EXPECT_EQ("  수 있다", g.attachment);
  EXPECT_EQ("먹을 수 있다", g.joined);
  EXPECT_EQ(VerbForm::kFormM, g.class_byte);
}

TEST(GenerateWordForm, RuleTable) {
  struct RuleCase {
    int type;
    const char* stem;
    uint32_t options;
    uint8_t data;
    const char* expected;
  };
  const RuleCase cases[] = {
      {25, "먹", 0x00200000, 0, "먹었다"},         // past
      {25, "먹", 0x00000200, 0, "먹지 않는다"},    // negation
      {25, "먹", 0x00200200, 0, "먹지 않았다"},    // negated past
      {26, "예쁜", 0x00000200, 0, "예쁘지 않다"},  // negated adjective
      // adnominal phrases of 있다 and 없다 are negated as those are
      {26, "책임이 있는", 0x00000200, 0, "책임이 없다"},
      {26, "이용할 수 있는", 0x00200200, 0, "이용할 수 없었다"},
      {26, "재미있는", 0x00200000, 0, "재미있었다"},
      {26, "보이는", 0x00000200, 0, "보이지 않는다"},
      {25, "보내", 0x00200000, 0, "보냈다"},
      {25, "먹", 0x00000010, 0, "먹습니다"},   // formal
      {25, "먹", 0x00002000, 0, "먹고 있다"},  // progressive
      {22, "있", 0x00000200, 0, "없다"},       // 있 negated is 없
      {23, "학생", 0x00000200, 0, "학생이 아니다"},
      {23, "의사", 0x00000200, 0, "의사가 아니다"},
      {23, "의사", 0x00002000, 0, "의사가 되다"},
      {1, "공부", 0x00001000, 5, "공부해진다"},  // passive, 지다
      {1, "공부", 0x00001000, 6, "공부된다"},    // passive, 되다
      {25, "먹", 0x00001000, 4, "먹힌다"},       // passive, 히
      {1, "공격", 0x00001000, 7, "공격당한다"},  // passive, 당하다
      {10, "모르", 0x00001000, 5, "몰라진다"},   // 르 before 지다
      {10, "부르", 0x00001000, 5, "불러진다"},
      {25, "주", 0x00001000, 5, "주어진다"},  // one syllable keeps 어
      {25, "배우", 0x00001000, 5, "배워진다"},
      {6, "쓰", 0x00001000, 5, "써진다"},
      {25, "보", 0x00001000, 5, "보아진다"},        // one syllable keeps 아
      {25, "가져오", 0x00001000, 5, "가져와진다"},  // a longer stem: 오 and 아 are 와
      {25, "골라서 가져오", 0x00001000, 5, "골라서 가져와진다"},
      // 되다 of a 하다 phrase or of 하다 alone stands apart
      {1, "필요로 ", 0x00001000, 6, "필요로 된다"},
      {1, "", 0x00001000, 6, "  된다"},
  };
  for (const RuleCase& c : cases) {
    EXPECT_EQ(c.expected,
              Generate(c.type, c.stem, VerbForm::kFormS, c.options, 0, c.data).joined)
        << c.stem << " " << std::hex << c.options;
  }
}

// A stem of |type| with option bits and the text generated from it in the
// dictionary form.
struct OptionCase {
  int type;
  const char* stem;
  uint32_t options;
  const char* expected;
};

void ExpectDictionaryForms(const OptionCase* cases, size_t count, int modal) {
  for (size_t i = 0; i < count; ++i) {
    const OptionCase& c = cases[i];
    EXPECT_EQ(c.expected,
              Generate(c.type, c.stem, VerbForm::kFormS, c.options, modal).joined)
        << c.stem << " " << std::hex << c.options;
  }
}

// will (modal 5, V-ㄹ 것이다) denied: the verb is denied, not the prospect.
TEST(GenerateWordForm, ProspectOfADeniedPredicate) {
  const OptionCase cases[] = {
      {25, "먹", 0x00020000, "먹을 것이다"},
      {25, "먹", 0x00020200, "먹지 않을 것이다"},
      {1, "변경", 0x00020200, "변경하지 않을 것이다"},
      {26, "예쁜", 0x00020200, "예쁘지 않을 것이다"},
      {23, "의사", 0x00020200, "의사가 아닐 것이다"},
      {22, "있", 0x00020200, "없을 것이다"},
      {25, "먹", 0x00020210, "먹지 않을 것입니다"},
  };
  ExpectDictionaryForms(cases, std::size(cases), 5);
  // should have V-ed: the past before the obligation.
  EXPECT_EQ("받았어야 한다", Generate(25, "받", VerbForm::kFormS, 0x00200020).joined);
  EXPECT_EQ("받아야 한다", Generate(25, "받", VerbForm::kFormS, 0x00000020).joined);
  // can: 수 있다 is denied as 수 없다, as before.
  EXPECT_EQ("먹을 수 없다", Generate(25, "먹", VerbForm::kFormS, 0x20200, 1).joined);
}

// A verb denied in the progressive, or in a perfect past, is denied as such.
TEST(GenerateWordForm, DeniedProgressiveAndPerfect) {
  const OptionCase cases[] = {
      {1, "작동", 0x00002200, "작동하지 않는다"},
      {1, "작동", 0x00202200, "작동하지 않았다"},
      {1, "응답", 0x00002210, "응답하지 않습니다"},
      {25, "먹", 0x00100200, "먹지 않았다"},
      // Not denied, the progressive stays.
      {25, "먹", 0x00002000, "먹고 있다"},
  };
  ExpectDictionaryForms(cases, std::size(cases), 0);
}

// The formal suggestion: -ㅂ시다 after an open stem, -읍시다 after a closed
// one; ㄹ stems lose their ㄹ; denied, 지 맙시다; no such form of a state.
TEST(FormalSuggestion, OpenClosedAndRieulStems) {
  struct Case {
    int type;
    const char* stem;
    bool denied;
    const char* expected;
  } cases[] = {
      {25, "가", false, "갑시다"},      {25, "먹", false, "먹읍시다"},
      {1, "시작", false, "시작합시다"}, {19, "열", false, "엽시다"},
      {17, "돕", false, "도웁시다"},    {21, "듣", false, "들읍시다"},
      {13, "짓", false, "지읍시다"},    {25, "가", true, "가지 맙시다"},
  };
  for (const Case& c : cases) {
    char text[kWordTextSize];
    std::strcpy(text, Cp949(c.stem).c_str());
    EXPECT_TRUE(FormalSuggestion(c.type, text, sizeof text, c.denied)) << c.stem;
    EXPECT_EQ(c.expected, Utf8(text)) << c.stem;
  }
  char state[kWordTextSize];
  std::strcpy(state, Cp949("예쁜").c_str());
  EXPECT_FALSE(FormalSuggestion(26, state, sizeof state, false));
  EXPECT_EQ("예쁜", Utf8(state));
  char small[4];
  std::strcpy(small, Cp949("가").c_str());
  EXPECT_FALSE(FormalSuggestion(25, small, sizeof small, false));
  EXPECT_EQ("가", Utf8(small));
}

// An adjective that is the result of a change, as a predicate: the past of
// the verb its entry names, or that verb when it is a state (비어 있다);
// before its noun, and an adjective without such a verb (참된), it stays.
TEST(GenerateWordForm, ResultStates) {
  struct Case {
    const char* stem;
    int form;
    uint32_t options;
    const char* expected;
  } cases[] = {
      {"가득 찬", VerbForm::kFormS, 0, "가득 찼다"},
      {"오래된", VerbForm::kFormS, 0, "오래되었다"},
      {"손상된", VerbForm::kFormS, 0x200, "손상되지 않았다"},
      {"빈", VerbForm::kFormS, 0, "비어 있다"},
      {"빈", VerbForm::kFormS, 0x200, "비어 있지 않다"},
      {"빈", VerbForm::kFormS, 0x10, "비어 있습니다"},
      {"빈", VerbForm::kFormT, 0, "빈"},
      {"가득 찬", VerbForm::kFormK, 0, "가득 차면"},
      {"손상된", VerbForm::kFormK, 0, "손상되면"},
      {"빈", VerbForm::kFormK, 0, "비어 있으면"},
      {"오래된", VerbForm::kFormT, 0, "오래된"},
      {"참된", VerbForm::kFormS, 0, "참되다"},
      {"늦은", VerbForm::kFormS, 0x40000000, "늦었는가"},
      {"큰", VerbForm::kFormS, 0, "크다"},
  };
  // The verbs that the entries of these adjectives name.
  struct Verb {
    const char* adjective;
    const char* stem;
    int type;
  } verbs[] = {{"가득 찬", "가득 차", 25},
               {"오래된", "오래되", 25},
               {"손상된", "손상되", 25},
               {"빈", "비어 있", 22},
               {"늦은", "늦", 25}};
  for (const Case& c : cases) {
    const Verb* verb = nullptr;
    for (const Verb& v : verbs)
      if (std::strcmp(v.adjective, c.stem) == 0) verb = &v;
    EXPECT_EQ(c.expected, Generate(26, c.stem, c.form, c.options, 0, 0,
                                   verb != nullptr ? verb->stem : nullptr,
                                   verb != nullptr ? verb->type : 0)
                              .joined)
        << c.stem << " " << std::hex << c.options;
  }
  // Without its verb an adjective in 된 is said as an adjective.
  EXPECT_EQ("손상되다", Generate(26, "손상된", VerbForm::kFormS, 0).joined);
}

TEST(AttachWordText, GlueMarkAndBlanks) {
  char text[64];
  std::strcpy(text, Cp949("먹 ").c_str());
  AttachWordText(text, sizeof text, Cp949("* *지").c_str());
  EXPECT_EQ("먹지", Utf8(text));
  AttachWordText(text, sizeof text, Cp949("  수 있다").c_str());
  EXPECT_EQ("먹지 수 있다", Utf8(text));
  text[0] = '\0';
  AttachWordText(text, sizeof text, Cp949("* *지").c_str());
  EXPECT_EQ("* *지", Utf8(text));  // kept for whoever joins it later
}

TEST(InflectKoreanWord, TakesTheEndingsOff) {
  struct WordCase {
    int type;
    int form;
    uint32_t options;
    int modal;
    const char* text;
    const char* stem;
  };
  const WordCase cases[] = {
      {25, VerbForm::kFormS, 0x20000, 1, "먹을 수 있다", "먹"},
      {25, VerbForm::kFormG, 0, 0, "먹는다", "먹"},
      {1, VerbForm::kFormS, 0, 0, "공부하다", "공부"},
      {25, VerbForm::kFormS, 0x200200, 0, "먹지 않았다", "먹"},
  };
  for (const WordCase& c : cases) {
    char text[kWordTextSize];
    std::strcpy(text, Cp949(c.text).c_str());
    KoreanInflection inflection{c.type,
                                c.form,
                                0,
                                static_cast<int32_t>(c.options),
                                c.modal,
                                text,
                                kWordFormDataEditing};
    InflectKoreanWord(&inflection);
    EXPECT_EQ(c.stem, Utf8(text)) << c.text;
  }
}

// A verb said as a whole phrase (a quoted or bracketed fragment) is written
// in the plain declarative; taking its ending off again must give back the
// stem the conjugation started from, whatever the ending did to its last
// syllable, so that the phrase can be said again as 여는 것, 만든, 열어.
// The forms are those of standard Korean for each stem class.
TEST(InflectKoreanWord, GivesBackTheStemOfEveryClass) {
  struct StemCase {
    int type;
    const char* stem;       // as stored
    const char* plain;      // plain declarative, -ㄴ다/-는다
    const char* adnominal;  // present adnominal before a noun
    const char* informal;   // -아/-어
    const char* past;       // past stem
  };
  const StemCase cases[] = {
      // ㄹ drops before ㄴ, ㅂ and 는.
      {19, "열", "연다", "여는", "열어", "열었"},
      {19, "만들", "만든다", "만드는", "만들어", "만들었"},
      {19, "팔", "판다", "파는", "팔아", "팔았"},
      // 르: the ㄹ goes to the syllable before.
      {10, "자르", "자른다", "자르는", "잘라", "잘랐"},
      {10, "부르", "부른다", "부르는", "불러", "불렀"},
      // ㅂ, ㄷ and ㅅ irregulars.
      {17, "돕", "돕는다", "돕는", "도와", "도왔"},
      {21, "듣", "듣는다", "듣는", "들어", "들었"},
      {13, "짓", "짓는다", "짓는", "지어", "지었"},
      // ㅡ and open vowel stems contract with 아/어.
      {6, "쓰", "쓴다", "쓰는", "써", "썼"},
      {25, "가", "간다", "가는", "가", "갔"},
      {25, "주", "준다", "주는", "줘", "줬"},
      {25, "먹", "먹는다", "먹는", "먹어", "먹었"},
      {1, "공부", "공부한다", "공부하는", "공부해", "공부했"},
  };
  for (const StemCase& c : cases) {
    // The forms themselves.
    EXPECT_EQ(c.plain, Inflect(c.type, c.stem, VerbForm::kFormG)) << c.stem;
    EXPECT_EQ(c.adnominal, Inflect(c.type, c.stem, VerbForm::kFormT)) << c.stem;
    EXPECT_EQ(c.informal, Inflect(c.type, c.stem, VerbForm::kFormY)) << c.stem;
    EXPECT_EQ(c.past, Inflect(c.type, c.stem, VerbForm::kFormD)) << c.stem;
    // Each form, after an object, taken off again.
    const std::pair<int, const char*> forms[] = {{VerbForm::kFormS, c.plain},
                                                 {VerbForm::kFormG, c.plain},
                                                 {VerbForm::kFormT, c.adnominal},
                                                 {VerbForm::kFormY, c.informal},
                                                 {VerbForm::kFormD, c.past}};
    for (const auto& [form, written] : forms) {
      char text[kWordTextSize];
      std::strcpy(text, Cp949(std::string("파일을 ") + written).c_str());
      KoreanInflection inflection{c.type, form, 0, 0, 0, text, kWordFormDataEditing};
      InflectKoreanWord(&inflection);
      EXPECT_EQ(std::string("파일을 ") + c.stem, Utf8(text))
          << written << " form " << form;
    }
    // The phrase said again as a thing: 파일을 여는 것.
    char text[kWordTextSize];
    std::strcpy(text, Cp949(std::string("파일을 ") + c.plain).c_str());
    KoreanInflection inflection{c.type, VerbForm::kFormS,    0, 0, 0,
                                text,   kWordFormDataEditing};
    InflectKoreanWord(&inflection);
    char attachment[kWordTextSize] = "";
    int form = VerbForm::kFormT;
    WordFormBuffers buffers{text, sizeof text, attachment, sizeof attachment, nullptr, 0};
    GenerateWordForm(c.type, &form, nullptr, 0, 0, buffers, kWordFormDataEditing);
    AttachWordText(text, sizeof text, attachment);
    AttachWordText(text, sizeof text, Cp949("  것").c_str());
    EXPECT_EQ(std::string("파일을 ") + c.adnominal + " 것", Utf8(text)) << c.stem;
  }
}

TEST(WordFormHelpers, NegationContractionAndSuffixes) {
  char text[64];
  std::strcpy(text, Cp949(" 것이").c_str());
  EXPECT_EQ(1, NegateExistential(text, sizeof text));
  EXPECT_EQ(" 것이 아니", Utf8(text));
  std::strcpy(text, Cp949("먹고 있").c_str());
  EXPECT_EQ(0, NegateExistential(text, sizeof text));
  std::strcpy(text, Cp949("흐르").c_str());
  EXPECT_EQ(1, ContractRieulStem(text));
  EXPECT_EQ("흘", Utf8(text));
  std::strcpy(text, Cp949("가").c_str());
  EXPECT_EQ(1, SuffixBaseForm(text));
  EXPECT_EQ("개", Utf8(text));
  std::strcpy(text, Cp949("먹").c_str());
  EXPECT_TRUE(SuffixedForm(text, sizeof text, 4, VerbForm::kFormG));
  EXPECT_EQ("먹힌다", Utf8(text));
  EXPECT_FALSE(SuffixedForm(text, sizeof text, 10, VerbForm::kFormG));
}

}  // namespace
