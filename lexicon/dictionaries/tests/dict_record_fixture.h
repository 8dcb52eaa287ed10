// Fixtures of the dictionary record tests: the grammar and symbol tables that
// the entry compiler reads, records compiled from reading texts or laid out
// part by part, and system dictionary record files.

#ifndef VELL_LEXICON_DICTIONARIES_TESTS_DICT_RECORD_FIXTURE_H_
#define VELL_LEXICON_DICTIONARIES_TESTS_DICT_RECORD_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/token_readings.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace dict_fixture {

inline std::string Cp(const char* utf8) { return text_encoding::Cp949(utf8); }

// Symbols of the fixture, in byte order as the symbol file wants them.
inline constexpr const char* kSymbols =
    "DIGIT 30\nHUMAN 7\nMATTER 9\nNUMBER 12\nUNIT 20\nin 502\nof 501\n";

// A file of this test, named after it so that tests may run side by side.
inline std::string TestFile(const std::string& suffix) {
  return ::testing::TempDir() + "dict_record_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix;
}

using test_files::WriteFile;

inline std::string GrammarBase() { return VELL_DATA_DIR "/sys/grammar"; }

// Loads the built grammar codes and the fixture's symbols.
class LexicalTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, LoadGrammarCodes(GrammarBase().c_str()));
    symbols_ = TestFile(".ft");
    WriteFile(symbols_, kSymbols);
    ASSERT_EQ(0, LoadSymbolTable(symbols_.c_str()));
  }
  void TearDown() override {
    FreeSymbolTable();
    FreeGrammarCodes();
    std::remove(symbols_.c_str());
  }
  std::string symbols_;
};

// A 4-byte aligned record buffer.
class RecordBytes {
 public:
  explicit RecordBytes(size_t bytes = kDictRecordMaxBytes) : words_((bytes + 3) / 4, 0) {}
  DictRecord* record() { return reinterpret_cast<DictRecord*>(words_.data()); }
  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(words_.data()); }
  uint8_t* body() { return bytes() + kDictRecordHeaderSize; }
  size_t size() const { return words_.size() * 4; }
  // The record's bytes as a file or a seed holds them.
  std::string Image() {
    return std::string(reinterpret_cast<const char*>(bytes()),
                       DictRecordBytes(*record()));
  }

 private:
  std::vector<uint32_t> words_;
};

// Compiles reading texts (UTF-8, converted) into |out|; the record's size.
inline Status Compile(const std::string& span, const std::vector<std::string>& texts,
                      RecordBytes* out, int16_t* reading_of_entry = nullptr,
                      int32_t source_value = 'N') {
  std::vector<std::string> cp;
  std::vector<const char*> pointers;
  for (const auto& t : texts) cp.push_back(Cp(t.c_str()));
  for (const auto& t : cp) pointers.push_back(t.c_str());
  return CompileEntriesToRecord(Cp(span.c_str()).c_str(), source_value, pointers.data(),
                                static_cast<int32_t>(pointers.size()), out->record(),
                                static_cast<uint32_t>(out->size()), reading_of_entry);
}

// A record laid out from its parts; offsets are filled in.
struct RecordParts {
  std::vector<DictHead> heads;
  std::vector<DictReading> readings;
  std::vector<DictFeatureItem> items;
  std::vector<int16_t> codes;
  std::string texts;

  // Appends a text (CP949 bytes) and gives its offset.
  int16_t Text(const std::string& bytes) {
    auto at = static_cast<int16_t>(texts.size());
    texts += bytes;
    texts += '\0';
    return at;
  }

  // Copies a part's bytes; an empty part has no data to copy from.
  template <typename T>
  static void Put(uint8_t* to, const std::vector<T>& rows) {
    if (!rows.empty()) std::memcpy(to, rows.data(), rows.size() * sizeof(T));
  }

  void LayOut(RecordBytes* out) const {
    int32_t at = static_cast<int32_t>(heads.size() * sizeof(DictHead));
    DictRecord* r = out->record();
    std::memset(out->bytes(), 0, out->size());
    Put(out->body(), heads);
    r->readingsOffset = static_cast<int16_t>(at);
    Put(out->body() + at, readings);
    at += static_cast<int32_t>(readings.size() * sizeof(DictReading));
    r->featuresOffset = static_cast<int16_t>(at);
    Put(out->body() + at, items);
    at += static_cast<int32_t>(items.size() * sizeof(DictFeatureItem));
    r->codesOffset = static_cast<int16_t>(at);
    Put(out->body() + at, codes);
    at += static_cast<int32_t>(codes.size() * sizeof(int16_t));
    r->textsOffset = static_cast<int16_t>(at);
    std::memcpy(out->body() + at, texts.data(), texts.size());
    at += static_cast<int32_t>(texts.size());
    r->length = static_cast<int16_t>(at);
    r->headCount = static_cast<uint8_t>(heads.size());
    r->readingCount = static_cast<uint8_t>(readings.size());
    r->featureCount = static_cast<uint8_t>(items.size());
    r->codeCount = static_cast<uint8_t>(codes.size());
  }
};

// A system dictionary record file: the header with the stamp, then the
// records; |offsets| gets where each record starts.
inline std::string RecordFile(const std::vector<std::string>& records,
                              std::vector<int32_t>* offsets = nullptr,
                              const char* date = "99-02-01",
                              const char* time = "00:00:00") {
  std::string file(24, '\0');
  std::memcpy(&file[0], date, 8);
  std::memcpy(&file[8], time, 8);
  for (const auto& r : records) {
    if (offsets != nullptr) offsets->push_back(static_cast<int32_t>(file.size()));
    file += r;
  }
  return file;
}

// The codes of a section as names: symbols by name, quoted words in quotes.
inline std::vector<std::string> CodeNames(const DictRecordSections& s, int first, int n) {
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) {
    int16_t code = s.codes[first + i];
    if (IsTextCode(code)) {
      names.push_back("\"" + text_encoding::Utf8(s.texts - code) + "\"");
    } else {
      names.push_back(CodeToSymbol(code));
    }
  }
  return names;
}

}  // namespace dict_fixture

#endif  // VELL_LEXICON_DICTIONARIES_TESTS_DICT_RECORD_FIXTURE_H_
