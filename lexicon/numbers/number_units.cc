/*
 * Loads a table of number units, one name and value pair per line of the file at the feature path
 * plus "n", into one global module. Each name and value is copied into a fixed pool and held as an
 * offset, and the accessors turn offsets into pointers into that pool. OpenNumberModule also
 * allocates the entry slots, whose count grows with the loaded units up to kMaxUnitsPerNumber, and
 * looks up two part-of-speech codes. Every failure in opening closes the module again, so it is
 * either fully open or closed, and CloseNumberModule frees both buffers and resets every field.
 */
#include "lexicon/numbers/number_units.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/entries/entry_scan.h"
#include "platform/regular_file.h"

namespace {

// A record must hold the base entries plus two per unit and the base frames plus kFramesPerUnit
// per unit, for the most units one number can take.
static_assert(kNumberBaseEntries + 2 * kMaxUnitsPerNumber <= kMaxDictRecordItems);
static_assert(kNumberBaseFrames + kFramesPerUnit * kMaxUnitsPerNumber <=
              kMaxDictRecordItems);

struct NumberUnit {
  int32_t name;   // offset in the pool
  int32_t value;  // offset in the pool
};

struct NumberModule {
  bool open = false;
  char* pool = nullptr;
  int32_t pool_used = 0;
  NumberUnit units[kMaxNumberUnits];
  int32_t unit_count = 0;
  char* slots = nullptr;
  int32_t slot_count = 0;
  PosCode numc = 0;
  int untc = 0;
};

NumberModule g_module;

// Copies |text| into the pool; its offset, or -1 when the pool is full.
int32_t PoolText(const char* text) {
  auto n = static_cast<int32_t>(std::strlen(text));
  // The +1 is the terminator copied with the text.
  if (static_cast<size_t>(g_module.pool_used) + n + 1 > kNumberUnitPoolBytes) return -1;
  int32_t at = g_module.pool_used;
  std::memcpy(g_module.pool + at, text, static_cast<size_t>(n) + 1);
  g_module.pool_used += n + 1;
  return at;
}

// Reads one line without its line end into |line|.  1 for a line, 0 at the
// end of the file, status::kNoRoom for a line longer than kMaxNumberUnitLine.
Status ReadLine(std::FILE* file, char* line) {
  // The buffer takes kMaxNumberUnitLine characters, the "\n" and the terminator; without a "\n"
  // the line was cut unless the file ended, so a last line without line end is still read.
  if (std::fgets(line, kMaxNumberUnitLine + 2, file) == nullptr) return 0;
  size_t n = std::strlen(line);
  if (n > 0 && line[n - 1] == '\n') {
    line[--n] = '\0';
  } else if (!std::feof(file)) {
    return status::kNoRoom;
  }
  // Drops the "\r" of a "\r\n" line end.
  if (n > 0 && line[n - 1] == '\r') line[--n] = '\0';
  return 1;
}

// Adds the pair of one line; a line without a pair adds nothing.
Status AddLine(const char* line) {
  const char* cursor = line;
  EntrySkipBlanks(&cursor);
  // Blank lines and lines starting with "|" hold no pair.
  if (*cursor == '\0' || *cursor == '|') return 0;
  char name[kMaxNumberUnitName + 1];
  Status scanned = EntryScanField(sizeof name, name, &cursor, " \t", 0);
  if (scanned < 0) return scanned;
  char value[kMaxNumberUnitLine + 1];
  scanned = EntryScanFieldAfterBlanks(sizeof value, value, &cursor, "", 0);
  if (scanned < 0) return scanned;
  // A line with a name but no value, or the reverse, is skipped without error.
  if (name[0] == '\0' || value[0] == '\0') return 0;
  if (g_module.unit_count >= kMaxNumberUnits) return status::kNoRoom;
  NumberUnit unit = {PoolText(name), PoolText(value)};
  if (unit.name < 0 || unit.value < 0) return status::kNoRoom;
  g_module.units[g_module.unit_count++] = unit;
  return 0;
}

Status LoadUnits(const char* path) {
  std::FILE* file = regular_file::OpenStream(path, regular_file::Access::kRead);
  if (file == nullptr) return status::kCannotOpen;
  char line[kMaxNumberUnitLine + 2];
  Status result = 0;
  for (;;) {
    Status read = ReadLine(file, line);
    // 0 at the end of the file ends the load with success; a negative status from either step is
    // returned as it is.
    if (read <= 0) {
      result = read;
      break;
    }
    result = AddLine(line);
    if (result < 0) break;
  }
  std::fclose(file);
  return result;
}

}  // namespace

Status OpenNumberModule(const char* featurePath) {
  // Closing first frees the buffers of an earlier open, so opening twice does not keep the old
  // table.
  CloseNumberModule();
  if (featurePath == nullptr) return status::kBadArgument;
  g_module.pool = new (std::nothrow) char[kNumberUnitPoolBytes];
  if (g_module.pool == nullptr) return status::kNoMemory;
  Status loaded = LoadUnits((std::string(featurePath) + "n").c_str());
  if (loaded < 0) {
    CloseNumberModule();
    return loaded;
  }
  // Units past kMaxUnitsPerNumber are kept but add no slots; with 3 units the count is the larger
  // of kMinEntrySlots and kNumberBaseEntries + 6.
  int32_t usable = std::min(g_module.unit_count, kMaxUnitsPerNumber);
  g_module.slot_count = std::max(kMinEntrySlots, kNumberBaseEntries + 2 * usable);
  g_module.slots =
      new (std::nothrow) char[static_cast<size_t>(g_module.slot_count) * kEntrySlotBytes];
  if (g_module.slots == nullptr) {
    CloseNumberModule();
    return status::kNoMemory;
  }
  g_module.numc = ParsePosTag("+numc");
  g_module.untc = FindPosCode("untc");
  g_module.open = true;
  return status::kOk;
}

void CloseNumberModule() {
  delete[] g_module.pool;
  delete[] g_module.slots;
  g_module.pool = nullptr;
  g_module.slots = nullptr;
  g_module.pool_used = 0;
  g_module.unit_count = 0;
  g_module.slot_count = 0;
  g_module.numc = 0;
  g_module.untc = 0;
  g_module.open = false;
}

bool NumberModuleOpen() { return g_module.open; }

int32_t NumberUnitCount() { return g_module.unit_count; }

// An index out of range, and any index once the module is closed (unit_count is then 0), gives
// nullptr.
const char* NumberUnitName(int32_t i) {
  if (i < 0 || i >= g_module.unit_count) return nullptr;
  return g_module.pool + g_module.units[i].name;
}

const char* NumberUnitValue(int32_t i) {
  if (i < 0 || i >= g_module.unit_count) return nullptr;
  return g_module.pool + g_module.units[i].value;
}

int32_t EntrySlotCount() { return g_module.slot_count; }

// Unlike the unit accessors, this also checks that the module is open; slot |i| starts i *
// kEntrySlotBytes bytes into the block.
char* EntrySlot(int32_t i) {
  if (!g_module.open || i < 0 || i >= g_module.slot_count) return nullptr;
  return g_module.slots + static_cast<size_t>(i) * kEntrySlotBytes;
}

PosCode NumberPosCode() { return g_module.numc; }

int NumberUnitCategory() { return g_module.untc; }
