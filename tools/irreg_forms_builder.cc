// Builds the irregular-forms database of the registration of user words from
// the system dictionary's entry text.
//
//   irreg_forms_builder SYMBOL_FILE OUTPUT_DIR ENTRIES...
//
// A headword whose entry carries inflection codes that make other forms than
// the spelling rules would (go: went, gone; child: children; good: better,
// best; sheep: sheep) gets a line of OUTPUT_DIR/irreg.skd with its forms in
// the order of the registration's form fields, separated by tabs, and a key
// of OUTPUT_DIR/irreg.skx: the part-of-speech letter (N, V, A, D) and the
// headword (client/dictionary/entries/irregular_forms.h reads them).  Forms
// are made by the lexicon's own inflection from the entry's codes, so the
// registration proposes what the engine makes of the system dictionary's
// entry.  The first entry of a headword and part of speech wins; headwords of
// more than one word or more than 32 bytes are left out (the registration
// looks up a phrasal verb by its first word).  A bad line is reported as
// "FILE:LINE: reason" and nothing is written.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/dictionary/entries/irregular_forms.h"
#include "client/dictionary/files/dict_db_writer.h"
#include "lexicon/base/case_mode.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/sys_dict_build.h"
#include "lexicon/entries/entry_text.h"
#include "lexicon/inflection/english_inflection.h"
#include "platform/file_bytes.h"
#include "platform/text_encoding.h"
#include "tools/builder_io.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "irreg_forms_builder: %s\n", message.c_str());
  std::exit(1);
}

[[noreturn]] void FailAt(const std::string& file, int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, message.c_str());
  std::exit(1);
}

struct PosKind {
  const char* name;
  char letter;
  int type;
  int forms;
};

constexpr PosKind kKinds[] = {
    {"n", 'N', kInflectNoun, 1},      {"v", 'V', kInflectVerb, 4},
    {"vi", 'V', kInflectVerb, 4},     {"vt", 'V', kInflectVerb, 4},
    {"a", 'A', kInflectAdjective, 2}, {"adv", 'D', kInflectAdverb, 2},
};

// The forms of |word| from |codes| and |irregular| (empty: the rules); false
// when the codes do not make them.  A mark leaves its form empty.
bool Forms(const std::string& word, const PosKind& kind, const char* codes,
           const char* irregular, std::vector<std::string>* out) {
  out->clear();
  for (int form = 1; form <= kind.forms; ++form) {
    char buffer[600] = {};
    std::copy(word.begin(), word.end(), buffer);
    const Status result =
        InflectWord(buffer, sizeof buffer, kind.type, form, &codes, &irregular);
    if (result < 0) return false;
    out->push_back(result >= kInflectMarkBase ? std::string() : std::string(buffer));
  }
  return true;
}

std::string Folded(std::string key) {
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) Fail("usage: SYMBOL_FILE OUTPUT_DIR ENTRIES...");
  if (LoadSymbolTable(argv[1]) < 0) Fail(std::string("cannot load ") + argv[1]);
  const std::string output = argv[2];
  ScopedCaseMode exact(kCaseExact);

  // Folded key -> (key, line): the byte order of the folded keys is the
  // database's key order.
  std::map<std::string, std::pair<std::string, std::string>> lines;
  auto parsed = std::make_unique<ParsedEntry>();
  EntryLineMemory memory;
  for (int i = 3; i < argc; ++i) {
    const std::string path = argv[i];
    std::string text;
    if (!file_bytes::Read(path, &text)) Fail("cannot open " + path);
    ClearEntryLineMemory(&memory);
    std::istringstream in(text);
    std::string utf8;
    for (int number = 1; std::getline(in, utf8); ++number) {
      if (!utf8.empty() && utf8.back() == '\r') utf8.pop_back();
      std::string line;
      if (!text_encoding::Utf8ToCp949(utf8, &line).ok)
        FailAt(path, number, "not UTF-8 of a character that CP949 has");
      const Status st = ParseEntryLine(line.c_str(), parsed.get(), &memory, false, false);
      if (st == status::kEntryEmpty) continue;
      if (st < 0) FailAt(path, number, EntryStatusText(st));
      const std::string word = parsed->headword;
      if (parsed->inflection[0] == '\0' || word.empty() ||
          word.size() > irregular_forms::kMaxWord ||
          word.find_first_of(" \t") != std::string::npos)
        continue;
      const PosKind* kind = nullptr;
      for (const PosKind& k : kKinds)
        if (std::string(parsed->pos_name) == k.name) kind = &k;
      if (kind == nullptr) continue;
      std::vector<std::string> coded;
      std::vector<std::string> ruled;
      if (!Forms(word, *kind, parsed->inflection, parsed->irregular, &coded))
        FailAt(path, number, "the inflection codes make no forms");
      if (!Forms(word, *kind, "*", "", &ruled) || coded == ruled) continue;
      const std::string key = kind->letter + word;
      std::string forms;
      for (size_t f = 0; f < coded.size(); ++f) forms += (f ? "\t" : "") + coded[f];
      lines.emplace(Folded(key), std::make_pair(key, forms));
    }
  }
  FreeSymbolTable();

  std::string data;
  std::vector<DictDbWriterRecord> records;
  for (const auto& [folded, entry] : lines) {
    const std::string line = entry.second + "\n";
    DictDbWriterRecord record;
    record.record = entry.first + '\0';
    record.first = static_cast<uint32_t>(data.size());
    record.second = static_cast<uint32_t>(line.size());
    records.push_back(std::move(record));
    data += line;
  }
  const std::string index = output + "/" + irregular_forms::kIndexFile;
  if (builder_io::WriteOutput(output + "/" + irregular_forms::kDataFile, data) != 0)
    return 1;
  if (WriteDictDbFile(index + ".tmp", records, 256, false) != 0 ||
      std::rename((index + ".tmp").c_str(), index.c_str()) != 0) {
    std::remove((index + ".tmp").c_str());
    Fail("cannot write " + index);
  }
  std::printf("irreg_forms_builder: %zu words\n", records.size());
  return 0;
}
