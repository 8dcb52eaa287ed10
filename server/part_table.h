// The session layer's own table of parts, behind the part and block methods.
// Nothing writes a part's start or end; only its state and mark change.

#ifndef VELL_SERVER_PART_TABLE_H_
#define VELL_SERVER_PART_TABLE_H_

#include <cstdint>

#include "lexicon/base/status.h"

inline constexpr int kPartCount = 8;

// States of a part.
inline constexpr int16_t kPartFree = 0;
inline constexpr int16_t kPartInUse = 1;
inline constexpr int16_t kPartIgnored = 2;

inline constexpr uint8_t kPartDeletedMark = 0xFF;

struct PartRecord {
  int16_t start = 0;
  int16_t end = 0;
  int16_t state = kPartFree;
  uint8_t mark = 0;
};

class PartTable {
 public:
  static bool IsValidIndex(int32_t index) { return index >= 0 && index < kPartCount; }

  // Every part back to free; marks and offsets stay.
  void ClearStates();
  // status::kBadArgument for an index outside 0 to kPartCount - 1.
  Status Delete(int32_t index);
  Status Ignore(int32_t index);
  Status Use(int32_t index);

  const PartRecord& record(int index) const { return records_[index]; }

 private:
  Status SetState(int32_t index, int16_t state);

  PartRecord records_[kPartCount];
};

#endif  // VELL_SERVER_PART_TABLE_H_
