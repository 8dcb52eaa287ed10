// Builds the feature symbol file and the semantic hierarchy files of the
// dictionary folder from their sources under data/features/.
//
//   feature_builder SYMBOLS HIERARCHY OUTPUT
//
// SYMBOLS (sys.ft) lists the plain symbols, one "NAME NUMBER" a line;
// HIERARCHY (hierarchy.txt) the category tree, whose format is described at
// its top.  Written: OUTPUT, the symbol file with every symbol (the tree's
// names numbered by their paths) in ascending byte order of the names;
// OUTPUT + "m", one line "PATH COUNT" for each category with children;
// OUTPUT + "a", one line "NAME A/B/..." for each category that others count
// as.  Faults are reported as FILE:LINE.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/file_bytes.h"

namespace {

// A hierarchy code has 15 bits: the root starts with all of them free, and each node's children
// take just enough bits below it for their count.
constexpr int kCodeBits = 15;
// Top categories are numbered 1..7 in the three bits 0x7000; other nodes may have up to 35
// children, numbered 1..35 and written in paths as 1..9 and then a..z.
constexpr int kMaxTop = 7;
constexpr int kMaxChildren = 35;
// Every hierarchy code has a bit set in this mask, because a top category's number lands in these
// bits; a plain symbol must keep them clear so it cannot equal a code.
constexpr long kHierarchyBits = 0x7000;

[[noreturn]] void Fail(const std::string& file, int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, message.c_str());
  std::exit(1);
}

// Drops a trailing CR so that CRLF files parse the same; the result is false only when the file
// cannot be opened.
bool ReadLines(const std::string& path, std::vector<std::string>* lines) {
  std::ifstream in(path);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(line);
  }
  return true;
}

bool IsName(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// One category of the tree. Index 0 of the nodes is the root, with code 0 and path "r".
struct Node {
  std::string name;
  int line = 0;
  int parent = -1;
  std::vector<int> children;
  long code = 0;
  int remaining = kCodeBits;  // bits left below the node's own
  std::string path = "r";
};

struct Union {
  std::string name;
  int line;
  std::vector<std::string> members;
};

// The count of bits needed to hold v: 1 gives 1, 7 gives 3, 35 gives 6; zero or less gives 0.
int BitLength(int v) {
  int n = 0;
  for (; v > 0; v >>= 1) ++n;
  return n;
}

char PathChar(int child) {
  return child < 10 ? static_cast<char>('0' + child) : 'a' + child - 10;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SYMBOLS HIERARCHY OUTPUT\n", argv[0]);
    return 2;
  }
  const std::string symbols_path = argv[1];
  const std::string hierarchy_path = argv[2];
  const std::string output = argv[3];

  // A std::map keeps the names in ascending byte order, which is the order the symbol file is
  // written in.
  std::map<std::string, long> symbols;
  std::vector<std::string> lines;
  if (!ReadLines(symbols_path, &lines)) Fail(symbols_path, 0, "cannot open");
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.empty() || l[0] == '|') continue;
    char name[256];
    long number = 0;
    char extra = 0;
    // The length cap keeps a name inside the 256-byte buffer; any text after the number is read by
    // %c, which makes sscanf return 3 and so rejects the line.
    if (l.size() > 200 ||
        std::sscanf(l.c_str(), "%255s %ld %c", name, &number, &extra) != 2 ||
        !IsName(name))
      Fail(symbols_path, i + 1, "expected: NAME NUMBER");
    if (number <= 0 || (number & kHierarchyBits) != 0)
      Fail(symbols_path, i + 1, "a plain symbol's number lies between 1 and 0x0FFF");
    if (!symbols.emplace(name, number).second)
      Fail(symbols_path, i + 1, std::string("symbol listed twice: ") + name);
  }

  std::vector<Node> nodes(1);  // the root
  std::vector<Union> unions;
  lines.clear();
  if (!ReadLines(hierarchy_path, &lines)) Fail(hierarchy_path, 0, "cannot open");
  // open[d] is the latest node at depth d, with the root at depth 0; after resizing to d,
  // open.back() is the parent of a line at depth d.
  std::vector<int> open = {0};  // the latest node of each depth
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    int line = static_cast<int>(i) + 1;
    if (l.empty() || l[0] == '|') continue;
    size_t indent = l.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    if (indent % 2 != 0) Fail(hierarchy_path, line, "indent by two blanks a level");
    size_t depth = indent / 2 + 1;
    std::string rest = l.substr(indent);
    std::string name = rest.substr(0, rest.find_first_of(" ="));
    if (!IsName(name)) Fail(hierarchy_path, line, "not a category name: " + name);
    size_t eq = rest.find('=');
    // A line may go at most one level deeper than the line before it; resizing drops the deeper
    // entries, so a shallower line closes the subtrees above it.
    if (depth > open.size()) Fail(hierarchy_path, line, "indented more than one level");
    open.resize(depth);
    Node node;
    node.name = name;
    node.line = line;
    node.parent = open.back();
    int index = static_cast<int>(nodes.size());
    // A line with "=" records its members for the "a" file, and it also becomes a node of the tree
    // like any other category.
    if (eq != std::string::npos) {
      if (depth != 1)
        Fail(hierarchy_path, line, "a category of others stands at the top");
      Union u{name, line, {}};
      std::string members = rest.substr(eq + 1);
      size_t from = 0;
      // Members are split at "/" and trimmed of blanks and tabs; an empty member, as in "A//B" or
      // a trailing slash, fails IsName.
      while (from <= members.size()) {
        size_t slash = members.find('/', from);
        std::string m =
            members.substr(from, slash == std::string::npos ? slash : slash - from);
        size_t b = m.find_first_not_of(" \t");
        size_t e = m.find_last_not_of(" \t");
        m = b == std::string::npos ? "" : m.substr(b, e - b + 1);
        if (!IsName(m)) Fail(hierarchy_path, line, "not a category name: " + m);
        u.members.push_back(m);
        if (slash == std::string::npos) break;
        from = slash + 1;
      }
      unions.push_back(u);
    }
    // index was taken before the push, so it is the node's position in nodes.
    nodes[node.parent].children.push_back(index);
    nodes.push_back(node);
    open.push_back(index);
  }
  // Codes from paths: the children of a node are numbered 1.. in the bits
  // right below the node's own.
  for (size_t n = 0; n < nodes.size(); ++n) {
    // Nodes are in source order, so a parent always comes before its children and has its code
    // before they get theirs.
    Node& node = nodes[n];
    int count = static_cast<int>(node.children.size());
    if (count == 0) continue;
    int limit = n == 0 ? kMaxTop : kMaxChildren;
    if (count > limit)
      Fail(hierarchy_path, nodes[node.children[limit]].line,
           "more than " + std::to_string(limit) + " categories under one");
    // For example, a root with 5 children gets f = 3 and below = 12, giving codes 0x1000..0x5000
    // and paths r1..r5; a top node with 20 children then uses 5 bits, leaving 7 below.
    int f = BitLength(count);
    if (f > node.remaining)
      Fail(hierarchy_path, nodes[node.children[0]].line,
           "the tree is too deep for 15 bits");
    int below = node.remaining - f;
    for (int k = 0; k < count; ++k) {
      Node& child = nodes[node.children[k]];
      child.code = node.code | static_cast<long>(k + 1) << below;
      child.remaining = below;
      child.path = node.path + PathChar(k + 1);
    }
  }
  std::map<std::string, int> by_name;
  for (size_t n = 1; n < nodes.size(); ++n) {
    const Node& node = nodes[n];
    if (!by_name.emplace(node.name, static_cast<int>(n)).second)
      Fail(hierarchy_path, node.line, "category listed twice: " + node.name);
    if (symbols.count(node.name))
      Fail(hierarchy_path, node.line,
           "also a plain symbol of " + symbols_path + ": " + node.name);
    // Whether a top category has bit 0x4000 depends on its position and on the count of top
    // categories: with 7 of them, positions 4..7 have it and 1..3 do not.
    if (node.parent == 0 && (node.code & 0x4000) == 0 &&
        std::any_of(unions.begin(), unions.end(),
                    [&](const Union& u) { return u.name == node.name; }))
      Fail(hierarchy_path, node.line,
           "a category of others must come later at the top (its code needs bit 0x4000)");
  }
  for (const Union& u : unions)
    for (const std::string& m : u.members)
      if (!by_name.count(m)) Fail(hierarchy_path, u.line, "unknown category: " + m);

  std::map<std::string, long> all = symbols;
  // Tree names were checked above to differ from plain symbol names, so this adds entries and
  // never overwrites one.
  for (const auto& [name, n] : by_name) all[name] = nodes[n].code;
  std::string ft =
      "| Semantic feature symbols: one \"NAME NUMBER\" a line, names in ascending\n"
      "| byte order.  Numbers below 256 name words; hierarchy codes carry bits 0x7000.\n"
      "| Built from data/features/sys.ft and data/features/hierarchy.txt.\n";
  for (const auto& [name, number] : all) ft += name + " " + std::to_string(number) + "\n";
  std::string m;
  for (const Node& node : nodes)
    if (!node.children.empty())
      m += node.path + " " + std::to_string(node.children.size()) + "\n";
  std::string a;
  for (const Union& u : unions) {
    a += u.name + " ";
    for (size_t k = 0; k < u.members.size(); ++k) a += (k > 0 ? "/" : "") + u.members[k];
    a += "\n";
  }
  // Each file is written under a .tmp name and then renamed onto the target, so a failed write
  // leaves that target as it was; files written before a failure stay written.
  for (const auto& [suffix, bytes] :
       std::vector<std::pair<std::string, std::string>>{{"", ft}, {"m", m}, {"a", a}}) {
    std::string path = output + suffix;
    if (!file_bytes::Write(path + ".tmp", bytes) ||
        std::rename((path + ".tmp").c_str(), path.c_str()) != 0) {
      std::fprintf(stderr, "%s: cannot write\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
