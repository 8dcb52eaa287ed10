#include "lexicon/base/symbol_table.h"

#include <algorithm>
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
// the limit; status::kBadRecord for a line holding a NUL.
Status ReadLine(std::FILE* file, std::string* line) {
  char buffer[kMaxSymbolLine + 2];  // the bytes, '\n' and NUL
  if (std::fgets(buffer, sizeof buffer, file) == nullptr) return 0;
  line->assign(buffer);
  if (!line->empty() && line->back() == '\n') return 1;
  if (line->size() > static_cast<size_t>(kMaxSymbolLine)) return status::kNoRoom;
  // A short line without its line end is the last one, unless the text
  // stopped at a NUL (or the read failed) before the end of the file.
  if (std::feof(file)) return 1;
  return std::ferror(file) ? status::kShortRead : status::kBadRecord;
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

// A byte that no line of a symbol text holds: the controls but the tab, the
// carriage return and the line end.
bool IsBinaryByte(char c) {
  auto b = static_cast<unsigned char>(c);
  return (b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F;
}

// Reads every symbol of the file.  0, kCannotOpen (also for anything but a
// regular file: a pipe or a device would never end), kNoRoom, kShortRead
// when the file cannot be read to its end, or kBadRecord for a line with
// bytes no text holds (the file is no symbol text).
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
    // fgets stops at a NUL's line too, so a shorter text than read means one.
    if (std::strlen(line.c_str()) != line.size() ||
        std::any_of(line.begin(), line.end(), IsBinaryByte)) {
      result = status::kBadRecord;
      break;
    }
    if (!ParseSymbolLine(line, &symbol)) continue;
    if (symbols->size() == static_cast<size_t>(kMaxSymbols)) {
      result = status::kNoRoom;
      break;
    }
    symbols->push_back(symbol);
  }
  if (result == status::kOk && std::ferror(file)) result = status::kShortRead;
  std::fclose(file);
  return result;
}

char* CopyName(const std::string& name) {
  auto* copy = static_cast<char*>(std::malloc(name.size() + 1));
  if (copy != nullptr) std::memcpy(copy, name.c_str(), name.size() + 1);
  return copy;
}

void FreeTable(SymbolTable* table) {
  if (table->entries != nullptr) {
    for (int32_t i = 0; i < table->count; ++i) std::free(table->entries[i].name);
    std::free(table->entries);
  }
  HashDestroy(table->by_number);
  *table = {nullptr, nullptr, 0};
}

// Builds a table from |symbols| into |table|; 0 or kNoMemory (nothing kept).
Status BuildTable(const std::vector<ParsedSymbol>& symbols, SymbolTable* table) {
  auto count = static_cast<int32_t>(symbols.size());
  auto* entries = static_cast<SymbolEntry*>(
      std::calloc(static_cast<size_t>(count), sizeof(SymbolEntry)));
  if (entries == nullptr) return status::kNoMemory;
  table->entries = entries;
  table->count = count;
  for (int32_t i = 0; i < count; ++i) {
    entries[i].number = symbols[i].number;
    entries[i].name = CopyName(symbols[i].name);
    if (entries[i].name == nullptr) {
      FreeTable(table);
      return status::kNoMemory;
    }
  }
  table->by_number =
      HashCreate(count, sizeof(NumberSlot), kBuckets, &HashNumber, &CompareNumber);
  if (table->by_number == nullptr) {
    FreeTable(table);
    return status::kNoMemory;
  }
  for (int32_t i = 0; i < count; ++i) {
    NumberSlot slot{entries[i].number, i};
    if (HashAdd(table->by_number, &slot.number, &slot) == nullptr) {
      FreeTable(table);
      return status::kNoMemory;
    }
  }
  return status::kOk;
}

// Reads the file at |path| into a table of its own; |table| stays empty when
// the file holds no symbols or on failure.
Status ReadTable(const char* path, SymbolTable* table) {
  *table = {nullptr, nullptr, 0};
  try {
    std::vector<ParsedSymbol> symbols;
    Status read = ReadSymbolFile(path, &symbols);
    if (read < 0) return read;
    if (symbols.empty()) return status::kOk;
    return BuildTable(symbols, table);
  } catch (const std::bad_alloc&) {
    FreeTable(table);
    return status::kNoMemory;
  }
}

}  // namespace

Status LoadSymbolTable(const char* path) {
  if (g_table.count > 0) return status::kOk;
  return ReadTable(path, &g_table);
}

Status ReplaceSymbolTable(const char* path) {
  if (path == nullptr) return status::kBadArgument;
  SymbolTable fresh;
  Status read = ReadTable(path, &fresh);
  if (read < 0) return read;
  if (fresh.count == 0) return status::kBadRecord;
  FreeTable(&g_table);
  g_table = fresh;
  return status::kOk;
}

void FreeSymbolTable() { FreeTable(&g_table); }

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
