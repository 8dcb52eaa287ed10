// NOT BUILT YET: modules that the engine's spine calls but that do not exist
// yet.
//
// Each declaration names the function as its module will define it; the
// definitions in not_built_yet.cc answer what the module answers when it has
// nothing (no dictionary open, no reading, no parse, nothing listed), and the
// answer is written under each declaration.  When a module is built, delete
// its block here and its answers in not_built_yet.cc and include its own
// header instead; link_check catches a function defined in both only when
// both files are linked.

#ifndef VELL_ENGINE_NOT_BUILT_YET_H_
#define VELL_ENGINE_NOT_BUILT_YET_H_

#include <cstddef>
#include <cstdint>

#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"

// (Nothing waits at present.)

#endif  // VELL_ENGINE_NOT_BUILT_YET_H_
