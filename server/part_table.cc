/*
 * Sets the state and mark of the table's parts; Delete, Ignore and Use each pass through
 * SetState's index check.
 */
#include "server/part_table.h"

void PartTable::ClearStates() {
  for (PartRecord& record : records_) record.state = kPartFree;
}

Status PartTable::SetState(int32_t index, int16_t state) {
  if (!IsValidIndex(index)) return status::kBadArgument;
  records_[index].state = state;
  return status::kOk;
}

Status PartTable::Delete(int32_t index) {
  Status result = SetState(index, kPartFree);
  // Only a checked index reaches records_, so a refused one leaves every mark as it was.
  if (result == status::kOk) records_[index].mark = kPartDeletedMark;
  return result;
}

Status PartTable::Ignore(int32_t index) { return SetState(index, kPartIgnored); }

Status PartTable::Use(int32_t index) { return SetState(index, kPartInUse); }
