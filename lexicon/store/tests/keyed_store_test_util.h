// Shared pieces of the keyed store tests: a scratch folder per test, the key
// callbacks (lexicon/store/keyed_store_keys.h and one that ignores case), and
// whole-file helpers.

#ifndef VELL_LEXICON_STORE_TESTS_KEYED_STORE_TEST_UTIL_H_
#define VELL_LEXICON_STORE_TESTS_KEYED_STORE_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/store/keyed_store.h"
#include "lexicon/store/keyed_store_keys.h"
#include "platform/tests/test_files.h"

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

// The store's files as byte vectors.
inline std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  std::string bytes = test_files::ReadFile(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

inline void WriteWholeFile(const std::filesystem::path& path,
                           const std::vector<uint8_t>& bytes) {
  test_files::WriteFile(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A fresh folder for each test, removed afterwards; every store a test leaves
// open is closed first so that the process-wide slots start free.
class StoreTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (KeyedFile h = 0; h < kKeyedFileSlots; ++h) CloseKeyedFile(h);
  }
  std::string Path(const std::string& name) const { return scratch_.Path(name); }

  test_files::ScratchFolder scratch_{"vell-store"};
};

}  // namespace keyed_store_test

#endif  // VELL_LEXICON_STORE_TESTS_KEYED_STORE_TEST_UTIL_H_
