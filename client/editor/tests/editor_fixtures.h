// What the editor model's tests share: cell strings from text, a store's
// document as text, word lists, and work files in a private test folder.

#ifndef VELL_CLIENT_EDITOR_TESTS_EDITOR_FIXTURES_H_
#define VELL_CLIENT_EDITOR_TESTS_EDITOR_FIXTURES_H_

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "client/editor/model/cell_string.h"
#include "client/editor/model/text_store.h"
#include "client/editor/model/work_file.h"
#include "platform/text_encoding.h"

namespace editor_fixtures {

// A string with attribute and user cells holding the CP949 |text|.
inline CellString Cells(const std::string& text) {
  CellString cells(0, kCellFlagsMask);
  cells.SetCellStringText(text.c_str());
  return cells;
}

inline std::string SideText(const TextStore& store, uint32_t n, uint16_t side) {
  CellString cells;
  if (store.GetSentenceCells(n, &cells, side) < 0) return "<none>";
  return cells.CellStringToText();
}

// Every sentence as "source|translation".
inline std::vector<std::string> Document(const TextStore& store) {
  std::vector<std::string> sentences;
  for (uint32_t n = 1; n <= store.GetSentenceCount(); ++n) {
    sentences.push_back(SideText(store, n, 0) +
                        (store.bilingual() ? "|" + SideText(store, n, 1) : ""));
  }
  return sentences;
}

// Every sentence as "source|translation" in UTF-8, both sides always (the
// window tests compare with text typed in the source).
inline std::vector<std::string> DocumentUtf8(const TextStore& store) {
  std::vector<std::string> sentences;
  for (uint32_t n = 1; n <= store.GetSentenceCount(); ++n) {
    CellString source;
    CellString translation;
    store.GetSentenceCells(n, &source, 0);
    store.GetSentenceCells(n, &translation, 1);
    sentences.push_back(text_encoding::Utf8(source.CellStringToText()) + "|" +
                        text_encoding::Utf8(translation.CellStringToText()));
  }
  return sentences;
}

// A stored word list of |count| words "*w1" ... (the flag character first).
inline std::vector<uint8_t> WordList(int count, const std::string& stem = "w") {
  std::vector<uint8_t> list(2 + 2 * static_cast<size_t>(count));
  list[0] = static_cast<uint8_t>(count);
  list[1] = static_cast<uint8_t>(count >> 8);
  for (int k = 1; k <= count; ++k) {
    const std::string word = "*" + stem + std::to_string(k);
    list[2 * k] = static_cast<uint8_t>(word.size());
    list[2 * k + 1] = static_cast<uint8_t>(word.size() >> 8);
    list.insert(list.end(), word.begin(), word.end());
    list.push_back(0);
  }
  return list;
}

// The folder the tests' work files go under, one per test process.
inline std::string TestWorkBase() {
  return (std::filesystem::temp_directory_path() /
          ("editor-tests-" + std::to_string(::getpid())))
      .string();
}

// Work files go under the test folder from now on (removed at exit).
inline void UseTestWorkFolder() {
  static const bool set = [] {
    SetWorkFileFolder(TestWorkBase().c_str());
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(TestWorkBase(), ignored);
    });
    return true;
  }();
  (void)set;
}

// A work file under the test folder.
inline WorkFile* PrivateWorkFile(uint32_t number, bool withChunkIndex) {
  UseTestWorkFolder();
  return WorkFileCreate(number, withChunkIndex);
}

}  // namespace editor_fixtures

#endif  // VELL_CLIENT_EDITOR_TESTS_EDITOR_FIXTURES_H_
