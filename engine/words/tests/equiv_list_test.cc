// The equivalents list and its formatter: the current line, the cleaning of
// glue marks and blanks, the learning dictionary's label, and a list or pool
// that is full.

#include "engine/words/equiv_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

class EquivListTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, OpenEquivList()); }
  void TearDown() override { CloseEquivList(); }

  static int32_t Add(const std::string& utf8, uint8_t source_class = 128) {
    std::string text = Cp949(utf8);
    EquivEntry e = {};
    e.text = text.c_str();
    e.reading_index = -1;
    e.source_class = source_class;
    return AddEquivItem(e);
  }

  // The formatted texts (UTF-8) and the count written.
  static std::vector<std::string> Format(int32_t room, int32_t with_current,
                                         int32_t* count, int32_t* size) {
    std::vector<char> out(room > 0 ? room : 1, '\x7f');
    *size = room;
    *count = FormatEquivList(out.data(), size, with_current);
    std::vector<std::string> texts;
    for (int32_t at = 0; at < *size;) {
      std::string t(out.data() + at);
      texts.push_back(Utf8(t));
      at += static_cast<int32_t>(t.size()) + 1;
    }
    return texts;
  }
};

TEST_F(EquivListTest, TheCurrentLineComesFirstAndTextsAreCleaned) {
  ASSERT_EQ(0, Add("사랑하다"));
  ASSERT_EQ(0, Add("  잡히* *다  주다"));
  ASSERT_EQ(0, Add("배우다", kEquivLearnClass));
  int32_t count = 0, size = 0;
  EXPECT_EQ((std::vector<std::string>{"((현재 역))", "잡히 다 주다", "배우다<--학습"}),
            Format(256, 1, &count, &size));
  EXPECT_EQ(3, count);
  // Without the current line entry 0 is its own text; only the learning
  // dictionary's entry is labelled.
  EXPECT_EQ((std::vector<std::string>{"사랑하다", "잡히 다 주다", "배우다<--학습"}),
            Format(256, 0, &count, &size));
}

TEST_F(EquivListTest, AnEntryThatDoesNotFitEndsTheList) {
  ASSERT_EQ(0, Add("사랑하다"));
  ASSERT_EQ(0, Add("좋아하다"));
  int32_t count = 0, size = 0;
  // "((현재 역))" takes 12 bytes with its NUL; "좋아하다" 9 more.
  EXPECT_EQ((std::vector<std::string>{"((현재 역))"}), Format(20, 1, &count, &size));
  EXPECT_EQ(1, count);
  EXPECT_EQ(12, size);
  Format(11, 1, &count, &size);
  EXPECT_EQ(0, count);
  EXPECT_EQ(0, size);
}

TEST_F(EquivListTest, AFullListOrPoolRefusesMore) {
  for (int k = 0; k < kMaxEquivEntries; ++k) ASSERT_EQ(0, Add("가")) << k;
  EXPECT_EQ(-1, Add("가"));
  EXPECT_EQ(kMaxEquivEntries, GetEquivCount());
  ResetEquivList();
  EXPECT_EQ(0, GetEquivCount());
  std::string long_text(1200, 'a');
  ASSERT_EQ(0, Add(long_text));
  ASSERT_EQ(0, Add(long_text));
  // 2 x 1201 bytes are used; 158 bytes are left, and one must stay free.
  EXPECT_EQ(-1, Add(std::string(157, 'b')));
  EXPECT_EQ(0, Add(std::string(156, 'b')));
  EXPECT_EQ(nullptr, EquivItem(3));
  EXPECT_EQ(nullptr, EquivItem(-1));
  ASSERT_NE(nullptr, EquivItem(2));
  EXPECT_EQ(std::string(156, 'b'), EquivItem(2)->text);
  EXPECT_EQ(1, HasEquivText(std::string(156, 'b').c_str(), 128));
  EXPECT_EQ(0, HasEquivText(std::string(156, 'b').c_str(), kEquivLearnClass));
}

}  // namespace
