#include "engine/korean/substitution_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/regular_file.h"

namespace {

SubstitutionEntry* g_entries = nullptr;
int32_t g_allocated = 0;  // entries allocated (the counted lines)
int32_t g_loaded = 0;     // entries filled

constexpr const char* kSeparators = " \t\n\v\f\r";

// Non-empty lines: a line end after another character, and a last line
// without one.
int32_t CountLines(std::FILE* file) {
  int32_t count = 0;
  int previous = '\n';
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    if (c == '\n' && previous != '\n') ++count;
    previous = c;
  }
  if (previous != '\n') ++count;
  return count;
}

char* CopyToken(const char* token, size_t length) {
  auto* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, token, length);
  copy[length] = '\0';
  return copy;
}

// The next run of non-separators from |*cursor|; its length, 0 at the end.
size_t NextToken(const char** cursor) {
  const char* p = *cursor + std::strspn(*cursor, kSeparators);
  size_t length = std::strcspn(p, kSeparators);
  *cursor = p;
  return length;
}

}  // namespace

Status LoadSubstitutionTable(const char* path) {
  FreeSubstitutionTable();
  if (path == nullptr || path[0] == '\0') return 0;
  // The folder is the client's: a pipe, a device or a link there is taken for
  // no table, never waited on or read without end.
  std::FILE* file = regular_file::OpenStream(path, regular_file::Access::kRead);
  if (file == nullptr) return 0;
  int32_t count = CountLines(file);
  std::rewind(file);
  if (count == 0) {
    std::fclose(file);
    return 0;
  }
  g_entries =
      static_cast<SubstitutionEntry*>(std::calloc(count, sizeof(SubstitutionEntry)));
  if (g_entries == nullptr) {
    std::fclose(file);
    return status::kNoMemory;
  }
  g_allocated = count;
  char line[kSubstitutionLineSize];
  while (g_loaded < g_allocated && std::fgets(line, sizeof line, file) != nullptr) {
    const char* cursor = line;
    size_t first_length = NextToken(&cursor);
    const char* first = cursor;
    cursor += first_length;
    size_t second_length = NextToken(&cursor);
    const char* second = cursor;
    if (first_length == 0 || second_length == 0) continue;
    SubstitutionEntry& e = g_entries[g_loaded];
    e.from = CopyToken(first, first_length);
    e.to = CopyToken(second, second_length);
    if (e.from == nullptr || e.to == nullptr) {
      std::fclose(file);
      FreeSubstitutionTable();
      return status::kNoMemory;
    }
    e.from_length = static_cast<int32_t>(first_length);
    e.to_length = static_cast<int32_t>(second_length);
    ++g_loaded;
  }
  std::fclose(file);
  return g_loaded;
}

void FreeSubstitutionTable() {
  for (int32_t i = 0; i < g_allocated; ++i) {
    std::free(g_entries[i].from);
    std::free(g_entries[i].to);
  }
  std::free(g_entries);
  g_entries = nullptr;
  g_allocated = 0;
  g_loaded = 0;
}

int32_t SubstitutionCount() { return g_loaded; }

const SubstitutionEntry* SubstitutionAt(int32_t index) {
  if (index < 0 || index >= g_loaded) return nullptr;
  return &g_entries[index];
}
