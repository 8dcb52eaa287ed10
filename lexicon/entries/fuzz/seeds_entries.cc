// Seeds of the entry text's fuzz targets, each checked to parse first.

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "lexicon/entries/entry_text.h"
#include "lexicon/fuzz/seeds.h"
#include "lexicon/inflection/english_inflection.h"
#include "platform/fuzz_seeds.h"
#include "platform/text_encoding.h"

namespace lexicon_seeds {

// Entry lines of every kind.
bool WriteEntryLines(const std::filesystem::path& folder) {
  if (!LoadLexicalTables()) return false;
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
  bool ok = true;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = text_encoding::Cp949(lines[i]);
    EntryLineMemory memory = {};
    auto parsed = std::make_unique<ParsedEntry>();
    ok &= fuzz_seeds::Check(
              ParseEntryLine(line.c_str(), parsed.get(), &memory, true, false) == 0,
              "the entry line does not parse: " + lines[i]) &&
          fuzz_seeds::Write(folder / ("line_" + std::to_string(i)), line);
  }
  return ok;
}

// The entry text fuzzer reads a text, inflection codes and irregular forms,
// separated by NUL bytes: a headword and its forms as entries give them, and
// the text of a whole line and a Korean translation for the scanner and the
// inflection classes.
bool WriteEntryTexts(const std::filesystem::path& folder) {
  if (!LoadLexicalTables()) return false;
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
  bool ok = true;
  for (size_t i = 0; i < std::size(seeds); ++i) {
    const Seed& seed = seeds[i];
    if (seed.pos[0] != '\0' &&
        !fuzz_seeds::Check(
            CheckInflectionCodes(seed.pos, seed.codes, seed.irregular) == 0,
            std::string("the inflection codes do not hold: ") + seed.text)) {
      ok = false;
      continue;
    }
    std::string input = text_encoding::Cp949(seed.text);
    input += '\0';
    input += seed.codes;
    input += '\0';
    input += seed.irregular;
    ok &= fuzz_seeds::Write(folder / ("text_" + std::to_string(i)), input);
  }
  return ok;
}

}  // namespace lexicon_seeds
