// Tables of English sentences and the Korean the whole engine gives for
// them, over the built dictionary folder.  A test suite derives from
// SentenceRowsTest and checks its rows with ExpectRows.

#ifndef VELL_ENGINE_CONTROL_TESTS_SENTENCE_ROWS_H_
#define VELL_ENGINE_CONTROL_TESTS_SENTENCE_ROWS_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/control/engine_entry.h"
#include "platform/text_encoding.h"

struct SentenceRow {
  const char* english;
  const char* korean;
};

class SentenceRowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { started_ = EngInit(VELL_DATA_DIR); }
  static void TearDownTestSuite() { EngEnd(); }
  void SetUp() override { ASSERT_EQ(0, started_); }

  // The Korean of |english| in UTF-8, or "(status N)" when it fails.
  static std::string Translate(const char* english) {
    char out[4096];
    Status s = EngTranslateSimple(0, english, nullptr, sizeof out, out, nullptr, nullptr);
    if (s < 0) return "(status " + std::to_string(s) + ")";
    return text_encoding::Utf8(out);
  }

  static void ExpectRows(const SentenceRow* rows, size_t count) {
    for (size_t i = 0; i < count; ++i)
      EXPECT_EQ(rows[i].korean, Translate(rows[i].english)) << rows[i].english;
  }

  // Checks |rows| in the polite register with statements asked for (the mode
  // of software text), then starts the engine afresh in its default mode for
  // what follows.
  static void ExpectPoliteRows(const SentenceRow* rows, size_t count) {
    EngSetMode("CDI");
    ExpectRows(rows, count);
    EngEnd();
    EXPECT_EQ(0, EngInit(VELL_DATA_DIR));
  }

 private:
  static inline Status started_ = -1;
};

#endif  // VELL_ENGINE_CONTROL_TESTS_SENTENCE_ROWS_H_
