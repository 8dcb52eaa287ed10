// Seeds of the Korean word-form fuzz target.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/fuzz/seeds.h"
#include "engine/korean/fuzz/korean_forms_fuzz_input.h"
#include "platform/fuzz_seeds.h"
#include "platform/text_encoding.h"

namespace engine_seeds {

// Writes each seed to the folder as word_0, word_1 and so on, and returns false if any write
// failed.
bool WriteKoreanForms(const std::filesystem::path& folder) {
  using korean_forms_fuzz::Input;
  using text_encoding::Cp949;
  // Each seed follows the header's layout; the mode byte 0x81 sets the small buffer with joining
  // mode (1 & 3) - 1 = 0, and the last stem ends on a lone CP949 lead byte 0x81.
  const std::vector<std::string> seeds = {
      Input(25, 3, 0, 0, 0, 1, Cp949("먹"), Cp949("을")),
      Input(25, 3, 0x20000, 1, 0, 1, Cp949("먹")),
      Input(25, 3, 0x200200, 0, 0, 1, Cp949("먹")),
      Input(1, 3, 0x1000, 0, 5, 1, Cp949("공부")),
      Input(10, 1, 0, 0, 0, 1, Cp949("흐르"), Cp949("으로")),
      Input(22, 3, 0x200, 0, 0, 1, Cp949("있")),
      Input(23, 3, 0x200, 0, 0, 1, Cp949("의사"), Cp949("이")),
      Input(26, 1, 0x10, 0, 0, 1, Cp949("좋은")),
      Input(12, 1, 0, 0, 0, 1, Cp949("파란")),
      Input(3, 6, 0x1000, 0, 9, 0x81, Cp949("られ")),
      Input(25, 3, 0x300000, 0, 0, 1, Cp949("가")),
      Input(25, 3, 0x400000, 0, 0, 0, Cp949("  * *"), Cp949("  뿐만 아니라")),
      Input(19, 13, 0x2000, 0, 0, 2, Cp949("살"), Cp949("와")),
      Input(25, 1, 0, 0, 0, 1, "ab\x81"),
  };
  bool ok = true;
  // Using &= keeps writing the remaining seeds after one write fails.
  for (size_t i = 0; i < seeds.size(); ++i)
    ok &= fuzz_seeds::Write(folder / ("word_" + std::to_string(i)), seeds[i]);
  return ok;
}

}  // namespace engine_seeds
