#include "lexicon/lookup/joined_words.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lexicon/entries/entry_templates.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading_runs.h"
#include "lexicon/lookup/tests/synth_fixture.h"

namespace {

using synth_fixture::Placed;
using synth_fixture::Words;
using PlacedList = std::vector<Placed>;

class JoinedWordsTest : public synth_fixture::SynthTest {
 protected:
  Status Joined(const std::string& sentence, int start, int length,
                int32_t mode = kModeFallback) {
    list_.used = 0;
    synth_fixture::Calls().clear();
    span_ = Span(sentence, start, length, 0, mode);
    return JoinedWordReadings(text(), &span_, &list_);
  }
  Status Slash(const std::string& sentence, int start, int length,
               int32_t mode = kModeFallback) {
    list_.used = 0;
    span_ = Span(sentence, start, length, 0, mode);
    return SlashWordReadings(text(), &span_, &list_);
  }
  TokenSpan span_;
};

TEST_F(JoinedWordsTest, SlashWordHeldWholeIsLeftToTheLookUp) {
  Words() = {{"and", {" cco"}}, {"or", {" cco"}}, {"and/or", {" rco"}}};
  // The dictionary holds "and/or" whole: the slash reader leaves the token
  // to the ordinary look-up, uncut.
  ASSERT_EQ(0, Slash("and/or", 0, 6));
  EXPECT_TRUE(Placements().empty());
  EXPECT_EQ(6, span_.length);
  // A pair it does not hold whole is still cut behind its first word.
  ASSERT_EQ(2, Slash("or/and", 0, 6));
  EXPECT_EQ((PlacedList{{" cco", 0, 2}, {"=nouc", 2, 4}}), Placements());
  EXPECT_EQ(2, span_.length);
}

TEST_F(JoinedWordsTest, BlankAndJoinedFormsOnTheWholeToken) {
  Words() = {{"well known", {" adj"}}, {"wellknown", {"+adj"}}};
  ASSERT_EQ(2, Joined("a well-known man", 2, 10));
  EXPECT_EQ((PlacedList{{" adj", 2, 10}, {"+adj", 2, 10}}), Placements());
  EXPECT_EQ(10, span_.length);
  EXPECT_EQ(10, span_.firstLength);
  EXPECT_EQ(10, span_.longestLength);
  // The forms are looked up as texts of their own, without guesses.
  ASSERT_EQ(3u, synth_fixture::Calls().size());
  EXPECT_EQ("well known", synth_fixture::Calls()[1].text);
  EXPECT_EQ("wellknown", synth_fixture::Calls()[2].text);
  EXPECT_EQ(0, synth_fixture::Calls()[1].span.mode & kModeFallback);
}

TEST_F(JoinedWordsTest, TokenInTheDictionaryStands) {
  Words() = {{"well-known", {" adj"}}, {"well known", {" adj"}}};
  ASSERT_EQ(1, Joined("well-known", 0, 10));
  EXPECT_EQ((PlacedList{{" adj", 0, 10}}), Placements());
  EXPECT_EQ(10, span_.length);
}

TEST_F(JoinedWordsTest, FirstWordEndingAtAHyphenCutsTheToken) {
  Words() = {{"well", {" av1"}}, {"well known", {" adj"}}};
  ASSERT_EQ(3, Joined("well-known", 0, 10));
  EXPECT_EQ((PlacedList{{" av1", 0, 4}, {" adj", 0, 10}, {" sym", 4, 1}}), Placements());
  EXPECT_EQ(kSourceSynthesized, At(2).sourceKind);
  EXPECT_EQ(5, span_.length);
  EXPECT_EQ(4, span_.firstLength);
  EXPECT_EQ(10, span_.longestLength);
}

TEST_F(JoinedWordsTest, RestGuessedByItsEndingWhenGuessesAreOn) {
  Words() = {{"well", {" av1"}}};
  ASSERT_EQ(7, Joined("well-blorping", 0, 13));
  PosCode rt1 = ParsePosTag(" rt1");
  EXPECT_EQ(" av1", Tag(At(0)));
  // The guesses of "blorping", five subclasses weaker, on its own bytes.
  EXPECT_EQ(ShiftPosSubclass(rt1, 5), static_cast<PosCode>(At(1).posCode));
  EXPECT_EQ(5, At(1).start);
  EXPECT_EQ(8, At(1).length);
  EXPECT_EQ(kSourceGuessed, At(1).sourceKind);
  EXPECT_EQ((Placed{" sym", 4, 1}), Placements().back());
  EXPECT_EQ(5, span_.length);
  EXPECT_EQ(13, span_.longestLength);

  // Without word guesses, the rest is left to the next token.
  RecognizerOptions = static_cast<int16_t>(RecognizerOptions & ~kRecognizeWordGuesses);
  ASSERT_EQ(2, Joined("well-blorping", 0, 13));
  EXPECT_EQ((PlacedList{{" av1", 0, 4}, {" sym", 4, 1}}), Placements());
}

TEST_F(JoinedWordsTest, NothingFound) {
  // Guesses on: the whole token is the rest, guessed five subclasses weaker.
  ASSERT_EQ(3, Joined("zork-blorp", 0, 10, kModeFallback));
  EXPECT_EQ(ShiftPosSubclass(ParsePosTag("+nouc"), 5),
            static_cast<PosCode>(At(0).posCode));
  EXPECT_EQ(10, At(0).length);
  // No word was found: the look-up goes on from the first hyphen.
  EXPECT_EQ(4, span_.length);
  // Guesses off: the token is cut at its first hyphen for the look-up.
  RecognizerOptions = static_cast<int16_t>(RecognizerOptions & ~kRecognizeWordGuesses);
  ASSERT_EQ(0, Joined("zork-blorp x", 0, 10, kModeFallback));
  EXPECT_EQ(4, span_.length);
  EXPECT_EQ(0, Count());
  // Without fallback the whole token is guessed.
  ASSERT_EQ(2, Joined("zork-blorp", 0, 10, 0));
  EXPECT_EQ((PlacedList{{"+namc", 0, 10}, {"=nouc", 0, 10}}), Placements());
  EXPECT_EQ(10, span_.length);
}

TEST_F(JoinedWordsTest, LeadingDashes) {
  // A lone dash is one synthesized reading.
  ASSERT_EQ(1, Joined("a - b", 2, 1));
  EXPECT_EQ((PlacedList{{" sym", 2, 1}}), Placements());
  EXPECT_EQ("-", Translation(At(0)));
  EXPECT_EQ(1, span_.length);
  // A run of dashes is looked up as a whole.
  Words() = {{"--", {" cma"}}};
  ASSERT_EQ(1, Joined("a --5 b", 2, 3));
  EXPECT_EQ((PlacedList{{" cma", 2, 2}}), Placements());
  EXPECT_EQ(2, span_.length);
  // An option name stands whole, as a name: "-v", "--all", "--dry-run".
  for (const char* option : {"-v", "--all", "--dry-run", "-o2"}) {
    SCOPED_TRACE(option);
    std::string text = std::string("a ") + option + " b";
    auto length = static_cast<int>(std::strlen(option));
    ASSERT_EQ(2, Joined(text, 2, length));
    EXPECT_EQ((PlacedList{{"+namc", 2, length}, {"=nouc", 2, length}}), Placements());
    EXPECT_EQ(length, span_.length);
  }
  // Not an option: a dash before a digit, a name that ends in a dash.
  for (const char* token : {"-5", "--x-"}) {
    SCOPED_TRACE(token);
    std::string text = std::string("a ") + token + " b";
    Joined(text, 2, static_cast<int>(std::strlen(token)));
    for (const Placed& placed : Placements()) EXPECT_NE("+namc", placed.tag);
  }
  // A dash that begins a dictionary word stands with it.
  Words() = {{"-ism", {" nous"}}};
  ASSERT_EQ(1, Joined("-ism", 0, 4));
  EXPECT_EQ(4, span_.length);
}

TEST_F(JoinedWordsTest, NoSingleHyphenIsNotJoined) {
  for (const char* token : {"well", "well--known", "well-)", "x-", "x- y"}) {
    SCOPED_TRACE(token);
    EXPECT_EQ(0, Joined(token, 0, static_cast<int>(std::strlen(token))));
    EXPECT_TRUE(synth_fixture::Calls().empty());
  }
}

TEST_F(JoinedWordsTest, SlashJoined) {
  Words() = {{"and", {" cco"}}, {"or", {" cco"}}, {"/", {" slh"}}, {"any", {" det"}}};
  // "and" is read, the token cut behind it; the rest gets a noun guess.
  ASSERT_EQ(2, Slash("and/or", 0, 6));
  EXPECT_EQ((PlacedList{{" cco", 0, 3}, {"=nouc", 3, 3}}), Placements());
  EXPECT_EQ(3, span_.length);
  EXPECT_EQ(6, span_.longestLength);
  // A slash at the token's start is read alone.
  ASSERT_EQ(1, Slash("/or", 0, 3));
  EXPECT_EQ((PlacedList{{" slh", 0, 1}}), Placements());
  EXPECT_EQ(1, span_.length);
  // A part found only in part is guessed as a whole; the rest as a noun.
  Words().push_back({"well", {" av1"}});
  ASSERT_EQ(4, Slash("well-ish/x", 0, 10));
  EXPECT_EQ(
      (PlacedList{{" av1", 0, 4}, {"+namc", 0, 8}, {"=nouc", 0, 8}, {"=nouc", 8, 2}}),
      Placements());
  EXPECT_EQ(8, span_.length);
  // A part that nothing reads is guessed when guesses are on.
  ASSERT_EQ(4, Slash("anyway/x", 0, 8));
  EXPECT_EQ(
      (PlacedList{{"+nouc", 0, 6}, {"=adj", 0, 6}, {"=av1", 0, 6}, {"=nouc", 6, 2}}),
      Placements());
  EXPECT_EQ(6, span_.length);
  // A part that nothing reads, without guesses: the token is cut there.
  RecognizerOptions = static_cast<int16_t>(RecognizerOptions & ~kRecognizeWordGuesses);
  ASSERT_EQ(0, Slash("zork/x", 0, 6));
  EXPECT_EQ(4, span_.length);
  EXPECT_EQ(0, Slash("plain", 0, 5));
}

}  // namespace
