// Builds the system dictionary of the dictionary folder from its entry text.
//
//   sys_dict_builder GRAMMAR_BASE SYMBOL_FILE ENTRIES STAMP OUTPUT_BASE [ENTRIES...]
//
// GRAMMAR_BASE is the built grammar file without ".dat", SYMBOL_FILE the
// feature symbol file: the entries' codes and feature names are read against
// them.  Each ENTRIES file (UTF-8) holds dictionary entry text, one entry a
// line (lexicon/dictionaries/sys_dict_build.h); the files are read as one text in the
// order given, so the lines of one headword may stand in several files (each
// file should begin with a line that names its headword).  STAMP holds the
// build stamp "YY-MM-DD hh:mm:ss" on its first line.  Writes OUTPUT_BASE with
// ".Dbs", ".dky" and ".dkp", and reads them back.  Every bad line is reported
// on stderr as "ENTRIES:LINE: reason"; then no dictionary is left and the
// exit status is 1.

#include <algorithm>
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

// One entry file's place in the joined text.
struct Part {
  const char* path;
  int32_t first_line;  // line number of its first line in the joined text
};

int main(int argc, char** argv) {
  if (argc < 6)
    Fail("usage: GRAMMAR_BASE SYMBOL_FILE ENTRIES STAMP OUTPUT_BASE [ENTRIES...]");
  std::vector<const char*> files = {argv[3]};
  for (int i = 6; i < argc; ++i) files.push_back(argv[i]);
  if (LoadGrammarCodes(argv[1]) < 0) Fail(std::string("cannot load ") + argv[1] + ".dat");
  if (LoadSymbolTable(argv[2]) < 0) Fail(std::string("cannot load ") + argv[2]);
  std::string text;
  std::vector<Part> parts;
  int32_t lines = 0;
  for (const char* path : files) {
    std::string part = ReadFile(path);
    // A byte-order mark is passed over only at the start of the text.
    if (!text.empty() && part.rfind("\xEF\xBB\xBF", 0) == 0) part.erase(0, 3);
    if (!part.empty() && part.back() != '\n') part += '\n';
    parts.push_back({path, lines + 1});
    lines += static_cast<int32_t>(std::count(part.begin(), part.end(), '\n'));
    text += part;
  }
  std::string stamp = ReadStamp(argv[4]);
  std::vector<SysDictBuildProblem> problems;
  Status s = BuildSysDictFromEntryText(text, argv[5], stamp.c_str(), &problems);
  FreeSymbolTable();
  FreeGrammarCodes();
  for (const SysDictBuildProblem& p : problems) {
    if (p.line > 0) {
      const Part* at = &parts.front();
      for (const Part& part : parts)
        if (part.first_line <= p.line) at = &part;
      std::fprintf(stderr, "%s:%d: %s\n", at->path, p.line - at->first_line + 1,
                   p.message.c_str());
    } else {
      std::fprintf(stderr, "sys_dict_builder: %s: %s\n", argv[5], p.message.c_str());
    }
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
