// The number module: the number units and the entry slots.
//
// The number-unit file (the feature-symbol path with "n" appended) holds one
// pair a line, a unit name and its value separated by blanks:
//
//   HUMAN 명
//
// The name is a feature symbol, the value the Korean counter written after a
// number that counts things of that feature.  Lines that are empty or begin
// with '|' are comments; a backslash makes the next character literal, as in
// every field of entry text.  The file is CP949.
//
// The entry slots are the text buffers that synthesized entries are written
// into: enough for the number entries of every unit and for the longest list
// of templates.

#ifndef VELL_LEXICON_NUMBERS_NUMBER_UNITS_H_
#define VELL_LEXICON_NUMBERS_NUMBER_UNITS_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/grammar/grammar_codes.h"

inline constexpr int32_t kMaxNumberUnits = 256;
inline constexpr size_t kNumberUnitPoolBytes = 32 * 1024;
// The longest line of the unit file, line end not counted.
inline constexpr size_t kMaxNumberUnitLine = 255;
// The longest unit name, NUL not counted.
inline constexpr size_t kMaxNumberUnitName = 63;

// Bytes of one entry slot: an escaped rendering of kRenderedTextSize - 1
// bytes with the longest template around it.
inline constexpr size_t kEntrySlotBytes = 4226;
// Slots beyond those of the number entries: the longest template list.
inline constexpr int32_t kMinEntrySlots = 7;
// Entries of a number without units.
inline constexpr int32_t kNumberBaseEntries = 4;
// One record holds at most 255 readings and 255 case frames
// (kMaxDictRecordItems).  The base entries of a number have 4 frames, each
// unit adds 2 entries with 3 frames: a number takes the entries of no more
// units than that.
inline constexpr int32_t kNumberBaseFrames = 4;
inline constexpr int32_t kFramesPerUnit = 3;
inline constexpr int32_t kMaxUnitsPerNumber = (255 - kNumberBaseFrames) / kFramesPerUnit;

// Reads featurePath + "n" and allocates the entry slots.  0;
// status::kCannotOpen when the file cannot be opened; status::kNoRoom for more
// than kMaxNumberUnits pairs, a pool overflow, or a line or name too long;
// status::kNoMemory.  A module open already is closed first; a failure leaves
// it closed.
Status OpenNumberModule(const char* featurePath);
void CloseNumberModule();
bool NumberModuleOpen();

int32_t NumberUnitCount();
// The name and value of unit |i| (0 <= i < NumberUnitCount()).
const char* NumberUnitName(int32_t i);
const char* NumberUnitValue(int32_t i);

int32_t EntrySlotCount();
// Slot |i| (kEntrySlotBytes bytes); null when the module is not open or |i|
// is out of range.
char* EntrySlot(int32_t i);

// The PosCode of "+numc" and the category of "untc", looked up when the
// module opens.
PosCode NumberPosCode();
int NumberUnitCategory();

#endif  // VELL_LEXICON_NUMBERS_NUMBER_UNITS_H_
