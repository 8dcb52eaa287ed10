// Writes a few compiled records as the seed corpus of the record fuzzer.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/tests/dict_record_fixture.h"
#include "platform/tests/test_files.h"

namespace {

// The fixture provides the loaded lexical tables that Compile needs.
class FuzzSeedsTest : public dict_fixture::LexicalTablesTest {};

TEST_F(FuzzSeedsTest, WritesValidRecordsAsSeeds) {
  const std::vector<std::vector<std::string>> records = {
      {"+numc:::: {12}"},
      {"+numc:::DIGIT: {열둘} [-N<UNIT,NUMBER>]", "+numc:::: {열둘} [=A]{의} [-N]"},
      {" vt1p:::\"paper\",HUMAN:VHSS{예약하다;잡다} [O(\"seat\",of)N<+HUMAN>:!]{을} "
       "([P(in)N]{에})",
       " nouc:::MATTER: {책}", " noun:::MATTER: {서적}"},
      {" pre:::: {안에} [-N]", " npr:::: {안에} [-V]"},
  };
  // The seeds go into a folder named after the record fuzzer.
  std::filesystem::path dir = test_files::FuzzSeedFolder("fuzz_dict_record");
  for (size_t i = 0; i < records.size(); ++i) {
    dict_fixture::RecordBytes out;
    // Every record has the headword "word"; only the reading lines differ among them.
    ASSERT_GT(dict_fixture::Compile("word", records[i], &out), 0);
    // The full byte image is validated against its own size, so every seed written is a record the
    // validator accepts.
    std::string image = out.Image();
    ASSERT_EQ(0, ValidateDictRecord(out.record(), image.size()));
    // Seeds are named record_0, record_1, and so on, in the order of the list.
    test_files::WriteFile(dir / ("record_" + std::to_string(i)), image);
  }
}

}  // namespace
