// Prints the engine's translation of every sentence of a development set or
// of plain texts, one line a sentence, so that two builds can be compared
// with diff: a change meant to make the engine faster must leave every line
// as it was.
//
//   translation_dump DICT_FOLDER --dev FILE        (tab-separated "domain,
//                                                   English, reference" lines)
//   translation_dump DICT_FOLDER --text FILE...    (cut into sentences as the
//                                                   client cuts them)
//
// Each line is "NUMBER<TAB>TRANSLATION" (UTF-8, line breaks of the output
// shown as "\n").  The engine runs with the mode "C", as tools/evaluate runs
// it.  Exit status 2 for a usage or file error.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/evaluation/engine_run.h"

namespace {

std::string ReadFile(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  *ok = static_cast<bool>(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The English column of every data line of a development set.
std::vector<std::string> DevSentences(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t a = line.find('\t');
    size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    out.push_back(line.substr(a + 1, b - a - 1));
  }
  return out;
}

std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

int Usage() {
  std::fprintf(stderr,
               "usage: translation_dump DICT_FOLDER --dev FILE\n"
               "       translation_dump DICT_FOLDER --text FILE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string folder = argv[1];
  const std::string kind = argv[2];
  if (kind != "--dev" && kind != "--text") return Usage();
  std::vector<std::string> sentences;
  for (int i = 3; i < argc; ++i) {
    bool ok = false;
    std::string text = ReadFile(argv[i], &ok);
    if (!ok) {
      std::fprintf(stderr, "translation_dump: cannot read %s\n", argv[i]);
      return 2;
    }
    std::vector<std::string> more =
        kind == "--dev" ? DevSentences(text) : TextSentences(text);
    sentences.insert(sentences.end(), more.begin(), more.end());
  }
  EngineRun engine;
  if (engine.Open(folder, "C") < 0) {
    std::fprintf(stderr, "translation_dump: the engine does not start on %s\n",
                 folder.c_str());
    return 2;
  }
  int number = 0;
  for (const std::string& sentence : sentences) {
    ++number;
    TextRecord record;
    std::string error;
    int32_t st = engine.Translate(sentence, &record, &error);
    std::printf("%d\t%s\n", number,
                st < 0 ? ("error: " + error).c_str() : OneLine(record.output).c_str());
  }
  return 0;
}
