#include "lexicon/lookup/code_tokens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lexicon/entries/entry_templates.h"
#include "lexicon/lookup/tests/synth_fixture.h"

namespace {

// A word of a text and what its reading comes to: 2 a literal over the
// word, 0 no reading of the reader's own.
struct WordCase {
  const char* text;
  int start;
  int length;
  Status readings;
};

using synth_fixture::Placed;
using synth_fixture::Words;
using PlacedList = std::vector<Placed>;

TEST(CodeTokenShapeTest, TellsCodeFromProse) {
  struct Case {
    const char* token;
    CodeShape shape;
  };
  const Case cases[] = {
      {"foo_bar", CodeShape::kIdentifier},
      {"CONFIG_FOO", CodeShape::kIdentifier},
      {"x86_64", CodeShape::kIdentifier},
      {"fooBar", CodeShape::kIdentifier},
      {"libfoo2", CodeShape::kIdentifier},
      {"g++", CodeShape::kIdentifier},
      {"/etc/foo.conf", CodeShape::kPath},
      {"~/.config", CodeShape::kPath},
      {"$HOME/.ssh", CodeShape::kPath},
      {"$XDG_CONFIG_HOME/foo", CodeShape::kPath},
      {"$HOME", CodeShape::kProse},  // a variable alone is read elsewhere
      {"./configure", CodeShape::kPath},
      {"../src", CodeShape::kPath},
      {"usr/share/doc", CodeShape::kPath},
      {"contrib/", CodeShape::kPath},
      {"po/Makevars", CodeShape::kSlashPair},
      {"debian/foo.postinst", CodeShape::kPath},
      {"foo.conf", CodeShape::kPath},
      {"os.path", CodeShape::kPath},
      {".gitignore", CodeShape::kPath},
      {"po/*.po", CodeShape::kPath},
      {"src/*.[ch]", CodeShape::kPath},
      {"libfoo*.so", CodeShape::kPath},
      // Stars only before or after a word: the dictionaries decide.
      {"foo*", CodeShape::kPattern},
      {"prices**", CodeShape::kPattern},
      {"*mandir", CodeShape::kPattern},
      {"*.deb", CodeShape::kPath},
      {"x86_64-*", CodeShape::kPattern},
      {"dbus-*-bus-common", CodeShape::kPattern},
      // Lists of alternatives in braces.
      {"foo.{postinst,prerm}", CodeShape::kPath},
      {"lib{foo,bar}.so", CodeShape::kPath},
      {"/{etc,lib}/systemd", CodeShape::kPath},
      {"{red,green,blue}", CodeShape::kPattern},
      {"systemd-{sysusers,tmpfiles}", CodeShape::kPattern},
      {"{X,XNF}{alloc,free}", CodeShape::kPattern},
      {"{any,all}/{0,1}", CodeShape::kPath},
      {"{foo}", CodeShape::kProse},       // no comma: no list
      {"{a,b", CodeShape::kProse},        // not closed
      {"s{\\s*}{x}", CodeShape::kProse},  // a substitution's braces
      {"powerpc*-linux", CodeShape::kPattern},
      {"mips*-*-linux", CodeShape::kPattern},
      {"powerpc*le-*-linux", CodeShape::kPattern},
      {"lib*foo", CodeShape::kPattern},
      {"char*", CodeShape::kPattern},
      {"void**", CodeShape::kPattern},
      {"size_t*", CodeShape::kPattern},
      {"uint8*", CodeShape::kPattern},
      {"charm*", CodeShape::kPattern},
      {"foo?", CodeShape::kProse},
      {"*foo*", CodeShape::kPattern},
      {"uid/gid", CodeShape::kSlashPair},
      {"and/or", CodeShape::kSlashPair},
      {"libfoo-dev", CodeShape::kHyphenated},
      {"python3-foo", CodeShape::kHyphenated},
      {"re-enable", CodeShape::kHyphenated},
      {"libtiff", CodeShape::kLibrary},
      {"xft", CodeShape::kNoVowel},
      {"pkg", CodeShape::kNoVowel},
      {"JSON", CodeShape::kAcronym},
      {"LZ", CodeShape::kAcronym},
      // Prose, or left to other readers.
      {"library", CodeShape::kLibrary},  // shape only: the dictionary decides
      {"file", CodeShape::kProse},
      {"File", CodeShape::kProse},
      {"PROGRAM", CodeShape::kProse},  // capitals of more than six letters
      {"e.g", CodeShape::kProse},
      {"U.S", CodeShape::kProse},
      {"1.2.3", CodeShape::kProse},
      {"3rd", CodeShape::kProse},
      {"-v", CodeShape::kProse},
      {"--all", CodeShape::kProse},
      {"well--known", CodeShape::kProse},
      {"x-", CodeShape::kProse},
      {"a", CodeShape::kProse},
      {"user@example.com", CodeShape::kProse},
      {"http://example.com", CodeShape::kProse},
      {"main(argv)", CodeShape::kProse},
      {"...", CodeShape::kProse},
      {"etc.", CodeShape::kProse},
      {"a~b", CodeShape::kProse},
      {"\xB0\xA1\xB0\xA1", CodeShape::kProse},  // double-byte text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(c.shape,
              CodeTokenShape(c.token, static_cast<int32_t>(std::strlen(c.token))));
  }
}

class CodeTokensTest : public synth_fixture::SynthTest {
 protected:
  // The readings of |token| in the middle of a sentence.
  Status Read(const std::string& token, bool dictionary_missed) {
    list_.used = 0;
    span_ =
        Span("x " + token + " y", 2, static_cast<int>(token.size()), 0, kModeFallback);
    return CodeTokenReadings(text(), &span_, &list_, dictionary_missed);
  }
  TokenSpan span_;
};

TEST(CodeComparisonTest, AnOperatorThatComparesBetweenOperands) {
  struct Case {
    const char* text;
    bool comparison;
  };
  const Case cases[] = {
      {"x == 0", true},
      {"f->size != len", true},
      {"count > 0", true},
      {"i >= n", true},
      {"a && b", true},
      {"EXP(b) < EXP(c)", true},
      {"x = y + 1", false},  // an assignment
      {"n_items - 1", false},
      {"== 0", false},  // no operand before the operator
      {"x ==", false},  // none after it
      {"x==0", false},  // one part: a token the shapes read
      {"realloc(ios, X)", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.comparison,
              IsCodeComparison(c.text, static_cast<int32_t>(std::strlen(c.text))))
        << c.text;
  }
}

TEST_F(CodeTokensTest, CodeIsOneLiteralOverTheWholeToken) {
  Words() = {{"icon", {" nouc"}}, {"theme", {" nouc"}}, {"enable", {" vt1p"}}};
  for (const char* token : {"/etc/foo.conf", "~/.config/foo", "contrib/", "foo.conf",
                            "libfoo-dev", "adwaita-icon-theme", "python3-foo", "uid/gid",
                            "po/Makevars", "powerpc*-linux", "mips*-*-linux"}) {
    SCOPED_TRACE(token);
    auto n = static_cast<int>(std::strlen(token));
    ASSERT_EQ(2, Read(token, false));
    EXPECT_EQ((PlacedList{{"+namc", 2, n}, {"=nouc", 2, n}}), Placements());
    EXPECT_EQ(token, Translation(At(0)));
    EXPECT_EQ(kSourceSynthesized, At(0).sourceKind);
    for (int i = 0; i < Count(); ++i) EXPECT_NE(0, At(i).flags & kTokenProperName);
    EXPECT_EQ(n, span_.length);
    EXPECT_EQ(n, span_.longestLength);
  }
}

TEST_F(CodeTokensTest, WordsAndPrefixesAreNotCode) {
  Words() = {{"and", {" cco"}},      {"or", {" cco"}},    {"enable", {" vt1p"}},
             {"command", {" nouc"}}, {"line", {" nouc"}}, {"e-mail", {" nouc"}},
             {"free", {" adj"}},     {"read", {" vt1p"}}, {"write", {" vt1p"}}};
  for (const char* token : {"and/or", "read/write", "command-line", "e-mail", "re-enable",
                            "non-free", "Re-enable"}) {
    SCOPED_TRACE(token);
    EXPECT_EQ(0, Read(token, false));
    EXPECT_EQ(0, Count());
  }
  // Hyphenated words that the dictionary holds as a phrase or joined.
  Words() = {{"well known", {" adj"}}, {"bookshelf", {" nouc"}}};
  EXPECT_EQ(0, Read("well-known", false));
  EXPECT_EQ(0, Read("book-shelf", false));
  // The rest of a token that another reader has begun.
  list_.used = 0;
  span_ = Span("and/or", 3, 3, 0, kModeFallback);
  EXPECT_EQ(0, CodeTokenReadings(text(), &span_, &list_, false));
  // A token with no '-', '/' or '.' waits for the dictionaries' answer.
  EXPECT_EQ(0, Read("libtiff", false));
  EXPECT_EQ(0, Read("foo_bar", false));
}

TEST_F(CodeTokensTest, AfterTheDictionariesMissed) {
  for (const char* token : {"foo_bar", "CONFIG_FOO", "fooBar", "libfoo2", "libtiff",
                            "xft", "JSON", "char*", "void**", "size_t*"}) {
    SCOPED_TRACE(token);
    auto n = static_cast<int>(std::strlen(token));
    ASSERT_EQ(2, Read(token, true));
    EXPECT_EQ((PlacedList{{"+namc", 2, n}, {"=nouc", 2, n}}), Placements());
  }
  for (const char* token : {"blorp", "Blorp", "PROGRAMS", "x"}) {
    SCOPED_TRACE(token);
    EXPECT_EQ(0, Read(token, true));
  }
}

// A word with stars only before or after it: code when no dictionary holds
// the word or holds it only as a name, or when one or two stars follow a word
// with a capital as a pointer's do; else the word under a mark of emphasis
// (its readings over the whole token), or a word with a mark after it
// (left to the readers of prose).
TEST_F(CodeTokensTest, WordsWithStars) {
  Words() = {{"prices", {" noup"}},
             {"charm", {" nouc"}},
             {"release", {" nouc", " vt1p"}},
             {"display", {" nouc"}},
             {"roff", {" namc"}}};
  struct Case {
    const char* token;
    Status readings;  // 2: a literal over the token
  };
  const Case cases[] = {
      {"mips*", 2},    {"lldb*", 2},     {"*mandir", 2},    {"**dpy", 2},
      {"Display*", 2}, {"display**", 0}, {"*roff", 2},      {"prices*", 0},
      {"charm*", 0},   {"*release", 2},  {"release***", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    auto n = static_cast<int>(std::strlen(c.token));
    ASSERT_EQ(c.readings, Read(c.token, true));
    if (c.readings == 0) continue;
    for (int i = 0; i < Count(); ++i) {
      EXPECT_EQ(2, At(i).start);
      EXPECT_EQ(n, At(i).length);
    }
    EXPECT_EQ(n, span_.longestLength);
  }
  // The word's own readings under the marks of emphasis, not a literal.
  Read("*release", true);
  EXPECT_EQ((PlacedList{{" nouc", 2, 8}, {" vt1p", 2, 8}}), Placements());
  Read("mips*", true);
  EXPECT_EQ("mips*", Translation(At(0)));
}

// Lists in braces are one literal, before the dictionaries are asked when
// the token has a hyphen, a slash or a dot, and after them otherwise.
TEST_F(CodeTokensTest, ListsInBraces) {
  for (const char* token : {"foo.{postinst,prerm}", "lib{foo,bar}.so",
                            "systemd-{sysusers,tmpfiles}", "/{etc,lib}/systemd"}) {
    SCOPED_TRACE(token);
    ASSERT_EQ(2, Read(token, false));
    EXPECT_EQ(token, Translation(At(0)));
  }
  ASSERT_EQ(2, Read("{red,green,blue}", true));
  EXPECT_EQ("{red,green,blue}", Translation(At(0)));
  EXPECT_EQ(0, Read("{red,green,blue}", false));
}

TEST(BraceListTest, LengthOfTheList) {
  struct Case {
    const char* text;
    int32_t length;
  };
  const Case cases[] = {
      {"{a,b}", 5},      {"{a,b}.txt", 5}, {"{X,XNF}{alloc}", 7},
      {"{l,{r,s}}x", 9},                 // nested
      {"{,old}", 6},                     // an empty alternative
      {"{a, b}", 0},                     // a blank
      {"{a}", 0},                        // no comma
      {"{a{b,c}}", 0},                   // the comma only in the inner list
      {"{,}", 0},                        // no letter or digit
      {"{a,b", 0},       {"{$x,y}", 0},  // a shell's variable
      {"a,b}", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.length,
              BraceListLength(c.text, static_cast<int32_t>(std::strlen(c.text))));
  }
}

TEST(JoinsNamePartsTest, TwoHyphensInsideANameOnly) {
  struct Case {
    const char* text;
    int32_t begin;  // the token's start
    int32_t at;     // the first hyphen
    bool joins;
  };
  const Case cases[] = {
      {"submodule--helper: fix it", 0, 9, true},
      {"git-rebase--interactive is gone", 0, 10, true},
      {"see builtin/bisect--helper now", 4, 18, true},
      {"the tool--which is free--runs", 4, 8, false},  // prose's dash
      {"well--known", 0, 4, false},
      {"submodule---helper: x", 0, 9, false},  // three hyphens
      {"Tool--Helper: x", 0, 4, false},        // capitals
      {"tool--: x", 0, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.joins, JoinsNameParts(c.text, c.begin, c.at,
                                      static_cast<int32_t>(std::strlen(c.text))));
  }
}

TEST_F(CodeTokensTest, AComponentLabelBeforeAColon) {
  const WordCase cases[] = {
      {"iio: fix the driver", 0, 3, 2},
      {"- [arm64] phy: fix it", 10, 3, 2},
      {"fix it in pinctrl:", 10, 7, 2},
      {"Xext: fix the driver", 0, 4, 2},  // the first letter a capital
      {"XExt: fix the driver", 0, 4, 0},  // more capitals: an acronym's business
      {"iio:fix", 0, 3, 0},               // no blank after the colon
      {"iio fix", 0, 3, 0},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.text);
    list_.used = 0;
    span_ = Span(c.text, c.start, c.length, 0, kModeFallback);
    EXPECT_EQ(c.readings, CodeTokenReadings(text(), &span_, &list_, true));
  }
  // Before the dictionaries are asked, a label is not read.
  list_.used = 0;
  span_ = Span("iio: fix the driver", 0, 3, 0, kModeFallback);
  EXPECT_EQ(0, CodeTokenReadings(text(), &span_, &list_, false));
}

TEST_F(CodeTokensTest, ANounWithItsPluralLeftOpen) {
  Words() = {{"name", {" nouc", " vt1p"}}, {"patch", {" nouc"}}, {"exist", {" vi1"}}};
  struct Case {
    const char* token;
    Status readings;
  };
  const Case cases[] = {
      {"name(s)", 1},                     // the noun, not the verb
      {"patch(es)", 1}, {"exist(s)", 0},  // no noun
      {"blorp(s)", 0},                    // no word
      {"(s)", 0},       {"x(s)", 0},     {"name(x)", 0}, {"foo_bar(s)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    list_.used = 0;
    auto n = static_cast<int>(std::strlen(c.token));
    span_ = Span(std::string("x ") + c.token + " y", 2, n, 0, kModeFallback);
    ASSERT_EQ(c.readings, OpenPluralReadings(text(), &span_, &list_));
    ASSERT_EQ(c.readings, Count());
    if (c.readings == 0) continue;
    EXPECT_EQ(2, At(0).start);
    EXPECT_EQ(n, At(0).length);
    EXPECT_EQ(n, span_.longestLength);
  }
}

TEST_F(CodeTokensTest, FallbackReadsCodeBeforeGuessing) {
  list_.used = 0;
  span_ = Span("run xft now", 4, 3, 0, kModeFallback);
  ASSERT_EQ(2, FallbackReadings(text(), &span_, &list_));
  EXPECT_EQ((PlacedList{{"+namc", 4, 3}, {"=nouc", 4, 3}}), Placements());
  EXPECT_NE(0, At(0).flags & kTokenProperName);
}

}  // namespace

namespace {

class PrefixedWordsTest : public synth_fixture::SynthTest {
 protected:
  Status Read(const std::string& token) {
    list_.used = 0;
    span_ =
        Span("x " + token + " y", 2, static_cast<int>(token.size()), 0, kModeFallback);
    return PrefixedWordReadings(text(), &span_, &list_);
  }
  TokenSpan span_;
};

TEST_F(PrefixedWordsTest, ThePrefixIsAWordOfItsOwn) {
  Words() = {{"enable", {" vt1p"}},  {"arch", {" nouc"}},   {"reinstall", {" vt1p"}},
             {"install", {" vt1p"}}, {"quick", {" adj"}},   {"built", {" pt1"}},
             {"release", {" vt1p"}}, {"release", {" nouc"}}};
  struct Case {
    const char* token;
    const char* tag;
    const char* korean;
  };
  const Case cases[] = {
      {"re-enable", " av1", "다시"},
      {"Re-enable", " av1", "다시"},
      {"multi-arch", " nouc", "다중"},
      {"sub-arch", " nouc", "하위"},
      // "pre-" before a past participle, else before a noun.
      {"pre-built", " av1", "미리"},
      {"pre-release", " nouc", "사전"},
      // "re-" before a noun that is no verb, "co-" before a past participle.
      {"re-arch", " nouc", "재"},
      {"co-built", " av1", "공동으로"},
      // "non-" says the negation of the noun, never the plain noun.
      {"non-arch", " nouc", "비"},
      {"cross-arch", " nouc", "교차"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    auto prefix = static_cast<int>(std::strchr(c.token, '-') - c.token) + 1;
    ASSERT_EQ(1, Read(c.token));
    EXPECT_EQ((PlacedList{{c.tag, 2, prefix}}), Placements());
    EXPECT_EQ(c.korean, Translation(At(0)));
    EXPECT_EQ(prefix, span_.length);
  }
  // Not read so: the dictionary holds the word joined; the word after the
  // prefix is not of the part of speech it joins, or is no word; no prefix.
  for (const char* token :
       {"re-install", "multi-enable", "re-quick", "re-blorp", "pre-enable", "re-",
        "libfoo-dev", "mid-arch", "non-enable", "non-quick"}) {
    SCOPED_TRACE(token);
    EXPECT_EQ(0, Read(token));
    EXPECT_EQ(0, Count());
  }
}

// Letters between dots that no dictionary holds are an initialism, read as a
// name; the dot behind it is its own when the sentence goes on.  A name with
// an index in square brackets is code.
TEST_F(CodeTokensTest, InitialismsAndIndexedNames) {
  struct Case {
    const char* text;
    int start;
    int length;
    int covered;  // the span read, its dot included or not
  };
  const Case cases[] = {
      {"the U.S. law", 4, 3, 4},  // "U.S" and the dot behind it
      {"in the U.S.", 7, 3, 3},   // the sentence's dot
      {"M.I.T. makes it", 0, 5, 6},  {"a.k.a the name", 0, 5, 5},
      {"w.r.t. the rules", 0, 6, 6}, {"the arg[i] value", 4, 6, 6},
      {"M[] values", 0, 3, 3},       {"table[i][j+1] here", 0, 13, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    list_.used = 0;
    span_ = Span(c.text, c.start, c.length, 0, kModeFallback);
    ASSERT_EQ(2, CodeTokenReadings(text(), &span_, &list_, true));
    EXPECT_EQ((PlacedList{{"+namc", c.start, c.covered}, {"=nouc", c.start, c.covered}}),
              Placements());
  }
  // Not so: one letter, a dot file, brackets that hold no index, before the
  // dictionaries are asked.
  for (const Case& c : std::vector<Case>{{"a. b", 0, 1, 0},
                                         {"see U. here", 4, 2, 0},
                                         {"the arg[i j] value", 4, 8, 0},
                                         {"the [i] value", 4, 3, 0},
                                         {"the 2[i] value", 4, 4, 0}}) {
    SCOPED_TRACE(c.text);
    list_.used = 0;
    span_ = Span(c.text, c.start, c.length, 0, kModeFallback);
    EXPECT_EQ(0, CodeTokenReadings(text(), &span_, &list_, true));
  }
  list_.used = 0;
  span_ = Span("the U.S. law", 4, 3, 0, kModeFallback);
  EXPECT_EQ(0, CodeTokenReadings(text(), &span_, &list_, false));
}

}  // namespace

// A bare verb right after "type", "enter" or "run" is the command typed: one
// literal over the word, when what follows the command ends it.
TEST_F(CodeTokensTest, ACommandTypedAfterTypeIsALiteral) {
  Words() = {{"make", {" it1", " vt1p"}},
             {"install", {" it1", " vt1p"}},
             {"exit", {" nouc", " it1", " vt1p"}},
             {"search", {" nouc", " it1", " vt1p"}},
             {"time", {" nouc", " it1", " vt1p"}},
             {"name", {" nouc"}},
             {"close", {" adj", " it1", " vt1p"}},
             {"dry", {" adj", " it1", " vt1p"}},
             {"makes", {" vt1s"}}};
  const WordCase cases[] = {
      {"Type make to build it.", 5, 4, 2},
      {"Then type make.", 10, 4, 2},
      {"Then type make install.", 10, 4, 2},      // a command of two words
      {"Then type make install.", 15, 7, 2},      // its second word
      {"Enter exit and press Return.", 6, 4, 2},  // a noun too, but bare after "enter"
      {"You can run make again.", 12, 4, 2},
      {"Type name to see it.", 5, 4, 0},         // no bare verb: the object as a word
      {"Type makes sense.", 5, 5, 0},            // not the bare verb
      {"Type Make to build it.", 5, 4, 0},       // a capital: left to the dictionaries
      {"Enter search terms.", 6, 6, 0},          // a noun follows: a modifier of it
      {"It is checked at run time.", 21, 4, 0},  // "run" a noun after "at"
      {"Build make to build it.", 6, 4, 0},      // no typing verb before it
      {"Programs run close to it.", 13, 5, 0},   // how a program runs
      {"The tanks run dry.", 14, 3, 0},
      {"Type close to shut it.", 5, 5, 2},         // typed, an adjective all the same
      {"Type, make it.", 6, 4, 0},                 // a mark between
      {"Type make install all of it.", 10, 4, 0},  // "all" neither ends nor goes on
      {"Type make make make make.", 5, 4, 0},      // too long a run for a command
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.text);
    list_.used = 0;
    span_ = Span(c.text, c.start, c.length, 0, kModeFallback);
    ASSERT_EQ(c.readings, TypedCommandReadings(text(), &span_, &list_));
    if (c.readings == 0) continue;
    EXPECT_EQ((PlacedList{{"+namc", c.start, c.length}, {"=nouc", c.start, c.length}}),
              Placements());
    EXPECT_EQ(std::string(c.text + c.start, static_cast<size_t>(c.length)),
              Translation(At(0)));
  }
}
