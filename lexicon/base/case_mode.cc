/*
 * Defines both process-wide case modes, each starting at exact comparison.
 */
#include "lexicon/base/case_mode.h"

int32_t KeyCaseMode = kCaseExact;
int32_t DefaultCaseMode = kCaseExact;
