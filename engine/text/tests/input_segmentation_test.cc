#include "engine/text/input_segmentation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/units/translation_unit.h"
#include "platform/text_encoding.h"

namespace {

struct Segmented {
  std::vector<UnitRange> ranges;
  std::string work;
  Status status;
};

Segmented Segment(const std::string& text, int32_t unit_type = 0,
                  const SegmentTable* table = nullptr) {
  Segmented out;
  out.ranges.resize(kMaxRanges);
  char work[kTextBufferSize] = {};
  out.status = SegmentInput(text.c_str(), work, unit_type, table, out.ranges.data());
  out.ranges.resize(out.status > 0 ? out.status : 0);
  out.work = work;
  return out;
}

// The content texts of the ranges after range 0.
std::vector<std::string> Contents(const std::string& text, const Segmented& s) {
  std::vector<std::string> contents;
  for (size_t i = 1; i < s.ranges.size(); ++i) {
    contents.push_back(text.substr(s.ranges[i].start, s.ranges[i].length));
  }
  return contents;
}

// The text of the last range kept from translation; empty when there is
// none (or the text is refused).
std::string KeptFromTranslation(const std::string& text) {
  Segmented s = Segment(text);
  if (s.status <= 0) return "(status " + std::to_string(s.status) + ")";
  std::string kept;
  for (size_t i = 1; i < s.ranges.size(); ++i) {
    if (s.ranges[i].kind == kUnitTypeNoTranslation)
      kept = text.substr(s.ranges[i].start, s.ranges[i].length);
  }
  return kept;
}

SegmentTable Table(std::vector<SegmentEntry> entries) {
  SegmentTable t = {};
  t.count = static_cast<int16_t>(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) t.entries[i] = entries[i];
  return t;
}

// A quoted word or passage carries both its quotes; a quote left open
// carries no closing one.
TEST(InputSegmentation, AQuotedWordTakesBothQuotes) {
  struct Case {
    std::string text;
    uint16_t flags;
  } cases[] = {
      {"Type \"yes\" now.", kRangeDoubleQuote | kRangeClosesDoubleQuote},
      {"Use the 'foo' key.", kRangeSingleQuote | kRangeClosesSingleQuote},
      {"He said \"yes sir\" now.", kRangeDoubleQuote | kRangeClosesDoubleQuote},
      {"He said 'go home' to him.", kRangeSingleQuote | kRangeClosesSingleQuote},
      {"He said \"go home to him.", kRangeDoubleQuote},
      // The typographic quotes CP949 holds, as their ASCII twins.
      {text_encoding::Cp949("Type \u201Cyes\u201D now."),
       kRangeDoubleQuote | kRangeClosesDoubleQuote},
      {text_encoding::Cp949("Use the \u2018foo\u2019 key."),
       kRangeSingleQuote | kRangeClosesSingleQuote},
      {text_encoding::Cp949("He said \u201Cgo home to him."), kRangeDoubleQuote},
  };
  for (const Case& c : cases) {
    Segmented s = Segment(c.text);
    ASSERT_EQ(2u, s.ranges.size()) << c.text;
    EXPECT_EQ(c.flags, s.ranges[1].flags) << c.text;
  }
}

// A quote closes before a closing bracket that the sentence's mark follows.
TEST(InputSegmentation, AQuoteClosesBeforeABracketAndAMark) {
  for (std::string text :
       {"Use the files (the \"Data\"), as you like.",
        "Use the files (the \"Data\"); as you like.", "Use the files (the \"Data\").",
        "Use it (the 'Data'), now."}) {
    Segmented s = Segment(text);
    ASSERT_EQ(3u, s.ranges.size()) << text;
    EXPECT_EQ("Data", text.substr(s.ranges[2].start, s.ranges[2].length)) << text;
    EXPECT_NE(0, s.ranges[2].flags & (kRangeClosesDoubleQuote | kRangeClosesSingleQuote))
        << text;
  }
  // A quote inside a word's letters does not close.
  Segmented s = Segment("Use the files (the \"Data\"),x as you like.");
  ASSERT_EQ(3u, s.ranges.size());
  EXPECT_EQ(0, s.ranges[2].flags & kRangeClosesDoubleQuote);
}

TEST(InputSegmentation, FindsQuotedBracketedAndEscapedPassages) {
  struct Case {
    std::string text;
    std::vector<std::string> contents;
  } cases[] = {
      {"The dog ran.", {}},
      {"He said \"yes sir\".", {"yes sir"}},
      {"He said \"yes, \" and left.", {"yes"}},    // cut back over blank and ','
      {"It's John's, don't you 'Tis.", {"Tis."}},  // only the quote before a word
      {text_encoding::Cp949("It\u2019s John\u2019s, don\u2019t you \u2018Tis."),
       {"Tis."}},
      {text_encoding::Cp949("The users\u2019 \u201Cyes sir\u201D."), {"yes sir"}},
      {"She said 'go home' to him.", {"go home"}},
      {"The (big dog) ran.", {"big dog"}},
      {"A f(x) value.", {}},     // "(" inside a word
      {"See (this)x now.", {}},  // ")" before a letter closes nothing
      {"Well -- said he -- fine.", {" said he "}},
      // A dash passage no second dash closes ends before the closing mark.
      {"Set the name -- the label shown.", {" the label shown"}},
      {"Set it -- now! ", {" now"}},
      {"Set it -- now", {" now"}},
      {"Keep \\[this part\\] here.", {"this part"}},
      {"Make \\{this part\\} apart.", {"this part"}},
      {"In '99 and \"the end\"", {"the end"}},  // a year is not a quote
      {"Open [a b] and {c d}.", {"a b", "c d"}},
      // A mark that nothing closes is kept where it stands: only a closed
      // pair is a passage of its own.
      {"Type a { here.", {}},
      {"The file is large (see below.", {}},
      {"Press [ to go back.", {}},
      {"A list [a, b] here.", {"a, b"}},
      {"A (b (c) d.", {"c"}},
      {"It is big (see \"the list\" now.", {"the list"}},
  };
  for (const Case& c : cases) {
    Segmented s = Segment(c.text);
    ASSERT_GT(s.status, 0) << c.text;
    EXPECT_EQ(0, s.ranges[0].start) << c.text;
    EXPECT_EQ(static_cast<int16_t>(c.text.size()), s.ranges[0].length) << c.text;
    EXPECT_EQ(c.contents, Contents(c.text, s)) << c.text;
  }
}

TEST(InputSegmentation, EscapedPassagesAreBlankedAndKeptFromTranslation) {
  std::string text = "Keep \\[this part\\] here.";
  Segmented s = Segment(text);
  ASSERT_EQ(2, s.status);
  EXPECT_EQ("Keep   this part   here.", s.work);
  EXPECT_EQ(kUnitTypeNoTranslation, s.ranges[1].kind);
  EXPECT_EQ(kRangeNoTranslation, s.ranges[1].flags);
  // The other escape is translated as a unit of its own.
  s = Segment("Make \\{this part\\} apart.");
  ASSERT_EQ(2, s.status);
  EXPECT_EQ(kUnitTypePhrase, s.ranges[1].kind);
  EXPECT_EQ("Make   this part   apart.", s.work);
}

// A pattern's character class stands as one token kept from translation,
// with what repeats it; a bracketed word or list stays a bracketed unit.
TEST(InputSegmentation, APatternsCharacterClassIsKeptAsWritten) {
  struct Case {
    std::string text;
    std::string kept;  // empty: no range is kept from translation
  };
  const Case cases[] = {
      {"Use [a-z]+ here.", "[a-z]+"},
      {"Use [^0-9] here.", "[^0-9]"},
      {"Use [A-Fa-f0-9]{2} here.", "[A-Fa-f0-9]{2}"},
      {"Use [[:space:]]* here.", "[[:space:]]*"},
      {"Use [_a-z0-9.-]? here.", "[_a-z0-9.-]?"},
      {"[a-z]+ {", "[a-z]+"},
      {"Use [a-z].", "[a-z]"},
      {"The list [a, b] is short.", ""},
      {"See the note [1].", ""},
      {"Use [z-a] here.", ""},
      {"Use [a-Z] here.", ""},
      {"Use [abc] here.", ""},
      {"Use x[a-z] here.", ""},
      {"Use [a-z]x here.", ""},
      {"Use [a-z here.", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.kept, KeptFromTranslation(c.text)) << c.text;
}

// A code span between two backticks, as Markdown writes it, stands as one
// token kept from translation with its backticks; a quotation of the older
// style, opened by a backtick and closed by an apostrophe, stays a quotation.
TEST(InputSegmentation, ACodeSpanIsKeptAsWritten) {
  struct Case {
    std::string text;
    std::string kept;  // empty: no range is kept from translation
  };
  const Case cases[] = {
      {"The default branch is `main`, as before.", "`main`"},
      {"Run `make install` as root.", "`make install`"},
      {"Set `dir::state::status` first.", "`dir::state::status`"},
      {"Pass `-j 4` to it.", "`-j 4`"},
      {"Type `echo 'hi'` here.", "`echo 'hi'`"},
      {"Use `x`.", "`x`"},
      {"Users may `forget' about jobs.", ""},
      {"Users may `forget' it, or use `x` later.", "`x`"},
      {"The ``quoted'' word.", ""},
      {"A ` b` here.", ""},
      {"A `b ` here.", ""},
      {"A `b`c here.", ""},
      {"Only `one here.", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.kept, KeptFromTranslation(c.text)) << c.text;
}

TEST(InputSegmentation, AnUnmatchedClosingMarkOpensAtTheEnclosingStart) {
  std::string text = "(Big dog\" ran) away";
  Segmented s = Segment(text);
  ASSERT_EQ(3, s.status);
  // The quote closes an implicit range from the start of the "(" passage.
  EXPECT_EQ("Big dog", text.substr(s.ranges[2].start, s.ranges[2].length));
  EXPECT_EQ(kClassDoubleQuote, s.ranges[2].open_class);
  EXPECT_EQ("Big dog\" ran", text.substr(s.ranges[1].start, s.ranges[1].length));
}

TEST(InputSegmentation, TakesTheCallersSegments) {
  std::string text = "The big dog ran home.";
  SegmentTable t = Table({{6, 4, 10}, {11, 12, 19}});
  Segmented s = Segment(text, 0, &t);
  ASSERT_EQ(3, s.status);
  EXPECT_EQ(0, s.ranges[1].segment);
  EXPECT_EQ(6, s.ranges[1].kind);
  EXPECT_EQ("big dog", text.substr(s.ranges[1].start, s.ranges[1].length));
  EXPECT_EQ(1, s.ranges[2].segment);
  EXPECT_EQ("ran home", text.substr(s.ranges[2].start, s.ranges[2].length));
  EXPECT_EQ(2, s.ranges[2].word_count);
}

TEST(InputSegmentation, ASegmentOverTheWholeTextIsTheWholeText) {
  std::string text = "Do not translate this.";
  SegmentTable t =
      Table({{kUnitTypeNoTranslation, 0, static_cast<int16_t>(text.size() - 1)}});
  Segmented s = Segment(text, 0, &t);
  ASSERT_EQ(1, s.status);
  EXPECT_EQ(kUnitTypeNoTranslation, s.ranges[0].kind);
  EXPECT_EQ(0, s.ranges[0].segment);
  EXPECT_EQ(kClassWholeText | kClassSegment, s.ranges[0].open_class);
}

TEST(InputSegmentation, UnitTypeTwoKeepsItsLabelApart) {
  std::string text = "1) Push the button.";
  Segmented s = Segment(text, kUnitTypeParseModeOne);
  ASSERT_GT(s.status, 0);
  EXPECT_EQ(3, s.ranges[0].start);
  EXPECT_EQ("Push the button.", text.substr(s.ranges[0].start, s.ranges[0].length));
  EXPECT_EQ(kClassLabelledText, s.ranges[0].open_class);
  EXPECT_EQ(3, s.ranges[0].open_length);
}

// A list item's bullet (or a heading's marks) with the blanks behind it is
// kept apart as the label of unit type 2 is; a sign glued to its word, a dash run, or a
// bullet with nothing behind it is text.
TEST(InputSegmentation, AListBulletIsKeptApart) {
  struct Case {
    std::string text;
    int32_t start;
  };
  const Case cases[] = {
      {"- Push the button.", 2},
      {"* Push the button.", 2},
      {"+ Push the button.", 2},
      {"o Push the button.", 2},
      {"-\tPush the button.", 2},
      {"-   Push the button.", 4},
      {text_encoding::Cp949("\u00B7 Push the button."), 3},
      {text_encoding::Cp949("\u25CF Push the button."), 3},
      {"a) Push the button.", 3},
      {"(b) Push the button.", 4},
      // A Markdown heading's marks, up to six; a directive is text.
      {"# Install", 2},
      {"### Building it", 4},
      {"###### Six marks", 7},
      {"####### Seven marks", 0},
      {"#ifdef FOO", 0},
      {"-2 is a number.", 0},
      {"-- Push the button.", 0},
      {"a)Push the button.", 0},
      {"(ab) Push the button.", 0},
      {"on the button.", 0},
      {"- ", 0},
      {"Push - the button.", 0},
  };
  for (const Case& c : cases) {
    Segmented s = Segment(c.text);
    ASSERT_GT(s.status, 0) << c.text;
    EXPECT_EQ(c.start, s.ranges[0].start) << c.text;
    EXPECT_EQ(c.start, s.ranges[0].open_length) << c.text;
    EXPECT_EQ(c.start > 0 ? kClassLabelledText : kClassWholeText, s.ranges[0].open_class)
        << c.text;
  }
}

// A segment that takes the bullet in keeps it inside the text; one behind
// it leaves it apart.
TEST(InputSegmentation, ABulletInsideASegmentStaysText) {
  std::string text = "* src/main.c (main): Fix it.";
  SegmentTable head = Table({{kUnitTypeNoTranslation, 0, 19}});
  Segmented s = Segment(text, 0, &head);
  ASSERT_GT(s.status, 0);
  EXPECT_EQ(0, s.ranges[0].start);
  EXPECT_EQ(kClassWholeText, s.ranges[0].open_class);
  SegmentTable behind = Table({{kUnitTypeNoTranslation, 2, 19}});
  s = Segment(text, 0, &behind);
  ASSERT_GT(s.status, 0);
  EXPECT_EQ(2, s.ranges[0].start);
  EXPECT_EQ(kClassLabelledText, s.ranges[0].open_class);
}

TEST(InputSegmentation, RefusesTablesAndTextsThatDoNotFit) {
  std::string text = "The big dog.";
  std::vector<SegmentTable> bad = {
      Table({{6, 4, 12}}),  // last offset at the text's end
      Table({{6, -1, 3}}),  // before the start
      Table({{6, 5, 4}}),   // last before first
  };
  SegmentTable too_many = {};
  too_many.count = 33;
  bad.push_back(too_many);
  SegmentTable negative = {};
  negative.count = -1;
  bad.push_back(negative);
  for (const SegmentTable& t : bad) {
    EXPECT_EQ(status::kBadArgument, Segment(text, 0, &t).status);
  }
  EXPECT_EQ(status::kTextTooLong, Segment(std::string(2049, 'a')).status);
  EXPECT_GT(Segment(std::string(2048, 'a')).status, 0);
}

TEST(InputSegmentation, StopsAtTheLastRangeItCanHold) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "(a b) ";
  Segmented s = Segment(text.substr(0, 2048));
  EXPECT_EQ(kMaxRanges, s.status);
  EXPECT_EQ(2048, s.ranges[0].length);
}

TEST(BuildUnits, AUnitForEachPhraseOfMoreThanOneWord) {
  struct Case {
    std::string text;
    int units;
  } cases[] = {
      {"The (dog) ran.", 1},      // one word: no unit of its own
      {"The (big dog) ran.", 2},  // two words
      {"The (3rd) one.", 2},      // one word, but number-like
      {"Call (5551234) now.", 1}, {"A \"b c\" and (d e) f.", 3},
  };
  for (const Case& c : cases) {
    Segmented s = Segment(c.text);
    ASSERT_EQ(0, ResetUnits(s.work.c_str()));
    Status root = BuildUnits(s.work.c_str(), s.ranges.data(),
                             static_cast<int32_t>(s.ranges.size()), 8, 1);
    EXPECT_EQ(0, root) << c.text;
    EXPECT_EQ(c.units, Units().header.unit_count) << c.text;
    EXPECT_EQ(0, s.ranges[0].own_unit) << c.text;
    EXPECT_EQ(-1, s.ranges[0].parent_unit) << c.text;
    for (size_t i = 1; i < s.ranges.size(); ++i) {
      EXPECT_EQ(0, s.ranges[i].parent_unit) << c.text;
    }
  }
}

// A segment not to be translated is a unit of its own even when it is one
// word: read inside the sentence, the word would be translated ("arm": 팔).
TEST(BuildUnits, AOneWordSegmentNotToBeTranslatedIsAUnit) {
  SegmentTable table = {};
  table.count = 1;
  table.entries[0] = {kUnitTypeNoTranslation, 1, 3};  // "arm" of "[arm] Fix it."
  Segmented s = Segment("[arm] Fix it.", 0, &table);
  ASSERT_EQ(0, ResetUnits(s.work.c_str()));
  ASSERT_EQ(0, BuildUnits(s.work.c_str(), s.ranges.data(),
                          static_cast<int32_t>(s.ranges.size()), 8, 1));
  int kept = 0;
  for (int i = 0; i < Units().header.unit_count; ++i)
    kept += Units().units[i].start == 1 && Units().units[i].length == 3 ? 1 : 0;
  EXPECT_EQ(1, kept);
}

// A bracket that opens at the end of a list item ("- it crashes :-(") is
// an empty range that the end of the text closes with the class of the
// item's label; it gets no unit, and the text is translated (AddUnit refused
// the empty range, and the whole text with it).
TEST(BuildUnits, AnEmptyRangeAtTheEndGetsNoUnit) {
  for (const char* text :
       {"- The app crashes :-(", "- if (x) {", "* Fix it (", "Fix it ("}) {
    SCOPED_TRACE(text);
    Segmented s = Segment(text);
    ASSERT_GT(s.status, 0);
    ASSERT_EQ(0, ResetUnits(s.work.c_str()));
    ASSERT_EQ(0, BuildUnits(s.work.c_str(), s.ranges.data(),
                            static_cast<int32_t>(s.ranges.size()), 8, 1));
    EXPECT_EQ(1, Units().header.unit_count);
  }
}

TEST(BuildUnits, TheLabelOfUnitTypeTwoIsTheRootsLeadingFrame) {
  Segmented s = Segment("1) Push it.", kUnitTypeParseModeOne);
  ASSERT_EQ(0, ResetUnits(s.work.c_str()));
  ASSERT_EQ(0, BuildUnits(s.work.c_str(), s.ranges.data(),
                          static_cast<int32_t>(s.ranges.size()), 8, 1));
  EXPECT_STREQ("1) ", Units().leading[0]);
  EXPECT_EQ(3, Units().units[0].leading_length);
  EXPECT_EQ(3, Units().units[0].start);
}

TEST(BuildUnits, NestedPhrasesHangUnderTheirInnermostUnit) {
  std::string text = "He said \"the (very big) dog ran\" away.";
  Segmented s = Segment(text);
  ASSERT_EQ(0, ResetUnits(s.work.c_str()));
  ASSERT_EQ(0, BuildUnits(s.work.c_str(), s.ranges.data(),
                          static_cast<int32_t>(s.ranges.size()), 8, 1));
  const UnitTable& t = Units();
  ASSERT_EQ(3, t.header.unit_count);
  EXPECT_EQ(0, t.units[1].parent);  // the quotation
  EXPECT_EQ(1, t.units[2].parent);  // the parenthesis inside it
  EXPECT_EQ(1, t.units[0].child_count);
  EXPECT_EQ(1, t.units[1].child_count);
  EXPECT_EQ(2, t.children[1][0]);
}

}  // namespace
