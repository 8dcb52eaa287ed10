// Every line of the licence texts of /usr/share/common-licenses through
// TranslateSimple: a few thousand lines of real English, with headings,
// numbered clauses, URLs, quotes and brackets, translate without a fault (the
// sanitizer builds see any), each into a terminated text that is its
// translation, or with a status that names why not.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLicenceFolder = "/usr/share/common-licenses";

// The lines of the regular files (links name the same texts again), without
// the characters that are not 7-bit ASCII.
std::vector<std::string> LicenceLines() {
  std::vector<fs::path> files;
  if (!fs::is_directory(kLicenceFolder)) return {};
  for (const auto& entry : fs::directory_iterator(kLicenceFolder)) {
    if (entry.is_regular_file() && !entry.is_symlink()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> lines;
  for (const fs::path& p : files) {
    std::ifstream in(p);
    std::string line;
    while (std::getline(in, line)) {
      line.erase(std::remove_if(line.begin(), line.end(),
                                [](unsigned char c) { return c >= 0x80; }),
                 line.end());
      lines.push_back(line);
    }
  }
  return lines;
}

TEST(LicenceTexts, EveryLineTranslatesWithoutAFault) {
  std::vector<std::string> lines = LicenceLines();
  if (lines.empty()) GTEST_SKIP() << kLicenceFolder << " holds no texts";
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  std::map<Status, int> statuses;
  int translated = 0;
  std::vector<char> out(8192);
  for (const std::string& line : lines) {
    std::fill(out.begin(), out.end(), '\x7F');
    Status s =
        EngTranslateSimple(0, line.c_str(), nullptr, static_cast<int32_t>(out.size()),
                           out.data(), nullptr, nullptr);
    ++statuses[s];
    if (s < 0) continue;
    ASSERT_NE(nullptr, std::memchr(out.data(), '\0', out.size())) << line;
    // A line with a letter in it comes back changed: translated, at least in part.
    bool has_letter = std::any_of(line.begin(), line.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    if (has_letter && line != out.data()) ++translated;
  }
  EngEnd();
  // Only the limits of a sentence's analysis may refuse a line.
  for (const auto& [s, count] : statuses) {
    EXPECT_TRUE(s >= 0 || s == status::kTextTooLong || s == status::kNoMemory ||
                s == status::kNoProgress)
        << "status " << s << " for " << count << " lines";
  }
  EXPECT_GT(translated, static_cast<int>(lines.size()) / 2);
}

}  // namespace
