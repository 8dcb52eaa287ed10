// Prints how the engine analyses English sentences: the readings of every
// token, the best parse tree in one line, and the serialized parses that the
// transfer reads.  For grammar writers, and for the golden rows of the tests.
//
//   parse_printer [-r] [-t] [-e] [-b] [-s] [-n COUNT] [-m MODE] [-M LETTERS] DICT_FOLDER
//                 [SENTENCE...]
//
// Sentences are UTF-8 (converted to CP949 for the engine); without any on the
// command line, one is read from each line of the standard input.  -r prints
// the readings, -t the best tree (the default), -e the tree with the
// translation of every word's chosen sense, -b the tree with each node's
// feature bits (hex, after a colon), -s the serialized parses
// (COUNT of them, 1 by default), -m the parse mode (0 sentence, 1 title ...),
// -M the engine's mode letters, as evaluate's --mode takes them ("CDI": the
// case folding of the look-up changes the readings).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "engine/analysis/parse_printing.h"
#include "engine/control/engine_control.h"
#include "engine/control/engine_entry.h"
#include "platform/text_encoding.h"

namespace {

void Usage(const char* program) {
  std::fprintf(
      stderr,
      "usage: %s [-r] [-t] [-e] [-b] [-s] [-n COUNT] [-m MODE] [-M LETTERS] DICT_FOLDER "
      "[SENTENCE...]\n",
      program);
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  PrintOptions options;
  const char* letters = nullptr;
  bool any = false;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    std::string flag = argv[i];
    if (flag == "-r") {
      options.readings = true, any = true;
    } else if (flag == "-t") {
      options.tree = true, any = true;
    } else if (flag == "-e") {
      options.entries = true, options.tree = true, any = true;
    } else if (flag == "-b") {
      options.bits = true, options.tree = true, any = true;
    } else if (flag == "-s") {
      options.serialized = true, any = true;
    } else if (flag == "-M" && i + 1 < argc) {
      letters = argv[++i];
    } else if ((flag == "-n" || flag == "-m") && i + 1 < argc) {
      int value = std::atoi(argv[++i]);
      (flag == "-n" ? options.count : options.mode) = value;
    } else {
      Usage(argv[0]);
    }
  }
  if (!any) options.tree = true;
  if (i >= argc) Usage(argv[0]);
  Status st = EngineInit(argv[i++]);
  if (st < 0) {
    std::fprintf(stderr, "the engine cannot start on %s: %d\n", argv[i - 1], st);
    return 1;
  }
  if (letters != nullptr) EngSetMode(letters);
  // The words are looked up as a translation in this mode looks them up
  // ("CDI" folds every capital, so that "Rotate" is the verb too).
  if (letters != nullptr) options.lookup_flags = GetLookUpFlags();
  std::vector<std::string> sentences(argv + i, argv + argc);
  if (sentences.empty())
    for (std::string line; std::getline(std::cin, line);)
      if (!line.empty()) sentences.push_back(line);
  int failures = 0;
  for (const std::string& utf8 : sentences) {
    std::string text;
    if (!text_encoding::Utf8ToCp949(utf8, &text).ok) {
      std::fprintf(stderr, "not CP949 text: %s\n", utf8.c_str());
      ++failures;
      continue;
    }
    std::string out;
    if (PrintAnalysis(text.c_str(), options, &out) < 0) ++failures;
    std::string shown;
    text_encoding::Cp949ToUtf8(out, &shown);
    std::fputs(shown.c_str(), stdout);
  }
  EngineTerm();
  return failures == 0 ? 0 : 1;
}
