// Bringing a translated sentence into line with an edit: the span lists of
// the stored state, the choice between replaying the scripts and rebuilding a
// one-unit state, and the states that come out of them.

#include "engine/learning/correction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "platform/little_endian.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

constexpr char kSource[] = "I love you.";

class CorrectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
    char out[256];
    ASSERT_EQ(0,
              EngTranslateSimple(0, kSource, nullptr, sizeof out, out, nullptr, nullptr));
    translation_ = out;
    ASSERT_EQ("나는 너를 사랑한다.", Utf8(translation_));
    ASSERT_GE(EngGetLearnLists(&source_, &output_, &source_spans_, &output_spans_), 0);
  }
  void TearDown() override { EngEnd(); }

  // Scripts that keep every span where it is.
  static std::unique_ptr<LearnEditScript> Kept(const LearnSpanList& spans) {
    auto script = std::make_unique<LearnEditScript>();
    script->count = spans.count;
    for (int32_t k = 0; k < spans.count; ++k) {
      script->records[k] = {spans.spans[k].start, kEditKept, spans.spans[k].start,
                            spans.spans[k].length};
    }
    return script;
  }

  // The word and item counts of the current state.
  static std::pair<int, int> Counts() {
    std::vector<uint8_t> info(kMaxUnitInfo);
    uint8_t a[200], b[200];
    EXPECT_GT(EngGetInfo(info.data(), kMaxUnitInfo, a, b), 0);
    return {little_endian::LoadI16(&info[2]), little_endian::LoadI16(&info[4])};
  }

  std::string Current() {
    char out[256];
    EXPECT_EQ(0, EngGetTrnTxt(sizeof out, out));
    return Utf8(out);
  }

  std::string translation_;
  const char* source_ = nullptr;
  const char* output_ = nullptr;
  LearnSpanList source_spans_ = {};
  LearnSpanList output_spans_ = {};
};

TEST_F(CorrectionTest, TheSpanListsAreTheWordsAndItemsInOrder) {
  EXPECT_STREQ(kSource, source_);
  EXPECT_EQ(translation_, output_);
  ASSERT_GE(source_spans_.count, 3);
  for (int32_t k = 1; k < source_spans_.count; ++k)
    EXPECT_LT(source_spans_.spans[k - 1].start, source_spans_.spans[k].start);
  EXPECT_EQ(0, source_spans_.spans[0].start);
  EXPECT_EQ(1, source_spans_.spans[0].length);
  ASSERT_GE(output_spans_.count, 3);
  for (int32_t k = 1; k < output_spans_.count; ++k)
    EXPECT_LE(output_spans_.spans[k - 1].start, output_spans_.spans[k].start);
}

TEST_F(CorrectionTest, TheScriptsDecideBetweenReplayAndRebuild) {
  auto source = Kept(source_spans_);
  auto output = Kept(output_spans_);
  EXPECT_EQ(0, ClassifyEditScripts(*source, *output, nullptr, translation_.c_str()));

  // New text in the translation that no item kept: rebuilt with the scripts.
  auto inserted = Kept(output_spans_);
  inserted->records[1].operation = kEditInserted;
  EXPECT_EQ(1, ClassifyEditScripts(*source, *inserted, nullptr, translation_.c_str()));
  // ... unless the first record already covers the whole translation.
  inserted->records[0] = {0, kEditChanged, 0, static_cast<int16_t>(translation_.size())};
  EXPECT_EQ(-1, ClassifyEditScripts(*source, *inserted, nullptr, translation_.c_str()));

  // A deleted source word: replayed.
  auto deleted = Kept(source_spans_);
  deleted->records[1] = {deleted->records[1].old_start, kEditDeleted, 0, 0};
  EXPECT_EQ(0, ClassifyEditScripts(*deleted, *output, nullptr, translation_.c_str()));

  // A source span that crosses a segment of the table: rebuilt without words.
  SegmentTable table = {};
  table.count = 1;
  table.entries[0] = {0, 1, 4};  // from the blank before "love" to its "v"
  EXPECT_EQ(-1, ClassifyEditScripts(*source, *output, &table, translation_.c_str()));
}

TEST_F(CorrectionTest, AnUnchangedTextReplaysToTheSameState) {
  std::pair<int, int> before = Counts();
  auto source = Kept(source_spans_);
  auto output = Kept(output_spans_);
  ASSERT_EQ(0, EngReplayEdits(0, kSource, translation_.c_str(), nullptr, source.get(),
                              output.get(), nullptr));
  EXPECT_EQ(before, Counts());
  EXPECT_EQ("나는 너를 사랑한다.", Current());
  EXPECT_EQ(status::kBadArgument, EngReplayEdits(0, nullptr, "x", nullptr, source.get(),
                                                 output.get(), nullptr));
}

TEST_F(CorrectionTest, ARebuildWithoutScriptsLeavesOneUnitWithoutWords) {
  auto source = Kept(source_spans_);
  auto output = Kept(output_spans_);
  output->records[0] = {0, kEditChanged, 0, 30};
  output->records[1].operation = kEditInserted;
  std::string edited = Cp949("나는 당신을 정말 사랑한다.");
  ASSERT_EQ(0, EngReplayEdits(1, kSource, edited.c_str(), nullptr, source.get(),
                              output.get(), nullptr));
  EXPECT_EQ(0, Counts().first);
  EXPECT_EQ(0, Counts().second);
  EXPECT_EQ("나는 당신을 정말 사랑한다.", Current());
}

TEST_F(CorrectionTest, ACorrectedWordKeepsTheOthersInPlace) {
  std::pair<int, int> before = Counts();
  std::string edited = Cp949("나는 당신을 사랑한다.");
  ASSERT_EQ(0, LearnFromCorrection(kSource, edited.c_str(), nullptr, nullptr));
  EXPECT_EQ("나는 당신을 사랑한다.", Current());
  // Replayed, not rebuilt: the words are still there.
  EXPECT_EQ(before.first, Counts().first);
  // The word whose translation was rewritten waits to be learnt.
  EXPECT_EQ(1, PendingCorrections());
}

}  // namespace
