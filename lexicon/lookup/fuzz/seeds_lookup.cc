// Seeds of the look-up pass's fuzz targets.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "lexicon/fuzz/seeds.h"
#include "lexicon/lookup/fuzz/synth_token_fuzz_input.h"
#include "platform/fuzz_seeds.h"
#include "platform/text_encoding.h"

namespace lexicon_seeds {

// An options byte, then a sentence (see fuzz_lookup_sentence.cc).
bool WriteLookUpSentences(const std::filesystem::path& folder) {
  // The first byte of each seed is the options byte. 0x0C sets the fallback and the first-word
  // mark, 0x08 sets the mark alone, 0x2C adds word guesses, 0x4D adds fold bit 0 and the default
  // case mode, 0x1C adds the three-reading buffer and 0x8C adds an end beyond the text.
  const std::vector<std::pair<uint8_t, std::string>> seeds = {
      {0x0C, "He said \"yes\"."},
      {0x08, "'Tis the dogs' bone."},
      {0x0C, "John's apple is new."},
      {0x2C, "new york city etc."},
      {0x0C, "===== (x) f(x) ====x"},
      {0x4D, "Apple, U.S. and well-known... run away?"},
      {0x0C, "I don't know -- 3.5 kg on Jan. 3, 1999."},
      {0x1C, "the the the the the the"},
      {0x8C, text_encoding::Cp949("책 \"x\" 'a' (책) [x] {y} ``z'' ")},
  };
  // Each seed goes to its own file, and a failed write does not stop the later ones. The result is
  // true only when every write succeeded.
  bool ok = true;
  for (size_t i = 0; i < seeds.size(); ++i) {
    ok &= fuzz_seeds::Write(folder / ("sentence_" + std::to_string(i)),
                            static_cast<char>(seeds[i].first) + seeds[i].second);
  }
  return ok;
}

// Seeds for fuzz_synth_token.cc cover joined and slashed words, contractions, spellings, numbers,
// a possessive, unknown words, an edited entry, double-byte text and code tokens.
bool WriteSynthTokens(const std::filesystem::path& folder) {
  using synth_token_fuzz::Input;
  using synth_token_fuzz::kFallback;
  using synth_token_fuzz::kFirstWord;
  // The value 63 keeps all six recognizer bits that the target reads through options & 0x3F. The
  // target calls the possessive reader only when the text at the start is "'s", as it is at byte 4
  // of "John's".
  const std::vector<std::string> seeds = {
      Input(63, kFallback, 0, "well-known"),
      Input(63, kFallback, 2, "a - b"),
      Input(63, kFallback, 0, "--so"),
      Input(63, kFallback, 0, "and/or"),
      Input(63, kFallback | kFirstWord, 0, "Don't"),
      Input(63, kFallback, 0, "I'd"),
      Input(63, kFallback, 0, "colour"),
      Input(63, kFallback, 0, "goin'"),
      Input(63, kFallback, 0, "anyone"),
      Input(63, kFallback, 0, "rewrite"),
      Input(63, kFallback, 0, "5mm"),
      Input(63, kFallback, 0, "1,000"),
      Input(63, kFallback, 4, "John's"),
      Input(63, 0, 0, "blorping"),
      Input(63, 0, 0, "Zorbo"),
      Input(63, synth_token_fuzz::kEditedWord, 0, "{a}\\;b:c"),
      Input(63, kFallback, 0, text_encoding::Cp949("가나-다/라")),
      Input(63, kFallback, 0, "ab\x81"),
      Input(63, kFallback, 0, "libfoo-dev"),
      Input(63, kFallback, 0, "~/.config/po/*.[ch]"),
      Input(63, kFallback, 0, "Re-enable"),
      Input(63, kFallback, 0, "iio: x"),
  };
  // The files are named token_0 onward, in the order of the seeds, and the result is true only if
  // all of them were written.
  bool ok = true;
  for (size_t i = 0; i < seeds.size(); ++i) {
    ok &= fuzz_seeds::Write(folder / ("token_" + std::to_string(i)), seeds[i]);
  }
  return ok;
}

}  // namespace lexicon_seeds
