// Checks the number-unit source (data/number_units/number_units.txt, UTF-8)
// and writes the engine's number-unit file in CP949.
//
//   number_units_builder SOURCE OUTPUT
//
// The source's format is described at the top of the source itself.  The
// output holds one "NAME VALUE" line per unit and nothing else.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text_encoding.h"

namespace {

constexpr size_t kMaxUnits = 256;
constexpr size_t kMaxName = 63;
constexpr size_t kMaxLine = 255;
constexpr size_t kPoolBytes = 32 * 1024;

std::string g_source;

[[noreturn]] void Fail(int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", g_source.c_str(), line, message.c_str());
  std::exit(1);
}

bool IsNameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '$';
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE OUTPUT\n", argv[0]);
    return 2;
  }
  g_source = argv[1];
  std::ifstream in(g_source);
  if (!in) Fail(0, "cannot open the source");

  std::vector<std::string> lines;
  size_t pool = 0;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    std::string line = Trim(text.substr(0, text.find('#')));
    if (line.empty()) continue;
    size_t blank = line.find_first_of(" \t");
    if (blank == std::string::npos) Fail(number, "a unit needs a name and a value");
    std::string name = line.substr(0, blank);
    std::string value = Trim(line.substr(blank));
    if (name.size() > kMaxName) Fail(number, "the name is too long");
    for (char c : name)
      if (!IsNameByte(c)) Fail(number, "the name is not a feature symbol: " + name);
    if (value.find('\\') != std::string::npos) Fail(number, "a backslash in the value");
    std::string value_cp;
    text_encoding::Result converted = text_encoding::Utf8ToCp949(value, &value_cp);
    if (!converted.ok) Fail(number, "the value has no CP949 form: " + converted.message);
    std::string out = name + " " + value_cp;
    if (out.size() > kMaxLine) Fail(number, "the line is too long");
    pool += name.size() + 1 + value_cp.size() + 1;
    lines.push_back(out);
  }
  if (lines.size() > kMaxUnits) Fail(0, "more than 256 units");
  if (pool > kPoolBytes) Fail(0, "the units do not fit the engine's 32 KB pool");

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << '\n';
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
