/*
 * Checks FallbackReadings, which reads a whole token through a series of readers chosen by the
 * global RecognizerOptions bits; a fixture-held word list stands in for the dictionary. Each case
 * sets the options, reads the token and compares the tags of the readings placed.
 */
#include "lexicon/lookup/fallback_readings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/lookup/recognizer_options.h"
#include "lexicon/lookup/tests/synth_fixture.h"

namespace {

using synth_fixture::Words;

class FallbackReadingsTest : public synth_fixture::SynthTest {
 protected:
  std::vector<std::string> Read(const std::string& token, int16_t options) {
    // The list is reset so that only this token's readings are counted and tagged.
    list_.used = 0;
    RecognizerOptions = options;
    TokenSpan span = Span(token, 0, static_cast<int>(token.size()));
    Status found = FallbackReadings(text(), &span, &list_);
    // The returned status is the number of readings added.
    EXPECT_EQ(Count(), found);
    return Tags();
  }
};

TEST_F(FallbackReadingsTest, FirstReaderThatReadsWins) {
  Words() = {{"do", {" aux"}}, {"not", {" av1"}}, {"color", {" nouc"}}};
  struct Case {
    const char* token;
    int16_t options;
    std::vector<std::string> tags;
  };
  // Each case starts from mask 63 and may clear one bit; "don't" without contractions then falls
  // to name and noun guesses.
  const std::vector<Case> cases = {
      {"5mm", 63, {"+numc"}},
      {"5mm", 63 & ~kRecognizeNumberFallback, {"+numc", " uex", "-nouc"}},
      {"don't", 63, {" aux", " av1"}},
      {"don't", 63 & ~kRecognizeContractions, {"+namc", "=nouc"}},
      {"colour", 63, {" nouc"}},
      {"blorping", 63, {" rt1", " gt1s", " ri1", " gi1s", "-no3s"}},
      {"blorping", 63 & ~kRecognizeWordGuesses, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.token) + " " + std::to_string(c.options));
    EXPECT_EQ(c.tags, Read(c.token, c.options));
  }
}

}  // namespace
