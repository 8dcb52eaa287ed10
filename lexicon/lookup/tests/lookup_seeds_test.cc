// Writes the seed corpus of the look-up fuzz target: an options byte, then a
// sentence (see lexicon/lookup/fuzz/fuzz_lookup_sentence.cc).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

// Each seed file holds one options byte followed by the sentence's bytes, in the layout the fuzz
// target reads.
TEST(LookUpSeeds, WritesSentencesAsSeeds) {
  // The last sentence goes through text_encoding::Cp949, so its seed carries CP949 bytes for the
  // Hangul and punctuation; the other sentences are plain ASCII.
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
  std::filesystem::path dir = test_files::FuzzSeedFolder("fuzz_lookup_sentence");
  for (size_t i = 0; i < seeds.size(); ++i) {
    // The options byte becomes a char so that char + std::string puts it first; files are named
    // sentence_0 to sentence_8 by their place in the list.
    test_files::WriteFile(dir / ("sentence_" + std::to_string(i)),
                          static_cast<char>(seeds[i].first) + seeds[i].second);
  }
}

}  // namespace
