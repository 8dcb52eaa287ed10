#include "engine/special_expr_not_built_yet.h"

int32_t LastSpecialExprReading(int32_t, SpecialExprReading*) { return 0; }
