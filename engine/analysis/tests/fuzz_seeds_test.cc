// Writes the seed inputs of fuzz_chart_parser: token streams of real sentences
// over the built grammar, and the built grammar file itself with a stream.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lexicon/grammar/grammar_codes.h"
#include "platform/tests/test_files.h"

namespace {

// A reading of the fuzz target's stream: category number, subclass, length.
std::string Token(const char* name, int subclass, int length, bool same = false) {
  int number = FindPosCode(name);
  EXPECT_NE(0, number) << name;
  std::string t;
  t += static_cast<char>(number & 0xFF);
  t += static_cast<char>(number >> 8);
  t += static_cast<char>(subclass);
  t += static_cast<char>((length - 1) | (same ? 0x80 : 0));
  return t;
}

TEST(FuzzChartParserSeeds, WritesSeeds) {
  std::string grammar = std::string(VELL_DATA_DIR) + "/sys/grammar";
  ASSERT_EQ(0, LoadGrammarCodes(grammar.c_str()));
  // "the dog sees the cat ." and "did you see him ?" as streams.
  std::string statement = std::string(1, '\0') + Token("ar4", 3, 3) +
                          Token("nous", 3, 3) + Token("vt1s", 3, 4) +
                          Token("vi1s", 3, 4, true) + Token("ar4", 3, 3) +
                          Token("nous", 3, 3) + Token("per", 3, 1);
  std::string question = std::string(1, '\0') + Token("aux", 3, 3) + Token("prnp", 3, 3) +
                         Token("it1", 3, 3) + Token("prns", 3, 3) + Token("per", 3, 1);
  FreeGrammarCodes();
  std::string file = test_files::ReadFile(grammar + ".dat");
  ASSERT_FALSE(file.empty());
  std::string with_grammar =
      std::string(1, '\1') + file + "\xFF\xFE" + statement.substr(1);
  auto folder = test_files::FuzzSeedFolder("fuzz_chart_parser");
  test_files::WriteFile(folder / "statement", statement);
  test_files::WriteFile(folder / "question", question);
  test_files::WriteFile(folder / "grammar", with_grammar);
}

}  // namespace
