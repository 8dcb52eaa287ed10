/*
 * Checks the loader of the global separator-word list and the splitter that cuts finished lines at
 * those words. LoadSepaWords replaces the one list that LoadedSepaWords reads back, so every test
 * loads its own list first. SplitAtSepaWords then rewrites a buffer in place, growing the text
 * only within a byte capacity.
 */
#include "engine/text/sepa_words.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/text_encoding.h"

namespace {

// Renders the loaded list as each word, then '+' when its after flag is set or '-' otherwise, then
// a blank; the split cases show '+' words cut after the word and '-' words before it.
std::string Words() {
  const SepaWordList& list = LoadedSepaWords();
  std::string s;
  for (int32_t i = 0; i < list.count; ++i) {
    s += std::string(list.text(i)) + (list.words[i].after ? "+" : "-") + " ";
  }
  return s;
}

TEST(LoadSepaWords, ReadsOneWordALine) {
  // Each line's first character is skipped. A trailing CR is dropped, and text after a closing bar
  // is ignored. Empty lines, a lone first character and a bar with nothing after it add no word.
  ASSERT_EQ(1, LoadSepaWords("0%define sepaword%\n"
                             "0however,\n"
                             "0|and then|ignored\n"
                             "0but\r\n"
                             "\n"
                             "0\n"
                             "0so that|\n"
                             "0|\n"
                             "0whereas"));
  EXPECT_EQ("however,+ and then+ but- so that+ whereas- ", Words());
}

TEST(LoadSepaWords, AnythingElseIsNoDefinitionAndKeepsTheList) {
  ASSERT_EQ(1, LoadSepaWords("0%define sepaword%\n0but"));
  EXPECT_EQ(0, LoadSepaWords("%define sepaword%\n0and"));  // from the second character
  EXPECT_EQ(0, LoadSepaWords("0%define sepa\n0and"));
  EXPECT_EQ(0, LoadSepaWords(""));
  EXPECT_EQ(0, LoadSepaWords(nullptr));
  // Each refused load returned 0 and left the list loaded first untouched.
  EXPECT_EQ("but- ", Words());
}

TEST(LoadSepaWords, EmptyDefinitionEmptiesTheList) {
  ASSERT_EQ(1, LoadSepaWords("0%define sepaword%\n0but"));
  // The header alone is a valid definition with no words, so it returns 1 and clears the list.
  ASSERT_EQ(1, LoadSepaWords("0%define sepaword%"));
  EXPECT_EQ(0, LoadedSepaWords().count);
}

TEST(LoadSepaWords, StopsAtTwentyWordsOrAFullPool) {
  std::string list = "0%define sepaword%";
  // Thirty words are offered; only the first twenty are kept, so the last is w19 at index 19.
  for (int i = 0; i < 30; ++i) list += "\n0w" + std::to_string(i);
  ASSERT_EQ(1, LoadSepaWords(list.c_str()));
  EXPECT_EQ(SepaWordList::kMaxWords, LoadedSepaWords().count);
  EXPECT_EQ("w19", LoadedSepaWords().text(19));

  std::string big = "0%define sepaword%";
  for (int i = 0; i < 5; ++i) big += "\n0" + std::string(300, static_cast<char>('a' + i));
  ASSERT_EQ(1, LoadSepaWords(big.c_str()));
  EXPECT_EQ(3, LoadedSepaWords().count);  // a fourth would pass 1024 bytes
  EXPECT_LE(LoadedSepaWords().pool_used, SepaWordList::kPoolSize);
}

// SplitAtSepaWords on finished lines in a buffer of |capacity|.
std::string Split(const std::string& lines, size_t capacity = 256) {
  // The input must fit the 256-byte buffer. |end| goes in as the text length and comes back as the
  // new one, and |capacity| bounds how far cuts may grow the text.
  char buf[256] = {};
  std::memcpy(buf, lines.data(), lines.size());
  size_t end = lines.size();
  SplitAtSepaWords(buf, 0, &end, capacity);
  return std::string(buf, end);
}

TEST(SplitAtSepaWords, CutsBeforeOrAfterWholeWords) {
  ASSERT_EQ(1, LoadSepaWords("0%define sepaword%\n0however,\n0|and then|\n0but"));
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {" PI came, however, he left.\n", " PI came, however,\n  he left.\n"},
      {" PWe ate and then   we slept.\n", " PWe ate and then\n  we slept.\n"},
      {" PSmall but strong.\n", " PSmall\n  but strong.\n"},
      {" PBut it is not.\n", " PBut it is not.\n"},      // case counts
      {" Pbut it is.\n", " Pbut it is.\n"},              // nothing before: no empty piece
      {" PIt is small but\n", " PIt is small but\n"},    // the word ends the line
      {" PA butter knife.\n", " PA butter knife.\n"},    // not a word of its own
      {" Pa but b but c\n", " Pa\n  but b\n  but c\n"},  // every occurrence
      {" Pone\nLSx but y\n", " Pone\nLSx\n  but y\n"},   // every line
  };
  // A cut ends the line and opens a new one with two blanks. Blanks that followed the cut are
  // dropped, as the "and then" case shows.
  for (const Case& c : cases) EXPECT_EQ(c.out, Split(c.in)) << c.in;
}

TEST(SplitAtSepaWords, DoubleByteWords) {
  std::string list = "0%define sepaword%\n0" + text_encoding::Cp949("그러나");
  ASSERT_EQ(1, LoadSepaWords(list.c_str()));
  std::string line = " P" + text_encoding::Cp949("비가 온다 그러나 간다") + "\n";
  EXPECT_EQ(" P" + text_encoding::Cp949("비가 온다") + "\n  " +
                text_encoding::Cp949("그러나 간다") + "\n",
            Split(line));
}

TEST(SplitAtSepaWords, NoCutWithoutRoom) {
  ASSERT_EQ(1, LoadSepaWords("0%define sepaword%\n0|x|"));
  std::string in = " Px x x\n";  // each cut adds two bytes
  // The input is 8 bytes. One cut makes 10, which fits a capacity of 11, while a second would make
  // 12; with a capacity of 9 not even one cut fits.
  EXPECT_EQ(" Px\n  x x\n", Split(in, in.size() + 3));
  EXPECT_EQ(in, Split(in, in.size() + 1));
  // Leaves the global list empty for the tests that follow.
  ASSERT_EQ(1, LoadSepaWords("0%define sepaword%"));
}

}  // namespace
