// Fixtures of the entry text tests: the grammar and symbol tables, a user
// dictionary store in a scratch folder, and entry lines written in UTF-8 and
// handed to the parser and the writer in CP949.

#ifndef VELL_LEXICON_ENTRIES_TESTS_ENTRY_TEXT_FIXTURE_H_
#define VELL_LEXICON_ENTRIES_TESTS_ENTRY_TEXT_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/tests/dict_record_fixture.h"
#include "lexicon/entries/dict_entry_keys.h"
#include "lexicon/entries/dict_entry_writer.h"
#include "lexicon/entries/entry_format.h"
#include "lexicon/entries/entry_text.h"
#include "lexicon/store/keyed_store.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace entry_fixture {

using dict_fixture::Cp;
using text_encoding::Utf8;

// The open flags of a user dictionary: directory, unique keys, two files,
// stored keys returned; created with write-through.
inline constexpr uint32_t kUserDictFlags = 0x255;
inline constexpr uint32_t kCreateFlags = 0x8100;

// Grammar codes, symbols, and a scratch folder for stores.
class EntryTextTest : public dict_fixture::LexicalTablesTest {
 protected:
  void SetUp() override {
    dict_fixture::LexicalTablesTest::SetUp();
    writer_ = std::make_unique<DictEntryWriter>();
    InitDictEntryWriter(writer_.get());
  }
  void TearDown() override {
    for (KeyedFile h = 0; h < kKeyedFileSlots; ++h) CloseKeyedFile(h);
    dict_fixture::LexicalTablesTest::TearDown();
  }

  // A new user dictionary store named |name|.
  KeyedFile OpenStore(const std::string& name) {
    std::string data = scratch_.Path(name + ".udc");
    std::string key = scratch_.Path(name + ".key");
    return OpenKeyedFile(kUserDictFlags | kCreateFlags, data.c_str(), key.c_str(),
                         kDictKeyPageSize, DictKeyLength, CompareDictKeyTexts, 81920,
                         256000, 102400);
  }

  // Parses a UTF-8 line with the writer's memory.
  Status Parse(const std::string& utf8_line) {
    return ParseEntryLine(Cp(utf8_line.c_str()).c_str(), &writer_->parsed,
                          &writer_->lines, true, false);
  }

  // Parses and adds each line of a UTF-8 text; the status of each line.
  std::vector<Status> AddLines(KeyedFile handle, const std::string& utf8_text,
                               int mode = kEntryAddTextLine) {
    std::vector<Status> out;
    std::string text = Cp(utf8_text.c_str());
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at) + "\n";
      at = end + 1;
      Status st =
          ParseEntryLine(line.c_str(), &writer_->parsed, &writer_->lines, true, false);
      if (st == 0) st = AddParsedEntry(handle, writer_.get(), writer_->parsed, mode);
      out.push_back(st);
    }
    return out;
  }

  // The entry text of a headword (UTF-8 in and out).
  std::string Find(KeyedFile handle, const std::string& headword) {
    std::vector<char> out(8192);
    Status st =
        FindEntryText(handle, Cp(headword.c_str()).c_str(), out.size(), out.data());
    EXPECT_GE(st, 0);
    return Utf8(out.data());
  }

  // The record stored under a headword's key, read back whole.
  dict_fixture::RecordBytes StoredRecord(KeyedFile handle, const std::string& headword,
                                         DictKeyState* state) {
    dict_fixture::RecordBytes record;
    EXPECT_EQ(0, FindDictKey(handle, Cp(headword.c_str()).c_str(), state));
    if (state->found) {
      EXPECT_GT(ReadDictRecordAt(handle, state->value, record.bytes(), record.size()), 0);
    }
    return record;
  }

  test_files::ScratchFolder scratch_{"vell-entry"};
  std::unique_ptr<DictEntryWriter> writer_;
};

}  // namespace entry_fixture

#endif  // VELL_LEXICON_ENTRIES_TESTS_ENTRY_TEXT_FIXTURE_H_
