// NOT BUILT YET: what the modules that do not exist yet answer: nothing open,
// nothing read, nothing listed.  See not_built_yet.h.

#include "engine/not_built_yet.h"
