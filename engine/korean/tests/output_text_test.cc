#include "engine/korean/output_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lexicon/numbers/number_text_render.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

struct Piece {
  const char* text;  // UTF-8
  int mode;
};

std::string Join(std::initializer_list<Piece> pieces) {
  ResetOutputText();
  for (const Piece& p : pieces) AppendOutputText(Cp949(p.text).c_str(), p.mode);
  return Utf8(OutputText());
}

TEST(AppendOutputText, BlanksBetweenPieces) {
  EXPECT_EQ("책을 읽는다",
            Join({{"책", kJoinWord}, {"을", kJoinAttached}, {"읽는다", kJoinWord}}));
  // A text with two leading blanks is set off by exactly one.
  EXPECT_EQ("먹을 수 있다", Join({{"먹을", kJoinWord}, {"  수 있다", kJoinWord}}));
  EXPECT_EQ("먹을 수 있다", Join({{"먹을 ", kJoinWord}, {"  수 있다", kJoinWord}}));
  // The glue mark takes away the blank before it.
  EXPECT_EQ("먹지 않았다", Join({{"먹 ", kJoinWord}, {"* *지 않았다", kJoinWord}}));
  EXPECT_EQ("먹지 않았다", Join({{"먹", kJoinWord}, {"* *지 않았다", kJoinWord}}));
  // Punctuation takes no blank; a word after a comma does.
  EXPECT_EQ("그는 왔다.",
            Join({{"그는", kJoinWord}, {"왔다", kJoinWord}, {".", kJoinWord}}));
  EXPECT_EQ("“책”",
            Join({{"“", kJoinAttached}, {"책", kJoinWord}, {"”", kJoinAttached}}));
  EXPECT_EQ("(책)", Join({{"(", kJoinWord}, {"책", kJoinWord}, {")", kJoinWord}}));
  // A Latin word after Korean gets its blank; not in the "unt" mode after a
  // text of one byte.
  EXPECT_EQ("책 CPU", Join({{"책", kJoinWord}, {"CPU", kJoinWord}}));
  // An auxiliary that begins with a blank stays apart from its word.
  EXPECT_EQ("먹어 주세요", Join({{"먹어", kJoinWord}, {" 주세요", kJoinWord}}));
  // A particle in mode -1 loses a leading blank.
  EXPECT_EQ("책을", Join({{"책", kJoinWord}, {" 을", kJoinAttached}}));
  // A list separator gives way to punctuation, with its blank; after
  // punctuation no blank is inserted.
  EXPECT_EQ(
      "사과,배",
      Join({{"사과", kJoinWord}, {"∥", kJoinWord}, {",", kJoinWord}, {"배", kJoinWord}}));
  // Before a particle glued to the item, a conjunction or the next item it is
  // dropped and its blank kept: the separator is never written.
  EXPECT_EQ("사과와 배", Join({{"사과", kJoinWord},
                               {"∥", kJoinWord},
                               {"* *와", kJoinWord},
                               {"배", kJoinWord}}));
  EXPECT_EQ("사과 또는 배", Join({{"사과", kJoinWord},
                                  {"∥", kJoinWord},
                                  {"또는", kJoinWord},
                                  {"배", kJoinWord}}));
}

TEST(WithoutListSeparator, DropsOnlyASeparatorAtTheEnd) {
  const std::string pears = text_encoding::Cp949("사과와 배 ∥");
  EXPECT_EQ(text_encoding::Cp949("사과와 배").size(),
            WithoutListSeparator(pears.data(), pears.size()));
  const std::string plain = text_encoding::Cp949("사과와 배");
  EXPECT_EQ(plain.size(), WithoutListSeparator(plain.data(), plain.size()));
  EXPECT_EQ(0u, WithoutListSeparator("", 0));
}

// Two sentences in one text keep the blank between them; square brackets
// and braces hold to what they enclose, as parentheses do.
TEST(AppendOutputText, SentencesAndBrackets) {
  struct Case {
    std::vector<Piece> pieces;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {{{"잤다", kJoinWord}, {".", kJoinWord}, {"그는", kJoinWord}, {"깼다", kJoinWord}},
       "잤다. 그는 깼다"},
      {{{"왔나요", kJoinWord}, {"?", kJoinWord}, {"네", kJoinWord}}, "왔나요? 네"},
      {{{"멈춰", kJoinWord}, {"!", kJoinWord}, {" 지금", kJoinWord}}, "멈춰! 지금"},
      {{{"끝났다", kJoinWord}, {".", kJoinWord}, {"(", kJoinWord}, {"예", kJoinWord}},
       "끝났다. (예"},
      // A mark after an opening bracket or at the head ends no sentence.
      {{{"[", kJoinWord}, {"!", kJoinWord}, {"[", kJoinWord}, {"상태", kJoinWord}},
       "[![상태"},
      {{{"!", kJoinWord}, {"[", kJoinWord}, {"상태", kJoinWord}}, "![상태"},
      {{{"끝났다", kJoinWord}, {".", kJoinWord}, {"1", kJoinUnitWord}}, "끝났다. 1"},
      // Punctuation after a full stop stays attached.
      {{{"끝났다", kJoinWord}, {".", kJoinWord}, {")", kJoinWord}}, "끝났다.)"},
      {{{"끝났다", kJoinWord}, {".", kJoinWord}, {"”", kJoinAttached}}, "끝났다.”"},
      // A particle is never set off.
      {{{"v1.0", kJoinWord}, {"을", kJoinAttached}}, "v1.0을"},
      {{{"문서", kJoinWord}, {"[", kJoinWord}, {"2", kJoinWord}, {"]", kJoinWord}},
       "문서[2]"},
      {{{"{", kJoinWord}, {"x", kJoinWord}, {"}", kJoinWord}}, "{x}"},
      // A word after a closing bracket stands apart; a particle does not.
      {{{"파일", kJoinWord},
        {"(", kJoinWord},
        {"있으면", kJoinWord},
        {")", kJoinWord},
        {"덮어쓴다", kJoinWord}},
       "파일(있으면) 덮어쓴다"},
      {{{"[", kJoinWord}, {"3", kJoinWord}, {"]", kJoinWord}, {"을", kJoinAttached}},
       "[3]을"},
      {{{"(", kJoinWord}, {"책", kJoinWord}, {")", kJoinWord}, {".", kJoinWord}},
       "(책)."},
      // A sign that ends a word of letters is the word's: a word after it
      // stands apart, its particle does not.
      {{{"char*", kJoinWord}, {"문자열", kJoinWord}}, "char* 문자열"},
      {{{"C++", kJoinWord}, {"컴파일러", kJoinWord}}, "C++ 컴파일러"},
      {{{"C#", kJoinWord}, {"코드", kJoinWord}}, "C# 코드"},
      {{{"char**", kJoinWord}, {"배열", kJoinWord}}, "char** 배열"},
      {{{"C++", kJoinWord}, {"는", kJoinAttached}}, "C++는"},
      // A sign with no letters before it still holds on.
      {{{"책", kJoinWord}, {"*", kJoinWord}, {"값", kJoinWord}}, "책*값"},
      {{{"x+++", kJoinWord}, {"값", kJoinWord}}, "x+++값"},
      // Code that opens with a sign stands apart from the word before it, as
      // an option name does; its particle holds on.
      {{{"값은", kJoinWord}, {"*argv", kJoinWord}, {"에", kJoinAttached}},
       "값은 *argv에"},
      {{{"헤더에서", kJoinWord}, {"#ifdef FOO", kJoinWord}}, "헤더에서 #ifdef FOO"},
      {{{"변수", kJoinWord}, {"$HOME", kJoinWord}, {"을", kJoinAttached}},
       "변수 $HOME을"},
      {{{"인자", kJoinWord}, {"&buf", kJoinWord}}, "인자 &buf"},
      {{{"버그", kJoinWord}, {"#123", kJoinWord}}, "버그 #123"},
      // A pattern's character class too, and a word after what repeats it;
      // the slash of a closing tag opens no path ("</b>", not "< /b>").
      {{{"여기에", kJoinWord}, {"[a-z]+", kJoinWord}, {"를", kJoinAttached}},
       "여기에 [a-z]+를"},
      {{{"[A-Za-z]*", kJoinWord}, {"말과", kJoinWord}}, "[A-Za-z]* 말과"},
      {{{"<b>bold<", kJoinWord}, {"/b>", kJoinWord}, {"텍스트", kJoinWord}},
       "<b>bold</b> 텍스트"},
      {{{"파일", kJoinWord}, {"/etc/fstab", kJoinWord}}, "파일 /etc/fstab"},
  };
  for (const Case& c : cases) {
    ResetOutputText();
    for (const Piece& p : c.pieces) AppendOutputText(Cp949(p.text).c_str(), p.mode);
    EXPECT_EQ(c.expected, Utf8(OutputText()));
  }
}

TEST(AppendOutputText, GivesTheBytesThePieceOccupies) {
  ResetOutputText();
  EXPECT_EQ(0, AppendOutputText("", kJoinWord));
  EXPECT_EQ(2, AppendOutputText(Cp949("책").c_str(), kJoinWord));
  EXPECT_EQ(2, AppendOutputText(Cp949("을").c_str(), kJoinAttached));
  EXPECT_EQ(7, AppendOutputText(Cp949("읽는다").c_str(), kJoinWord));  // blank + 6
  int32_t length = OutputTextLength();
  EXPECT_EQ(11, length);
  EXPECT_EQ(2, AppendOutputText(Cp949("* *고").c_str(), kJoinWord));
  EXPECT_EQ("책을 읽는다고", Utf8(OutputText()));
}

TEST(AppendOutputText, BoundedAtEveryWrite) {
  ResetOutputText();
  std::string word = Cp949("가나다라마바사아자차");  // 20 bytes
  for (int i = 0; i < 200; ++i) AppendOutputText(word.c_str(), kJoinWord);
  EXPECT_EQ(status::kTextTooLong, OutputTextStatus());
  EXPECT_LE(OutputTextLength(), static_cast<int32_t>(kOutputTextLimit));
  EXPECT_EQ(static_cast<size_t>(OutputTextLength()), std::strlen(OutputText()));
  // The cut never splits a two-byte character.
  EXPECT_EQ(static_cast<size_t>(OutputTextLength()),
            CompleteCharacters(OutputText(), OutputTextLength()));
  ResetOutputText();
  EXPECT_EQ(status::kOk, OutputTextStatus());
}

TEST(JoinOutputText, SmallBuffer) {
  char buffer[8] = "";
  int32_t dropped = -1;
  int32_t inserted = -1;
  int32_t end = JoinOutputText(buffer, sizeof buffer, 0, Cp949("책").c_str(), &dropped,
                               &inserted, kJoinWord);
  EXPECT_EQ(2, end);
  EXPECT_EQ(0, dropped);
  EXPECT_EQ(0, inserted);
  end = JoinOutputText(buffer, sizeof buffer, end, Cp949("  수 있").c_str(), &dropped,
                       &inserted, kJoinWord);
  EXPECT_EQ(status::kTextTooLong, end);  // 책 수 있 is 8 bytes
  EXPECT_LT(std::strlen(buffer), sizeof buffer);
  EXPECT_EQ("책 수 ", Utf8(buffer));
}

TEST(CompleteCharacters, ScansFromTheStart) {
  // 각 is 0xB0 0xA2: its trail byte is itself in the lead-byte range, so
  // looking at the last byte alone would cut a whole character off.
  std::string text = Cp949("각각");
  EXPECT_EQ(4u, CompleteCharacters(text.c_str(), 4));
  EXPECT_EQ(2u, CompleteCharacters(text.c_str(), 3));
  EXPECT_EQ(0u, CompleteCharacters(text.c_str(), 1));
}

TEST(RenderWordText, NumbersAndKeptText) {
  char text[64];
  std::strcpy(text, Cp949("2,000년").c_str());
  RenderWordText(text, sizeof text, kRenderSeparators);
  EXPECT_EQ("2000년", Utf8(text));
  std::strcpy(text, "1,234");
  RenderWordText(text, sizeof text, kRenderKeepText);
  EXPECT_EQ("1,234", std::string(text));
  char small[4];
  std::strcpy(small, Cp949("책").c_str());
  RenderWordText(small, sizeof small, 0);
  EXPECT_EQ("책", Utf8(small));
}

}  // namespace
