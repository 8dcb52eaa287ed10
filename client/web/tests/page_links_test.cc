/*
 * Checks how page_links finds link values in HTML and rewrites them. A mask joins kinds of link
 * (anchor, frame, image, background, base) with a use (page or resource), and a link is taken only
 * when both its kind and its use are in the mask. ExtractLinksFromText returns the wanted values
 * in page order. RewriteLinksInText passes each wanted value and its kind to a callback and puts
 * the returned string in its place. The file functions do the same from disk, reporting a missing
 * input.
 */
#include "client/web/page_links.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/tests/test_files.h"

namespace {

using Links = std::vector<std::string>;

// Tag and attribute names match in any case, and frame values come in page order. The anchor
// inside the comment and the unquoted href give nothing. The second one.html anchor is left out,
// and so is the last anchor, whose value matches the start of two.html#x.
TEST(PageLinks, CollectsWhatTheMaskWants) {
  const std::string page =
      "<html><body background=\"bg.png\"><base href=\"http://h/\">\n"
      "<a href=\"one.html\">1</a> <A HREF=\"two.html#x\">2</A>\n"
      "<a href=one-unquoted.html>u</a>\n"
      "<!-- <a href=\"commented.html\">c</a> -->\n"
      "<img src=\"pic.png\"><frameset><frame src=\"left.html\"><frame src=\"right.html\">"
      "</frameset><a href=\"one.html\">again</a><a href=\"two.html\">prefix</a>";
  struct Case {
    uint32_t mask;
    Links want;
  } cases[] = {
      {page_links::kAnchors, {"one.html", "two.html#x"}},
      {page_links::kFrames, {"left.html", "right.html"}},
      {page_links::kImage | page_links::kUseResource, {"pic.png"}},
      {page_links::kBackground | page_links::kUseResource, {"bg.png"}},
      {page_links::kBase | page_links::kUsePage, {"http://h/"}},
      // Kind and use must both be in the mask.
      {page_links::kAnchor | page_links::kUseResource, {}},
      {page_links::kAnchors | page_links::kFrame,
       {"one.html", "two.html#x", "left.html", "right.html"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.want, ExtractLinksFromText(page, c.mask)) << std::hex << c.mask;
  }
}

// A double quote in running text does not hide the markup after it. An unclosed quoted value gives
// no link. The href is still found after other attributes, a line break, and blanks around "=".
TEST(PageLinks, QuotesInRunningTextDoNotHideLaterLinks) {
  EXPECT_EQ(Links({"a.html"}),
            ExtractLinksFromText("He said \"hi.<p><a href=\"a.html\">a</a>",
                                 page_links::kAnchors));
  // A quoted value that never closes is no link.
  EXPECT_EQ(Links(), ExtractLinksFromText("<a href=\"open.html>x", page_links::kAnchors));
  // Attributes before the link and blanks around '='.
  EXPECT_EQ(Links({"b.html"}),
            ExtractLinksFromText("<a class=\"x\" id=\"y\"\n href = \"b.html\">",
                                 page_links::kAnchors));
}

// Only values whose kind is in the mask are passed to the callback, in page order. The image, the
// commented anchor, the quotes in the text and the non-ASCII bytes are copied unchanged.
TEST(PageLinks, RewritingChangesOnlyTheLinks) {
  const std::string page =
      "<a href=\"one.html\">One \"quoted\"</a><frame src=\"f.html\"><img src=\"i.png\">"
      "<!-- <a href=\"c.html\"> -->\xb0\xa1\"<a href=\"two.html\">";
  std::vector<std::pair<std::string, uint32_t>> seen;
  std::string out = RewriteLinksInText(page, page_links::kAnchors | page_links::kFrame,
                                       [&seen](const std::string& value, uint32_t kind) {
                                         seen.emplace_back(value, kind);
                                         return "t/" + value;
                                       });
  EXPECT_EQ(
      "<a href=\"t/one.html\">One \"quoted\"</a><frame src=\"t/f.html\"><img "
      "src=\"i.png\">"
      "<!-- <a href=\"c.html\"> -->\xb0\xa1\"<a href=\"t/two.html\">",
      out);
  // Each value comes with its own single kind bit, not with the mask that was passed.
  std::vector<std::pair<std::string, uint32_t>> want = {
      {"one.html", page_links::kAnchor},
      {"f.html", page_links::kFrame},
      {"two.html", page_links::kAnchor}};
  EXPECT_EQ(want, seen);
  // With nothing wanted the copy is the page byte for byte.
  EXPECT_EQ(page, RewriteLinksInText(
                      page, 0, [](const std::string& v, uint32_t) { return "x" + v; }));
}

// ExtractPageLinks returns 1 here for its one frame and -1 for a missing file. RewritePageLinks
// writes the rewritten copy to a new path. On a missing input it returns false and leaves no
// output file.
TEST(PageLinks, Files) {
  test_files::ScratchFolder folder("page-links");
  test_files::WriteFile(folder.Path("p.html"),
                        "<frame src=\"a.html\"><a href=\"b.html\">");
  Links links;
  EXPECT_EQ(1, ExtractPageLinks(folder.Path("p.html"), page_links::kFrames, &links));
  EXPECT_EQ(Links({"a.html"}), links);
  EXPECT_EQ(-1,
            ExtractPageLinks(folder.Path("missing.html"), page_links::kFrames, &links));
  ASSERT_TRUE(RewritePageLinks(folder.Path("p.html"), page_links::kAnchors,
                               folder.Path("q.html"),
                               [](const std::string& v, uint32_t) { return v + "?t"; }));
  EXPECT_EQ("<frame src=\"a.html\"><a href=\"b.html?t\">",
            test_files::ReadFile(folder.Path("q.html")));
  EXPECT_FALSE(RewritePageLinks(folder.Path("missing.html"), page_links::kAnchors,
                                folder.Path("r.html"),
                                [](const std::string& v, uint32_t) { return v; }));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("r.html")));
}

}  // namespace
