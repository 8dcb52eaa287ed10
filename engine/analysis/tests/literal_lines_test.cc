// Records that pass through as they stand (bylines, bug references) and
// capitalised words that the dictionary lacks read as names: the spans
// found, and what the whole engine makes of them.

#include "engine/analysis/literal_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/text/sentence_split.h"
#include "platform/text_encoding.h"

namespace {

std::vector<std::string> Spans(const std::string& text) {
  SegmentTable table = {};
  AddLiteralSegments(text.c_str(), &table);
  std::vector<std::string> spans;
  for (int i = 0; i < table.count; ++i) {
    EXPECT_EQ(kUnitTypeNoTranslation, table.entries[i].kind);
    spans.push_back(text.substr(table.entries[i].first,
                                table.entries[i].last - table.entries[i].first + 1));
  }
  return spans;
}

struct SpanCase {
  const char* text;
  std::vector<std::string> spans;
};

void ExpectSpans(const std::vector<SpanCase>& cases) {
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.spans, Spans(c.text));
  }
}

TEST(LiteralLines, SpansOfRecords) {
  ExpectSpans({
      // Bylines, whole.
      {" -- Joe Bloggs <joe@example.org>  Mon, 01 Jan 2024 12:00:00 +0100",
       {"-- Joe Bloggs <joe@example.org>  Mon, 01 Jan 2024 12:00:00 +0100"}},
      {"2021-06-02  Dmitry V. Levin  <ldv@example.org>",
       {"2021-06-02  Dmitry V. Levin  <ldv@example.org>"}},
      {"2006-04-08 07:46 Ann Lee <ann@example.org>",
       {"2006-04-08 07:46 Ann Lee <ann@example.org>"}},
      {"Signed-off-by: Jon Smith <jon@example.org>",
       {"Signed-off-by: Jon Smith <jon@example.org>"}},
      {"Jon TURNEY <jon.turney@example.org>", {"Jon TURNEY <jon.turney@example.org>"}},
      {"Ludwig van Beethoven <lvb@example.org>",
       {"Ludwig van Beethoven <lvb@example.org>"}},
      {"intrigeri <intrigeri@example.org>", {"intrigeri <intrigeri@example.org>"}},
      {"Chimelis <chris@example.org> Thu, 9 Aug 1999 23:12:52 -0400",
       {"Chimelis <chris@example.org> Thu, 9 Aug 1999 23:12:52 -0400"}},
      // Bug references inside a sentence, with their brackets.
      {"Fix the parser (Closes: #1234, #5678).", {"(Closes: #1234, #5678)"}},
      {"Fix the parser. closes: #12 and #13", {"closes: #12 and #13"}},
      {"Crash on start (LP: #99) and (Closes: #7)", {"(LP: #99)", "(Closes: #7)"}},
      // Prose: nothing.
      {"Write to Joe Bloggs <joe@example.org> if the program fails.", {}},
      {"-- Joe Bloggs, the maintainer", {}},
      {"The patch closes: nothing at all", {}},
      {"Closes: #", {}},
      {"Send mail to <joe@example.org>", {}},
      {"Joe Bloggs <joe@example.org> wrote the parser in 1999", {}},
  });
}

TEST(LiteralLines, SpansOfShellLines) {
  ExpectSpans({
      // Lines of a script that a text quotes, whole.
      {"set -e", {"set -e"}},
      {"  set -eu", {"set -eu"}},
      {"if [ \"$1\" = \"configure\" ]; then", {"if [ \"$1\" = \"configure\" ]; then"}},
      {"elif test -x /usr/bin/foo; then", {"elif test -x /usr/bin/foo; then"}},
      {"for f in *.omf; do", {"for f in *.omf; do"}},
      {"fi", {"fi"}},
      {"done", {"done"}},
      {"export LANG=C", {"export LANG=C"}},
      // Prose with the same words: nothing.
      {"Set the option before the build.", {}},
      {"If the file is missing, then run the script again.", {}},
      {"set up the system", {}},
      {"Export the data to a file.", {}},
      {"Done.", {}},
  });
}

TEST(LiteralLines, SpansOfEntryHeadsMergeNotesAndLabels) {
  ExpectSpans({
      // Entry heads without an address.
      {"2005-09-10 17:08 handle", {"2005-09-10 17:08 handle"}},
      {"  2006-04-08 07:46:12 Ann Lee ", {"2006-04-08 07:46:12 Ann Lee"}},
      {"2023-01-18 16:07:39 +0100 Jan Steffens (heftig)",
       {"2023-01-18 16:07:39 +0100 Jan Steffens (heftig)"}},
      {"18 January 2023: Wouter", {"18 January 2023: Wouter"}},
      {"3 Feb 2021: Ann van Dijk", {"3 Feb 2021: Ann van Dijk"}},
      // The head of an author's changes in a short log.
      {"Shawn Pearce (12):", {"Shawn Pearce (12):"}},
      {"Pearce (1):", {"Pearce (1):"}},
      {"The changes (2):", {}},
      {"Ann Lee (one):", {}},
      // Names with the Latin letters CP949 holds beyond ASCII (Ł, ł, Æ, ø).
      {"Micha\xA9\xA9 Kiedrowicz (1):", {"Micha\xA9\xA9 Kiedrowicz (1):"}},
      {"\xA8\xA1var Arnfjor\xA9\xA3 Bjarmason (4):",
       {"\xA8\xA1var Arnfjor\xA9\xA3 Bjarmason (4):"}},
      {"The \xA9\xA9 changes (2):", {}},
      {"Zor\xA1\xE0"
       "bo Lee (2):",
       {}},  // a mark that is no letter
      // Credit lines.
      {"*Steve Henson*", {"*Steve Henson*"}},
      {"  *Ann Lee, Jon Ode and Max Born*", {"*Ann Lee, Jon Ode and Max Born*"}},
      {"*Ann Lee; Jon Ode*", {"*Ann Lee; Jon Ode*"}},
      {"*Bj\xA9\xAArn Steensrud*", {"*Bj\xA9\xAArn Steensrud*"}},
      {"*Do not use this*", {}},
      {"*Important*", {}},
      {"*Note*: the file is gone", {}},
      {"**", {}},
      // git's merge notes, in the sentence.
      {"Fix the test (merge d572f52a64 es/test-cmp later to maint).",
       {"merge d572f52a64 es/test-cmp later to maint"}},
      // Labels of commits at a line's head.
      {"[ci skip] Update the list", {"ci skip"}},
      {"[glyf] Fix the bounds check", {"glyf"}},
      {"[OTLayout] Add the table", {"OTLayout"}},
      // Prose: nothing.
      {"2005-09-10 17:08 the build failed on every machine", {}},
      {"2005-09-10 we released it", {}},
      {"18 January 2023: the release was made", {}},
      {"Today: Wouter", {}},
      {"(merge the two branches later to maint)", {}},
      {"(merge abcdefg topic later)", {}},
      {"See [glyf] for the table.", {}},
      {"[glyf]", {}},
      {"[ Guillem Jover ]", {}},
  });
}

// The head of a Debian change log's entry passes through whole: the package,
// its version and the distributions, with the urgency when it is there.
TEST(LiteralLines, SpansOfPackageHeads) {
  ExpectSpans({
      {"sphinx (3.2.1-2) unstable;", {"sphinx (3.2.1-2) unstable;"}},
      {"  libxmu (1:6.2.3-1) breezy;", {"libxmu (1:6.2.3-1) breezy;"}},
      {"pam (1.5.2-6+deb12u1) bookworm-security;",
       {"pam (1.5.2-6+deb12u1) bookworm-security;"}},
      {"gcc-12 (12.2.0-14) unstable; urgency=medium",
       {"gcc-12 (12.2.0-14) unstable; urgency=medium"}},
      {"hello (2.10~rc1) experimental unstable;",
       {"hello (2.10~rc1) experimental unstable;"}},
      // Prose and notes: nothing.
      {"see (2) below;", {}},
      {"Sphinx (3.2.1-2) unstable;", {}},
      {"the fix (see 3.2) helps;", {}},
      {"sphinx (3.2.1-2) unstable", {}},
      {"sphinx (3.2.1-2) Unstable;", {}},
      {"sphinx (3.2.1-2) unstable; the build works again", {}},
  });
}

// The heads of change-log entries: a label after a list item's bullet, the
// area an entry is about when its shape is no word, the files and functions
// of a GNU entry, and the mark that tells CI to pass a commit by.
TEST(LiteralLines, SpansOfEntryHeads) {
  ExpectSpans({
      {"- [powerpc*] pseries: fix the probe", {"powerpc*", "pseries:"}},
      {"* [gi] Removed a hack", {"gi"}},
      {"  - [armel,armhf] Enable the driver", {"armel,armhf"}},
      {"gpg,gpgsm: Fix the call.", {"gpg,gpgsm:"}},
      {"- [arm64] mm,madvise: fix the flag", {"arm64", "mm,madvise:"}},
      {"- [x86] drm/i915: fix the flag", {"x86", "drm/i915:"}},
      {"- [armel,armhf] net: fix the flag", {"armel,armhf", "net:"}},
      {"debian/tests/{dbind,gedit}: add the tests", {"debian/tests/{dbind,gedit}:"}},
      {"mergetool--lib: add the tool", {"mergetool--lib:"}},
      {"* src/http.c (gethttp): Fix the leak.", {"* src/http.c (gethttp)"}},
      {"(getftp): Likewise.", {"(getftp)"}},
      {"* gawkapi.c (getmpfr, freempfr): New.", {"* gawkapi.c (getmpfr, freempfr)"}},
      {"* awk.h, eval.c (efflush): Declare it.", {"* awk.h, eval.c (efflush)"}},
      {"* io.c (iop_alloc) (nextfile):", {"* io.c (iop_alloc) (nextfile)"}},
      {"Factor out the code * src/http.c (gethttp):", {"* src/http.c (gethttp)"}},
      {"Fix it. * a.c (f): Do it. * b.c (g): Undo it.", {"* a.c (f)", "* b.c (g)"}},
      {"src/http.c (gethttp): Fix it.", {"src/http.c (gethttp)"}},
      {"doc update [ci skip]", {"ci skip"}},
      // The area of a commit's quoted title.
      {"Revert \"usb: fix the hub\"", {"usb:"}},
      {"- Revert \"printk: add the level\"", {"printk:"}},
      {"cef12efc15c (\"glamor: fix the leak\")", {"glamor:"}},
      {"Revert \"Fix the hub\"", {}},
      {"face (\"usb: x\")", {}},
      // Prose and shapes that are words: nothing.
      {"see the function (foo): it fails", {}},
      {"In file foo.c (bar): the loop", {}},
      {"The new API (see below): it works", {}},
      {"Note: read the file.", {}},
      // (Not an area: the synopsis after the label is kept as written.)
      {"usage: foo [options]", {"foo [options]"}},
      {"and/or: either", {}},
      {"po/de.po: update", {"po/de.po:"}},
      {"a, b: the two", {}},
      {"- [ Guillem Jover ]", {}},
      {"the [ci skip]-mark", {}},
  });
}

TEST(LiteralLines, SpansOfCodeInProse) {
  ExpectSpans({
      // Expressions that an operator joins.
      {"Check whether f->size == len before the copy.", {"f->size == len"}},
      {"Loop while len > 0.", {"len > 0"}},
      {"Set x = y + 1 in the loop", {"x = y + 1"}},
      {"It fails if (a && b) holds.", {"a && b"}},
      {"Use foo::bar != NULL, not the flag.", {"foo::bar != NULL"}},
      {"The count += 2 is wrong", {"count += 2"}},
      {"when EXP(b) < EXP(c).", {"EXP(b) < EXP(c)"}},
      {"Use n_items - 1 as the index", {"n_items - 1"}},
      // A command's synopsis after "Usage:"; prose after it is translated.
      {"Usage: foo [OPTION]... [FILE]...", {"foo [OPTION]... [FILE]..."}},
      {"usage: git [--version] <command>", {"git [--version] <command>"}},
      {"Usage: foo", {"foo"}},
      {"Usage: the tool is easy to use.", {}},
      // Paths and variables as operands.
      {"Run cat >> /etc/inetd.conf to add it.", {"cat >> /etc/inetd.conf"}},
      {"Set x = $HOME/bin first.", {"x = $HOME/bin"}},
      // Calls with their arguments, and the preprocessor.
      {"Use error() instead of fprintf(stderr, ...) here.", {"fprintf(stderr, ...)"}},
      {"realloc(ios, X) is called twice.", {"realloc(ios, X)"}},
      {"Guard it with #ifdef HAVE_FOO now.", {"#ifdef HAVE_FOO"}},
      {"Add #include <stdio.h> to the file.", {"#include <stdio.h>"}},
      // Prose: a dash or a comparison between plain words, a plural's sign.
      {"The ratio a - b is small.", {}},
      {"We know that x > y here.", {}},
      {"Pages 10 - 20 describe it.", {}},
      {"Read the file(s) first.", {}},
      {"Install the patch(es) first.", {}},
      {"Read and / or write the file.", {}},
      {"* Fix the crash", {}},
      {"- Fix the crash", {}},
  });
}

TEST(LiteralLines, SpansOfTableRowsAndEntryHeadNames) {
  ExpectSpans({
      // Rows of a character table, whole.
      {"U+0110 Dcroat 1.3 (Sans, Sans Bold, Sans Oblique) 1.5 (Serif)",
       {"U+0110 Dcroat 1.3 (Sans, Sans Bold, Sans Oblique) 1.5 (Serif)"}},
      {"U+0020 space original U+0021 exclam original",
       {"U+0020 space original U+0021 exclam original"}},
      {"U+1F600 grinning", {"U+1F600 grinning"}},
      {"U+0041 A U+0042 B", {"U+0041 A U+0042 B"}},
      {"U+0041 A original", {"U+0041 A original"}},
      // The heads of a GNU change log's entries, up to the colon.
      {"* src/http.c (gethttp, getftp):", {"* src/http.c (gethttp, getftp)"}},
      {"\t* Makefile.in (DISTFILES):", {"* Makefile.in (DISTFILES)"}},
      {"(yylex):", {"(yylex)"}},
      {"* configure (noconfigdirs):", {"* configure (noconfigdirs)"}},
      {"* src/dfasearch.c (EGexecute): Fix the leak.", {"* src/dfasearch.c (EGexecute)"}},
      {"* lib/a.c (foo) (bar):", {"* lib/a.c (foo) (bar)"}},
      {"* a.c b.c (Foo::bar, yylex<T>):", {"* a.c b.c (Foo::bar, yylex<T>)"}},
      {"* NEWS: Update the news.", {"* NEWS"}},
      {"* src/ftp.c: Do not cast it.", {"* src/ftp.c"}},
      // Prose: nothing.
      {"U+2011 is the non-breaking twin of U+2010, so we fall back.", {}},
      {"U+02A0 and U+028B in Mono", {}},
      {"U+02A0 and fixed U+028B and U+027A in Mono", {}},
      {"U+12 is no code point", {}},
      {"(Note): the file is gone", {}},
      {"* Fix the crash (again):", {}},
      {"The function (gethttp): it fails.", {}},
      {"* src/http.c (gethttp) fails", {}},
      // Files with no functions make a head only behind the bullet at the
      // line's head; a colon joined to the text after it is no head's.
      {"install-sh: make it run", {}},
      {"Fix it. * src/ftp.c: Do it.", {}},
      {"* src/http.c (gethttp):x", {}},
      {"* Update the copyright years: all files", {}},
      {"* Note: the file is gone", {}},
      {"* WARNING: do not run it", {}},
      {"* Fixed a crash. (again):", {}},
      {"(): nothing", {}},
      {"(a b c d e f) is a list", {}},
  });
}

TEST(LiteralLines, EntryDates) {
  for (const char* date :
       {"18 January 2023", "2023-01-18", "January 18, 2023", "1 Dec 2022"})
    EXPECT_TRUE(IsEntryDate(date, static_cast<int32_t>(std::strlen(date)))) << date;
  for (const char* other :
       {"Today", "18 Foo 2023", "18 January", "2023-1-18", "", "Note"})
    EXPECT_FALSE(IsEntryDate(other, static_cast<int32_t>(std::strlen(other)))) << other;
  EXPECT_FALSE(IsEntryDate(nullptr, 4));
}

TEST(LiteralLines, KeepsTheCallersSegmentsAndItsRoom) {
  std::string text = "Fix it (Closes: #1).";
  SegmentTable table = {};
  table.count = 1;
  table.entries[0] = {5, 7, 18};  // the caller's segment covers the reference
  EXPECT_EQ(0, AddLiteralSegments(text.c_str(), &table));
  EXPECT_EQ(1, table.count);
  table.count = kMaxSegmentCount;
  table.entries[0] = {5, 0, 0};
  EXPECT_EQ(0, AddLiteralSegments("Fix it (Closes: #1).", &table));
  EXPECT_EQ(kMaxSegmentCount, table.count);
}

TEST(LiteralLines, RecordKeywords) {
  EXPECT_TRUE(IsRecordKeyword("Closes", 6));
  EXPECT_TRUE(IsRecordKeyword("(closes", 7));
  EXPECT_TRUE(IsRecordKeyword("LP", 2));
  EXPECT_TRUE(IsRecordKeyword("Signed-off-by", 13));
  EXPECT_TRUE(IsRecordKeyword("Acked-by", 8));
  EXPECT_FALSE(IsRecordKeyword("Note", 4));
  EXPECT_FALSE(IsRecordKeyword("-by", 3));
  EXPECT_FALSE(IsRecordKeyword("closed", 6));
}

// The sentence splitter keeps a record after its keyword's colon with the
// sentence; another colon still ends one.
TEST(LiteralLines, SplitterKeepsTheRecordWhole) {
  auto split = [](const char* lines) {
    std::string buffer = lines;
    buffer.resize(sentence_split::kWorkBufferSize);
    SplitSentences(nullptr, 0, nullptr);
    int32_t length = 0;
    EXPECT_EQ(
        0, SplitSentences(buffer.data(), static_cast<int32_t>(buffer.size()), &length));
    std::vector<std::string> pieces;
    std::string out(buffer.c_str());
    size_t at = 0;
    while (at < out.size()) {
      size_t nl = out.find('\n', at);
      if (nl == std::string::npos) nl = out.size();
      if (nl - at > 2) pieces.push_back(out.substr(at + 2, nl - at - 2));
      at = nl + 1;
    }
    return pieces;
  };
  EXPECT_EQ((std::vector<std::string>{"Fix the parser (Closes: #1234)"}),
            split("2Fix the parser (Closes: #1234)\n"));
  EXPECT_EQ((std::vector<std::string>{"Signed-off-by: Jon Smith <jon@example.org>"}),
            split("0Signed-off-by: Jon Smith <jon@example.org>\n"));
  EXPECT_EQ((std::vector<std::string>{"Note:", "read this first."}),
            split("0Note: read this first.\n"));
  EXPECT_EQ((std::vector<std::string>{"18 January 2023: Wouter"}),
            split("018 January 2023: Wouter\n"));
  EXPECT_EQ(
      (std::vector<std::string>{"* src/http.c (gethttp, getftp):", "Fix the leak."}),
      split("0* src/http.c (gethttp, getftp): Fix the leak.\n"));
}

class LiteralTranslation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(0, EngInit(VELL_DATA_DIR)); }
  static void TearDownTestSuite() { EngEnd(); }

  static std::string Translate(const char* english) {
    std::string text = text_encoding::Cp949(english);
    char out[4096];
    Status s =
        EngTranslateSimple(0, text.c_str(), nullptr, sizeof out, out, nullptr, nullptr);
    if (s < 0) return "(status " + std::to_string(s) + ")";
    return text_encoding::Utf8(out);
  }
};

TEST_F(LiteralTranslation, BylinesPassThrough) {
  for (const char* line : {
           " -- Joe Bloggs <joe@example.org>  Mon, 01 Jan 2024 12:00:00 +0100",
           "-- Joe Bloggs <joe@example.org>  Mon, 01 Jan 2024 12:00:00 +0100",
           "2021-06-02  Dmitry V. Levin  <ldv@example.org>",
           "Signed-off-by: Jon Smith <jon@example.org>",
       }) {
    SCOPED_TRACE(line);
    std::string out = Translate(line);
    std::string expected = line;
    expected.erase(0, expected.find_first_not_of(' '));
    EXPECT_EQ(expected, out.substr(out.find_first_not_of(' ')));
  }
}

TEST_F(LiteralTranslation, BugReferenceStaysInTheTranslatedSentence) {
  std::string out = Translate("Fix the crash in the parser (Closes: #123456).");
  EXPECT_NE(std::string::npos, out.find("(Closes: #123456)")) << out;
  EXPECT_NE(std::string::npos, out.find("고쳐")) << out;
  EXPECT_EQ(std::string::npos, out.find("닫")) << out;
}

// Code inside a sentence is one noun kept as written, with the particle of
// its last sound; records pass through whole.
TEST_F(LiteralTranslation, CodeSpansAndRecordsInTranslation) {
  struct Row {
    const char* english;
    const char* korean;
  };
  const Row rows[] = {
      {"The test checks x == y + 1 first.", "시험은 먼저 x == y + 1을 확인한다."},
      {"Add x = y to the loop.", "x = y를 루프에 추가하라."},
      {"Add count += 1 to the loop.", "count += 1을 루프에 추가하라."},
      {"The code uses p->next != NULL as the test.",
       "코드는 시험으로서 p->next != NULL을 사용한다."},
      {"Print the value of a && b.", "a && b의 값을 인쇄하라."},
      {"The test of p->len >= n fails.", "p->len >= n의 시험은 실패한다."},
      {"Use fprintf(stderr, ...) for the message.",
       "메시지를 위해 fprintf(stderr, ...)를 사용하라."},
      {"2005-09-10 17:08 takehiro", "2005-09-10 17:08 takehiro"},
      {"18 January 2023: Wouter", "18 January 2023: Wouter"},
      {"*Steve Henson, Ann Lee*", "*Steve Henson, Ann Lee*"},
      {"Shawn Pearce (12):", "Shawn Pearce (12):"},
      {"sphinx (3.2.1-2) unstable;", "sphinx (3.2.1-2) unstable;"},
      {"Xext: fix the crash in the parser.", "Xext: 구문 분석기에 충돌을 고쳐라."},
      {"Note: read the file.", "메모: 파일을 읽어라."},
      {"[ci skip] Update the list of files.", "[ci skip] 파일 목록을 업데이트하라."},
      // A label of one word stays as written, a word of the dictionary too.
      {"[arm] Fix the build.", "[arm] 빌드를 고쳐라."},
      {"[armel,armhf] Fix the build.", "[armel,armhf] 빌드를 고쳐라."},
      // The head of a GNU entry, which the splitter keeps apart from its text.
      {"(gethttp):", "(gethttp):"},
      {"src/http.c (gethttp, getftp):", "src/http.c (gethttp, getftp):"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.english);
    EXPECT_EQ(row.korean, Translate(row.english));
  }
  // Behind a list item's bullet, the label stays and the capital of the
  // sentence's first word is folded.
  std::string item = Translate("- [powerpc*] Fix the build.");
  EXPECT_NE(std::string::npos, item.find("[powerpc*] 빌드를 고쳐라.")) << item;
  std::string out =
      Translate("Fix the test (merge d572f52a64 es/test-cmp later to maint).");
  EXPECT_NE(std::string::npos, out.find("(merge d572f52a64 es/test-cmp later to maint)"))
      << out;
  EXPECT_NE(std::string::npos, out.find("고쳐라")) << out;
}

// A row of a character table passes through whole; the head of a GNU change
// log's entry stays as written before the translated clause, whose capital
// opens it as after any label, in either case mode.
TEST_F(LiteralTranslation, TableRowsAndEntryHeadsInTranslation) {
  struct Row {
    const char* english;
    const char* korean;
  };
  const Row rows[] = {
      {"U+0110 Dcroat 1.3 (Sans, Sans Bold) 1.5 (Serif)",
       "U+0110 Dcroat 1.3 (Sans, Sans Bold) 1.5 (Serif)"},
      {"* src/http.c (gethttp): Fix the crash.",
       "* src/http.c (gethttp): 충돌을 고쳐라."},
      {"* Makefile.in (DISTFILES): Add the new files.",
       "* Makefile.in (DISTFILES): 새 파일을 추가하라."},
      {"(yylex, yyparse): Remove the old code.",
       "(yylex, yyparse): 오래된 코드를 제거하라."},
      {"Note: Read the file.", "메모: 파일을 읽어라."},
  };
  for (const char* mode : {"", "C"}) {
    EngSetMode(mode);
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(mode) + ": " + row.english);
      EXPECT_EQ(row.korean, Translate(row.english));
    }
  }
  EngSetMode("");
}

// A company's form after its name keeps its letters, and the sentence's own
// period after it stays the sentence's.
TEST_F(LiteralTranslation, CompanyFormsKeepTheirLettersAndThePeriod) {
  for (const char* mode : {"", "C"}) {
    EngSetMode(mode);
    SCOPED_TRACE(mode);
    std::string end = "Inc에 의해 만들어진다.";
    std::string made = Translate("This product is made by Example Inc.");
    ASSERT_GE(made.size(), end.size()) << made;
    EXPECT_EQ(end, made.substr(made.size() - end.size())) << made;
    std::string out = Translate("The product of Example Ltd., a company, is good.");
    EXPECT_NE(std::string::npos, out.find("Ltd.")) << out;
  }
  EngSetMode("");
}

// A capitalised word that no dictionary holds, inside a sentence, is a name:
// it stands in Latin letters and takes the particle of its last sound, with
// or without the mode that folds every capital.
TEST_F(LiteralTranslation, UnknownCapitalisedWordIsAName) {
  struct Row {
    const char* english;
    const char* korean;
  };
  const Row rows[] = {
      {"I sent the file to Jorgensen.", "나는 파일을 Jorgensen에게 보냈다."},
      {"We met Hamm and Brandt.", "우리는 Hamm과 Brandt를 만났다."},
  };
  for (const char* mode : {"", "C"}) {
    EngSetMode(mode);
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(mode) + ": " + row.english);
      EXPECT_EQ(row.korean, Translate(row.english));
    }
  }
  EngSetMode("");
}

// A word between emphasis marks translates as the word does without them,
// the marks left out; a contraction written without its apostrophe as the
// contraction; an unknown word with capitals inside, or a capitalised one
// alone on its line, stands as a name at a sentence's head too.
TEST_F(LiteralTranslation, EmphasisMarksContractionsAndNamesAtTheHead) {
  struct Row {
    const char* english;
    const char* plain;  // the same sentence as the engine reads it
  };
  const Row rows[] = {
      {"The fast mode is *not* available.", "The fast mode is not available."},
      {"You must **never** delete this file.", "You must never delete this file."},
      {"Do _not_ edit this file.", "Do not edit this file."},
      {"*Only* the owner can read it.", "Only the owner can read it."},
      {"Read the file *before* you run it.", "Read the file before you run it."},
      {"Run the tests (*only* once).", "Run the tests (only once)."},
      {"Dont delete this file.", "Don't delete this file."},
      {"It doesnt work.", "It doesn't work."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.english);
    std::string plain = Translate(row.plain);
    EXPECT_EQ(std::string::npos, plain.find("(status"));
    EXPECT_EQ(plain, Translate(row.english));
  }
  // Stars that wrap no word stay as they are written.
  EXPECT_EQ("*.txt 파일의 크기는 작다.", Translate("The size of *.txt files is small."));
  EXPECT_EQ("GVariant는 지금 유형이 있다.", Translate("GVariant has a type now."));
  EXPECT_EQ("OAuth는 로그인을 위해 사용된다.", Translate("OAuth is used for the login."));
  EXPECT_EQ("Bristow", Translate("Bristow"));
}

}  // namespace
