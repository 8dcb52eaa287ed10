#include "lexicon/base/symbol_table.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/regular_file.h"

namespace {

constexpr int32_t kBuckets = 977;

SymbolTable g_table = {nullptr, nullptr, 0};

struct NumberSlot {
  int32_t number;
  int32_t index;
};

int32_t HashNumber(const void* key) {
  int32_t n = *static_cast<const int32_t*>(key);
  int32_t h = n % kBuckets;
  return h < 0 ? h + kBuckets : h;
}

int32_t CompareNumber(const void* key, const void* slot) {
  NumberSlot s;
  std::memcpy(&s, slot, sizeof s);
  return s.number == *static_cast<const int32_t*>(key) ? 0 : 1;
}

struct ParsedSymbol {
  int32_t number;
  std::string name;
};

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Reads one line of at most kMaxSymbolLine bytes (line end not counted) into
// |line|.  1 for a line, 0 at the end of the file, status::kNoRoom for a
// longer line: reading stops there, so no line, however long, is read past
// the limit.
Status ReadLine(std::FILE* file, std::string* line) {
  char buffer[kMaxSymbolLine + 2];  // the bytes, '\n' and NUL
  if (std::fgets(buffer, sizeof buffer, file) == nullptr) return 0;
  line->assign(buffer);
  if (!line->empty() && line->back() == '\n') return 1;
  if (line->size() <= static_cast<size_t>(kMaxSymbolLine)) return 1;  // last line
  return status::kNoRoom;
}

// A line read as "%s %d": a name without blanks, then a decimal number.  False
// for a comment, a line without a name, and a line without a number that fits
// 32 bits.
bool ParseSymbolLine(const std::string& line, ParsedSymbol* out) {
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  size_t name_start = i;
  while (i < line.size() && !IsBlank(line[i]) && line[i] != '\0') ++i;
  if (i == name_start || line[name_start] == '|') return false;
  const char* number_text = line.c_str() + i;
  char* end = nullptr;
  errno = 0;
  long number = std::strtol(number_text, &end, 10);
  if (end == number_text || errno == ERANGE || number < INT32_MIN || number > INT32_MAX) {
    return false;
  }
  out->number = static_cast<int32_t>(number);
  out->name.assign(line, name_start, i - name_start);
  return true;
}

// Reads every symbol of the file.  0, kCannotOpen (also for anything but a
// regular file: a pipe or a device would never end) or kNoRoom.
Status ReadSymbolFile(const char* path, std::vector<ParsedSymbol>* symbols) {
  std::FILE* file = regular_file::OpenStream(path, regular_file::Access::kRead);
  if (file == nullptr) return status::kCannotOpen;
  Status result = status::kOk;
  std::string line;
  ParsedSymbol symbol;
  for (;;) {
    Status read = ReadLine(file, &line);
    if (read <= 0) {
      result = read;
      break;
    }
    if (!ParseSymbolLine(line, &symbol)) continue;
    if (symbols->size() == static_cast<size_t>(kMaxSymbols)) {
      result = status::kNoRoom;
      break;
    }
    symbols->push_back(symbol);
  }
  std::fclose(file);
  return result;
}

char* CopyName(const std::string& name) {
  auto* copy = static_cast<char*>(std::malloc(name.size() + 1));
  if (copy != nullptr) std::memcpy(copy, name.c_str(), name.size() + 1);
  return copy;
}

// Builds the process-wide table from |symbols|; 0 or kNoMemory (nothing kept).
Status BuildTable(const std::vector<ParsedSymbol>& symbols) {
  auto count = static_cast<int32_t>(symbols.size());
  auto* entries = static_cast<SymbolEntry*>(
      std::calloc(static_cast<size_t>(count), sizeof(SymbolEntry)));
  if (entries == nullptr) return status::kNoMemory;
  g_table.entries = entries;
  g_table.count = count;
  for (int32_t i = 0; i < count; ++i) {
    entries[i].number = symbols[i].number;
    entries[i].name = CopyName(symbols[i].name);
    if (entries[i].name == nullptr) {
      FreeSymbolTable();
      return status::kNoMemory;
    }
  }
  g_table.by_number =
      HashCreate(count, sizeof(NumberSlot), kBuckets, &HashNumber, &CompareNumber);
  if (g_table.by_number == nullptr) {
    FreeSymbolTable();
    return status::kNoMemory;
  }
  for (int32_t i = 0; i < count; ++i) {
    NumberSlot slot{entries[i].number, i};
    if (HashAdd(g_table.by_number, &slot.number, &slot) == nullptr) {
      FreeSymbolTable();
      return status::kNoMemory;
    }
  }
  return status::kOk;
}

}  // namespace

Status LoadSymbolTable(const char* path) {
  if (g_table.count > 0) return status::kOk;
  try {
    std::vector<ParsedSymbol> symbols;
    Status read = ReadSymbolFile(path, &symbols);
    if (read < 0) return read;
    if (symbols.empty()) return status::kOk;
    return BuildTable(symbols);
  } catch (const std::bad_alloc&) {
    FreeSymbolTable();
    return status::kNoMemory;
  }
}

void FreeSymbolTable() {
  if (g_table.entries != nullptr) {
    for (int32_t i = 0; i < g_table.count; ++i) std::free(g_table.entries[i].name);
    std::free(g_table.entries);
  }
  HashDestroy(g_table.by_number);
  g_table = {nullptr, nullptr, 0};
}

int32_t SymbolToCode(const char* name) {
  if (name == nullptr) return 0;
  int32_t low = 0;
  int32_t high = g_table.count - 1;
  while (low <= high) {
    int32_t middle = low + (high - low) / 2;
    // strcmp compares the bytes as unsigned, a prefix first.
    int order = std::strcmp(name, g_table.entries[middle].name);
    if (order == 0) return g_table.entries[middle].number;
    if (order < 0) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return 0;
}

const char* CodeToSymbol(int32_t number) {
  if (number == 0 || g_table.by_number == nullptr) return "";
  void* slot = HashFind(g_table.by_number, &number);
  if (slot == nullptr) return "";
  NumberSlot s;
  std::memcpy(&s, slot, sizeof s);
  return g_table.entries[s.index].name;
}
