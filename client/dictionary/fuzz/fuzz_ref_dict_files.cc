// Reads damaged reference dictionaries: an index (a DictDb file) and a data
// file, either raw bytes of the input or a small valid dictionary with bytes
// of it overwritten, then finds, walks and reads entries both ways, through
// the English or the Korean reader.  Every failure must be a status; nothing
// may read outside a buffer.
//
// Input: bit 0 of byte 0 chooses the form, bit 1 the reader.  Raw: bytes 1-2
// are the index's length, the index follows, the data file is the rest.
// Patched: the rest is patches of three bytes (a 16-bit place in the index
// and data bytes together, a byte).

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/dictionary/files/ref_dict_file.h"
#include "client/dictionary/files/ref_dict_writer.h"
#include "platform/file_bytes.h"

namespace {

struct ValidFiles {
  std::string index_eng, data_eng, index_dbcs, data_dbcs;
};

// A folder of the run's own, removed when the run ends.
struct RunFolder {
  std::string path;
  RunFolder() {
    char name[] = "/tmp/fuzz_ref_dict_XXXXXX";
    const char* made = mkdtemp(name);
    path = made != nullptr ? made : "";
  }
  ~RunFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

std::string Folder() {
  static const RunFolder folder;
  return folder.path;
}

const ValidFiles& Valid() {
  static const ValidFiles files = [] {
    ValidFiles f;
    std::string message;
    RefDictWriter eng(RefDictWriter::kEnglish);
    eng.info().name = "fuzz";
    for (const char* word : {"apple", "lead", "lead", "run", "walk", "zebra"})
      eng.Add({word, {{10, "x"}, {15, "y"}, {50, "z"}}});
    eng.Write(Folder() + "/seed", 2, false, &message);
    RefDictWriter dbcs(RefDictWriter::kDoubleByte);
    for (const char* word : {"\xB0\xA1", "\xB3\xAA \xB6\xF3", "\xB4\xD9"})
      dbcs.Add({word, {{10, "run"}, {80, "A"}}});
    dbcs.Write(Folder() + "/seed", 2, true, &message);
    file_bytes::Read(Folder() + "/seed.ewx", &f.index_eng);
    file_bytes::Read(Folder() + "/seed.ewd", &f.data_eng);
    file_bytes::Read(Folder() + "/seed.wex", &f.index_dbcs);
    file_bytes::Read(Folder() + "/seed.wed", &f.data_dbcs);
    return f;
  }();
  return files;
}

// The input files live in memory: each name links to a memory file.
bool Store(const std::string& path, const std::string& bytes) {
  static std::string* paths = new std::string[4];
  static int fds[4] = {-1, -1, -1, -1};
  int slot = 0;
  while (slot < 4 && !paths[slot].empty() && paths[slot] != path) ++slot;
  if (slot == 4) return false;
  if (paths[slot].empty()) {
    fds[slot] = memfd_create("fuzz_ref_dict", 0);
    if (fds[slot] < 0) return false;
    unlink(path.c_str());
    if (symlink(("/proc/self/fd/" + std::to_string(fds[slot])).c_str(), path.c_str()) !=
        0)
      return false;
    paths[slot] = path;
  }
  return ftruncate(fds[slot], 0) == 0 && pwrite(fds[slot], bytes.data(), bytes.size(),
                                                0) == static_cast<ssize_t>(bytes.size());
}

void Exercise(RefDictFile* dict, const char* const* words) {
  for (const char* const* w = words; *w != nullptr; ++w) {
    if (dict->FindHeadword(*w) >= 0) dict->ReadEntry();
  }
  if (dict->DictDbFirst() == 1) {
    for (int i = 0; i < 64 && dict->StepNextKey() == 1; ++i) {
      if (auto entry = dict->ReadEntry()) entry->JoinSenses();
      dict->KeyLabel();
    }
    for (int i = 0; i < 64 && dict->StepPrevKey() == 1; ++i) dict->ReadEntry();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || Folder().empty()) return 0;
  const ValidFiles& valid = Valid();
  std::string index, body;
  const bool korean = (data[0] & 2) != 0;
  if ((data[0] & 1) == 0) {
    const size_t n = std::min<size_t>(size - 3, data[1] | data[2] << 8);
    index.assign(reinterpret_cast<const char*>(data + 3), n);
    body.assign(reinterpret_cast<const char*>(data + 3 + n), size - 3 - n);
  } else {
    index = korean ? valid.index_dbcs : valid.index_eng;
    body = korean ? valid.data_dbcs : valid.data_eng;
    for (size_t i = 1; i + 3 <= size; i += 3) {
      const size_t at = (data[i] | data[i + 1] << 8) % (index.size() + body.size());
      char& byte = at < index.size() ? index[at] : body[at - index.size()];
      byte = static_cast<char>(data[i + 2]);
    }
  }
  const std::string base = Folder() + "/input";
  if (!Store(base + (korean ? ".wex" : ".ewx"), index) ||
      !Store(base + (korean ? ".wed" : ".ewd"), body))
    return 0;
  static const char* const kEnglish[] = {"lead", "run", "a", "zzzz", "", nullptr};
  static const char* const kKorean[] = {"\xB0\xA1", "\xB4\xD9", "\xA3\xC1", "z", nullptr};
  if (korean) {
    DbcsRefDictFile dict;
    if (dict.OpenRefDict(base, refdict::kRead) == 0) Exercise(&dict, kKorean);
  } else {
    EngRefDictFile dict;
    if (dict.OpenRefDict(base, refdict::kRead) == 0) Exercise(&dict, kEnglish);
  }
  return 0;
}
