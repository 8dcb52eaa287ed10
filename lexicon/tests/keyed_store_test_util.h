// Shared pieces of the keyed store tests: a scratch folder per test, key
// callbacks for text keys and 32-bit number keys, and whole-file helpers.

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

namespace keyed_store_test {

// Text keys: NUL-terminated, stored with their NUL.
inline int32_t TextKeyLength(const void* key) {
  return static_cast<int32_t>(std::strlen(static_cast<const char*>(key)) + 1);
}
inline int32_t CompareTextKeys(const void* a, const void* b) {
  return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}
// Letters in either case are equal.
inline int32_t CompareTextKeysIgnoringCase(const void* a, const void* b) {
  const unsigned char* x = static_cast<const unsigned char*>(a);
  const unsigned char* y = static_cast<const unsigned char*>(b);
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  while (*x != 0 && lower(*x) == lower(*y)) ++x, ++y;
  return lower(*x) - lower(*y);
}

// Number keys: four bytes, ordered as signed numbers.
inline int32_t NumberKeyLength(const void*) { return 4; }
inline int32_t CompareNumberKeys(const void* a, const void* b) {
  int32_t x;
  int32_t y;
  std::memcpy(&x, a, 4);
  std::memcpy(&y, b, 4);
  return (x > y) - (x < y);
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
