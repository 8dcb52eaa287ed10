// Records compiled from reading texts of several kinds (numbers, a verb with
// its case frame beside nouns, one span read as two parts of speech) hold
// together as a dictionary file gives them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/fuzz/sample_records.h"
#include "lexicon/dictionaries/tests/dict_record_fixture.h"

namespace {

class SampleRecordsTest : public dict_fixture::LexicalTablesTest {};

TEST_F(SampleRecordsTest, CompileToValidRecords) {
  const std::vector<std::vector<std::string>> records = sample_records::ReadingTexts();
  for (const std::vector<std::string>& texts : records) {
    dict_fixture::RecordBytes out;
    ASSERT_GT(dict_fixture::Compile("word", texts, &out), 0) << texts[0];
    std::string image = out.Image();
    EXPECT_EQ(0, ValidateDictRecord(out.record(), image.size())) << texts[0];
  }
}

}  // namespace
