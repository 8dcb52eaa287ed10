/*
 * Checks the page scanner that splits a page into sentences for translation, and the segment queue
 * that reads them back. Scan feeds a page to FeedPageScanner in chunks. Whenever a feed returns
 * nonzero, it drains the scanner with SegmentPageText into a queue, copying and then clearing the
 * queue's markup and lines. A last feed with no bytes flushes what is held. Each queue line starts
 * with class or indentation characters and marks inline groups between \[ and \]; GetNextSegment
 * reads lines back as text plus a SegmentKind.
 */
#include "client/web/page_scanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;

// The default flags of Scan. Without option A, only headings become text.
constexpr uint32_t kAC = page_scan::kOptionA | page_scan::kOptionC;

// One filled queue: its markup and its lines as the scanner left them.
struct Filled {
  std::string markup;
  std::string lines;
  // IsHeadingSegment as it stood when this queue was filled.
  bool heading = false;
};

// Feeds |page| in chunks of |chunk| bytes and collects every filled queue.
std::vector<Filled> Scan(const std::string& page, uint32_t flags = kAC,
                         size_t chunk = 4000, bool detect = true, bool* html = nullptr) {
  SegmentOptions options;
  InitSegmentOptions(&options);
  // With detection, the scanner decides between HTML and plain text from the first bytes. With 0,
  // the page is read as plain text.
  options.detect_page_kind = detect ? 1 : 0;
  auto scanner = NewPageScanner(&options);
  auto queue = NewSegmentQueue(&options);
  SetPageScanOptions(scanner.get(), flags, nullptr);
  std::vector<Filled> fills;
  // SegmentPageText returns 1 each time it fills the queue. Every fill is copied, and then the
  // queue is emptied before the next call.
  auto drain = [&] {
    while (SegmentPageText(scanner.get(), queue.get()) == 1) {
      fills.push_back({queue->markup, queue->lines, IsHeadingSegment(*scanner)});
      queue->markup.clear();
      ReplaceQueueLines(queue.get(), "");
      std::string text;
      SegmentKind kind;
      // After the lines are replaced by nothing, no segment may be left to read.
      EXPECT_FALSE(GetNextSegment(queue.get(), 1024, &text, &kind));
    }
  };
  for (size_t i = 0; i < page.size(); i += chunk) {
    // A nonzero return means text is ready for segmenting. Zero means the scanner is still holding
    // bytes, such as a word not yet ended by a blank.
    if (FeedPageScanner(scanner.get(), page.data() + i,
                        std::min(chunk, page.size() - i))) {
      drain();
    }
  }
  // The empty feed marks the end of the page and releases any held bytes, so the last segment is
  // drained here.
  FeedPageScanner(scanner.get(), nullptr, 0);
  drain();
  if (html) *html = IsHtmlPage(*scanner);
  return fills;
}

std::string AllLines(const std::vector<Filled>& fills) {
  std::string all;
  for (const Filled& f : fills) all += f.lines;
  return all;
}

std::string AllMarkup(const std::vector<Filled>& fills) {
  std::string all;
  for (const Filled& f : fills) all += f.markup;
  return all;
}

// Block tags such as p and BR end a segment and go to the markup. Inline B tags stay in the
// sentence as groups. Each line starts with its indentation, 0 here.
TEST(PageScanner, BlockTagsEndSegmentsAndInlineTagsStayAsGroups) {
  auto fills =
      Scan("<html><body><p>Hello <B>bold</B> world.<BR>Next line.</p></body></html>");
  ASSERT_EQ(3u, fills.size());
  EXPECT_EQ("<html>\n<body>\n<p>\n", fills[0].markup);
  EXPECT_EQ("0Hello \\[<B>\\]bold\\[</B>\\] world.\n", fills[0].lines);
  EXPECT_EQ("<BR>\n", fills[1].markup);
  EXPECT_EQ("0Next line.\n", fills[1].lines);
  EXPECT_EQ("</p>\n</body>\n</html>\n", fills[2].markup);
  EXPECT_EQ("", fills[2].lines);
}

// The small chunks cut inside tags, the quoted "</p>" in the script, the entity and the comment.
// Only the joined lines and markup are compared with the single-chunk result.
TEST(PageScanner, EveryChunkSizeGivesTheSameSegments) {
  std::string page =
      "<html><head><title>T</title><script>if (a < b) x = '</p>';</script></head>"
      "<body><h1>Head line</h1><p>One <a href=\"u\">link</a> &amp; <img src=i.png> "
      "done.</p><!-- note > here --><p>Two <code>c()</code> end.</p></body></html>";
  std::vector<Filled> whole = Scan(page, kAC, page.size());
  for (size_t chunk : {1u, 2u, 3u, 7u, 64u}) {
    std::vector<Filled> pieces = Scan(page, kAC, chunk);
    EXPECT_EQ(AllLines(whole), AllLines(pieces)) << chunk;
    EXPECT_EQ(AllMarkup(whole), AllMarkup(pieces)) << chunk;
  }
}

// Script, style, the comment, pre and textarea are copied to the markup unchanged, with the "<"
// and ">" inside them and the blanks in pre. Only the paragraph becomes a line.
TEST(PageScanner, RawRegionsAndCommentsStayMarkup) {
  auto fills = Scan(
      "<html><script>var s = \"<b>no</b>\"; if (a<b && c>d) {}</script>"
      "<style>p > b { color: red }</style><!-- a > b <p>x</p> -->"
      "<pre>  keep   this  </pre><textarea><i>as is</i></textarea><p>Text.</p></html>");
  EXPECT_EQ("0Text.\n", AllLines(fills));
  std::string markup = AllMarkup(fills);
  EXPECT_NE(std::string::npos,
            markup.find("<script>var s = \"<b>no</b>\"; if (a<b && c>d) {}</script>"));
  EXPECT_NE(std::string::npos, markup.find("<style>p > b { color: red }</style>"));
  EXPECT_NE(std::string::npos, markup.find("<!-- a > b <p>x</p> -->"));
  EXPECT_NE(std::string::npos, markup.find("<pre>  keep   this  </pre>"));
  EXPECT_NE(std::string::npos, markup.find("<textarea><i>as is</i></textarea>"));
}

// A comment inside a sentence is a group at its place: the sentence stays
// one segment, in every chunk size.  One too long for a sentence ends it.
TEST(PageScanner, ACommentInsideASentenceLeavesItWhole) {
  struct Case {
    const char* page;
    const char* lines;
  } cases[] = {
      {"<html><p>The cat <!-- note --> sleeps on the mat.</p></html>",
       "0The cat \\[<!-- note -->\\] sleeps on the mat.\n"},
      {"<html><p>The cat<!---->sleeps.</p></html>", "0The cat\\[<!---->\\]sleeps.\n"},
      {"<html><p>A <!-- two\nlines --> b <? pi ?> c.</p></html>",
       "0A \\[<!-- two lines -->\\] b \\[<? pi ?>\\] c.\n"},
      // Inside a link's group the comment joins the group.
      {"<html><p>See <a href=x>this <!-- x --> page</a> now.</p></html>",
       "0See \\[<a href=x>this <!-- x --> page</a>\\] now.\n"},
  };
  // A comment's line break is collapsed to a blank inside its group, and "<? ?>" becomes a group
  // just as a comment does.
  for (const Case& c : cases) {
    const std::string page = c.page;
    for (size_t chunk : {size_t{1}, size_t{5}, page.size()})
      EXPECT_EQ(c.lines, AllLines(Scan(page, kAC, chunk))) << c.page << " " << chunk;
  }
  // A 700-byte comment is too long for a sentence, so the sentence is split there. The text on
  // each side becomes its own line without the blanks next to the comment, and the comment goes
  // whole to the markup.
  const std::string long_comment =
      "<html><p>Before <!--" + std::string(700, 'x') + "--> after.</p></html>";
  auto fills = Scan(long_comment);
  EXPECT_EQ("0Before\n0after.\n", AllLines(fills));
  EXPECT_NE(std::string::npos, AllMarkup(fills).find(std::string(700, 'x')));
}

// A ">" inside a quoted attribute value does not end the tag, so "a > b" stays inside the group.
// An apostrophe inside an unquoted value is not a quote.
TEST(PageScanner, QuotedGreaterThanDoesNotEndATag) {
  auto fills =
      Scan("<html><p>See <a href=\"x\" title=\"a > b\">this</a> now.</p></html>");
  EXPECT_EQ("0See \\[<a href=\"x\" title=\"a > b\">this</a>\\] now.\n", AllLines(fills));
  // An apostrophe inside an unquoted value opens no quoted value.
  fills = Scan("<html><p>A <b title=don't>word</b> here.</p></html>");
  EXPECT_EQ("0A \\[<b title=don't>\\]word\\[</b>\\] here.\n", AllLines(fills));
}

// By default a whole link, with its text, is one group. kOptionB gives each tag its own group and
// leaves the link text as text. A second anchor inside an open link stays in the first group,
// which closes at the first "</a>".
TEST(PageScanner, LinksAreGroupsByOptionB) {
  const std::string page = "<html><p>Read <a href=\"g\">the guide</a> first.</p></html>";
  EXPECT_EQ("0Read \\[<a href=\"g\">the guide</a>\\] first.\n",
            AllLines(Scan(page, kAC)));
  EXPECT_EQ("0Read \\[<a href=\"g\">\\]the guide\\[</a>\\] first.\n",
            AllLines(Scan(page, kAC | page_scan::kOptionB)));
  // An anchor inside an open anchor group opens no group of its own.
  EXPECT_EQ(
      "0A \\[<a href=x>one <a href=y>two</a>\\] three.\n",
      AllLines(Scan("<html><p>A <a href=x>one <a href=y>two</a> three.</p></html>")));
}

// With only kOptionC, the heading becomes a text line flagged by IsHeadingSegment. The paragraph
// text goes to the markup.
TEST(PageScanner, WithoutOptionAOnlyHeadingsAreText) {
  auto fills =
      Scan("<html><h2>Title here</h2><p>Body text.</p></html>", page_scan::kOptionC);
  ASSERT_EQ("0Title here\n", AllLines(fills));
  EXPECT_TRUE(fills[0].heading);
  EXPECT_NE(std::string::npos, AllMarkup(fills).find("Body text."));
}

// Entities with or without ";" become groups, while a lone "&" followed by a blank stays text. The
// short code section is one group. The 72-character one is split into two tag groups with its
// contents as text.
TEST(PageScanner, EntitiesAndCodeSectionsTravelAsUnits) {
  std::string reach(72, 'x');
  auto fills = Scan("<html><p>A &amp; B &#169; C &copy D & E <code>f()</code> <code>" +
                    reach + "</code> end.</p></html>");
  EXPECT_EQ(
      "0A \\[&amp;\\] B \\[&#169;\\] C \\[&copy\\] D & E \\[<code>f()</code>\\] "
      "\\[<code>\\]" +
          reach + "\\[</code>\\] end.\n",
      AllLines(fills));
}

// Whatever their case, the attribute names charset, face and fontname are wrapped in x. This
// applies in meta tags, inside the content value and in font tags; color is left alone.
TEST(PageScanner, FontFaceAndMetaCharsetAreMasked) {
  auto fills = Scan(
      "<html><meta charset=\"euc-kr\"><meta http-equiv=Content-Type "
      "content=\"text/html; CHARSET=euc-kr\"><p>A <font face=\"Arial\" fontname=x "
      "color=red>word</font>.</p></html>");
  std::string markup = AllMarkup(fills);
  EXPECT_NE(std::string::npos, markup.find("<meta xcharsetx=\"euc-kr\">"));
  EXPECT_NE(std::string::npos, markup.find("content=\"text/html; xCHARSETx=euc-kr\""));
  EXPECT_EQ("0A \\[<font xfacex=\"Arial\" xfontnamex=x color=red>\\]word\\[</font>\\].\n",
            AllLines(fills));
}

// An unknown tag goes to the markup and ends the sentence on both sides, so its contents become a
// line of their own. A "<" followed by a blank is plain text.
TEST(PageScanner, UnknownTagsAreMarkupAndALoneLessThanIsText) {
  auto fills = Scan("<html><p>If a < b then <my-tag x=1>c</my-tag> holds.</p></html>");
  EXPECT_EQ("0If a < b then\n0c\n0holds.\n", AllLines(fills));
  EXPECT_NE(std::string::npos, AllMarkup(fills).find("<my-tag x=1></my-tag>"));
}

// A tag after 4100 bytes of plain text does not make the page HTML. A doctype at the start does,
// even with an unknown tag after it. With detection off, the page is plain text.
TEST(PageScanner, PageKindIsDecidedFromTheFirstBytes) {
  bool html = false;
  Scan(std::string(4100, 'x') + " <p>late tag</p>", kAC, 4000, true, &html);
  EXPECT_FALSE(html);
  Scan("<!DOCTYPE html><x-app>hi</x-app>", kAC, 4000, true, &html);
  EXPECT_TRUE(html);
  Scan("<p>tag</p>", kAC, 4000, false, &html);
  EXPECT_FALSE(html) << "without detection the page is plain text";
}

// In plain text, each line's leading blanks become its indentation number: two spaces give 2, a
// tab gives 8, and the blanks leave the text. A blank line ends the segment. CRLF and a lone CR
// end a line just as LF does.
TEST(PageScanner, PlainTextLinesCarryTheirIndentation) {
  auto fills =
      Scan("First line\n  indented\tline\n\tafter tab\n\nNext paragraph\r\nend\r");
  ASSERT_EQ(2u, fills.size());
  EXPECT_EQ("0First line\n2indented\tline\n8after tab\n", fills[0].lines);
  EXPECT_EQ("0Next paragraph\n0end\n", fills[1].lines);
}

TEST(PageScanner, ControlBytesAreNormalised) {
  // "\n\r" counts as one line end and a form feed ends a line. The bytes 0x01 and 0x7F are
  // dropped, while ESC is kept.
  auto fills = Scan(std::string("one\r\ntwo\n\rthree\fx\x01y\x7Fz\x1B!\n", 24));
  EXPECT_EQ("0one\n0two\n0three\n0xyz\x1B!\n", AllLines(fills));
}

TEST(PageScanner, Utf8PageIsReadInCp949WithReferences) {
  // UTF-8 input is read as CP949. A character CP949 cannot hold becomes a numeric character
  // reference in its own group.
  auto fills = Scan("<html><p>한국어 😀 text.</p></html>");
  EXPECT_EQ("0" + Cp949("한국어") + " \\[&#128512;\\] text.\n", AllLines(fills));
}

TEST(PageScanner, FullWidthOptionReadsAsciiInPlainText) {
  SegmentOptions options;
  InitSegmentOptions(&options);
  options.detect_page_kind = 1;
  // Full-width Latin letters, digits and the full-width space become ASCII, while the Korean
  // character is left as it is.
  options.convert_full_width = 1;
  auto scanner = NewPageScanner(&options);
  auto queue = NewSegmentQueue(&options);
  std::string text = Cp949("ＡＢＣ　１２３ 가");
  FeedPageScanner(scanner.get(), text.data(), text.size());
  FeedPageScanner(scanner.get(), nullptr, 0);
  ASSERT_EQ(1, SegmentPageText(scanner.get(), queue.get()));
  EXPECT_EQ("0ABC 123 " + Cp949("가") + "\n", queue->lines);
}

// A run of 48000 bytes with no blank in it is still moved on and read.
TEST(PageScanner, LongRunWithoutBlankIsReleased) {
  std::string run(100000, 'w');
  // A run of w's with no blank is still released in pieces. Every w must come out, and no fill's
  // lines may exceed kHeldLimit by more than 1024 bytes.
  auto fills = Scan("<html><p>" + run + "</p></html>", kAC, 4000);
  std::string lines = AllLines(fills);
  std::string joined;
  for (char c : lines) {
    if (c == 'w') joined.push_back(c);
  }
  EXPECT_EQ(run.size(), joined.size());
  for (const Filled& f : fills) EXPECT_LE(f.lines.size(), page_scan::kHeldLimit + 1024);
}

TEST(PageScanner, FeedHoldsTextUntilALineEndOrBlank) {
  SegmentOptions options;
  InitSegmentOptions(&options);
  auto scanner = NewPageScanner(&options);
  // The feed returns 1 once it has text up to a blank. "abc def" leaves "abc " clean and the 3
  // bytes of the unfinished word held. "ghi" finishes nothing, and the empty feed releases
  // "defghi".
  EXPECT_EQ(1, FeedPageScanner(scanner.get(), "abc def", 7));
  EXPECT_EQ("abc ", scanner->clean);
  EXPECT_EQ(3u, HeldRawBytes(*scanner));
  EXPECT_EQ(0, FeedPageScanner(scanner.get(), "ghi", 3));
  EXPECT_EQ(1, FeedPageScanner(scanner.get(), nullptr, 0));
  EXPECT_EQ("abc defghi", scanner->clean);
}

// Reading back: the class and mark characters of the splitter's lines.
TEST(SegmentQueueReading, KindsFromClassAndMarkCharacters) {
  SegmentOptions options;
  InitSegmentOptions(&options);
  auto queue = NewSegmentQueue(&options);
  // A line starts with a class character and a mark character, a blank meaning none. T gives kind
  // 1, L kind 2, C kind 3, and i or lower-case t kind 15. The mark P adds flags 0x30, and S adds
  // 0xC0.
  ReplaceQueueLines(queue.get(), "TPHeading\nLSitem\n  plain\ni 1999\ntPx\nC y\n");
  struct Want {
    const char* text;
    int16_t kind;
    uint16_t flags;
  } wants[] = {{"Heading", 1, 0x30}, {"item", 2, 0xC0}, {"plain", 0, 0},
               {"1999", 15, 0},      {"x", 15, 0x30},   {"y", 3, 0}};
  std::string text;
  SegmentKind kind;
  for (const Want& w : wants) {
    ASSERT_TRUE(GetNextSegment(queue.get(), 1024, &text, &kind));
    EXPECT_EQ(w.text, text);
    EXPECT_EQ(w.kind, kind.kind) << w.text;
    EXPECT_EQ(w.flags, kind.flags) << w.text;
  }
  // Once every line is read, the queue's lines are empty.
  EXPECT_FALSE(GetNextSegment(queue.get(), 1024, &text, &kind));
  EXPECT_TRUE(queue->lines.empty());
}

TEST(SegmentQueueReading, LongLinesAreCutAtCharactersAndContinued) {
  SegmentOptions options;
  InitSegmentOptions(&options);
  auto queue = NewSegmentQueue(&options);
  std::string korean;
  for (int i = 0; i < 10; ++i) korean += Cp949("한");
  ReplaceQueueLines(queue.get(), "TPa" + korean + "\n");
  std::string text;
  SegmentKind kind;
  std::string whole;
  int pieces = 0;
  // With a limit of 8, each piece is at most 7 bytes and never splits a two-byte character. Only
  // the first piece carries the mark flags, and every piece keeps the heading kind.
  while (GetNextSegment(queue.get(), 8, &text, &kind)) {
    EXPECT_LE(text.size(), 7u);
    EXPECT_EQ(pieces == 0 ? 0x30 : 0, kind.flags);
    EXPECT_EQ(1, kind.kind) << "a heading continues as a heading";
    whole += text;
    ++pieces;
  }
  EXPECT_EQ("a" + korean, whole);
  EXPECT_GT(pieces, 3);
}

TEST(SegmentQueueReading, LeadingLinkEndAndImageBelongToTheSentenceBefore) {
  SegmentOptions options;
  InitSegmentOptions(&options);
  auto queue = NewSegmentQueue(&options);
  // The line's leading blanks are dropped. A leading link end and image form a kind-15 segment,
  // and the sentence keeps the blank before it. A leading link start stays with its sentence, and
  // a line holding only an image is kind 15.
  ReplaceQueueLines(queue.get(),
                    "  \\[</a>\\] \\[<img src=x>\\] Next sentence.\n"
                    "  \\[<a href=y>\\]Link\\[</a>\\] stays.\n"
                    "  \\[<img src=z>\\]\n");
  std::string text;
  SegmentKind kind;
  ASSERT_TRUE(GetNextSegment(queue.get(), 1024, &text, &kind));
  EXPECT_EQ("\\[</a>\\] \\[<img src=x>\\]", text);
  EXPECT_EQ(15, kind.kind);
  ASSERT_TRUE(GetNextSegment(queue.get(), 1024, &text, &kind));
  EXPECT_EQ(" Next sentence.", text);
  EXPECT_EQ(0, kind.kind);
  ASSERT_TRUE(GetNextSegment(queue.get(), 1024, &text, &kind));
  EXPECT_EQ("\\[<a href=y>\\]Link\\[</a>\\] stays.", text);
  EXPECT_EQ(0, kind.kind);
  ASSERT_TRUE(GetNextSegment(queue.get(), 1024, &text, &kind));
  EXPECT_EQ("\\[<img src=z>\\]", text);
  EXPECT_EQ(15, kind.kind);
}

// An empty buffer is not text. Tab, CR, LF and ESC count as text, and one stray 0x01 in 200 bytes
// is still text. Adding a NUL as well makes the buffer not text.
TEST(PageText, TextBufferTest) {
  EXPECT_FALSE(IsTextBuffer("", 0));
  EXPECT_TRUE(IsTextBuffer("text\twith\r\ncontrols\x1B", 20));
  std::string mostly_text(200, 'a');
  mostly_text[10] = '\x01';
  EXPECT_TRUE(IsTextBuffer(mostly_text.data(), mostly_text.size()));
  mostly_text[20] = '\0';
  EXPECT_FALSE(IsTextBuffer(mostly_text.data(), mostly_text.size()));
}

TEST(PageText, QuotePrefixesAreStripped) {
  // The prefix is looked for after each line's leading digit. Every character from the set at the
  // start of the text is removed. Characters outside the set, and ones later in the line, stay.
  EXPECT_EQ("0 quoted\n0|| x\n0plain > no\n",
            StripQuotePrefix("0>> quoted\n0|| x\n0plain > no\n", ">"));
  EXPECT_EQ("0 a\n0 b", StripQuotePrefix("0> a\n0| b", ">|"));
}

}  // namespace
