#include "lexicon/dict_sources_not_built_yet.h"

Status OpenLookUpModules(const char*, const char*, const char*) { return status::kOk; }

void CloseLookUpModules() {}
