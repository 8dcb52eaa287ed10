// Seeds of the entry points' fuzz targets.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/control/sentence_driver.h"
#include "engine/fuzz/seeds.h"
#include "platform/fuzz_seeds.h"

namespace engine_seeds {

namespace {

// Chart and parse stages that do nothing and return 0, so AnalyzeSentence yields no parses and
// TranslateSentence makes its fallback result from the sentence itself.
Status NoChart(int16_t, ReadingList*, int32_t, const char*, int32_t) { return 0; }
Status NoParse(int32_t, ReadingList*, int32_t, uint8_t*, int32_t) { return 0; }

}  // namespace

// A plain text, segments, escapes and quotes for TranslateSimple.
bool WriteTranslateSimple(const std::filesystem::path& folder) {
  // Five bytes per segment, as the fuzz input reads them: kind, then first and last as low byte
  // and high byte; segment(6, 4, 6) gives 6, 4, 0, 6, 0.
  auto segment = [](int kind, int first, int last) {
    return std::string{static_cast<char>(kind), static_cast<char>(first & 0xFF),
                       static_cast<char>(first >> 8), static_cast<char>(last & 0xFF),
                       static_cast<char>(last >> 8)};
  };
  // Each seed opens with unit type, output size / 8 and segment count: "\x00\x20\x00" is type 0
  // with no segments and a 0x20 * 8 + 1 = 257-byte output, and the last seed has type 5, a 17-byte
  // output and two segments.
  const std::vector<std::string> seeds = {
      std::string("\x00\x20\x00", 3) + "The dog ran home.",
      std::string("\x00\x20\x01", 3) + segment(6, 4, 6) + "The big dog ran.",
      std::string("\x00\x20\x00", 3) + "He said \"yes (very much)\" and -- well -- left.",
      std::string("\x02\x20\x00", 3) + "1) Keep \\[this\\] and \\{that\\} apart.",
      std::string("\x05\x02\x02", 3) + segment(4, 0, 9) + segment(6, 2, 4) +
          "It's 'Tis '99",
  };
  return fuzz_seeds::WriteNumbered(folder, seeds);
}

// Unit records of a few translated texts for the state fuzz target, made by
// the built engine with stages that yield no parse, so that each record
// holds its sentence as the source.
bool WriteUnitStates(const std::filesystem::path& folder) {
  // Without a started engine no record can be made, so no seed is written.
  if (!fuzz_seeds::Check(EngInit(VELL_DATA_DIR) == 0,
                         "cannot start the engine on " VELL_DATA_DIR))
    return false;
  AnalysisStages stages = EngineAnalysisStages();
  stages.parse_chart = &NoChart;
  stages.build_parse_structure = &NoParse;
  InstallAnalysisStages(&stages);
  const char* texts[] = {"The dog ran.", "He said \"the big dog\" ran (very fast) away.",
                         "1) Push it."};
  bool ok = true;
  int n = 0;
  for (const char* text : texts) {
    char out[256];
    std::vector<uint8_t> record(kMaxUnitInfo);
    uint8_t source[200], target[200];
    Status length = 0;
    // The third text is translated with unit type 2 and the others with 0, none with segment
    // tables; on failure length stays 0, so the check below fails and the write is skipped.
    if (fuzz_seeds::Check(EngTranslateSimple(n == 2 ? 2 : 0, text, nullptr, sizeof out,
                                             out, nullptr, nullptr) == 0,
                          std::string("the text does not translate: ") + text))
      length = EngGetInfo(record.data(), kMaxUnitInfo, source, target);
    // The && skips the write when there is no record, and ok &= keeps the other texts going while
    // remembering any failure.
    ok &= fuzz_seeds::Check(length > 0, std::string("no unit record of ") + text) &&
          fuzz_seeds::Write(folder / ("seed" + std::to_string(n)),
                            std::string_view(reinterpret_cast<const char*>(record.data()),
                                             static_cast<size_t>(length)));
    ++n;
  }
  // A null pointer puts back the engine's own stages before the engine is closed.
  InstallAnalysisStages(nullptr);
  EngEnd();
  return ok;
}

}  // namespace engine_seeds
