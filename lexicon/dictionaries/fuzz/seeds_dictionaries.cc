// Seeds of the dictionaries' fuzz targets, each checked first as the target
// takes it.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/fuzz/sample_records.h"
#include "lexicon/dictionaries/fuzz/user_dict_fuzz_input.h"
#include "lexicon/dictionaries/learn_dict.h"
#include "lexicon/dictionaries/sys_dict_build.h"
#include "lexicon/dictionaries/user_dict_entries.h"
#include "lexicon/dictionaries/user_dict_files.h"
#include "lexicon/dictionaries/user_dict_list.h"
#include "lexicon/fuzz/seeds.h"
#include "lexicon/lookup/token_readings.h"
#include "platform/file_bytes.h"
#include "platform/fuzz_seeds.h"
#include "platform/process_scratch.h"
#include "platform/text_encoding.h"

namespace lexicon_seeds {

// Records compiled from reading texts, each valid.
bool WriteDictRecords(const std::filesystem::path& folder) {
  // The lexical tables must be loaded before reading texts can compile.
  if (!LoadLexicalTables()) return false;
  const std::vector<std::vector<std::string>> records = sample_records::ReadingTexts();
  // Heap-allocated because a record buffer is sized for the largest record.
  auto buffer = std::make_unique<DictRecordBuffer>();
  auto* record = reinterpret_cast<DictRecord*>(buffer->bytes);
  bool ok = true;
  for (size_t i = 0; i < records.size(); ++i) {
    std::vector<std::string> texts;
    std::vector<const char*> pointers;
    // All texts are converted before any pointer is taken, so no later push_back can move a string
    // that a pointer still refers to.
    for (const std::string& t : records[i]) texts.push_back(text_encoding::Cp949(t));
    for (const std::string& t : texts) pointers.push_back(t.c_str());
    Status size = CompileEntriesToRecord("word", 'N', pointers.data(),
                                         static_cast<int32_t>(pointers.size()), record,
                                         sizeof buffer->bytes, nullptr);
    // A record that does not compile or validate is reported and skipped; the rest are still
    // written.
    if (!fuzz_seeds::Check(
            size > 0 && ValidateDictRecord(record, DictRecordBytes(*record)) == 0,
            "the record does not compile whole: " + records[i][0])) {
      ok = false;
      continue;
    }
    // Writes the rounded length with its zero padding, the form ValidateDictRecord was given.
    ok &= fuzz_seeds::Write(folder / ("record_" + std::to_string(i)),
                            std::string(reinterpret_cast<const char*>(buffer->bytes),
                                        DictRecordBytes(*record)));
  }
  return ok;
}

// The sections of the sample entry file, the runs of lines between the
// "| ----" headings, each checked to build.  Its nouns name the semantic
// categories of the built symbol table (HUMAN, ANIMAL, VEHICLE ...), which
// stands in for the few loaded before.
bool WriteSysDictSections(const std::filesystem::path& folder) {
  if (!LoadLexicalTables()) return false;
  // The smaller table loaded by LoadLexicalTables is replaced with the full built symbol table
  // that the sample nouns refer to.
  FreeSymbolTable();
  if (!fuzz_seeds::Check(LoadSymbolTable(VELL_DATA_DIR "/sys/sys.ft") == 0,
                         "cannot load " VELL_DATA_DIR "/sys/sys.ft"))
    return false;
  std::ifstream in(VELL_SOURCE_DIR "/data/system_dictionary/entries.txt");
  // Lines before the first heading form section 0; each heading line starts a new section and is
  // kept in it.
  std::vector<std::string> sections(1);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("| ----", 0) == 0) sections.emplace_back();
    sections.back() += line + "\n";
  }
  // A file with no heading would give only the leading section, so it is treated as unusable.
  if (!fuzz_seeds::Check(sections.size() > 1, "the sample entry file has no sections"))
    return false;
  // Every section builds to the same base, each build replacing the last one's files.
  std::string base = process_scratch::Path("lexicon_fuzz_seeds", "sys");
  bool ok = true;
  for (size_t i = 0; i < sections.size(); ++i) {
    std::vector<SysDictBuildProblem> problems;
    // Because of the &&, a section is written as a seed only when it builds with no problem.
    ok &=
        fuzz_seeds::Check(BuildSysDictFromEntryText(sections[i], base.c_str(),
                                                    "99-02-01 00:00:00", &problems) == 0,
                          "section " + std::to_string(i) + " does not build: " +
                              (problems.empty() ? sections[i] : problems[0].message)) &&
        fuzz_seeds::Write(folder / ("section_" + std::to_string(i)), sections[i]);
  }
  return ok;
}

}  // namespace lexicon_seeds

namespace lexicon_seeds {

namespace {

// The three files of a dictionary at |base| in one input of the user
// dictionary fuzzer.
bool WriteUserDictSeed(const std::string& base, const char* records,
                       const std::filesystem::path& to) {
  // All three files must read before anything is joined; one missing file fails the seed.
  std::string key, dir, data;
  if (!fuzz_seeds::Check(file_bytes::Read(base + ".key", &key) &&
                             file_bytes::Read(base + ".dir", &dir) &&
                             file_bytes::Read(base + "." + records, &data),
                         "cannot read the files of " + base))
    return false;
  return fuzz_seeds::Write(to, user_dict_fuzz::JoinInput(key, dir, data));
}

}  // namespace

// A user dictionary and a learning dictionary, each as its three files in one
// input.
bool WriteUserDicts(const std::filesystem::path& folder) {
  if (!LoadLexicalTables()) return false;
  std::string user = process_scratch::Path("lexicon_fuzz_seeds", "user");
  std::string learn = process_scratch::Path("lexicon_fuzz_seeds", "learn");
  // The list and learn flags are cleared so the dictionaries are made from a known state.
  ClearUserDictList();
  SetLearnFlags(0);
  bool ok = fuzz_seeds::Check(AddWritableUserDict(user.c_str(), 0, 1, 1) == 0,
                              "cannot make the user dictionary");
  if (ok) {
    KeyedFile h = WritableUserDictHandle();
    // The entries are converted to CP949, the encoding the dictionary stores, before they are
    // added.
    ok = fuzz_seeds::Check(
        UserDictAddEntries(h,
                           text_encoding::Cp949("apple:사과\n"
                                                "apple pie:사과 파이\n"
                                                "box(n,*):상자\n"
                                                "run(v):달리다\n"
                                                "run(n):달리기\n"
                                                "put(vt):놓다::[ON<HUMAN>][P(in)N]{에}\n"
                                                "new york city:뉴욕시\n")
                               .c_str()) == 0 &&
            WriteMarkerText(h, kDescriptionMarker, "seed") == 0,
        "cannot fill the user dictionary");
    // The three markers and the six headwords.
    int entries = 0;
    // The listing buffers are sized for these short entries only.
    std::vector<char> order(kListedHeadwordSize), out(8192);
    for (Status st = UserDictFirstEntry(h, order.data(), static_cast<int32_t>(out.size()),
                                        out.data());
         st == 1; st = UserDictNextEntry(h, order.data(),
                                         static_cast<int32_t>(out.size()), out.data()))
      ++entries;
    // The count covers markers as well as headwords, so it checks both the additions and the
    // marker write.
    ok &=
        fuzz_seeds::Check(entries == 9, "the user dictionary lists " +
                                            std::to_string(entries) + " entries, not 9");
  }
  // The dictionary is closed before its files are read; the seed is written only when the close,
  // the fill and the count all succeeded.
  ok &= fuzz_seeds::Check(CloseUserDicts() == 0, "cannot close the user dictionary") &&
        ok && WriteUserDictSeed(user, "udc", folder / "user_dict");

  // Opening a learning dictionary that is not there yet makes it, so it starts empty.
  bool learned = fuzz_seeds::Check(OpenLearnDict(learn.c_str()) == 0,
                                   "cannot make the learning dictionary");
  if (learned) {
    SetLearnFlags(kLearnTranslations | kLearnPartsOfSpeech);
    // Each call should return 1 for a part of speech learned; the flags must be on first.
    learned =
        fuzz_seeds::Check(LearnHinShi("run", 5) == 1 && LearnHinShi("apple", 6) == 1,
                          "the learning dictionary learns no part of speech");
    // The close runs even after a failed learn, so the files are released either way.
    learned &=
        fuzz_seeds::Check(CloseLearnDict() == 0, "cannot close the learning dictionary");
    SetLearnFlags(0);
  }
  // The learning seed is written only when learning succeeded; the user dictionary's result still
  // counts toward the return.
  return learned && WriteUserDictSeed(learn, "ldc", folder / "learn_dict") && ok;
}

}  // namespace lexicon_seeds
