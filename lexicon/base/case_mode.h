// The process-wide case mode of key comparison.
//
// 0: exact, every byte must be equal.
// 1: the first letter of the text may be upper case where the key has lower case.
// 2: any letter of the text may be upper case where the key has lower case.
//
// Whoever searches sets KeyCaseMode; a search that changes it for itself puts the
// previous value back afterwards (ScopedCaseMode).

#ifndef VELL_LEXICON_BASE_CASE_MODE_H_
#define VELL_LEXICON_BASE_CASE_MODE_H_

#include <cstdint>

inline constexpr int32_t kCaseExact = 0;
inline constexpr int32_t kCaseFirstLetter = 1;
inline constexpr int32_t kCaseAnyLetter = 2;

extern int32_t KeyCaseMode;
// The mode the token look-up falls back on (see the look-up's mode bit 0x04).
extern int32_t DefaultCaseMode;

class ScopedCaseMode {
 public:
  explicit ScopedCaseMode(int32_t mode) : saved_(KeyCaseMode) { KeyCaseMode = mode; }
  ~ScopedCaseMode() { KeyCaseMode = saved_; }
  ScopedCaseMode(const ScopedCaseMode&) = delete;
  ScopedCaseMode& operator=(const ScopedCaseMode&) = delete;

 private:
  int32_t saved_;
};

#endif  // VELL_LEXICON_BASE_CASE_MODE_H_
