// Fuzzes the special-expression recognizer.  The first byte selects the
// options: bit 0 the sentence start, bits 1-2 the key case mode (0-2), bit 3
// clears the grammar, bit 4 clears number tokens.  The rest is the text
// (cut at 2048 bytes, as a sentence is).  Every reading must lie inside the
// text, the second one beyond the first, and each text within its bound.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/special/special_expr.h"
#include "lexicon/base/case_mode.h"
#include "lexicon/lookup/recognizer_options.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t options = data[0];
  size_t length = size - 1 < 2048 ? size - 1 : 2048;
  std::vector<char> text(data + 1, data + 1 + length);
  text.push_back('\0');
  auto text_length = static_cast<int32_t>(std::strlen(text.data()));

  KeyCaseMode = (options >> 1) & 3;
  if (KeyCaseMode > kCaseAnyLetter) KeyCaseMode = kCaseAnyLetter;
  int16_t recognizer = kRecognizerStartOptions;
  if (options & 0x08) recognizer &= ~kRecognizeSpecialExpr;
  if (options & 0x10) recognizer &= ~kRecognizeNumbers;
  ScopedRecognizerOptions scoped(recognizer);

  char reading[kMaxSpecialExprText + 1];
  int32_t cls = 0;
  uint16_t flags = 0;
  int32_t date = -1;
  int32_t first =
      MatchSpecialExpr(text.data(), options & 1, reading, &cls, &flags, &date);
  Check(first >= 0 && first <= text_length);
  Check(date >= 0 && date <= text_length);
  Check(std::strlen(reading) <= kMaxSpecialExprText);
  Check(first == 0 || cls != 0);
  int32_t second = NextSpecialExprReading(reading, &cls, &flags);
  Check(second == 0 || (second > first && second <= text_length));
  Check(std::strlen(reading) <= kMaxSpecialExprText);
  Check(NextSpecialExprReading(reading, &cls, &flags) == 0);
  SpecialExprMatchValue();

  int32_t kept = KeptTextLength(text.data());
  Check(kept >= 0 && kept <= text_length);
  int32_t number = SimpleNumberToken(text.data(), reading, &cls, &flags);
  Check(number >= 0 && number <= text_length);
  KeyCaseMode = kCaseExact;
  return 0;
}
