// Typographic quotes and apostrophes ( ‘ ’ “ ”, which CP949 holds) inside
// translated sentences: a sentence reads as its twin with ASCII quotes does,
// and the Korean keeps the user's own quote characters.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/control/tests/sentence_rows.h"
#include "platform/text_encoding.h"

namespace {

class TypographicQuotesInSentences : public SentenceRowsTest {
 protected:
  // The Korean of a UTF-8 sentence, in UTF-8.
  static std::string Korean(const std::string& utf8) {
    return Translate(text_encoding::Cp949(utf8).c_str());
  }

  // |text| with each typographic quote written as its ASCII twin.
  static std::string Ascii(std::string text) {
    const std::pair<const char*, const char*> folds[] = {
        {"\u2018", "'"}, {"\u2019", "'"}, {"\u201C", "\""}, {"\u201D", "\""}};
    for (const auto& [from, to] : folds)
      for (size_t at; (at = text.find(from)) != std::string::npos;)
        text.replace(at, std::string(from).size(), to);
    return text;
  }
};

TEST_F(TypographicQuotesInSentences, ReadAsTheirAsciiTwins) {
  const char* const sentences[] = {
      // A quoted piece, double and single.
      "The \u201CSoftware\u201D is free.",
      "Click \u201COpen\u201D in the menu.",
      "The word \u2018free\u2019 means freedom.",
      // Contractions and possessives.
      "Don\u2019t open the file.",
      "It\u2019s the user\u2019s file.",
      "The program can\u2019t read the users\u2019 files.",
      "We\u2019ll save the file when it\u2019s ready.",
      // Both at once.
      "The \u201Cuser\u2019s manual\u201D isn\u2019t here.",
  };
  for (const char* sentence : sentences) {
    SCOPED_TRACE(sentence);
    std::string ascii = Ascii(sentence);
    std::string expected = Korean(ascii);
    std::string got = Korean(sentence);
    EXPECT_EQ(expected, got) << ascii;
  }
}

// The quoted piece keeps its quotes in the Korean, apart from the word
// before it, and the particle follows the closing quote.
TEST_F(TypographicQuotesInSentences, AQuotedPieceKeepsItsQuotes) {
  EXPECT_EQ("“소프트웨어”는 자유롭다.", Korean("The “Software” is free."));
}

}  // namespace
