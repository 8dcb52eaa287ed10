// Parses arbitrary bytes as an entry line.  A line that parses and makes a
// record must give a record that holds together; that record written back as
// text must parse again, and the record it makes must be written back as the
// same text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/entries/dict_entry_writer.h"
#include "lexicon/entries/entry_format.h"
#include "lexicon/entries/entry_text.h"
#include "lexicon/entries/fuzz/fuzz_symbols.h"

namespace {

constexpr size_t kMaxInput = 2048;
constexpr size_t kTextSize = 16384;

// Parses the lines of |text| into a fresh writer and writes the record back
// into |out|.  False when a line does not parse or the entry makes no record;
// aborts when the record does not hold together.
bool RecordText(const char* text, DictEntryWriter* writer, std::string* out) {
  InitDictEntryWriter(writer);
  std::string rest = text;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string line = rest.substr(0, end == std::string::npos ? rest.size() : end + 1);
    rest.erase(0, line.size());
    if (ParseEntryLine(line.c_str(), &writer->parsed, &writer->lines, true, false) != 0)
      return false;
    if (AddParsedEntry(-1, writer, writer->parsed, kEntryAddOneLine) != 0) return false;
  }
  Status size = MergeDictEntry(-1, writer, writer->record, sizeof writer->record);
  if (size < 0) return false;
  if (ValidateDictRecord(writer->record, static_cast<size_t>(size)) != 0) std::abort();
  DictRecordSections s;
  if (SplitDictRecord(reinterpret_cast<DictRecord*>(writer->record), &s) != 0)
    std::abort();
  static char lines[kTextSize];
  size_t position = 0;
  EntryFormatCursor cursor = {0};
  Status st = FormatEntryRecord(s, -1, sizeof lines, lines, &position, &cursor, true);
  if (st == status::kNoRoom) return false;
  if (st <= 0) std::abort();  // the first sense of a line is always written
  if (std::strlen(lines) != position) std::abort();
  *out = lines;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  fuzz_symbols::Load("fuzz_entry_line");
  static auto* writer = new DictEntryWriter;
  std::string line(reinterpret_cast<const char*>(data), size);
  line = line.substr(0, line.find('\0'));
  // One line: a continuation line would need the line before it.
  line = line.substr(0, line.find('\n'));

  std::string first;
  if (!RecordText(line.c_str(), writer, &first)) return 0;
  std::string second;
  if (!RecordText(first.c_str(), writer, &second)) {
    std::fprintf(stderr, "written text does not parse back:\n%s", first.c_str());
    std::abort();
  }
  if (first != second) {
    std::fprintf(stderr, "written text changes:\n%s%s", first.c_str(), second.c_str());
    std::abort();
  }
  return 0;
}
