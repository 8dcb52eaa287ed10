#include "engine/analysis/semantic_hierarchy.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "lexicon/base/symbol_table.h"
#include "platform/regular_file.h"

namespace {

constexpr int16_t kHierarchyBits = 0x7000;
constexpr int16_t kUnionBit = 0x4000;
constexpr int kRootBits = 15;

// One node of the code tree: the mask of the bits that number its children,
// the bits left below them, and its block of children (by index; -1 none).
struct CodeNode {
  int16_t child_mask;
  int16_t remaining;
  int16_t first_child;
  int16_t child_count;
};
static_assert(sizeof(CodeNode) == 8);
constexpr int kMaxCodeNodes = kHierarchyAreaBytes / static_cast<int>(sizeof(CodeNode));

struct ParentList {
  int16_t name;
  int16_t count;
  int16_t codes[kMaxParentListCodes];
};

struct Hierarchy {
  CodeNode nodes[kMaxCodeNodes];
  int node_count = 0;
  ParentList lists[kMaxParentLists];
  int list_count = 0;
  int16_t matter = 0;
  int16_t human = 0;
  int16_t animate = 0;
  bool loaded = false;
};

Hierarchy g_h;

// Reads one line into |line| without its line end ("\n", "\r\n" or none at
// the end of the file).  False at the end of the file; a line longer than
// the limit sets |too_long|.
bool ReadLine(FILE* file, std::string* line, bool* too_long) {
  line->clear();
  int c = 0;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line->size() >= static_cast<size_t>(kMaxHierarchyLine)) {
      *too_long = true;
      continue;
    }
    line->push_back(static_cast<char>(c));
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return any;
}

// A byte that no line of a text file holds: the controls but the tab (the
// line ends are cut before).
bool IsBinaryByte(char c) {
  auto b = static_cast<unsigned char>(c);
  return (b < 0x20 && b != '\t' && b != '\r') || b == 0x7F;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Calls |handle| with each line of the file at |path| while it gives 0.  A
// file that cannot be opened gives status::kCannotOpen, as the engine's other
// system files do: one that is not there or may not be read, and a name that
// is no regular file (a pipe, a device, a folder, a link), which is refused
// at once; a line longer than the limit, or one with bytes no text holds,
// status::kBadRecord.
template <class Handle>
Status ForEachLine(const std::string& path, Handle handle) {
  FILE* file = regular_file::OpenStream(path.c_str(), regular_file::Access::kRead);
  if (file == nullptr) return status::kCannotOpen;
  std::string line;
  bool too_long = false;
  Status st = status::kOk;
  while (st == status::kOk && ReadLine(file, &line, &too_long)) {
    bool binary = false;
    for (char c : line) binary = binary || IsBinaryByte(c);
    st = too_long || binary ? status::kBadRecord : handle(line);
  }
  if (st == status::kOk && std::ferror(file)) st = status::kShortRead;
  std::fclose(file);
  return st;
}

// One parent-list row per line: a name, one separator, names split at "/".
Status ParentListLine(const std::string& line, Hierarchy* h) {
  size_t n = 0;
  while (n < line.size() && IsNameChar(line[n])) ++n;
  if (n == 0 || n >= line.size()) return status::kOk;
  if (h->list_count >= kMaxParentLists) return status::kBadRecord;
  ParentList& row = h->lists[h->list_count];
  row.name = static_cast<int16_t>(SymbolToCode(line.substr(0, n).c_str()));
  row.count = 0;
  std::string rest = line.substr(n + 1);
  size_t from = 0;
  while (from <= rest.size()) {
    size_t slash = rest.find('/', from);
    std::string part =
        rest.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    // Blanks around a part are not part of its name.
    size_t b = part.find_first_not_of(" \t");
    size_t e = part.find_last_not_of(" \t");
    part = b == std::string::npos ? std::string() : part.substr(b, e - b + 1);
    if (!part.empty()) {
      if (row.count >= kMaxParentListCodes) return status::kBadRecord;
      row.codes[row.count++] = static_cast<int16_t>(SymbolToCode(part.c_str()));
    }
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  ++h->list_count;
  return status::kOk;
}

int BitLength(int v) {
  int n = 0;
  while (v > 0) {
    ++n;
    v >>= 1;
  }
  return n;
}

int ChildOfPathChar(char c) {
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return -1;
}

// One line "PATH COUNT": the node at PATH gets a block of COUNT children.
Status CodeTreeLine(const std::string& line, Hierarchy* h) {
  size_t blank = line.find(' ');
  if (blank == std::string::npos || blank == 0) return status::kOk;
  long count = std::strtol(line.c_str() + blank + 1, nullptr, 10);
  if (count <= 0) return status::kOk;
  int node = 0;
  for (size_t i = 1; i < blank; ++i) {
    int v = ChildOfPathChar(line[i]);
    const CodeNode& n = h->nodes[node];
    if (v < 1 || v > n.child_count) return status::kOk;  // names no child
    node = n.first_child + v - 1;
  }
  CodeNode& n = h->nodes[node];
  int f = BitLength(static_cast<int>(count));
  if (count > 35 || f > n.remaining || n.first_child >= 0) return status::kBadRecord;
  if (h->node_count + count > kMaxCodeNodes) return status::kBadArgument;
  int below = n.remaining - f;
  n.child_mask = static_cast<int16_t>(((1 << f) - 1) << below);
  n.first_child = static_cast<int16_t>(h->node_count);
  n.child_count = static_cast<int16_t>(count);
  for (long i = 0; i < count; ++i)
    h->nodes[h->node_count++] = {0, static_cast<int16_t>(below), -1, 0};
  return status::kOk;
}

bool IsHierarchyCode(int16_t code) { return code > 0 && (code & kHierarchyBits) != 0; }

// Whether |specific| lies at or below |general| in the code tree: walking down
// from the root, the two agree on every level's bits until |general| has no
// bits left.
bool UnderInTree(int16_t general, int16_t specific) {
  int node = 0;
  for (int depth = 0; depth < 16; ++depth) {
    const CodeNode& n = g_h.nodes[node];
    int lower = (1 << n.remaining) - 1;
    if ((general & lower) == 0) return true;
    if (n.first_child < 0) return false;
    if ((general & n.child_mask) != (specific & n.child_mask)) return false;
    int shift = n.remaining - BitLength(n.child_count);
    int v = (general & n.child_mask) >> shift;
    if (v < 1 || v > n.child_count) return false;
    node = n.first_child + v - 1;
  }
  return false;
}

int32_t Match(int16_t required, int16_t filler, const char* required_text,
              const char* filler_text, int depth) {
  if (depth > 4) return 0;
  if (required < 0) {
    if (required_text != nullptr && filler_text != nullptr &&
        std::strcmp(required_text, filler_text) == 0)
      return -6;
    return 0;
  }
  if (required == filler) {
    if (required < 256) return -6;
    return IsHierarchyCode(required) ? -3 : -5;
  }
  if (!g_h.loaded) return 0;
  if (IsHierarchyCode(required) && IsHierarchyCode(filler) &&
      UnderInTree(required, filler))
    return -3;
  if (filler == 0 && IsHierarchyCode(required) && required != g_h.human &&
      required != g_h.animate)
    return -1;
  if (required > 0 && (required & kUnionBit)) {
    int32_t best = 0;
    for (int i = 0; i < g_h.list_count; ++i) {
      const ParentList& row = g_h.lists[i];
      if (row.name != required &&
          !(IsHierarchyCode(row.name) && UnderInTree(required, row.name)))
        continue;
      for (int k = 0; k < row.count; ++k)
        if (row.codes[k] != required &&
            Match(row.codes[k], filler, nullptr, filler_text, depth + 1) < 0)
          best = -2;
    }
    return best;
  }
  return 0;
}

}  // namespace

Status LoadSemanticHierarchy(const char* feature_path) {
  FreeSemanticHierarchy();
  if (feature_path == nullptr) return status::kBadArgument;
  std::string base = feature_path;
  Hierarchy* h = &g_h;
  h->node_count = 1;
  h->nodes[0] = {0, kRootBits, -1, 0};
  Status st =
      ForEachLine(base + "a", [h](const std::string& l) { return ParentListLine(l, h); });
  if (st == status::kOk)
    st =
        ForEachLine(base + "m", [h](const std::string& l) { return CodeTreeLine(l, h); });
  if (st < 0) {
    FreeSemanticHierarchy();
    return st;
  }
  h->matter = static_cast<int16_t>(SymbolToCode("MATTER"));
  h->human = static_cast<int16_t>(SymbolToCode("HUMAN"));
  h->animate = static_cast<int16_t>(SymbolToCode("ANIMATE"));
  h->loaded = true;
  return status::kOk;
}

void FreeSemanticHierarchy() {
  g_h.node_count = 0;
  g_h.list_count = 0;
  g_h.matter = g_h.human = g_h.animate = 0;
  g_h.loaded = false;
}

bool SemanticHierarchyLoaded() { return g_h.loaded; }

int32_t MatchSemanticCode(int16_t required, int16_t filler, const char* required_text,
                          const char* filler_text) {
  return Match(required, filler, required_text, filler_text, 0);
}

int16_t MatterCode() {
  if (g_h.matter == 0) g_h.matter = static_cast<int16_t>(SymbolToCode("MATTER"));
  return g_h.matter;
}
