/*
 * Both readers answer every request with status::kBadHandle and leave the scratch buffer
 * untouched.
 */
#include "lexicon/dict_sources_not_built_yet.h"

Status ReadLearnRecord(int32_t, DictRecord*, size_t) { return status::kBadHandle; }

Status ReadUserDictRecord(int32_t, int32_t, DictRecord*, size_t) {
  return status::kBadHandle;
}
