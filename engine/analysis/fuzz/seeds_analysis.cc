// Seeds of fuzz_chart_parser: token streams of real sentences over the built
// grammar, and the built grammar file itself with a stream.

#include <filesystem>
#include <string>

#include "engine/fuzz/seeds.h"
#include "lexicon/grammar/grammar_codes.h"
#include "platform/file_bytes.h"
#include "platform/fuzz_seeds.h"

namespace engine_seeds {

namespace {

// A reading of the fuzz target's stream: category number, subclass, length;
// false in |*ok| when the grammar has no such category.
std::string Token(const char* name, int subclass, int length, bool* ok,
                  bool same = false) {
  int number = FindPosCode(name);
  *ok &= fuzz_seeds::Check(number != 0, std::string("no part of speech ") + name);
  std::string t;
  t += static_cast<char>(number & 0xFF);
  t += static_cast<char>(number >> 8);
  t += static_cast<char>(subclass);
  t += static_cast<char>((length - 1) | (same ? 0x80 : 0));
  return t;
}

}  // namespace

bool WriteChartParserStreams(const std::filesystem::path& folder) {
  std::string grammar = std::string(VELL_DATA_DIR) + "/sys/grammar";
  if (!fuzz_seeds::Check(LoadGrammarCodes(grammar.c_str()) == 0,
                         "cannot load the grammar codes of " + grammar))
    return false;
  bool ok = true;
  // "the dog sees the cat ." and "did you see him ?" as streams.
  std::string statement = std::string(1, '\0') + Token("ar4", 3, 3, &ok) +
                          Token("nous", 3, 3, &ok) + Token("vt1s", 3, 4, &ok) +
                          Token("vi1s", 3, 4, &ok, true) + Token("ar4", 3, 3, &ok) +
                          Token("nous", 3, 3, &ok) + Token("per", 3, 1, &ok);
  std::string question = std::string(1, '\0') + Token("aux", 3, 3, &ok) +
                         Token("prnp", 3, 3, &ok) + Token("it1", 3, 3, &ok) +
                         Token("prns", 3, 3, &ok) + Token("per", 3, 1, &ok);
  FreeGrammarCodes();
  std::string file;
  ok &= fuzz_seeds::Check(file_bytes::Read(grammar + ".dat", &file) && !file.empty(),
                          "cannot read " + grammar + ".dat");
  if (!ok) return false;
  std::string with_grammar =
      std::string(1, '\1') + file + "\xFF\xFE" + statement.substr(1);
  return fuzz_seeds::Write(folder / "statement", statement) &&
         fuzz_seeds::Write(folder / "question", question) &&
         fuzz_seeds::Write(folder / "grammar", with_grammar);
}

}  // namespace engine_seeds
