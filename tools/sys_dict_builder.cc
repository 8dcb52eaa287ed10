// Builds the system dictionary of the dictionary folder from its source.
//
//   sys_dict_builder GRAMMAR_BASE SYMBOL_FILE WORDS STAMP OUTPUT_BASE
//
// GRAMMAR_BASE is the built grammar file without ".dat", SYMBOL_FILE the
// feature symbol file: the reading texts are compiled against them.  WORDS
// (UTF-8) holds one headword a line, a tab after it and after each of its
// reading texts; empty lines and lines that begin with '#' are comments.
// STAMP holds the build stamp "YY-MM-DD hh:mm:ss" on its first line.  Writes
// OUTPUT_BASE with ".Dbs", ".dky" and ".dkp".

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/grammar_codes.h"
#include "lexicon/symbol_table.h"
#include "lexicon/sys_dict_writer.h"
#include "platform/text_encoding.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "sys_dict_builder: %s\n", message.c_str());
  std::exit(1);
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (;;) {
    size_t tab = line.find('\t', from);
    fields.push_back(line.substr(from, tab == std::string::npos ? tab : tab - from));
    if (tab == std::string::npos) return fields;
    from = tab + 1;
  }
}

std::vector<SysDictWord> ReadWords(const char* path) {
  std::ifstream in(path);
  if (!in) Fail(std::string("cannot open ") + path);
  std::vector<SysDictWord> words;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields = SplitTabs(line);
    if (fields.size() < 2 || fields[0].empty())
      Fail(std::string(path) + ":" + std::to_string(number) +
           ": a headword and a reading");
    SysDictWord w;
    w.headword = text_encoding::Cp949(fields[0].c_str());
    for (size_t i = 1; i < fields.size(); ++i) {
      if (!fields[i].empty())
        w.readings.push_back(text_encoding::Cp949(fields[i].c_str()));
    }
    words.push_back(std::move(w));
  }
  return words;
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
  if (argc != 6) Fail("usage: GRAMMAR_BASE SYMBOL_FILE WORDS STAMP OUTPUT_BASE");
  if (LoadGrammarCodes(argv[1]) < 0) Fail(std::string("cannot load ") + argv[1] + ".dat");
  if (LoadSymbolTable(argv[2]) < 0) Fail(std::string("cannot load ") + argv[2]);
  std::vector<SysDictWord> words = ReadWords(argv[3]);
  std::string stamp = ReadStamp(argv[4]);
  Status s = WriteSysDict(argv[5], words, stamp.c_str());
  FreeSymbolTable();
  FreeGrammarCodes();
  if (s < 0)
    Fail("cannot write " + std::string(argv[5]) + ": status " + std::to_string(s));
  return 0;
}
