// Runs the look-up pass over arbitrary bytes against a small system
// dictionary written at start-up: whatever the text, the pass must give a
// status or readings that lie inside the text and resolve to records, and
// never read or write outside its buffers.
//
// Input: one byte of options (bits 0-1 the look-up mode's fold bits, bit 2
// the fallback, bit 3 the first-word mark, bit 4 a small reading buffer, bit
// 5 the recognizers' word guesses, bit 6 the default case mode, bit 7 an end
// beyond the text), then the sentence.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/sys_dict_writer.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/lookup_caches.h"
#include "lexicon/lookup/lookup_pass.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/recognizer_options.h"
#include "lexicon/lookup/token_lookup.h"
#include "platform/file_bytes.h"
#include "platform/process_scratch.h"
#include "platform/text_encoding.h"

namespace {

constexpr int32_t kMaxText = 2048;

const std::string& BasePath() {
  static const std::string base = process_scratch::Path("fuzz_lookup_sentence", "sys");
  return base;
}

// Words with phrases, capitals, punctuation, apostrophes, brackets and
// double-byte text, so that every recognizer meets a dictionary word.
std::vector<SysDictWord> Words() {
  const std::vector<std::vector<const char*>> words = {
      {"\"", " sym:::: {\"}"},
      {"'", " sym:::: {'}"},
      {"(", " prl:::: {(}"},
      {")", " prr:::: {)}"},
      {",", " cma:::: {,}"},
      {"--", " sym:::: {-}"},
      {".", " per:::: {.}"},
      {"...", " per:::: {.}"},
      {"?", " per:::: {?}"},
      {"=====", " sym:::: {=}"},
      {"Apple", " namc:::: {애플}"},
      {"John", " namc:::: {존}"},
      {"U.S.", " namc:::: {미국}"},
      {"a", " det:::: {하나의}"},
      {"apple", " nouc:::: {사과}", " adj::::AH{사과의}"},
      {"dogs", " noup:::: {개들}"},
      {"don't", " aux:::: {않다}"},
      {"etc.", " av1:::: {등}"},
      {"f(x)", " nouc:::: {에프엑스}"},
      {"is", " vi1s::::VHSS{이다}"},
      {"new", " adj::::AH{새}"},
      {"new york", " namc:::: {뉴욕}"},
      {"new york city", " namc:::: {뉴욕 시}"},
      {"run", " vi1p::::VHSS{달리다}", " nouc:::: {달리기}"},
      {"run away", " vi1p::::VHSS{달아나다}"},
      {"the", " det:::: {그}"},
      {"well-known", " adj::::AH{유명한}"},
      {"x", " nouc:::: {엑스}"},
      {"책", " nouc:::: {책}"},
  };
  std::vector<SysDictWord> out;
  for (const auto& w : words) {
    SysDictWord d;
    d.headword = text_encoding::Cp949(w[0]);
    for (size_t i = 1; i < w.size(); ++i)
      d.readings.push_back(text_encoding::Cp949(w[i]));
    out.push_back(d);
  }
  return out;
}

bool StartUp() {
  std::string symbols = BasePath() + ".ft";
  if (!file_bytes::Write(symbols, "HUMAN 7\nNUMBER 12\nUNIT 20\n")) std::abort();
  // The number units beside the symbols.
  if (!file_bytes::Write(symbols + "n", text_encoding::Cp949("HUMAN 명\nUNIT 개\n")))
    std::abort();
  if (LoadGrammarCodes(VELL_DATA_DIR "/sys/grammar") < 0) std::abort();
  if (LoadSymbolTable(symbols.c_str()) < 0) std::abort();
  if (WriteSysDict(BasePath().c_str(), Words(), "99-02-01 00:00:00") < 0) std::abort();
  if (OpenLookUpModules(BasePath().c_str(), "", symbols.c_str()) < 0) std::abort();
  if (OpenSysDict(BasePath().c_str(), "", nullptr, 0) < 0) std::abort();
  OpenLookUpCaches();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = StartUp();
  (void)ready;
  if (size < 1) return 0;
  uint8_t options = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1),
                   std::min<size_t>(size - 1, kMaxText));
  text = text.c_str();  // the text ends at its first NUL

  int32_t mode = options & 0x03;
  if (options & 0x04) mode |= 0x08;
  mode |= 0x04;
  ScopedRecognizerOptions recognizers((options & 0x20) ? kRecognizerStartOptions
                                                       : kRecognizerStartOptions & ~0x20);
  SetDefaultCaseMode((options & 0x40) ? kCaseAnyLetter : kCaseExact);

  static Reading readings[4096];
  int32_t capacity = (options & 0x10) ? 3 : 4096;
  int16_t start = 0;
  auto end = static_cast<int16_t>(text.size());
  if (options & 0x80) end = kMaxText;  // the NUL ends the text first
  Status n = LookUpSentence(text.c_str(), readings,
                            capacity * static_cast<int32_t>(sizeof(Reading)), &start,
                            &end, mode, (options & 0x08) ? 1 : 0);
  auto length = static_cast<int32_t>(text.size());
  if (n > capacity) __builtin_trap();
  if (n == 0 && (start < 0 || end < 0 || start + end > length)) __builtin_trap();
  for (int32_t i = 0; i < n; ++i) {
    const Reading& r = readings[i];
    if (r.start < 0 || r.length < 0 || r.start + r.length > length) __builtin_trap();
    DictRecord* record = nullptr;
    if (GetDictRecord(r.sourceKind, r.recordRef, &record) == 0) {
      DictRecordSections s;
      if (SplitDictRecord(record, &s) != 0 || r.readingIndex >= record->readingCount)
        __builtin_trap();
    }
  }
  SetDefaultCaseMode(kCaseExact);
  return 0;
}
