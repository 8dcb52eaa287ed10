// Writes entry lines of every kind as the seed corpus of the entry line fuzzer,
// each checked to parse first.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lexicon/entries/entry_text.h"
#include "lexicon/entries/tests/entry_text_fixture.h"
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

}  // namespace
