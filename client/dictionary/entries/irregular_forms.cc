/*
 * Looks words up in a two-file database: a DictDb index whose key is a part-of-speech letter plus
 * the word, and whose record gives the offset and length of that word's line in a data file.
 * LookUp checks the word and the letter, then ReadLine opens both files, reads the line into an
 * answer that starts with the word, and closes both files again. SplitAtTabs turns that answer
 * into pieces. LookUpIrregularForms maps a registration part of speech to a letter and copies
 * pieces 1 to 4 into the forms.
 */
#include "client/dictionary/entries/irregular_forms.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/named_file.h"

namespace {

// Folds ASCII letters only; bytes from 0x80 up, such as CP949 lead and trail bytes, compare
// unchanged.
unsigned char Folded(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// The answer split at its tabs: the pieces and the number of tabs.
int32_t SplitAtTabs(const std::string& answer, std::vector<std::string>* pieces) {
  pieces->clear();
  int32_t tabs = 0;
  size_t start = 0;
  // The position i == size counts as a final separator, so the last piece is kept: "go\twent\t"
  // gives "go", "went" and "" with 2 tabs.
  for (size_t i = 0; i <= answer.size(); ++i) {
    if (i < answer.size() && answer[i] != '\t') continue;
    pieces->push_back(answer.substr(start, i - start));
    if (i < answer.size()) ++tabs;
    start = i + 1;
  }
  return tabs;
}

}  // namespace

int CDicDatabase::DictDbCompareKeys(const char* key, const char* stored_key) const {
  for (;; ++key, ++stored_key) {
    const unsigned char a = Folded(*key);
    const unsigned char b = Folded(*stored_key);
    // A key that is a prefix of another reaches its NUL (0) first, so it compares as less and
    // sorts first.
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
}

int32_t CDicDatabase::SetPaths(const std::string& index_path,
                               const std::string& data_path) {
  if (index_path.empty() || data_path.empty() ||
      index_path.size() > irregular_forms::kMaxPath ||
      data_path.size() > irregular_forms::kMaxPath)
    return -1;
  index_path_ = index_path;
  data_path_ = data_path;
  return 1;
}

int32_t CDicDatabase::SetFolder(const std::string& folder) {
  return SetPaths(folder + "/" + irregular_forms::kIndexFile,
                  folder + "/" + irregular_forms::kDataFile);
}

int32_t CDicDatabase::LookUp(const std::string& word, char letter,
                             std::vector<std::string>* pieces, size_t room) {
  // The two-byte std::string is needed because a plain "\t\0" literal would stop at its NUL. A
  // word that is too long, or that holds a tab or a NUL, comes back as itself with result 1, the
  // same shape as a word that is not found.
  if (word.size() > irregular_forms::kMaxWord ||
      word.find_first_of(std::string("\t\0", 2)) != std::string::npos) {
    *pieces = {word};
    return 1;
  }
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  // strchr would match the string's own terminator for '\0', so that letter is excluded
  // explicitly.
  if (std::strchr("ADNV", letter) == nullptr || letter == '\0') return -1;
  std::string answer;
  // The key is the letter followed by the word; 'V' and "go" give "Vgo".
  const int32_t status = ReadLine(letter + word, room, &answer);
  if (status < 0) return status;
  return SplitAtTabs(answer, pieces);
}

int32_t CDicDatabase::ReadLine(const std::string& key, size_t room, std::string* answer) {
  if (DictDbOpenFile(index_path_, "r", 0, 0, 0) < 0) return dictdb::kOpenFailed;
  named_file::Error error = named_file::Error::kNone;
  std::FILE* data = named_file::OpenStreamForReading(
      data_path_.c_str(), named_file::Origin::kUser, &error, INT64_MAX);
  if (data == nullptr) {
    DictDbClose();
    return dictdb::kOpenFailed;
  }
  *answer = key.substr(1) + '\t';
  int32_t status = DictDbFind(key.c_str());
  if (status == 1) {
    uint32_t length = 0;
    uint32_t offset = 0;
    if (DictDbGetRecordValues(&length, &offset) == 0) {
      status = dictdb::kShortRead;
    } else if (length == 0 ||
               static_cast<size_t>(length) + 1 > room - std::min(room, answer->size())) {
      status = dictdb::kTooLarge;
    } else {
      std::string line(length, '\0');
      if (std::fseek(data, static_cast<long>(offset), SEEK_SET) != 0 ||
          std::fread(line.data(), 1, length, data) != length) {
        status = dictdb::kSeekFailed;
      } else {
        // The line's feed is replaced by a tab, so every answer ends in a tab and the split ends
        // in an empty piece.
        line.pop_back();  // the line feed
        *answer += line + '\t';
      }
    }
  }
  // Both files are closed even after a failure; a close error is reported only when nothing failed
  // before it.
  const bool closed = DictDbClose() >= 0;
  if (std::fclose(data) != 0 || !closed) {
    if (status >= 0) status = dictdb::kCloseFailed;
  }
  // Found and not found both end as 0 here; only a negative status passes through.
  return status < 0 ? status : 0;
}

CDicDatabase& IrregularFormsDatabase() {
  // A function-local static, built on first use and shared by every caller.
  static CDicDatabase database;
  return database;
}

int LookUpIrregularForms(CDicDatabase& db, int pos, const std::string& word,
                         std::array<std::string, 4>* forms) {
  // pos 1 maps to V, 2 to A, 3 to D, and any other value to N.
  char letter = 'N';
  if (pos == 1) letter = 'V';
  if (pos == 2) letter = 'A';
  if (pos == 3) letter = 'D';
  std::string base = word;
  std::string particle;
  if (letter == 'V') {
    const size_t blank = word.find(' ');
    if (blank != std::string::npos) {
      base = word.substr(0, blank);
      // The particle keeps its leading blank, so "give up" is looked up as "give" and each form
      // gets " up" appended.
      particle = word.substr(blank);
    }
  }
  std::vector<std::string> pieces;
  int32_t count = db.LookUp(base, letter, &pieces);
  // An adjective with no line under A is tried again under D.
  if (letter == 'A' && count < 2) count = db.LookUp(base, 'D', &pieces);
  // A count below 2 covers both not found (1) and errors (negative); in both cases forms is left
  // untouched.
  if (count < 2) return 0;
  for (size_t i = 0; i < forms->size(); ++i) {
    const size_t piece = i + 1;
    (*forms)[i] = piece < static_cast<size_t>(count) && piece < pieces.size()
                      ? pieces[piece] + particle
                      : std::string();
  }
  return 1;
}
