// The word-editing entries as the server calls them, for the tests of
// engine/words: translate a text, find the word at a source position, list
// its equivalents, read the current translation back (all texts UTF-8).

#ifndef VELL_ENGINE_WORDS_TESTS_WORD_ENTRIES_H_
#define VELL_ENGINE_WORDS_TESTS_WORD_ENTRIES_H_

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace word_entries {

// The NUL-separated texts of an entry's output.
inline std::vector<std::string> Texts(const char* out, int32_t size) {
  std::vector<std::string> texts;
  for (int32_t at = 0; at < size;) {
    std::string t(out + at);
    texts.push_back(text_encoding::Utf8(t));
    at += static_cast<int32_t>(t.size()) + 1;
  }
  return texts;
}

// Starts the engine with the system dictionary and a writable dictionary of
// the running test's own, named "choice" in the lists, in |scratch|.
inline void StartWithChoiceDictionary(test_files::ScratchFolder& scratch) {
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  EngSetMode("KWP");
  DictNameRecord records[2] = {};
  records[0].kind = kDictKindSystem;
  records[1].kind = kDictKindWritable;
  std::string folder =
      scratch.Path(::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(folder);
  std::strncpy(records[1].path, (folder + "/choice").c_str(), sizeof records[1].path - 1);
  ASSERT_EQ(0, EngSetDictName(2, records));
}

inline std::string Translate(const std::string& text) {
  char out[1024];
  EXPECT_EQ(0, EngTranslateSimple(0, text_encoding::Cp949(text).c_str(), nullptr,
                                  sizeof out, out, nullptr, nullptr));
  return text_encoding::Utf8(out);
}

// The word number of the word at source position |position|.
inline int32_t WordAt(int32_t position) {
  int16_t spans[kEquivSpanValues];
  return EngGetEquiv(0, position, spans);
}

// GetWord's list; its status in *st.
inline std::vector<std::string> GetWord(int32_t word, Status* st) {
  char out[4096];
  int32_t size = sizeof out;
  *st = EngGetWord(word, &size, out, 0);
  return *st > 0 ? Texts(out, size) : std::vector<std::string>{};
}

inline std::string Current() {
  char out[1024];
  EXPECT_EQ(0, EngGetTrnTxt(sizeof out, out));
  return text_encoding::Utf8(out);
}

}  // namespace word_entries

#endif  // VELL_ENGINE_WORDS_TESTS_WORD_ENTRIES_H_
