// Seeds of the sentence splitter's fuzz target: its first byte selects the
// options (bit 0 claim switch, bit 1 reset, bits 2-7 the capacity), the rest
// is text.

#include <filesystem>
#include <string>

#include "engine/fuzz/seeds.h"
#include "platform/fuzz_seeds.h"
#include "platform/text_encoding.h"

namespace engine_seeds {

bool WriteSplitSentences(const std::filesystem::path& folder) {
  const std::string seeds[] = {
      std::string("\xFC") + "0Mrs. Smith came. No. Five left. i.e. A thing.\n0Next one.",
      std::string("\x01") + "0What is claimed is:\n01. A device.\n02. The device.",
      std::string("\xFC") + "0%define sepaword%\n0however,\n0|and|\n0but",
      std::string("\xFC") + "0\\[<b>\\]x\\[</b>\\] y.\\[</A>\\] Z \\| [a] -----\n0 1999",
      std::string("\x10") +
          text_encoding::Cp949("0나는 학생입니다. I am a student。「인용」\t끝．"),
      std::string("\xFE") + "0a\t\t\t\xB0\n\xFF\xFE\\",
  };
  return fuzz_seeds::WriteNumbered(folder, seeds);
}

}  // namespace engine_seeds
