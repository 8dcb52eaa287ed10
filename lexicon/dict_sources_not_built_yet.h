// NOT BUILT YET: the entry points of the modules that the record cache and the
// lexical tables call but that do not exist yet.  Each is declared here as
// narrowly as its callers need it, and dict_sources_not_built_yet.cc answers
// every call with "nothing there".  When a module is built, its own file
// defines the function and the answer here is deleted.

#ifndef VELL_LEXICON_DICT_SOURCES_NOT_BUILT_YET_H_
#define VELL_LEXICON_DICT_SOURCES_NOT_BUILT_YET_H_

#include <cstddef>
#include <cstdint>

#include "engine/status.h"
#include "lexicon/dict_record.h"

// Learning dictionary and user dictionaries: read the record of |recordRef|
// into |scratch| (|capacity| bytes).  0 with the record in |scratch|, or a
// negative status.  Answer: status::kBadHandle, no dictionary open.
Status ReadLearnRecord(int32_t recordRef, DictRecord* scratch, size_t capacity);
Status ReadUserDictRecord(int32_t listCode, int32_t recordRef, DictRecord* scratch,
                          size_t capacity);

#endif  // VELL_LEXICON_DICT_SOURCES_NOT_BUILT_YET_H_
