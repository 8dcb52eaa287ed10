// Builds the system dictionary of the dictionary folder from its entry text.
//
//   sys_dict_builder GRAMMAR_BASE SYMBOL_FILE ENTRIES STAMP OUTPUT_BASE
//
// GRAMMAR_BASE is the built grammar file without ".dat", SYMBOL_FILE the
// feature symbol file: the entries' codes and feature names are read against
// them.  ENTRIES (UTF-8) holds dictionary entry text, one entry a line
// (lexicon/dictionaries/sys_dict_build.h).  STAMP holds the build stamp "YY-MM-DD
// hh:mm:ss" on its first line.  Writes OUTPUT_BASE with ".Dbs", ".dky" and
// ".dkp", and reads them back.  Every bad line is reported on stderr as
// "ENTRIES:LINE: reason"; then no dictionary is left and the exit status is 1.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/sys_dict_build.h"
#include "lexicon/grammar/grammar_codes.h"
#include "platform/file_bytes.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "sys_dict_builder: %s\n", message.c_str());
  std::exit(1);
}

std::string ReadFile(const char* path) {
  std::string text;
  if (!file_bytes::Read(path, &text)) Fail(std::string("cannot open ") + path);
  return text;
}

std::string ReadStamp(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) Fail(std::string("cannot read ") + path);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) Fail("usage: GRAMMAR_BASE SYMBOL_FILE ENTRIES STAMP OUTPUT_BASE");
  const char* entries = argv[3];
  if (LoadGrammarCodes(argv[1]) < 0) Fail(std::string("cannot load ") + argv[1] + ".dat");
  if (LoadSymbolTable(argv[2]) < 0) Fail(std::string("cannot load ") + argv[2]);
  std::string text = ReadFile(entries);
  std::string stamp = ReadStamp(argv[4]);
  std::vector<SysDictBuildProblem> problems;
  Status s = BuildSysDictFromEntryText(text, argv[5], stamp.c_str(), &problems);
  FreeSymbolTable();
  FreeGrammarCodes();
  for (const SysDictBuildProblem& p : problems) {
    if (p.line > 0)
      std::fprintf(stderr, "%s:%d: %s\n", entries, p.line, p.message.c_str());
    else
      std::fprintf(stderr, "sys_dict_builder: %s: %s\n", argv[5], p.message.c_str());
  }
  if (s < 0) {
    // A dictionary that did not read back as written is not left behind.
    for (const char* extension : {".Dbs", ".dky", ".dkp"})
      std::remove((std::string(argv[5]) + extension).c_str());
    std::fprintf(stderr, "sys_dict_builder: %zu problem(s); no dictionary written\n",
                 problems.size());
    return 1;
  }
  return 0;
}
