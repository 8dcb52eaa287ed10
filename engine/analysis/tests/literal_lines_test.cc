// Records that pass through as they stand (bylines, bug references) and
// capitalised words that the dictionary lacks read as names: the spans
// found, and what the whole engine makes of them.

#include "engine/analysis/literal_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/text/sentence_split.h"
#include "platform/text_encoding.h"

namespace {

std::vector<std::string> Spans(const std::string& text) {
  SegmentTable table = {};
  AddLiteralSegments(text.c_str(), &table);
  std::vector<std::string> spans;
  for (int i = 0; i < table.count; ++i) {
    EXPECT_EQ(kUnitTypeNoTranslation, table.entries[i].kind);
    spans.push_back(text.substr(table.entries[i].first,
                                table.entries[i].last - table.entries[i].first + 1));
  }
  return spans;
}

TEST(LiteralLines, SpansOfRecords) {
  struct Case {
    const char* text;
    std::vector<std::string> spans;
  };
  const Case cases[] = {
      // Bylines, whole.
      {" -- Joe Bloggs <joe@example.org>  Mon, 01 Jan 2024 12:00:00 +0100",
       {"-- Joe Bloggs <joe@example.org>  Mon, 01 Jan 2024 12:00:00 +0100"}},
      {"2021-06-02  Dmitry V. Levin  <ldv@example.org>",
       {"2021-06-02  Dmitry V. Levin  <ldv@example.org>"}},
      {"2006-04-08 07:46 Ann Lee <ann@example.org>",
       {"2006-04-08 07:46 Ann Lee <ann@example.org>"}},
      {"Signed-off-by: Jon Smith <jon@example.org>",
       {"Signed-off-by: Jon Smith <jon@example.org>"}},
      {"Jon TURNEY <jon.turney@example.org>", {"Jon TURNEY <jon.turney@example.org>"}},
      {"Ludwig van Beethoven <lvb@example.org>",
       {"Ludwig van Beethoven <lvb@example.org>"}},
      {"intrigeri <intrigeri@example.org>", {"intrigeri <intrigeri@example.org>"}},
      // Bug references inside a sentence, with their brackets.
      {"Fix the parser (Closes: #1234, #5678).", {"(Closes: #1234, #5678)"}},
      {"Fix the parser. closes: #12 and #13", {"closes: #12 and #13"}},
      {"Crash on start (LP: #99) and (Closes: #7)", {"(LP: #99)", "(Closes: #7)"}},
      // Prose: nothing.
      {"Write to Joe Bloggs <joe@example.org> if the program fails.", {}},
      {"-- Joe Bloggs, the maintainer", {}},
      {"The patch closes: nothing at all", {}},
      {"Closes: #", {}},
      {"Send mail to <joe@example.org>", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.spans, Spans(c.text));
  }
}

TEST(LiteralLines, KeepsTheCallersSegmentsAndItsRoom) {
  std::string text = "Fix it (Closes: #1).";
  SegmentTable table = {};
  table.count = 1;
  table.entries[0] = {5, 7, 18};  // the caller's segment covers the reference
  EXPECT_EQ(0, AddLiteralSegments(text.c_str(), &table));
  EXPECT_EQ(1, table.count);
  table.count = kMaxSegmentCount;
  table.entries[0] = {5, 0, 0};
  EXPECT_EQ(0, AddLiteralSegments("Fix it (Closes: #1).", &table));
  EXPECT_EQ(kMaxSegmentCount, table.count);
}

TEST(LiteralLines, RecordKeywords) {
  EXPECT_TRUE(IsRecordKeyword("Closes", 6));
  EXPECT_TRUE(IsRecordKeyword("(closes", 7));
  EXPECT_TRUE(IsRecordKeyword("LP", 2));
  EXPECT_TRUE(IsRecordKeyword("Signed-off-by", 13));
  EXPECT_TRUE(IsRecordKeyword("Acked-by", 8));
  EXPECT_FALSE(IsRecordKeyword("Note", 4));
  EXPECT_FALSE(IsRecordKeyword("-by", 3));
  EXPECT_FALSE(IsRecordKeyword("closed", 6));
}

// The sentence splitter keeps a record after its keyword's colon with the
// sentence; another colon still ends one.
TEST(LiteralLines, SplitterKeepsTheRecordWhole) {
  auto split = [](const char* lines) {
    std::string buffer = lines;
    buffer.resize(sentence_split::kWorkBufferSize);
    SplitSentences(nullptr, 0, nullptr);
    int32_t length = 0;
    EXPECT_EQ(
        0, SplitSentences(buffer.data(), static_cast<int32_t>(buffer.size()), &length));
    std::vector<std::string> pieces;
    std::string out(buffer.c_str());
    size_t at = 0;
    while (at < out.size()) {
      size_t nl = out.find('\n', at);
      if (nl == std::string::npos) nl = out.size();
      if (nl - at > 2) pieces.push_back(out.substr(at + 2, nl - at - 2));
      at = nl + 1;
    }
    return pieces;
  };
  EXPECT_EQ((std::vector<std::string>{"Fix the parser (Closes: #1234)"}),
            split("2Fix the parser (Closes: #1234)\n"));
  EXPECT_EQ((std::vector<std::string>{"Signed-off-by: Jon Smith <jon@example.org>"}),
            split("0Signed-off-by: Jon Smith <jon@example.org>\n"));
  EXPECT_EQ((std::vector<std::string>{"Note:", "read this first."}),
            split("0Note: read this first.\n"));
}

class LiteralTranslation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(0, EngInit(VELL_DATA_DIR)); }
  static void TearDownTestSuite() { EngEnd(); }

  static std::string Translate(const char* english) {
    std::string text = text_encoding::Cp949(english);
    char out[4096];
    Status s =
        EngTranslateSimple(0, text.c_str(), nullptr, sizeof out, out, nullptr, nullptr);
    if (s < 0) return "(status " + std::to_string(s) + ")";
    return text_encoding::Utf8(out);
  }
};

TEST_F(LiteralTranslation, BylinesPassThrough) {
  for (const char* line : {
           " -- Joe Bloggs <joe@example.org>  Mon, 01 Jan 2024 12:00:00 +0100",
           "-- Joe Bloggs <joe@example.org>  Mon, 01 Jan 2024 12:00:00 +0100",
           "2021-06-02  Dmitry V. Levin  <ldv@example.org>",
           "Signed-off-by: Jon Smith <jon@example.org>",
       }) {
    SCOPED_TRACE(line);
    std::string out = Translate(line);
    std::string expected = line;
    expected.erase(0, expected.find_first_not_of(' '));
    EXPECT_EQ(expected, out.substr(out.find_first_not_of(' ')));
  }
}

TEST_F(LiteralTranslation, BugReferenceStaysInTheTranslatedSentence) {
  std::string out = Translate("Fix the crash in the parser (Closes: #123456).");
  EXPECT_NE(std::string::npos, out.find("(Closes: #123456)")) << out;
  EXPECT_NE(std::string::npos, out.find("고쳐")) << out;
  EXPECT_EQ(std::string::npos, out.find("닫")) << out;
}

// A capitalised word that no dictionary holds, inside a sentence, is a name:
// it stands in Latin letters and takes the particle of its last sound, with
// or without the mode that folds every capital.
TEST_F(LiteralTranslation, UnknownCapitalisedWordIsAName) {
  struct Row {
    const char* english;
    const char* korean;
  };
  const Row rows[] = {
      {"I sent the file to Jorgensen.", "나는 파일을 Jorgensen에게 보냈다."},
      {"We met Hamm and Brandt.", "우리는 Hamm과 Brandt를 만났다."},
  };
  for (const char* mode : {"", "C"}) {
    EngSetMode(mode);
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(mode) + ": " + row.english);
      EXPECT_EQ(row.korean, Translate(row.english));
    }
  }
  EngSetMode("");
}

}  // namespace
