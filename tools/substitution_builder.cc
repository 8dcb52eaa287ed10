// Checks the substitution table's source (data/substitution/chdb.txt, UTF-8)
// and writes the engine's substitution table "sys/chdb.tbl" in CP949.
//
//   substitution_builder SOURCE OUTPUT
//
// Source: one pair a line, the text to replace and its replacement, each
// without blanks, separated by blanks or a tab; "#" starts a comment; blank
// lines are skipped.  The output holds one "FROM\tTO" line per pair.

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/text_encoding.h"
#include "tools/builder_io.h"

namespace {

// The engine reads a line of at most this many bytes before the line end.
constexpr size_t kMaxLine = 4098;

using builder_io::Fail;

}  // namespace

int main(int argc, char** argv) {
  builder_io::StartBuilder(argc, argv);
  std::ifstream in(argv[1]);
  if (!in) Fail(0, "cannot open the source");
  std::string output;
  std::set<std::string> seen;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    std::istringstream fields(text.substr(0, text.find('#')));
    std::string from;
    std::string to;
    std::string extra;
    if (!(fields >> from)) continue;
    if (!(fields >> to)) Fail(number, "a pair needs two texts: " + from);
    if (fields >> extra) Fail(number, "more than two texts: " + extra);
    if (!seen.insert(from).second) Fail(number, "the text is replaced twice: " + from);
    std::string line;
    for (const std::string* field : {&from, &to}) {
      std::string cp949;
      text_encoding::Result r = text_encoding::Utf8ToCp949(*field, &cp949);
      if (!r.ok) Fail(number, "not in CP949: " + *field + " (" + r.message + ")");
      line += (line.empty() ? "" : "\t") + cp949;
    }
    if (line.size() > kMaxLine) Fail(number, "the line is too long");
    output += line + "\n";
  }
  if (output.empty()) Fail(0, "no pairs");
  return builder_io::WriteOutput(argv[2], output);
}
