/*
 * Tests MarkedSpanList, which collects the marks on a sentence's cells as spans, packs them into a
 * block and writes blocks back onto cells. A block has a 6-byte head (size, count, word list
 * number, u16 each) and a 12-byte record per span (kind, word, source first and last, translation
 * first and last), optionally followed by a word list. Marks live in two layers: layer 1 uses the
 * low byte of a cell's user value and layer 2 the high byte, each holding number * 8 + kind,
 * beside layer bits in the attribute. The tests cover packing, merging, the 31-span limit, checks
 * on blocks read back, HTML tags as spans, and joining word lists.
 */
#include "client/editor/model/marked_spans.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/editor/model/editor_status.h"
#include "client/editor/model/text_store.h"
#include "client/editor/tests/editor_fixtures.h"
#include "platform/text_encoding.h"

namespace {

using editor_fixtures::Cells;
using editor_fixtures::WordList;
using text_encoding::Cp949;

constexpr uint16_t kBilingual = kStoreBilingual | kStorePairedSides;

// Marks cells from .. to of a side as a span of the given layer.
void Mark(TextStore* store, uint32_t n, uint16_t side, uint32_t from, uint32_t to,
          int layer, int number, uint16_t kind, bool word = false) {
  for (uint32_t p = from; p <= to; ++p) {
    uint16_t attribute = store->GetCellAttribute(n, p, side);
    uint16_t user = store->GetCellUser(n, p, side);
    // The value is number * 8 + kind, so number 2 of kind 1 is 17. Layer 1 writes it into the low
    // byte and keeps the high byte; layer 2 shifts it into the high byte and keeps the low byte.
    const auto value = static_cast<uint16_t>(number * 8 + kind);
    if (layer == 1) {
      attribute |=
          kMarkLayer1 | (kind == 1 ? kMarkLayer1Kind1 : 0) | (word ? kMarkLayer1Word : 0);
      user = static_cast<uint16_t>((user & 0xFF00) | value);
    } else {
      attribute |=
          kMarkLayer2 | (kind == 1 ? kMarkLayer2Kind1 : 0) | (word ? kMarkLayer2Word : 0);
      user = static_cast<uint16_t>((user & 0x00FF) | (value << 8));
    }
    store->SetCellAttribute(n, p, attribute, side);
    store->SetCellUser(n, p, user, side);
  }
  // The edits are committed so that the list sees them when it reads the store's cells.
  store->CommitEditSentence();
}

class MarkedSpansTest : public ::testing::Test {
 protected:
  // The list is built on the store and then attached to it, so each can reach the other.
  MarkedSpansTest() : spans_(&store_, kBilingual) { store_.AttachSpanList(&spans_); }

  void Add(const std::string& source, const std::string& translation) {
    // Each pair is appended after the current last sentence, with no extra data.
    ASSERT_EQ(store_.InsertSentencePair(store_.GetSentenceCount(), Cells(source),
                                        Cells(translation), nullptr, 0, 0),
              0);
  }

  std::vector<uint8_t> Packed(uint32_t n) {
    std::vector<uint8_t> buffer(kMaxPackedBytes);
    uint16_t size = 0;
    // SaveSentence reports the block's size through |size|, and the buffer is trimmed to it.
    EXPECT_GE(spans_.SaveSentence(n, &size, buffer.data(), kMaxPackedBytes), 0);
    buffer.resize(size);
    return buffer;
  }

  TextStore store_{kBilingual};
  MarkedSpanList spans_;
};

TEST_F(MarkedSpansTest, PacksOneSpanInEighteenBytes) {
  Add("abcdefg", "xyz");
  // Source cells 3 to 5 are marked in layer 1 with number 0, kind 2.
  Mark(&store_, 1, 0, 3, 5, 1, 0, 2);
  const std::vector<uint8_t> packed = Packed(1);
  ASSERT_EQ(packed.size(), 18u);
  // 18 is the 6-byte head plus one 12-byte span.
  EXPECT_EQ(packed[0], 18);
  EXPECT_EQ(packed[2], 1);  // count
  EXPECT_EQ(packed[4], 0);  // no word list
  EXPECT_EQ(spans_.spans()[0].kind, 2);
  EXPECT_EQ(spans_.spans()[0].sourceFirst, 3);
  EXPECT_EQ(spans_.spans()[0].sourceLast, 5);
  EXPECT_EQ(spans_.spans()[0].translationFirst, 0);  // no translation cell carries it
}

TEST_F(MarkedSpansTest, CollectsLayersAndMergesAdjacentSpans) {
  Add("abcdefghij", "");
  // The layer-1 marks 2 to 7, 8 and 9 to 10 carry numbers 1, 3 and 4, yet they touch and so
  // collect as the single span 2 to 10; the layer-2 span 4 to 5 comes second.
  Mark(&store_, 1, 0, 2, 7, 1, 1, 0);
  Mark(&store_, 1, 0, 4, 5, 2, 2, 1);
  // Two layer-1 spans that touch are one span.
  Mark(&store_, 1, 0, 8, 8, 1, 3, 0);
  Mark(&store_, 1, 0, 9, 10, 1, 4, 0);
  ASSERT_EQ(spans_.CollectSpans(1), 2);
  EXPECT_EQ(spans_.spans()[0].sourceFirst, 2);
  EXPECT_EQ(spans_.spans()[0].sourceLast, 10);
  EXPECT_EQ(spans_.spans()[1].sourceFirst, 4);
  EXPECT_EQ(spans_.spans()[1].sourceLast, 5);
  EXPECT_EQ(spans_.spans()[1].kind, 1);
}

TEST_F(MarkedSpansTest, MoreThanThirtyOneSpansAreCutAndReported) {
  std::string text;
  for (int i = 0; i < 33; ++i) text += "a ";
  Add(text, "");
  // 33 one-cell spans on odd cells, with blanks between them, so none of them merge.
  for (uint32_t i = 0; i < 33; ++i) Mark(&store_, 1, 0, 2 * i + 1, 2 * i + 1, 1, 0, 0);
  std::vector<uint8_t> buffer(kMaxPackedBytes);
  uint16_t size = 0;
  EXPECT_EQ(spans_.SaveSentence(1, &size, buffer.data(), kMaxPackedBytes),
            editor_status::kSpanLimit);
  // The first 31 spans are kept, giving 6 + 31 * 12 = 378 bytes, and kSpanLimit reports the rest.
  EXPECT_EQ(size, kPackedHeadBytes + 31 * kPackedSpanBytes);
}

TEST_F(MarkedSpansTest, PackedSpansComeBackOntoTheCells) {
  Add(Cp949("가나 abc 다라"), Cp949("번역 xyz"));
  const std::vector<uint8_t> list = WordList(2);
  const int number =
      spans_.StoreWordList(list.data(), static_cast<uint32_t>(list.size()));
  store_.SetSentenceWordList(1, static_cast<uint16_t>(number));
  // Source "가나" (cells 1-2) is number 1, kind 3; "abc" (cells 4-6) is number 2, kind 1, and both
  // are flagged as words. Translation "xyz" (cells 4-6) shares number 2, so span 2 gets
  // translation cells 4 to 6.
  Mark(&store_, 1, 0, 1, 2, 1, 1, 3, true);
  Mark(&store_, 1, 0, 4, 6, 1, 2, 1, true);
  Mark(&store_, 1, 1, 4, 6, 1, 2, 1);
  const std::vector<uint8_t> packed = Packed(1);
  ASSERT_EQ(spans_.spans()[1].translationFirst, 4);
  ASSERT_EQ(spans_.spans()[1].translationLast, 6);

  std::vector<uint16_t> source_table(kSpanTableWords);
  std::vector<uint16_t> translation_table(kSpanTableWords);
  ASSERT_EQ(spans_.GetSpanTable(1, source_table.data(), translation_table.data()), 0);
  // Word 0 is the span count; each span follows as a kind code and a first and last byte offset.
  EXPECT_EQ(source_table[0], 2);
  // "가나" is bytes 0-3, "abc" bytes 5-7; kinds 3 and 1 are codes 11 and 4.
  EXPECT_EQ(std::vector<uint16_t>(source_table.begin() + 1, source_table.begin() + 7),
            (std::vector<uint16_t>{11, 0, 3, 4, 5, 7}));
  // "번역 " takes bytes 0 to 4, so "xyz" is bytes 5 to 7. Span 1 has no translation cells and reads
  // kSpanNotKnown.
  EXPECT_EQ(translation_table[5], 5);
  EXPECT_EQ(translation_table[6], 7);
  EXPECT_EQ(translation_table[2], kSpanNotKnown);

  // Wipe the marks, load the block back: the same cells and the same block.
  store_.ResetSideMarks(1, 0);
  store_.ResetSideMarks(1, 1);
  store_.SetSentenceWordList(1, 0);
  // With every mark and the list number cleared, loading the block answers its span count 2.
  ASSERT_EQ(spans_.LoadSentence(1, static_cast<uint32_t>(packed.size()), packed.data()),
            2);
  // Cell 5 ('b') again reads span 2 of kind 1, on both the source and the translation side.
  EXPECT_EQ(store_.GetSpanIndexAt(1, 5, 0, 1), 2);
  EXPECT_EQ(store_.GetSpanKindAt(1, 5, 0, 1), 1);
  EXPECT_TRUE(store_.GetCellAttribute(1, 5, 0) & kMarkLayer1Kind1);
  EXPECT_EQ(store_.GetSpanIndexAt(1, 5, 1, 1), 2);
  // Loading stores the block's word list again and gives the sentence a list number.
  EXPECT_NE(store_.GetSentenceWordList(1), 0);
  std::vector<uint8_t> again = Packed(1);
  // Only the list's number may differ: it is the store's newest list.
  ASSERT_EQ(again.size(), packed.size());
  // Bytes 4 and 5 are the list number, the only part allowed to differ.
  again[4] = packed[4];
  again[5] = packed[5];
  EXPECT_EQ(again, packed);
}

TEST_F(MarkedSpansTest, UnpackRefusesBlocksThatDoNotHoldTogether) {
  Add("abcdefg", "");
  Mark(&store_, 1, 0, 3, 5, 1, 0, 2);
  const std::vector<uint8_t> good = Packed(1);
  std::vector<uint8_t> with_list = good;
  const std::vector<uint8_t> list = WordList(2);
  with_list.insert(with_list.end(), list.begin(), list.end());
  with_list[0] = static_cast<uint8_t>(with_list.size());
  // The list is appended, the size byte is updated and byte 4 names a list, and Unpack accepts
  // this block with its one span.
  with_list[4] = 1;
  ASSERT_EQ(spans_.Unpack(1, static_cast<uint32_t>(with_list.size()), with_list.data()),
            1);

  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    uint32_t size;
  } cases[] = {
      {"size word differs", good, 20},
      {"count above 31",
       [&] {
         auto b = good;
         b[2] = 32;
         return b;
       }(),
       18},
      {"count past the block",
       [&] {
         auto b = good;
         b[2] = 2;
         return b;
       }(),
       18},
      {"kind above 7",
       [&] {
         auto b = good;
         b[6] = 9;
         return b;
       }(),
       18},
      {"word length past the block",
       [&] {
         auto b = with_list;
         // Byte 18 starts the list: the word count, then each word's length; this raises the first
         // length past the block.
         b[18 + 2] = 200;
         return b;
       }(),
       static_cast<uint32_t>(with_list.size())},
      {"word without its NUL",
       [&] {
         auto b = with_list;
         // The block's last byte is the last word's NUL.
         b.back() = 'x';
         return b;
       }(),
       static_cast<uint32_t>(with_list.size())},
      {"list flagged but missing",
       [&] {
         auto b = good;
         b[4] = 1;
         return b;
       }(),
       18},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> block = c.block;
    // The block is padded with zeros up to the claimed size, so every read stays inside the
    // vector.
    block.resize(std::max<size_t>(block.size(), c.size));
    EXPECT_EQ(spans_.Unpack(1, c.size, block.data()), -1) << c.name;
  }
  // A size of 5, shorter than the head, answers 0 rather than -1.
  EXPECT_EQ(spans_.Unpack(1, 5, good.data()), 0);
}

TEST_F(MarkedSpansTest, ApplyKeepsToTheCellsThatExist) {
  Add("abc", "xy");
  // A block whose ranges run past both sides and whose translation is "not
  // found" (0, 0): only real cells are marked.
  // size, count 1, no list; kind 0, word 0, source 2-90, translation 0-0.
  const uint8_t block[18] = {18, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 90, 0, 0, 0, 0, 0};
  // The source range 2 to 90 is clipped to cells 2 and 3 of "abc"; the translation range 0 to 0
  // marks no cell.
  ASSERT_EQ(spans_.LoadSentence(1, sizeof block, block), 1);
  EXPECT_EQ(store_.GetCellAttribute(1, 1, 0), kPlainAttribute);
  EXPECT_TRUE(store_.GetCellAttribute(1, 3, 0) & kMarkLayer1);
  EXPECT_EQ(store_.GetCellAttribute(1, 1, 1), kPlainAttribute);
  EXPECT_EQ(store_.GetCellAttribute(1, 2, 1), kPlainAttribute);
}

TEST_F(MarkedSpansTest, SpanWordsAndTheirSecondTexts) {
  Add("abc", "");
  // Two words, of lengths 4 and 2, each followed by its NUL. Each word's first character is
  // dropped, and a tab separates the word from a second text.
  std::vector<uint8_t> list = {2, 0, 4, 0, 2, 0};
  for (const char* word : {"*b\tc", "xy"})
    list.insert(list.end(), word, word + std::strlen(word) + 1);
  const int number =
      spans_.StoreWordList(list.data(), static_cast<uint32_t>(list.size()));
  store_.SetSentenceWordList(1, static_cast<uint16_t>(number));
  char word[129];
  char second[16];
  // The answer is 1 when the word has a second text and 0 when it has none, and 0 for number 3,
  // past the list. A 1-byte buffer is too small for "b".
  EXPECT_EQ(spans_.GetSpanWord(1, 1, word, sizeof word, second, sizeof second), 1);
  EXPECT_STREQ(word, "b");
  EXPECT_STREQ(second, "c");
  EXPECT_EQ(spans_.GetSpanWord(1, 2, word, sizeof word, second, sizeof second), 0);
  EXPECT_STREQ(word, "y");
  EXPECT_EQ(spans_.GetSpanWord(1, 3, word, sizeof word, second, sizeof second), 0);
  char tiny[1];
  EXPECT_EQ(spans_.GetSpanWord(1, 1, tiny, sizeof tiny, second, sizeof second),
            editor_status::kBufferTooSmall);
}

TEST_F(MarkedSpansTest, HtmlTagsBecomeSpansUpToThirtyOne) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "w ";
  std::vector<std::string> texts;
  std::vector<InlineTag> tags;
  for (uint32_t i = 0; i < 33; ++i) texts.push_back("<b" + std::to_string(i) + ">\t</b>");
  // Each tag runs over byte offsets from |first| up to |end|, so tag i covers cell 2i + 1; 40 "w "
  // pairs give 80 cells for 33 tags.
  for (uint32_t i = 0; i < 33; ++i) tags.push_back({2 * i, 2 * i + 1, texts[i].c_str()});
  CellString cells(0, kCellFlagsMask);
  EXPECT_EQ(spans_.LoadHtmlSentence(text.c_str(), tags.data(), 33, &cells),
            editor_status::kSpanLimit);
  EXPECT_EQ(spans_.WordCount(spans_.wordList()), 31);
  // Only 31 tags are kept: cell 61 carries number 31 in user bits 3 to 7, cell 63 (the 32nd tag)
  // stays plain, and so does the blank cell 2.
  EXPECT_EQ((cells.GetUserAt(61) >> 3) & 31, 31);  // the 31st tag's cell
  EXPECT_EQ(cells.GetAttributeAt(63), kPlainAttribute);
  EXPECT_EQ(cells.GetAttributeAt(2), kPlainAttribute);

  // A tag inside another is a layer-2 span; a third level is refused.
  const InlineTag nested[] = {{0, 6, "<i>"}, {2, 4, "*<img>"}, {2, 3, "<u>"}};
  CellString two(0, kCellFlagsMask);
  // The second tag lies inside the first, so cell 3 is marked in layer 2 with number 2 in user
  // bits 11 and up. A third nested level answers -1.
  ASSERT_EQ(spans_.LoadHtmlSentence("abcdef", nested, 2, &two), 0);
  EXPECT_TRUE(two.GetAttributeAt(3) & kMarkLayer2);
  EXPECT_TRUE(two.GetAttributeAt(3) & kMarkLayer2Kind1);
  EXPECT_EQ(two.GetUserAt(3) >> 11, 2);
  EXPECT_EQ(spans_.LoadHtmlSentence("abcdef", nested, 3, &two), -1);
}

TEST_F(MarkedSpansTest, TagsComeBackWithTheirRanges) {
  Add("", "");
  const InlineTag tags[] = {{2, 5, "<b>\t</b>"}};
  CellString cells(0, kCellFlagsMask);
  // "ab가cd" puts "가" at bytes 2 and 3 and 'c' at 4, so the tag {2, 5} covers "가c". The cells then
  // replace sentence 1, its list number is set and the edit is committed.
  ASSERT_EQ(spans_.LoadHtmlSentence(Cp949("ab가cd").c_str(), tags, 1, &cells), 0);
  ASSERT_EQ(store_.ReplaceSentenceCells(1, cells, 0, 0), 0);
  store_.SetSentenceWordList(1, spans_.wordList());
  store_.CommitEditSentence();
  InlineTag back[4];
  ASSERT_EQ(spans_.CollectHtmlTags(1, 0, back, 4), 1);
  EXPECT_EQ(back[0].first, 2u);
  EXPECT_EQ(back[0].end, 5u);
  EXPECT_STREQ(back[0].text, "<b>\t</b>");
}

TEST_F(MarkedSpansTest, JoiningWordListsRenumbersTheSecondSentence) {
  const std::vector<uint8_t> a = WordList(20, "a");
  const std::vector<uint8_t> b = WordList(11, "b");
  const std::vector<uint8_t> c = WordList(12, "c");
  const int list_a = spans_.StoreWordList(a.data(), static_cast<uint32_t>(a.size()));
  const int list_b = spans_.StoreWordList(b.data(), static_cast<uint32_t>(b.size()));
  const int list_c = spans_.StoreWordList(c.data(), static_cast<uint32_t>(c.size()));
  CellString cells(4, kCellFlagsMask);
  cells.FillCellsFromText("xyz");
  cells.SetUserAt(1, 1 << 3);
  // Cell 1 has layer-1 number 1. Cell 2 has layer-1 number 11 and layer-2 number 3. Cell 3 is
  // unmarked.
  cells.SetUserAt(2, (11 << 3) | (3 << 11));
  // 20 words and 12 words make 32, over the limit of 31, so the join answers -1.
  EXPECT_EQ(spans_.JoinWordLists(static_cast<uint16_t>(list_a),
                                 static_cast<uint16_t>(list_c), &cells),
            -1);
  // 20 + 11 = 31 words fit, and the joined list gets a new number above list_c.
  const int joined = spans_.JoinWordLists(static_cast<uint16_t>(list_a),
                                          static_cast<uint16_t>(list_b), &cells);
  ASSERT_GT(joined, list_c);
  EXPECT_EQ(spans_.WordCount(static_cast<uint16_t>(joined)), 31);
  // The second list's numbers move up by the first list's 20 words: 1 becomes 21, 11 becomes 31
  // and 3 becomes 23. An unmarked cell stays 0.
  EXPECT_EQ(cells.GetUserAt(1) >> 3, 21);
  EXPECT_EQ((cells.GetUserAt(2) >> 3) & 31, 31);
  EXPECT_EQ(cells.GetUserAt(2) >> 11, 23);
  EXPECT_EQ(cells.GetUserAt(3), 0);
  uint16_t length = 0;
  // Word 21 of the joined list is the second list's first word, "*b1".
  EXPECT_STREQ(spans_.words()->Word(static_cast<uint16_t>(joined), 21, &length), "*b1");
  // Joining onto list 0 answers the second list's own number.
  EXPECT_EQ(spans_.JoinWordLists(0, static_cast<uint16_t>(list_b), &cells), list_b);
}

}  // namespace
