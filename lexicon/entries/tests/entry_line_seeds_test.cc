// Writes entry lines of every kind as the seed corpus of the entry line fuzzer,
// each checked to parse first.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "lexicon/entries/entry_text.h"
#include "lexicon/entries/tests/entry_text_fixture.h"
#include "lexicon/inflection/english_inflection.h"
#include "platform/tests/test_files.h"

namespace {

using dict_fixture::Cp;

class EntryLineSeedsTest : public entry_fixture::EntryTextTest {};

TEST_F(EntryLineSeedsTest, WritesParsingLinesAsSeeds) {
  const std::vector<std::string> lines = {
      "book:책",
      "run(v,9804,ran):달리다::[SV]",
      "study(vt:+it1):[HUMAN,MATTER]공부하다 (H):N:",
      "quiet(a):조용한 (h)",
      "give(vt):주다::[SN][P(in)N<HUMAN,\"a b\">]{에게}[ON]<of[N]{의},\"about\"[V]>",
      "quickly(adv):빨리::[-V]M{게}",
      "a\\:b\\(c:x\\(y\\[z",
      "whatever(conj):무엇이든",
      "and(conj):그리고:G&#$:",
      "km(unit):[UNIT]킬로미터",
      "call(v):부르다:P:[OC][OW]",
      "x(v,,a,b):가다",
  };
  std::filesystem::path dir = test_files::FuzzSeedFolder("fuzz_entry_line");
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = Cp(lines[i].c_str());
    EntryLineMemory memory = {};
    auto parsed = std::make_unique<ParsedEntry>();
    ASSERT_EQ(0, ParseEntryLine(line.c_str(), parsed.get(), &memory, true, false))
        << lines[i];
    test_files::WriteFile(dir / ("line_" + std::to_string(i)), line);
  }
}

// The entry text fuzzer reads a text, inflection codes and irregular forms,
// separated by NUL bytes: a headword and its forms as entries give them, and
// the text of a whole line and a Korean translation for the scanner and the
// inflection classes.
TEST_F(EntryLineSeedsTest, WritesEntryTextsAsSeeds) {
  struct Seed {
    const char* text;
    const char* pos;  // for the check of the codes; "" for none
    const char* codes;
    const char* irregular;
  } seeds[] = {
      {"book", "n", "", ""},
      {"run", "v", "9809", "ran,run"},
      {"go", "v", "9990", "went,gone,goes"},
      {"child", "n", "9", "children"},
      {"big", "a", "00", ""},
      {"study(vt:+it1):[HUMAN,MATTER]공부하다 (H):N:", "", "", ""},
      {"give(vt):주다::[SN][P(in)N<HUMAN,\"a b\">]{에게}[ON]", "", "", ""},
      {"공부하다", "", "", ""},
      {"조용한", "", "", ""},
  };
  std::filesystem::path dir = test_files::FuzzSeedFolder("fuzz_entry_text");
  for (size_t i = 0; i < std::size(seeds); ++i) {
    const Seed& seed = seeds[i];
    if (seed.pos[0] != '\0') {
      ASSERT_EQ(0, CheckInflectionCodes(seed.pos, seed.codes, seed.irregular))
          << seed.text;
    }
    std::string input = Cp(seed.text);
    input += '\0';
    input += seed.codes;
    input += '\0';
    input += seed.irregular;
    test_files::WriteFile(dir / ("text_" + std::to_string(i)), input);
  }
}

}  // namespace
