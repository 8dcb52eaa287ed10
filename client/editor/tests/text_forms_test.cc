#include "client/editor/model/text_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/editor/model/editor_model.h"
#include "client/editor/tests/editor_fixtures.h"
#include "platform/text_encoding.h"

namespace {

using editor_fixtures::Document;
using text_encoding::Cp949;
using namespace text_forms;

constexpr uint16_t kBilingual = kStoreBilingual | kStorePairedSides;

int Flags(const TextStore& store, uint32_t n) {
  SentenceInfo info;
  store.GetSentenceInfo(n, &info);
  return info.flags;
}

TEST(TextFormsTest, BilingualFormsKeepEveryPair) {
  const auto yes = [] { return true; };
  struct Case {
    std::string text;
    int mode;
    std::vector<std::string> document;
    std::vector<int> locks;
  } cases[] = {
      {"one\nhana\ntwo\n\nthree\n", 0, {"one|hana", "two|", "three|"}, {1, 0, 0}},
      {"#head\n#L\none\n#R\nhana\n", 0, {"one|hana"}, {0}},
      {"#head\none\nhana\n", 1, {"one|hana"}, {1}},
      {"--\none\nhana\nskipped\n--\n<b>\n\n", 0, {"one|hana", "<b>|"}, {1, 0}},
      {"--\r\nA\r\nB\r\n", 2, {"--|A", "B|"}, {1, 0}},
  };
  for (const Case& c : cases) {
    TextStore store(kBilingual);
    LoadReport report = LoadBilingual(&store, c.text, 0, c.mode, yes);
    EXPECT_EQ(report.message, kReadDone) << c.text;
    EXPECT_EQ(Document(store), c.document) << c.text;
    for (size_t k = 0; k < c.locks.size(); ++k)
      EXPECT_EQ(Flags(store, k + 1) & kFlagLocked, c.locks[k]) << c.text << k;
  }
}

TEST(TextFormsTest, ALongLineStaysOnePair) {
  TextStore store(kBilingual);
  const std::string longSource(1500, 'a');
  const std::string text = "--\n" + longSource + "\nhana\n--\ntwo\ndul\n";
  LoadReport report = LoadBilingual(&store, text, 0, 0, nullptr);
  ASSERT_EQ(report.read, 2);
  EXPECT_EQ(report.cut, 1);
  EXPECT_EQ(store.GetSentenceByteLength(1, 1, 0), 1024);
  EXPECT_EQ(Document(store)[1], "two|dul");
  // A round trip keeps the pairs.
  const std::string saved = BilingualText(store, 0, 9999);
  TextStore again(kBilingual);
  LoadBilingual(&again, saved, 0, 0, nullptr);
  EXPECT_EQ(Document(again), Document(store));
}

TEST(TextFormsTest, AFileOfNeitherFormIsReadOnlyWhenTheUserSaysSo) {
  TextStore store(kBilingual);
  int asked = 0;
  LoadReport report = LoadBilingual(&store, "plain\nline\n", 0, 0, [&] {
    ++asked;
    return false;
  });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(report.message, kReadStopped);
  EXPECT_EQ(store.GetSentenceCount(), 0u);
  EXPECT_EQ(LoadBilingual(&store, std::string("a\0b", 3), 0, 2, nullptr).message,
            kNotText);
}

TEST(TextFormsTest, LinesGoToOneSideAfterTheGivenSentence) {
  TextStore store(kBilingual);
  LoadLines(&store, "a\nb\n", 0, 0);
  LoadReport report = LoadLines(&store, Cp949("가\n나"), 1, 1);
  EXPECT_EQ(report.read, 2);
  EXPECT_EQ(Document(store),
            (std::vector<std::string>{"a|", "|" + Cp949("가"), "|" + Cp949("나"), "b|"}));
}

TEST(TextFormsTest, TextIsSplitIntoSentencesAndJoinedBackByParagraph) {
  EditorModel model(kBilingual, 7001);
  const std::string text =
      "The cat sat. It was happy.\n\nA second paragraph here. Another one.\n";
  LoadReport report = LoadText(&model.store, text, 0);
  ASSERT_EQ(report.message, kReadDone);
  EXPECT_EQ(Document(model.store),
            (std::vector<std::string>{"The cat sat.|", "It was happy.|",
                                      "A second paragraph here.|", "Another one.|"}));
  EXPECT_EQ(SideText(model.store, 0, 0, 9999),
            "The cat sat. It was happy.\nA second paragraph here. Another one.\n\n");
  // A Korean sentence is joined to the next without a blank.
  ASSERT_EQ(
      model.store.ReplaceSentenceCells(1, editor_fixtures::Cells(Cp949("고양이")), 1, 1),
      0);
  ASSERT_EQ(model.store.ReplaceSentenceCells(2, editor_fixtures::Cells("ok"), 1, 1), 0);
  EXPECT_EQ(SideText(model.store, 1, 1, 2), Cp949("고양이") + "ok\n\n");
}

TEST(TextFormsTest, PlainTextFilesAreUtf8) {
  DecodedText utf8 = DecodeTextFile(
      "\xEF\xBB\xBF"
      "가 x \xF0\x9F\x98\x80!");
  EXPECT_TRUE(utf8.utf8);
  EXPECT_EQ(utf8.cp949, Cp949("가") + " x ?!");
  EXPECT_EQ(utf8.missing, 1);
  DecodedText cp949 = DecodeTextFile(Cp949("한국어"));
  EXPECT_FALSE(cp949.utf8);
  EXPECT_EQ(cp949.cp949, Cp949("한국어"));
  EXPECT_EQ(EncodeTextFile(Cp949("한글 ok")), "한글 ok");
}

TEST(TextFormsTest, EndsWithDoubleByteUsesTheCp949TrailRange) {
  struct Case {
    std::string text;
    bool expected;
  } cases[] = {
      {Cp949("고양이"), true},
      {"cat.", false},
      {"", false},
      {"a" + Cp949("가"), true},
      {Cp949("가") + "a", false},
      // 0xB0 0x40 is no CP949 character: its second byte is no trail byte.
      {"\xB0\x40", false},
      // Trail bytes above 0xFD and below 0x5A in Hangul syllables of CP949.
      {"\x81\x41", true},
      {"\xC8\xFE", true},
  };
  for (const Case& c : cases) EXPECT_EQ(EndsWithDoubleByte(c.text), c.expected) << c.text;
}

}  // namespace
