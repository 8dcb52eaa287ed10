// CDicCatalog: the view's reference dictionaries and the look-ups the
// dictionary browser makes in them.
//
// One folder holds the dictionaries: on the English side "eiwa" and up to 15
// other ".ewd"/".ewx" pairs, on the double-byte (Korean) side "waei" and up
// to 15 other ".wed"/".wex" pairs; the first name must be there for its side
// to open.  A look-up formats the entries it finds into a list of typed lines
// (DicResultList, CP949 text) that the browser shows; the catalogue
// remembers the headword it shows, so that the browser can step to the
// headwords before and after it, and keeps the words looked up
// (DicWordHistory).  No widget here: dic_browse_dlg.h shows it.
//
// A word may name one dictionary of its side with ":" and a hexadecimal
// digit ("run:1"); several words may be given between a delimiter
// ("/run/walk/"); ":?" lists the dictionaries with their versions.

#ifndef VELL_CLIENT_DICTIONARY_CATALOG_DIC_CATALOG_H_
#define VELL_CLIENT_DICTIONARY_CATALOG_DIC_CATALOG_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/dictionary/files/ref_dict_file.h"

// Kinds of result lines; 20 to 90 are an entry's further fields by code.
namespace dic_line {
inline constexpr int16_t kEmpty = -1;
inline constexpr int16_t kHeading = -2;
inline constexpr int16_t kHeadword = -3;
inline constexpr int16_t kInfoTitle = -8;
inline constexpr int16_t kInfo = -9;
}  // namespace dic_line

class DicResultList {
 public:
  DicResultList() { Clear(); }
  // No lines, no text, the one first mark.
  void Clear();
  // 0, or -1000 when the list cannot grow (it keeps what it had).
  int32_t AddLine(int16_t kind, const std::string& text);
  // Marks the place after the last line.
  int32_t Mark();

  size_t size() const { return lines_.size(); }
  int16_t kind(size_t i) const { return lines_[i].kind; }
  const char* text(size_t i) const { return pool_.c_str() + lines_[i].offset; }
  const std::vector<uint32_t>& marks() const { return marks_; }

 private:
  struct Line {
    int16_t kind;
    uint32_t offset;
  };
  std::vector<Line> lines_;
  std::string pool_;
  std::vector<uint32_t> marks_;
};

class DicWordHistory {
 public:
  // 0, or -1000 when the word does not fit.
  int32_t Add(const std::string& word);
  void Clear() { words_.clear(); }
  const std::vector<std::string>& words() const { return words_; }

 private:
  std::vector<std::string> words_;
};

class CDicCatalog {
 public:
  static constexpr int kMaxPerSide = 16;
  // Flag bits.
  static constexpr uint32_t kNoDoubleByte = 1;
  static constexpr uint32_t kNoEnglish = 2;
  // Bit of a search's flags that selects the double-byte side.
  static constexpr uint32_t kDoubleByteSide = 2;

  CDicCatalog() = default;
  ~CDicCatalog() { Close(); }
  CDicCatalog(const CDicCatalog&) = delete;
  CDicCatalog& operator=(const CDicCatalog&) = delete;

  // Opens the dictionaries of |folder|: 0; -10 no double-byte dictionary;
  // -11 no English one; -12 neither.
  int32_t Open(const std::string& folder);
  void Close();

  // Looks |word| (CP949) up on the side |flags| selects and formats what it
  // finds (|mode| 0 clears the list first).  The number of entries found; 0
  // when the word is missing and the following headword is shown; -1 when
  // nothing can be shown; or a dictionary's status.
  int32_t SearchHeadword(uint32_t flags, const std::string& word, int mode);
  // Steps to the headword before or after the one shown: as SearchHeadword.
  int32_t PrevHeadword();
  int32_t NextHeadword();
  // Appends the dictionaries' names and versions.
  int32_t ListDictionaryInfo();

  uint32_t flags() const { return flags_; }
  int count(bool double_byte) const { return double_byte ? dbcs_count_ : eng_count_; }
  RefDictFile* dictionary(bool double_byte, int i) const;
  // The headword shown, "word:i" when the look-up was limited to dictionary i.
  std::string current_headword() const;
  DicResultList& results() { return results_; }
  DicWordHistory& history() { return history_; }

  // The names of |folder|'s files with |extension|, without it: |first|,
  // then the others in name order, at most |limit|; empty when |first| is not
  // among them.
  static std::vector<std::string> FindDictionaryNames(const std::string& folder,
                                                      const std::string& extension,
                                                      const std::string& first,
                                                      int limit);

 private:
  int32_t SearchAll(bool double_byte, const std::string& word, int mode);
  int32_t SearchOne(bool double_byte, int index, const std::string& word, int mode);
  int32_t FormatEntries(bool double_byte, int index, const std::string& word, int mode);
  int32_t FormatEntry(bool double_byte, int index, int mode);
  int32_t StepHeadword(bool forward);

  std::unique_ptr<EngRefDictFile> eng_[kMaxPerSide];
  std::unique_ptr<DbcsRefDictFile> dbcs_[kMaxPerSide];
  int16_t eng_count_ = 0;
  int16_t dbcs_count_ = 0;
  uint32_t flags_ = kNoDoubleByte | kNoEnglish;
  // The headword shown: its word, its dictionary, its side, and whether the
  // look-up was limited to that dictionary.
  std::string headword_;
  int headword_index_ = 0;
  bool headword_double_byte_ = false;
  bool limited_ = false;
  DicResultList results_;
  DicWordHistory history_;
};

#endif  // VELL_CLIENT_DICTIONARY_CATALOG_DIC_CATALOG_H_
