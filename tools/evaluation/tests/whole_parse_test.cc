// Sentences of manual prose that the analysis takes whole, not as fragments:
// words and pieces in brackets, hyphenated words.  Each row is checked in the
// polite register of software text, as the test sets are measured.

#include <gtest/gtest.h>

#include <string>

#include "tools/evaluation/engine_run.h"

namespace {

class WholeParse : public ::testing::Test {
 protected:
  // A failed Open stops the test before any Translate. The engine is process-wide, so each
  // fixture's EngineRun ends it in its destructor before the next SetUp opens it again.
  void SetUp() override { ASSERT_EQ(0, engine_.Open(VELL_DATA_DIR, "CDI")); }

  // Whether every sentence of |english|, nested pieces included, parsed whole.
  void ExpectWhole(const char* english) {
    TextRecord record;
    std::string error;
    ASSERT_EQ(0, engine_.Translate(english, &record, &error)) << error;
    // Every sentence the look-up counted, bracketed and quoted pieces included, must have had a
    // parse built from an analysis spanning it; a second reading of the same text is not counted
    // again.
    EXPECT_EQ(record.sentences, record.full_parses) << english;
    // The message is streamed only when the check fails, so front() is read only when fragments is
    // non-empty.
    EXPECT_TRUE(record.fragments.empty()) << english << ": " << record.fragments.front();
  }

  EngineRun engine_;
};

TEST_F(WholeParse, AWordInBracketsAfterANoun) {
  for (const char* s : {"The image is in RGB mode (RGBA).",
                        "Choose the input method engine (IME) in the list.",
                        "These packages are part of the next release (bookworm)."})
    ExpectWhole(s);
}

TEST_F(WholeParse, AReferenceWithItsQuotedTitle) {
  for (const char* s : {"To resize the layer, see Section 4.5, “Scale A Layer”.",
                        "The window looks like Figure 7.3, “A new image”."})
    ExpectWhole(s);
}

TEST_F(WholeParse, ABracketedPieceAfterAWholeClause) {
  for (const char* s :
       {"The tool is slow (it reads every file).", "The file is small (a few bytes).",
        "Use the second display (does not apply to all platforms)."})
    ExpectWhole(s);
}

// These help lines lack a subject and verb, yet each must count as one full parse rather than fall
// back to fragments.
TEST_F(WholeParse, AnAdjectivePhraseAsAHelpLine) {
  for (const char* s : {"Useful for debugging.", "Often useful in scripts.",
                        "Useful if you lost the settings file."})
    ExpectWhole(s);
}

TEST_F(WholeParse, APurposeAloneBeforeTheSteps) {
  for (const char* s : {"To open a file:", "To change the size of the image:"})
    ExpectWhole(s);
}

TEST_F(WholeParse, AnAdverbialSetOffByCommasInsideAClause) {
  for (const char* s :
       {"Open, in the Layers dialog, the menu of the layer.",
        "You can change, at any time, the size of the brush.",
        "There is, in addition, a second mode.", "The tool is, however, slow.",
        "Unless, of course, you save the file, the changes are lost."})
    ExpectWhole(s);
}

TEST_F(WholeParse, AVersionAndThoseAfterIt) {
  for (const char* s :
       {"You need Bison 1.4.6 or later.", "The filter requires GEGL 0.4 or higher."})
    ExpectWhole(s);
}

TEST_F(WholeParse, APieceInBracketsThatOpensWithAnAdverb) {
  // A bracketed piece is a nested unit analysed on its own, so it adds to both counts and must
  // parse whole as well as the sentence around it.
  for (const char* s : {"Some operations (for example, a copy) need little memory.",
                        "Some steps (e.g., changing the size) are slow.",
                        "The filter works (only in RGB mode)."})
    ExpectWhole(s);
}

TEST_F(WholeParse, HyphenatedWords) {
  for (const char* s :
       {"The library has a well-documented API.",
        "Drag-and-drop support has been extended.", "The reader stops at end-of-file."})
    ExpectWhole(s);
}

}  // namespace
