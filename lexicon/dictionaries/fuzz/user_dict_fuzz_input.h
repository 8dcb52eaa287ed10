// How the user dictionary fuzzer reads its input as a dictionary's three
// files, shared with the test that writes its seed inputs: the store's three
// files in the framing of store_files_fuzz_input.h, the key file (".key"),
// the directory file (".dir") and the record file (".udc", and ".ldc" for the
// learning dictionary).

#ifndef VELL_LEXICON_DICTIONARIES_FUZZ_USER_DICT_FUZZ_INPUT_H_
#define VELL_LEXICON_DICTIONARIES_FUZZ_USER_DICT_FUZZ_INPUT_H_

#include "lexicon/store/fuzz/store_files_fuzz_input.h"

namespace user_dict_fuzz {

using store_files_fuzz::Files;
using store_files_fuzz::JoinInput;
using store_files_fuzz::SplitInput;

}  // namespace user_dict_fuzz

#endif  // VELL_LEXICON_DICTIONARIES_FUZZ_USER_DICT_FUZZ_INPUT_H_
