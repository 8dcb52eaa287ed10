/*
 * Opens the English-side (.ewd) and double-byte-side (.wed) reference dictionaries of a folder,
 * then turns headword look-ups into display lines held in a DicResultList. SearchHeadword reads
 * the query: ":?" for the dictionary list, a delimited list of words, or a ":N" index naming one
 * dictionary. It passes the query to SearchOne or SearchAll, which position the files with
 * FindHeadword and let FormatEntries and FormatEntry append the lines. Every search records the
 * word shown, its dictionary and whether it was limited to that one, and StepHeadword moves from
 * there to the neighbouring headword. Mode 0 clears the results first, modes 0 and 2 add a
 * dictionary heading, and mode 1 appends under the current one.
 */
#include "client/dictionary/catalog/dic_catalog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <new>

#include "client/dictionary/files/ref_dict_keys.h"
#include "platform/text_encoding.h"

namespace {

// The brackets around a dictionary's name: 『 and 』; the labels of the
// fields 50 and 80: · and ★.
constexpr char kOpenName[] = "\xA1\xBA";
constexpr char kCloseName[] = "\xA1\xBB";
constexpr char kDot[] = "\xA1\xA4";
constexpr char kStar[] = "\xA1\xDA";

// The word of the current key, without a homograph mark and number.
std::string WordOfKey(const RefDictFile& dict) {
  // The key still carries the homograph mark and what follows it, so homographs of one word all
  // give the same word here.
  std::string word = dict.key();
  const size_t mark = word.find(kHomographMark);
  if (mark != std::string::npos) word.erase(mark);
  return word;
}

// The prefix of a field's display line, chosen by its code: code 20 gets none, 55 and 65 an
// indented "=", 50 and 80 their own labels, and any other code a plain two-space indent.
std::string FieldLabel(uint8_t code) {
  switch (code) {
    case 20:
      return "";
    case 50:
      return std::string("  ") + kDot;
    case 55:
    case 65:
      return "   =";
    case 80:
      return std::string("  ") + kStar;
    default:
      return "  ";
  }
}

// The value of one hexadecimal digit in either case, or -1: 'b' and 'B' both give 11.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Adds a slash only when the folder lacks one, and an empty folder gives the bare name.
std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// Positions |dict| on the key before or after |word| (past every homograph
// of it going forward) and fetches it: 1, 0 when there is none, or a status.
int32_t StepFrom(RefDictFile* dict, const std::string& word, bool forward) {
  int32_t st = dict->FindHeadword(word.c_str());
  // On kNoRecord, forward has nothing to give (0), while backward falls back to the dictionary's
  // last key.
  if (st == refdict::kNoRecord) {
    if (forward) return 0;
    st = dict->DictDbLast();
    // 1 once the last key is fetched; otherwise the failing status of DictDbLast or of FetchKey.
    return st == 1 ? (dict->FetchKey() < 0 ? dict->status() : 1) : st;
  }
  if (st < 0) return st;
  // Whether FindHeadword landed on the word or on the key after it, one step back reaches the key
  // before the word.
  if (!forward) {
    st = dict->StepPrevKey();
    if (st != 1) return st;
    return dict->FetchKey() < 0 ? dict->status() : 1;
  }
  if (st == 0) return 1;  // already at the following headword
  // Homographs share the label, so stepping continues until the label differs and every homograph
  // of the word is passed.
  const std::string label = dict->KeyLabel();
  do {
    st = dict->StepNextKey();
    if (st != 1) return st;
    if (dict->FetchKey() < 0) return dict->status();
  } while (dict->CompareLabels(dict->KeyLabel().c_str(), label.c_str()) == 0);
  return 1;
}

}  // namespace

// ---- result lines and history ---------------------------------------------------

void DicResultList::Clear() {
  lines_.clear();
  pool_.clear();
  marks_.assign(1, 0);
}

// Each line keeps its kind and the pool offset of its text, and the NUL after the text lets the
// offset serve as a C string. Text past an embedded NUL is not stored.
int32_t DicResultList::AddLine(int16_t kind, const std::string& text) {
  const size_t pool_size = pool_.size();
  try {
    lines_.push_back({kind, static_cast<uint32_t>(pool_size)});
    pool_.append(text.c_str());
    pool_ += '\0';
  } catch (const std::bad_alloc&) {
    // Each earlier line added at least its NUL, so only a line pushed in this call can have offset
    // pool_size. If push_back itself threw, nothing is popped.
    if (lines_.size() > 0 && lines_.back().offset == pool_size) lines_.pop_back();
    pool_.resize(pool_size);
    return refdict::kNoMemory;
  }
  return 0;
}

int32_t DicResultList::Mark() {
  try {
    // A mark is the line count at a group boundary, and SearchOne and SearchAll set one after each
    // search.
    marks_.push_back(static_cast<uint32_t>(lines_.size()));
  } catch (const std::bad_alloc&) {
    return refdict::kNoMemory;
  }
  return 0;
}

int32_t DicWordHistory::Add(const std::string& word) {
  try {
    words_.push_back(word);
  } catch (const std::bad_alloc&) {
    return refdict::kNoMemory;
  }
  return 0;
}

// ---- opening ----------------------------------------------------------------------

std::vector<std::string> CDicCatalog::FindDictionaryNames(const std::string& folder,
                                                          const std::string& extension,
                                                          const std::string& first,
                                                          int limit) {
  // Only regular files whose extension matches exactly are taken, by stem. If the folder cannot be
  // read, the error-code iterator starts at its end, so no names result.
  std::vector<std::string> others;
  bool has_first = false;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::path& path = item.path();
    if (path.extension().string() != extension || !item.is_regular_file(error)) continue;
    const std::string name = path.stem().string();
    if (name == first) {
      has_first = true;
    } else {
      others.push_back(name);
    }
  }
  // Without |first| the side gets no names. Otherwise |first| leads and the sorted others follow
  // up to |limit| in all: with files eiwa, c, a, b and limit 3 the result is {eiwa, a, b}.
  if (!has_first) return {};
  std::sort(others.begin(), others.end());
  std::vector<std::string> names = {first};
  for (const std::string& name : others) {
    if (static_cast<int>(names.size()) >= limit) break;
    names.push_back(name);
  }
  return names;
}

int32_t CDicCatalog::Open(const std::string& folder) {
  // Close comes first, so each Open starts from empty counts and flags.
  Close();
  for (const std::string& name :
       FindDictionaryNames(folder, ".ewd", "eiwa", kMaxPerSide)) {
    auto dict = std::make_unique<EngRefDictFile>();
    if (dict->OpenRefDict(Join(folder, name), refdict::kRead) < 0) {
      if (name == "eiwa") break;  // without the first one the side fails
      continue;
    }
    eng_[eng_count_++] = std::move(dict);
  }
  for (const std::string& name :
       FindDictionaryNames(folder, ".wed", "waei", kMaxPerSide)) {
    auto dict = std::make_unique<DbcsRefDictFile>();
    if (dict->OpenRefDict(Join(folder, name), refdict::kRead) < 0) {
      if (name == "waei") break;
      continue;
    }
    dbcs_[dbcs_count_++] = std::move(dict);
  }
  flags_ = (dbcs_count_ == 0 ? kNoDoubleByte : 0) | (eng_count_ == 0 ? kNoEnglish : 0);
  // Both sides missing gives -12, no English side -11, no double-byte side -10. The side that did
  // open stays usable.
  if (eng_count_ == 0 && dbcs_count_ == 0) return -12;
  if (eng_count_ == 0) return -11;
  if (dbcs_count_ == 0) return -10;
  return 0;
}

void CDicCatalog::Close() {
  for (auto& d : eng_) d.reset();
  for (auto& d : dbcs_) d.reset();
  eng_count_ = dbcs_count_ = 0;
  flags_ = kNoDoubleByte | kNoEnglish;
  headword_.clear();
  limited_ = false;
}

RefDictFile* CDicCatalog::dictionary(bool double_byte, int i) const {
  // The index is clamped before the count check, so -3 acts as 0 and returns the first dictionary
  // when one is open.
  i = std::clamp(i, 0, kMaxPerSide - 1);
  if (i >= count(double_byte)) return nullptr;
  return double_byte ? static_cast<RefDictFile*>(dbcs_[i].get())
                     : static_cast<RefDictFile*>(eng_[i].get());
}

std::string CDicCatalog::current_headword() const {
  if (!limited_ || headword_.empty()) return headword_;
  char suffix[8];
  // Only a search limited to one dictionary gets the ":N" suffix in lowercase hex. Index 10 on
  // "run" gives "run:a", which SearchHeadword reads back as dictionary 10.
  std::snprintf(suffix, sizeof suffix, ":%x", headword_index_);
  return headword_ + suffix;
}

// ---- look-ups -----------------------------------------------------------------------

int32_t CDicCatalog::SearchHeadword(uint32_t flags, const std::string& word, int mode) {
  // Lists both sides' dictionaries in place of a look-up and always counts as one found.
  if (word == ":?") {
    results_.Clear();
    results_.AddLine(dic_line::kEmpty, "");
    ListDictionaryInfo();
    results_.Mark();
    return 1;
  }
  const bool double_byte = (flags & kDoubleByteSide) != 0;
  if (count(double_byte) == 0) return -1;
  // Several words between a delimiter: "/run/walk/".
  const auto delimiter = static_cast<unsigned char>(word.empty() ? 0 : word.front());
  // A word of at least 3 bytes that starts and ends with the same ASCII punctuation is treated as
  // a list. "/run/walk/" searches "run" and then "walk", and empty parts such as in "//run/" are
  // skipped.
  if (word.size() >= 3 && delimiter < 0x80 && std::ispunct(delimiter) &&
      word.back() == word.front()) {
    int32_t found = -1;
    bool first = true;
    size_t at = 1;
    while (at < word.size()) {
      size_t end = word.find(static_cast<char>(delimiter), at);
      if (end == std::string::npos) end = word.size();
      const std::string part = word.substr(at, end - at);
      at = end + 1;
      if (part.empty()) continue;
      // Only the first part may clear the results (the caller's mode); each later part uses mode 2
      // and appends under its own heading.
      const int32_t st = SearchHeadword(flags, part, first ? mode : 2);
      first = false;
      // Results found are summed, and a failure is kept only while nothing was found yet. Parts
      // giving 2, -1, 3 return 5; parts giving -1, 2 return 2.
      if (st >= 0) {
        found = std::max(found, 0) + st;
      } else if (found < 0) {
        found = st;
      }
    }
    return found;
  }
  std::string sought = word;
  int index = -1;
  // A trailing ":N" with one hex digit picks dictionary N of the side, so "run:1" searches "run"
  // in dictionary 1 alone.
  if (sought.size() >= 2 && sought[sought.size() - 2] == ':' &&
      HexDigit(sought.back()) >= 0) {
    index = HexDigit(sought.back());
    sought.resize(sought.size() - 2);
    // A digit that names no open dictionary is refused.
    if (index >= count(double_byte)) return -1;
  }
  if (sought.empty()) return -1;
  if (index >= 0 || count(double_byte) == 1)
    return SearchOne(double_byte, std::max(index, 0), sought, mode);
  return SearchAll(double_byte, sought, mode);
}

int32_t CDicCatalog::SearchOne(bool double_byte, int index, const std::string& word,
                               int mode) {
  const int32_t st = FormatEntries(double_byte, index, word, mode);
  if (st < 0) return st;
  // The headword comes from the key the dictionary now stands on, so when the word was missing it
  // is the following key's word.
  headword_ = WordOfKey(*dictionary(double_byte, index));
  headword_index_ = index;
  headword_double_byte_ = double_byte;
  limited_ = true;
  results_.Mark();
  return st;
}

int32_t CDicCatalog::SearchAll(bool double_byte, const std::string& word, int mode) {
  const int n = count(double_byte);
  int32_t found[kMaxPerSide] = {};
  int first_holder = -1;
  for (int i = 0; i < n; ++i) {
    found[i] = dictionary(double_byte, i)->FindHeadword(word.c_str());
    // kNoRecord means only that this dictionary has nothing at or after the word; any other
    // failure ends the search.
    if (found[i] < 0 && found[i] != refdict::kNoRecord) return found[i];
    if (found[i] > 0 && first_holder < 0) first_holder = i;
  }
  std::string shown;
  std::vector<int> holders;
  if (first_holder >= 0) {
    shown = WordOfKey(*dictionary(double_byte, first_holder));
    for (int i = 0; i < n; ++i)
      if (found[i] > 0) holders.push_back(i);
  } else {
    // The smallest of the keys at which the dictionaries stand, from every
    // dictionary that stands at it.
    std::string best;
    int best_index = -1;
    for (int i = 0; i < n; ++i) {
      if (found[i] != 0) continue;
      RefDictFile* dict = dictionary(double_byte, i);
      const std::string label = dict->KeyLabel();
      if (best_index < 0 || dict->CompareLabels(label.c_str(), best.c_str()) < 0) {
        best = label;
        best_index = i;
      }
    }
    // Every dictionary gave kNoRecord, so there is nothing to show.
    if (best_index < 0) return -1;
    for (int i = 0; i < n; ++i) {
      RefDictFile* dict = dictionary(double_byte, i);
      if (found[i] == 0 &&
          dict->CompareLabels(dict->KeyLabel().c_str(), best.c_str()) == 0)
        holders.push_back(i);
    }
    shown = WordOfKey(*dictionary(double_byte, best_index));
  }
  int32_t total = 0;
  for (size_t k = 0; k < holders.size(); ++k) {
    // The first holder formats with the caller's mode, and every other holder with mode 2 so it
    // gets its own heading without clearing.
    const int32_t st = FormatEntries(double_byte, holders[k], shown, k == 0 ? mode : 2);
    if (st < 0) return st;
    total += st;
  }
  headword_ = shown;
  headword_index_ = holders.front();
  headword_double_byte_ = double_byte;
  limited_ = false;
  results_.Mark();
  // Entries of the nearest key are shown, but they count as 0 found, because the word sought was
  // not there.
  return first_holder >= 0 ? total : 0;
}

int32_t CDicCatalog::FormatEntries(bool double_byte, int index, const std::string& word,
                                   int mode) {
  RefDictFile* dict = dictionary(double_byte, index);
  if (dict == nullptr) return -1;
  const int32_t found = dict->FindHeadword(word.c_str());
  if (found < 0) return found;
  // The word is missing and the dictionary stands on the following key; that one entry is
  // formatted and 0 returned.
  if (found == 0) {
    const int32_t st = FormatEntry(double_byte, index, mode);
    return st < 0 ? st : 0;
  }
  for (int32_t k = 0; k < found; ++k) {
    if (k > 0 && (dict->StepNextKey() != 1 || dict->FetchKey() < 0)) break;
    // Homographs after the first use mode 1, so they fall under the first one's heading.
    const int32_t st = FormatEntry(double_byte, index, k == 0 ? mode : 1);
    if (st < 0) return st;
  }
  return found;
}

int32_t CDicCatalog::FormatEntry(bool double_byte, int index, int mode) {
  RefDictFile* dict = dictionary(double_byte, index);
  std::unique_ptr<RefDictEntry> entry = dict->ReadEntry();
  if (!entry) return dict->status() < 0 ? dict->status() : -1;
  // Clearing comes only after ReadEntry succeeds, so a failed read leaves the previous results
  // shown.
  if (mode == 0) results_.Clear();
  int32_t st = 0;
  if (mode == 0 || mode == 2) {
    std::string heading = kOpenName + dict->info().name;
    if (count(double_byte) > 1) {
      char number[8];
      // The index is shown only when the side has several dictionaries, and the ":%X" form is the
      // one SearchHeadword accepts.
      std::snprintf(number, sizeof number, " :%X", index);
      heading += number;
    }
    heading += kCloseName;
    // The smallest status is kept, so one kNoMemory from AddLine decides the result while later
    // lines are still tried.
    st = std::min(st, results_.AddLine(dic_line::kHeading, heading));
    st = std::min(st, results_.AddLine(dic_line::kEmpty, ""));
  }
  st = std::min(st, results_.AddLine(dic_line::kHeadword,
                                     entry->headword + " " + entry->JoinSenses()));
  for (const RefDictField& field : entry->fields)
    st = std::min(st, results_.AddLine(field.code, FieldLabel(field.code) + field.text));
  st = std::min(st, results_.AddLine(dic_line::kEmpty, ""));
  return st;
}

int32_t CDicCatalog::ListDictionaryInfo() {
  // Indexed by side: 0 titles the English side and 1 the double-byte side.
  static const std::string kTitles[2] = {text_encoding::Cp949("사용중인 영한 사전 정보"),
                                         text_encoding::Cp949("사용중인 한영 사전 정보")};
  int32_t st = 0;
  for (bool double_byte : {false, true}) {
    st = std::min(st,
                  results_.AddLine(dic_line::kInfoTitle, kTitles[double_byte ? 1 : 0]));
    st = std::min(st, results_.AddLine(dic_line::kEmpty, ""));
    for (int i = 0; i < count(double_byte); ++i) {
      const RefDictInfo& info = dictionary(double_byte, i)->info();
      char line[160];
      std::snprintf(line, sizeof line, " %s%s :%X%s  Ver = %1.2f", kOpenName,
                    info.name.c_str(), i, kCloseName,
                    (info.version_major * 100 + info.version_minor) / 100.0);
      st = std::min(st, results_.AddLine(dic_line::kInfo, line));
    }
    st = std::min(st, results_.AddLine(dic_line::kEmpty, ""));
  }
  return st;
}

int32_t CDicCatalog::StepHeadword(bool forward) {
  // Needs an earlier search, which set headword_ and the side.
  if (headword_.empty()) return -1;
  const bool double_byte = headword_double_byte_;
  if (limited_) {
    RefDictFile* dict = dictionary(double_byte, headword_index_);
    if (dict == nullptr) return -1;
    const int32_t st = StepFrom(dict, headword_, forward);
    // A missing neighbour (StepFrom's 0) becomes -1; otherwise the new key's word is searched with
    // mode 0 in that same dictionary.
    if (st <= 0) return st == 0 ? -1 : st;
    return SearchOne(double_byte, headword_index_, WordOfKey(*dict), 0);
  }
  std::string best;
  RefDictFile* best_dict = nullptr;
  for (int i = 0; i < count(double_byte); ++i) {
    RefDictFile* dict = dictionary(double_byte, i);
    // Each dictionary of the side steps from the headword on its own. Dictionaries with no
    // neighbour drop out, and any failure ends the step.
    const int32_t st = StepFrom(dict, headword_, forward);
    if (st < 0) return st;
    if (st == 0) continue;
    const std::string label = dict->KeyLabel();
    const int order =
        best_dict == nullptr ? 0 : dict->CompareLabels(label.c_str(), best.c_str());
    // Going forward the smallest following label wins, and going back the largest preceding one.
    if (best_dict == nullptr || (forward ? order < 0 : order > 0)) {
      best = label;
      best_dict = dict;
    }
  }
  if (best_dict == nullptr) return -1;
  // The winning label, minus its first byte, is searched across the whole side, and results are
  // cleared first.
  return SearchAll(double_byte, best.substr(1), 0);
}

int32_t CDicCatalog::PrevHeadword() { return StepHeadword(false); }

int32_t CDicCatalog::NextHeadword() { return StepHeadword(true); }
