// NOT BUILT YET: the special-expression recognizer's answer.  See
// special_expr_not_built_yet.h.

#include "engine/special_expr_not_built_yet.h"

int32_t LastSpecialExprReading(int32_t, SpecialExprReading*) { return 0; }
