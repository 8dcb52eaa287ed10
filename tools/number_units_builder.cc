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
#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "tools/builder_io.h"

namespace {

// The limits are checked on the CP949 bytes after conversion. The unit count and the pool total
// are checked only once the whole source has been read, so an error in a single line is reported
// before them.
constexpr size_t kMaxUnits = 256;
constexpr size_t kMaxName = 63;
constexpr size_t kMaxLine = 255;
// The pool counts each unit as its name, a terminator, its value and a terminator. For example,
// name "km" with a 4-byte value costs 2+1+4+1 = 8 bytes.
constexpr size_t kPoolBytes = 32 * 1024;

using builder_io::Fail;

// Only ASCII letters, digits, '_' and '$' pass, so any non-ASCII byte in a name fails.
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
  builder_io::StartBuilder(argc, argv);
  std::ifstream in(argv[1]);
  if (!in) Fail(0, "cannot open the source");

  std::vector<std::string> lines;
  size_t pool = 0;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    // Everything after the first '#' is dropped, so a value can never contain '#'.
    std::string line = Trim(text.substr(0, text.find('#')));
    if (line.empty()) continue;
    // The name ends at the first blank. Since the line is already trimmed, the value after it is
    // never empty and may contain inner blanks.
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
    // This limit covers "NAME VALUE" in CP949 bytes, without the newline.
    if (out.size() > kMaxLine) Fail(number, "the line is too long");
    pool += name.size() + 1 + value_cp.size() + 1;
    lines.push_back(out);
  }
  if (lines.size() > kMaxUnits) Fail(0, "more than 256 units");
  if (pool > kPoolBytes) Fail(0, "the units do not fit the engine's 32 KB pool");

  std::string out;
  for (const std::string& line : lines) out += line + '\n';
  return builder_io::WriteOutput(argv[2], out);
}
