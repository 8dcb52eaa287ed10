#include "client/web/page_splitter.h"

#include "engine/claim_line.h"
#include "engine/sentence_split.h"
#include "engine/sepa_words.h"

namespace vorn_split {

int32_t SplitSentences(char* text, int32_t size, int32_t* out_length) {
  return ::SplitSentences(text, size, out_length);
}

int32_t LoadSepaWords(const char* text) { return ::LoadSepaWords(text); }

void SetPatentMode(bool on) { SetClaimSwitch(on); }

}  // namespace vorn_split
