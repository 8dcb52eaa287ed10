// Opens arbitrary bytes as a user dictionary's files (see
// user_dict_fuzz_input.h) and as the learning dictionary's, lists the entries,
// looks words up as the look-up does and reads the records the keys refer
// to; the writable dictionary also takes a word and loses one.  Every outcome
// must be a status code.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/fuzz/user_dict_fuzz_input.h"
#include "lexicon/dictionaries/learn_dict.h"
#include "lexicon/dictionaries/user_dict_entries.h"
#include "lexicon/dictionaries/user_dict_list.h"
#include "lexicon/entries/dict_entry_keys.h"
#include "lexicon/entries/fuzz/fuzz_symbols.h"
#include "lexicon/lookup/learn_dict_lookup.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/store_key_search.h"
#include "lexicon/lookup/user_dict_lookup.h"
#include "platform/file_bytes.h"
#include "platform/process_scratch.h"

namespace {

// Limits the UserDictNextEntry calls made after the first entry.
constexpr int kMaxListed = 512;
// Shared by every look-up below: cases, a multi-word span, marker-like strings, a single letter
// and punctuation.
const char* const kWords[] = {"apple", "Apple pie",     "run",
                              "ran",   "##PELL_USR##",  "!!!!TOP!!!!",
                              "a",     "new york city", ","};

constexpr char kFuzzer[] = "fuzz_user_dict";

// The write result is ignored; a file that cannot be written just makes the open below fail.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  file_bytes::Write(path, bytes.data(), bytes.size());
}

// The same split input is used for the user dictionary (records extension udc) and the learning
// dictionary (ldc).
void WriteDict(const std::string& base, const char* records,
               const user_dict_fuzz::Files& files) {
  WriteFile(base + "." + records, files.data);
  WriteFile(base + ".key", files.key);
  WriteFile(base + ".dir", files.dir);
}

// Walks the listing while entries keep coming (status 1), at most kMaxListed steps after the
// first.
void List(KeyedFile handle) {
  char order[kListedHeadwordSize];
  static char out[16384];
  Status st = UserDictFirstEntry(handle, order, sizeof out, out);
  for (int n = 0; st == 1 && n < kMaxListed; ++n)
    st = UserDictNextEntry(handle, order, sizeof out, out);
}

// The look-up's search over every word, with the records its keys name.
void LookUp(KeyedFile handle, int32_t list_code) {
  // Static, so these large structures stay off the stack between inputs.
  static StoreKeySearch search;
  static DictKeyReference refs[kMaxKeyReferences];
  // The four spare bytes let the pointer be rounded up to a multiple of 4 and still leave
  // kDictRecordMaxBytes: an address ending in 1 moves up by 3.
  auto record = std::make_unique<uint8_t[]>(kDictRecordMaxBytes + 4);
  auto* scratch = reinterpret_cast<DictRecord*>(
      (reinterpret_cast<uintptr_t>(record.get()) + 3) & ~uintptr_t{3});
  for (const char* word : kWords) {
    auto length = static_cast<int32_t>(std::strlen(word));
    // The first word's length up to a blank, at least 1: "new york city" gives 3, "," gives 1.
    int32_t minimum = std::max<int32_t>(1, static_cast<int32_t>(std::strcspn(word, " ")));
    int32_t found = StoreKeyFirst(&search, handle, word, minimum, length, 0);
    // At most 16 further key steps per word, reading at most four references at each.
    for (int n = 0; found > 0 && n < 16; ++n) {
      int count = StoreKeyReferences(search, refs, kMaxKeyReferences);
      for (int i = 0; i < count && i < 4; ++i) {
        // A list code of 0 stands for the learning dictionary, whose records are read by position
        // alone.
        if (list_code != 0) {
          ReadUserDictRecord(list_code, refs[i].position, scratch, kDictRecordMaxBytes);
        } else {
          ReadLearnRecord(refs[i].position, scratch, kDictRecordMaxBytes);
        }
      }
      found = StoreKeyNext(&search, word, length);
    }
    char out[2048];
    UserDictGetEntry(handle, word, sizeof out, out);
  }
}

// The look-up's sources over every word.
void LookUpSources() {
  static Reading readings[64];
  for (const char* word : kWords) {
    ReadingList list;
    // The list is reset for each word, so readings from one word never carry into the next.
    InitReadingList(&list, readings, sizeof readings);
    auto length = static_cast<int32_t>(std::strlen(word));
    for (int32_t n = UserDictsMatchFirst(word, 1, length, 0); n > 0;
         n = UserDictsMatchNext(word, length, 0))
      UserDictsAddReadings(&list, 0, n, 0, 0x10);
    for (int32_t n = LearnDictMatchFirst(word, 1, length, 0, 0); n > 0;
         n = LearnDictMatchNext(word, length, 0)) {
      int32_t category = -1;
      LearnDictAddReadings(&list, 0, n, 0, 0, &category);
    }
  }
}

// Opens the same split input as the learning dictionary and runs the read paths before any write.
void LearnDict(const user_dict_fuzz::Files& files) {
  std::string base = process_scratch::Path(kFuzzer, "learn");
  WriteDict(base, "ldc", files);
  if (OpenLearnDict(base.c_str()) != 0) return;
  SetLearnFlags(kLearnTranslations | kLearnPartsOfSpeech);
  LookUp(LearnDictStoreHandle(), 0);
  LookUpSources();
  // A reading with a category and a weight is built as the context for GetLearntEquiv on each
  // word.
  DictReading current = {};
  std::strcpy(current.category, "nous");
  current.weight = '+';
  for (const char* word : kWords) {
    int32_t flags = 0;
    uint8_t classes[2];
    GetLearntEquiv(128, word, &current, &flags, classes);
    int32_t category = 0;
    GetLearntHinShi(word, &category);
  }
  // The writes come after the reads, so the reads see the input's own bytes.
  LearnHinShi("apple", 5);
  DelLearnEntries("run");
  CloseLearnDict();
  // The flags are cleared so the next input starts with learning off.
  SetLearnFlags(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  fuzz_symbols::Load(kFuzzer);
  user_dict_fuzz::Files files = user_dict_fuzz::SplitInput(input, size);
  std::string base = process_scratch::Path(kFuzzer, "user");

  WriteDict(base, "udc", files);
  // Kind detection runs on its own; the open that follows also goes on for an old-format
  // dictionary.
  GetUserDictKind(base.c_str());
  Status st = AddReferenceUserDict(base.c_str(), 1, 1);
  if (st >= 0 || st == status::kOldUserDict) {
    KeyedFile h = UserDictHandleAt(kUserDictCodeBit);
    List(h);
    LookUp(h, kUserDictCodeBit);
    LookUpSources();
    char label[256];
    GetUserDictLabel(kUserDictCodeBit, sizeof label, label);
  }
  // The reference dictionary is closed before its files are rewritten for the writable open.
  CloseUserDicts();

  // The files are written afresh so the writable open starts again from the input's bytes.
  WriteDict(base, "udc", files);
  st = AddWritableUserDict(base.c_str(), 1, 0, 1);
  if (st >= 0 || st == status::kOldUserDict) {
    KeyedFile h = WritableUserDictHandle();
    // A word is added and then both words are deleted before the listing runs.
    UserDictAddEntries(h, "apple:x\nrun(v):y\n");
    UserDictDeleteEntry(h, "run");
    UserDictDeleteEntry(h, "apple");
    List(h);
  }
  CloseUserDicts();

  LearnDict(files);
  return 0;
}
