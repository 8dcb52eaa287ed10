/*
 * Wraps one Hunspell handle. Open checks that both files open before it replaces any earlier
 * handle. Accepts refuses every word while no handle is held, and the destructor frees the handle.
 */
#include "tools/evaluation/spell_check.h"

#include <hunspell/hunspell.h>

#include <fstream>

SpellCheck::~SpellCheck() {
  if (handle_ != nullptr) Hunspell_destroy(handle_);
}

bool SpellCheck::Open(const std::string& aff, const std::string& dic) {
  // Hunspell opens missing files without a word: test them first.
  if (!std::ifstream(aff) || !std::ifstream(dic)) return false;
  if (handle_ != nullptr) Hunspell_destroy(handle_);
  handle_ = Hunspell_create(aff.c_str(), dic.c_str());
  return handle_ != nullptr;
}

bool SpellCheck::Accepts(const std::string& word) const {
  return handle_ != nullptr && Hunspell_spell(handle_, word.c_str()) != 0;
}
