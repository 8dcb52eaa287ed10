#include "engine/analysis/reading_check_hook.h"

Status CheckReadings(const Reading*, int32_t) { return status::kOk; }
