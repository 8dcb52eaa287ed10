/*
 * Checks how particles are fitted to the word before them, with every case written in UTF-8 and
 * converted to and from CP949 around the calls. ChooseParticleByFinal and ChooseParticleForm
 * rewrite a particle buffer in place, by the word's last syllable or reading or by the preceding
 * syllable. CombineParticles merges a case particle with an auxiliary taken from a ParticleSources
 * record. The degree and node helpers write short prefixes into the caller's buffer and report how
 * many bytes they wrote.
 */
#include "engine/korean/particles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

// The particle is copied into a buffer because the call rewrites it in place. The call returns the
// class of the word's final, which is handed out only when a pointer is given; the chosen text
// itself is read back from the buffer.
std::string Choose(const char* word, const char* particle, int* final_class = nullptr) {
  char text[64];
  std::strcpy(text, Cp949(particle).c_str());
  int c = ChooseParticleByFinal(Cp949(word).c_str(), text, sizeof text);
  if (final_class != nullptr) *final_class = c;
  return Utf8(text);
}

TEST(ChooseParticleByFinal, PairsByTheLastSyllable) {
  struct Case {
    const char* word;
    const char* particle;
    const char* expected;
  };
  // Each key is given in its after-consonant form and comes back either as is or in its
  // after-vowel form. Text after the particle, with or without a blank, is carried along
  // unchanged, and a particle that is not a key (이다) is left alone.
  const Case cases[] = {
      {"책", "은", "은"},
      {"사과", "은", "는"},
      {"사과", "이", "가"},
      {"책", "을", "을"},
      {"사과", "을", "를"},
      {"사과", "와", "와"},
      {"책", "와", "과"},
      {"학교", "으로", "로"},
      {"책", "으로", "으로"},
      // A final ㄹ takes 로 and its family, and the after-consonant form of the rest.
      {"서울", "으로", "로"},
      {"길", "으로", "로"},
      {"물", "으로", "로"},
      {"서울", "으로부터", "로부터"},
      {"서울", "을", "을"},
      {"서울", "은", "은"},
      {"사과", "이나", "나"},
      {"CPU", "이", "가"},
      {"사과", "으로부터 ", "로부터 "},
      {"책", "으로부터 그", "으로부터 그"},
      {"사과", "에서", "에서"},
      {"뿌리", "으로만", "로만"},
      {"책", "으로만", "으로만"},
      {"사과", "으로도", "로도"},
      {"칼", "으로써", "로써"},
      {"책", "와만", "과만"},
      {"사과", "이다", "이다"},  // not a key: stays
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, Choose(c.word, c.particle)) << c.word << " + " << c.particle;
}

TEST(ChooseParticleByFinal, ReportsTheFinalClass) {
  int c = -1;
  Choose("책", "은", &c);
  // The return is the class of the word's last sound, not a success flag: 책 gives 0, so zero
  // cannot be read as failure.
  EXPECT_EQ(0, c);
  Choose("서울", "은", &c);
  EXPECT_EQ(kFinalRieulClass, c);
  Choose("기", "은", &c);
  EXPECT_EQ(10, c);  // the vowel ㅣ
  Choose("A", "은", &c);
  EXPECT_EQ(1, c);
}

// A word that ends in a digit or a Latin letter takes the particle of how it
// is read: the number's last word, a letter's name, a word's English sound.
TEST(ChooseParticleByFinal, DigitsAndLatinLettersByTheirReading) {
  struct Case {
    const char* word;
    const char* particle;
    const char* expected;
  };
  const Case cases[] = {
      // 일 이 삼 사 오 육 칠 팔 구, and 십 백 천 만 after zeros.
      {"1", "을", "을"},
      {"2", "을", "를"},
      {"3", "을", "을"},
      {"4", "이", "가"},
      {"5", "은", "는"},
      {"6", "와", "과"},
      {"7", "으로", "로"},
      {"8", "을", "을"},
      {"9", "을", "를"},
      {"10", "을", "을"},
      {"200", "이", "이"},
      {"0", "을", "을"},
      {"3.5", "이", "가"},
      {"mp3", "을", "을"},
      // Letters by their names: 브이, 엘, 엠, 에이치티엠엘, 유에스비.
      {"-v", "을", "를"},
      {"-l", "으로", "로"},
      {"-l", "은", "은"},
      {"M", "이", "이"},
      {"HTML", "을", "을"},
      {"USB", "을", "를"},
      {"txt", "을", "를"},
      // Words by their sound.
      {"file", "을", "을"},
      {"file", "으로", "로"},
      {"tooltip", "을", "을"},
      {"server", "을", "를"},
      {"program", "이", "이"},
      {"string", "은", "은"},
      {"script", "을", "를"},
      {"boot", "을", "를"},
      {"lock", "이", "이"},
      {"web", "으로", "으로"},
      {"code", "을", "를"},
      {"line", "을", "을"},
      {"table", "이", "이"},
      {"data", "와", "와"},
      {"window", "은", "는"},
      {"log", "을", "를"},
      {"logic", "을", "을"},
      {"Debian", "은", "은"},
      {"sudo", "으로", "로"},
      // Closing marks are passed over; a Hangul word keeps its own final.
      {"[2]", "을", "를"},
      {"\"yes\"", "을", "를"},
      {"(file)", "이", "이"},
      {"`make install`", "을", "을"},
      {"`main`", "이", "이"},
      {"`-j 4`", "을", "를"},
      {"파일", "을", "을"},
      {"config.txt", "이", "가"},
      // 으로는: what something goes by (견해로는, 의견으로는, 서울로는).
      {"견해", "으로는", "로는"},
      {"의견", "으로는", "으로는"},
      {"서울", "으로는", "로는"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, Choose(c.word, c.particle)) << c.word << " + " << c.particle;
}

TEST(ChooseParticleForm, ForWordEditing) {
  struct Case {
    const char* preceding;
    const char* text;
    const char* expected;
    int difference;
  };
  // The returned difference is the old length minus the new, in bytes. After 과, 으로 (4 bytes)
  // becomes 로 (2 bytes), giving 2. After 책, 로서 (4 bytes) becomes 으로서 (6 bytes), giving -2. A
  // same-length swap such as 를 to 을 gives 0.
  const Case cases[] = {
      {"과", "을 먹다", "를 먹다", 0}, {"과", "으로", "로", 2}, {"책", "를", "을", 0},
      {"책", "로서", "으로서", -2},    {"울", "로", "로", 0},   {"울", "를", "을", 0},
      {"과", "는", "는", 0},
  };
  for (const Case& c : cases) {
    char text[64];
    std::strcpy(text, Cp949(c.text).c_str());
    EXPECT_EQ(c.difference,
              ChooseParticleForm(Cp949(c.preceding).c_str(), text, sizeof text))
        << c.preceding << " " << c.text;
    EXPECT_EQ(c.expected, Utf8(text));
  }
}

// Builds a ParticleSources from the word (책 unless another is given), a feature mask and one child
// string with a count of one. CombineParticles then rewrites the case particle in a 128-byte
// buffer, and its returned form is handed out on request.
std::string Combine(const char* particle, const char* child, uint32_t features = 0,
                    int* form = nullptr, const char* word = "책") {
  char text[128];
  std::strcpy(text, Cp949(particle).c_str());
  std::string child_text = Cp949(child);
  std::string word_text = Cp949(word);
  const char* children[] = {child_text.c_str()};
  ParticleSources sources{word_text.c_str(), 0, features, children, 1, nullptr, false};
  int f = CombineParticles(sources, text, sizeof text, 4);
  if (form != nullptr) *form = f;
  return Utf8(text);
}

TEST(CombineParticles, CaseAndAuxiliary) {
  EXPECT_EQ("도", Combine("을", "도"));    // row 1, column 4: "="
  EXPECT_EQ("에도", Combine("에", "도"));  // "+"
  EXPECT_EQ("에게만", Combine("에게", "만"));
  EXPECT_EQ("만이", Combine("이", "만"));  // "-"
  EXPECT_EQ("조차", Combine("", "조차"));  // no case particle: column 10
  // The form is 0 when the child ends up in front of the case particle, and 4 when there is no
  // child at all.
  int form = -1;
  EXPECT_EQ("밖에의", Combine("의", "밖에", 0, &form));  // "-" puts it at the start
  EXPECT_EQ(0, form);
  EXPECT_EQ("을", Combine("을", "", 0, &form));
  EXPECT_EQ(4, form);
}

TEST(CombineParticles, NegatedNoun) {
  EXPECT_EQ("이 아니라", Combine("", "", 0x200));
  EXPECT_EQ("으로 하지 않고", Combine("으로 해서", "", 0x200));
  EXPECT_EQ("에 대하지 않고", Combine("에 대하여", "", 0x200));
  EXPECT_EQ("을 위하지 않고", Combine("을 위해", "", 0x200));
  // With no child and the final flag set, 사과, which ends in a vowel, gives 가 아니고, where the empty
  // case above gave 이 아니라.
  char text[64] = "";
  std::string word = Cp949("사과");
  ParticleSources sources{word.c_str(), 0, 0x200, nullptr, 0, nullptr, true};
  CombineParticles(sources, text, sizeof text, 4);
  EXPECT_EQ("가 아니고", Utf8(text));
}

TEST(DegreeWords, PrefixAndStrip) {
  char text[64] = "";
  // The return counts the bytes written: 더 is two bytes plus its blank, so 3. With 1 as the first
  // argument, nothing is written and 0 comes back. StripDegreeWord removes the degree word
  // together with its blank, including the joined 좀더.
  EXPECT_EQ(3, DegreePrefix(2, 2, text, sizeof text));
  EXPECT_EQ("더 ", Utf8(text));
  text[0] = '\0';
  DegreePrefix(3, 3, text, sizeof text);
  EXPECT_EQ("가장 ", Utf8(text));
  text[0] = '\0';
  EXPECT_EQ(0, DegreePrefix(1, 3, text, sizeof text));
  std::strcpy(text, Cp949("가장 좋은").c_str());
  EXPECT_EQ(1, StripDegreeWord(2, 3, text));
  EXPECT_EQ("좋은", Utf8(text));
  std::strcpy(text, Cp949("좀더 빠른").c_str());
  EXPECT_EQ(1, StripDegreeWord(3, 2, text));
  EXPECT_EQ("빠른", Utf8(text));
}

TEST(NodeParticles, PrefixAndOwn) {
  char text[64] = "";
  ParticleNode node{'T', 'X', "-", 'N', 'N', nullptr, nullptr};
  // This node gets 에 (2 bytes), and gets 의 once parent_text is no longer "-". The subject node and
  // the node with "of" get no prefix, and NodeParticle then copies main_text and returns its 4
  // bytes.
  EXPECT_EQ(2, NodePrefixParticle(node, text, sizeof text));
  EXPECT_EQ("에", Utf8(text));
  text[0] = '\0';
  node.parent_text = "x";
  NodePrefixParticle(node, text, sizeof text);
  EXPECT_EQ("의", Utf8(text));
  text[0] = '\0';
  ParticleNode subject{'N', 'S', "x", 'V', 'O', nullptr, nullptr};
  EXPECT_EQ(0, NodePrefixParticle(subject, text, sizeof text));
  ParticleNode other{'N', 'O', "x", 'N', 'N', "of", nullptr};
  EXPECT_EQ(0, NodePrefixParticle(other, text, sizeof text));
  std::string main_text = Cp949("까지");
  other.main_text = main_text.c_str();
  EXPECT_EQ(4, NodeParticle(other, text, sizeof text));
  EXPECT_EQ("까지", Utf8(text));
}

}  // namespace
