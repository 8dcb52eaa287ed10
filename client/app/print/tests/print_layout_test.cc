// The pagination of printed documents, measured with fixed widths: a
// single-byte character 10 units wide, a double-byte one 20.

#include "client/app/print/print_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/text_encoding.h"

namespace print_layout {
namespace {

int Width(std::string_view c) { return c.size() > 1 ? 20 : 10; }

// Units by their first sentence; a unit of the one-side forms may cover
// several sentences.
class TableSource : public PrintSource {
 public:
  std::map<uint32_t, PrintUnit> units;
  bool fail = false;
  bool Fetch(int, uint32_t first, uint32_t, PrintUnit* unit) override {
    auto it = units.find(first);
    if (fail || it == units.end()) return false;
    *unit = it->second;
    if (unit->last == 0) unit->last = first;
    return true;
  }
};

std::string Korean(const char* utf8) { return text_encoding::Cp949(utf8); }

TEST(FitLineTest, FitsWhatTheColumnHoldsAndKeepsWordsWhole) {
  // A Hangul syllable whose trail byte is an ASCII letter ('A').
  const std::string trailA("\x81\x41");
  const struct {
    std::string text;
    int width;
    int bytes;
  } cases[] = {
      {"abc", 100, 3},                   // all of it
      {"hello world", 60, 5},            // the blank would reach the width
      {"hello world", 90, 6},            // "world" goes whole to the next line
      {"abcdefghij", 50, 4},             // a word longer than the line is cut
      {"a verylongwordhere", 100, 9},    // ... also after another word
      {"ab\ncd", 100, 3},                // a line feed ends the line, counted
      {"ab\r\ncd", 100, 4},              // CR LF likewise
      {"ab\rcd", 100, 3},                // a lone CR likewise
      {Korean("가나다"), 50, 4},         // two syllables of 20
      {Korean("가"), 10, 2},             // wider than the column: taken anyway
      {Korean("가") + "bcdef", 50, 4},   // cut inside "bcdef", which is too long
      {trailA + "bcdef", 70, 2},         // the word begins after the syllable
      {Korean("나") + " bcdef", 70, 3},  // a blank between
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.bytes, FitLine(c.text, c.width, Width)) << c.text << " in " << c.width;
  }
}

TEST(FitLineTest, WithoutLineBreakDropsOnlyTheBreak) {
  EXPECT_EQ("ab", WithoutLineBreak("ab\r\n"));
  EXPECT_EQ("ab", WithoutLineBreak("ab\n"));
  EXPECT_EQ("ab", WithoutLineBreak("ab\r"));
  EXPECT_EQ("ab", WithoutLineBreak("ab"));
  EXPECT_EQ("", WithoutLineBreak("\n"));
}

std::vector<LineRecord> Lines(const PageEntry& page) { return page.lines; }

}  // namespace

void PrintTo(const LineRecord& r, std::ostream* os) {
  *os << "{" << r.sentence << "," << r.english << "," << r.korean << "}";
}

namespace {

TEST(PaginateTest, BothSidesNumberEachSentenceAndPartThemWithAnEmptyLine) {
  TableSource source;
  source.units[1] = {"Hi.", Korean("안녕."), 0, 0};
  source.units[2] = {"Go.", Korean("가."), 0, 0};
  source.units[3] = {"Yes.", Korean("네."), 0, 0};
  Pagination pages;
  // Columns of 100: each sentence fits one line.
  ASSERT_EQ(0, Paginate(source, kModeBoth, 1, 3, 200, 4, 40, Width, &pages));
  ASSERT_EQ(2u, pages.pages.size());
  EXPECT_EQ(1, pages.pages[0].sentence);
  EXPECT_EQ((std::vector<LineRecord>{{1, 3, 5}, {0, 0, 0}, {2, 3, 3}, {0, 0, 0}}),
            Lines(pages.pages[0]));
  // The page that begins after a whole sentence records the next one.
  EXPECT_EQ(3, pages.pages[1].sentence);
  EXPECT_EQ(0, pages.pages[1].englishOffset);
  EXPECT_EQ((std::vector<LineRecord>{{3, 4, 3}, {0, 0, 0}}), Lines(pages.pages[1]));
}

TEST(PaginateTest, ASentenceLongerThanAPageGoesOnWithoutItsNumber) {
  TableSource source;
  // 40 letters without a blank: nine a line in a column of 100.
  source.units[1] = {std::string(40, 'x'), Korean("한국어"), 0, 0};
  source.units[2] = {"End.", "", 0, 0};
  Pagination pages;
  ASSERT_EQ(0, Paginate(source, kModeBoth, 1, 2, 200, 4, 40, Width, &pages));
  ASSERT_EQ(2u, pages.pages.size());
  EXPECT_EQ((std::vector<LineRecord>{{1, 9, 6}, {-1, 9, 0}, {-1, 9, 0}, {-1, 9, 0}}),
            Lines(pages.pages[0]));
  // The second page begins inside sentence 1 where the first ended.
  EXPECT_EQ(1, pages.pages[1].sentence);
  EXPECT_EQ(36, pages.pages[1].englishOffset);
  EXPECT_EQ(6, pages.pages[1].koreanOffset);
  // It ends full after the last sentence: no empty page follows.
  EXPECT_EQ((std::vector<LineRecord>{{-1, 4, 0}, {0, 0, 0}, {2, 4, 0}, {0, 0, 0}}),
            Lines(pages.pages[1]));
}

TEST(PaginateTest, APageFullAtASentencesEndStartsWithTheNextSentence) {
  TableSource source;
  source.units[1] = {"One.", "", 0, 0};
  source.units[2] = {"Two.", "", 0, 0};
  Pagination pages;
  // One sentence line a page: the separator would be the second page's top.
  ASSERT_EQ(0, Paginate(source, kModeBoth, 1, 2, 200, 1, 40, Width, &pages));
  ASSERT_EQ(2u, pages.pages.size());
  EXPECT_EQ((std::vector<LineRecord>{{1, 4, 0}}), Lines(pages.pages[0]));
  EXPECT_EQ(2, pages.pages[1].sentence);
  EXPECT_EQ((std::vector<LineRecord>{{2, 4, 0}}), Lines(pages.pages[1]));
}

TEST(PaginateTest, OneSideFormsLayOutParagraphLinesWithHeadingsAndListItems) {
  TableSource source;
  // Sentences 1-2 one paragraph, 3 a heading, 4 a list item.
  source.units[1] = {"First one. Second one.", "", 0, 2};
  source.units[3] = {"Title", "", kLayoutHeading, 3};
  source.units[4] = {"item item", "", kLayoutListItem, 4};
  Pagination pages;
  ASSERT_EQ(0, Paginate(source, kModeEnglish, 1, 4, 100, 20, 20, Width, &pages));
  ASSERT_EQ(1u, pages.pages.size());
  EXPECT_EQ((std::vector<LineRecord>{{1, 6, 0},
                                     {-1, 5, 0},
                                     {-1, 7, 0},
                                     {-1, 4, 0},  // no empty line after a paragraph
                                     {3, 0, 0},   // the line left before a heading
                                     {3, 5, 0},
                                     {4, 5, 0},  // the list item's column is 80
                                     {-1, 4, 0}}),
            Lines(pages.pages[0]));
}

TEST(PaginateTest, NoIndentWhenTheColumnIsNarrowerThanThreeIndents) {
  TableSource source;
  source.units[1] = {"item item", "", kLayoutListItem, 1};
  Pagination pages;
  // 100 is not wider than three indents of 40: the column stays 100.
  ASSERT_EQ(0, Paginate(source, kModeKorean, 1, 1, 100, 20, 40, Width, &pages));
  EXPECT_EQ((std::vector<LineRecord>{{1, 9, 0}}), Lines(pages.pages[0]));
}

TEST(PaginateTest, AUnitThatCannotBeHadEndsThePagination) {
  TableSource source;
  source.fail = true;
  Pagination pages;
  EXPECT_EQ(kNoMemory, Paginate(source, kModeBoth, 1, 1, 200, 4, 40, Width, &pages));
  EXPECT_TRUE(pages.pages.empty());
  EXPECT_EQ(kBadPrinterSetup,
            Paginate(source, kModeBoth, 1, 1, 200, 0, 40, Width, &pages));
}

}  // namespace
}  // namespace print_layout
