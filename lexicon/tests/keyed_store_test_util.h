// Shared pieces of the keyed store tests: a scratch folder per test, the key
// callbacks (lexicon/keyed_store_keys.h and one that ignores case), and
// whole-file helpers.

#ifndef VELL_LEXICON_TESTS_KEYED_STORE_TEST_UTIL_H_
#define VELL_LEXICON_TESTS_KEYED_STORE_TEST_UTIL_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lexicon/keyed_store.h"
#include "lexicon/keyed_store_keys.h"

namespace keyed_store_test {

using keyed_keys::CompareNumberKeys;
using keyed_keys::CompareTextKeys;
using keyed_keys::NumberKeyLength;
using keyed_keys::TextKeyLength;

// Text keys in which letters in either case are equal.
inline int32_t CompareTextKeysIgnoringCase(const void* a, const void* b) {
  const unsigned char* x = static_cast<const unsigned char*>(a);
  const unsigned char* y = static_cast<const unsigned char*>(b);
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  while (*x != 0 && lower(*x) == lower(*y)) ++x, ++y;
  return lower(*x) - lower(*y);
}

inline std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteWholeFile(const std::filesystem::path& path,
                           const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder for each test, removed afterwards; every store a test leaves
// open is closed first so that the process-wide slots start free.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("vell-store-") + info->test_suite_name() + "-" +
                       info->name() + "-" + std::to_string(::getpid());
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterized tests have "/" in their names
    }
    dir_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    for (KeyedFile h = 0; h < kKeyedFileSlots; ++h) CloseKeyedFile(h);
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

}  // namespace keyed_store_test

#endif  // VELL_LEXICON_TESTS_KEYED_STORE_TEST_UTIL_H_
