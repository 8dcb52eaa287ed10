// Writes the seed inputs of the token synthesizer fuzzer.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lexicon/lookup/fuzz/synth_token_fuzz_input.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

// The test writes each seed as a file named token_<index> in the fuzzer's seed folder, so the
// seed's place in the vector fixes its file name, and reordering or removing an entry renames
// every seed after it.
TEST(SynthTokenFuzzSeedsTest, WritesTokens) {
  using synth_token_fuzz::Input;
  using synth_token_fuzz::kFallback;
  using synth_token_fuzz::kFirstWord;
  // The seeds cover hyphens, apostrophes, slashes, digits, capitals, paths and a CP949-encoded
  // string. Two entries leave kFallback out and one is marked as an edited word, so the fuzzer
  // starts from more than the fallback path.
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
  std::filesystem::path dir = test_files::FuzzSeedFolder("fuzz_synth_token");
  for (size_t i = 0; i < seeds.size(); ++i) {
    test_files::WriteFile(dir / ("token_" + std::to_string(i)), seeds[i]);
  }
}

}  // namespace
