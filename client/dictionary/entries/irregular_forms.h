// The irregular-forms database of the registration of user words: for a
// word and a part of speech, the forms that the spelling rules would get
// wrong (went and gone for go, children for child, better and best for good).
//
//   index "sys/irreg.skx": a DictDb file (files/dict_db.h) whose keys are a
//     part-of-speech letter (N noun, V verb, A adjective, D adverb) and the
//     word; a record's first value is the offset of the word's line in the
//     data file, its second the line's length with its line feed.
//   data "sys/irreg.skd": one line a word, the forms separated by tabs in
//     the order of the registration's form fields (plural; past, past
//     participle, third person, "-ing"; comparative, superlative).
//
// Keys compare without regard to case, a key that is a prefix of another
// first.  tools/irreg_forms_builder writes both files from the system
// dictionary's entries.  The files are opened for each look-up and closed
// again, so a missing or damaged file costs one failed look-up and nothing
// more: the caller falls back on the spelling rules.

#ifndef VELL_CLIENT_DICTIONARY_ENTRIES_IRREGULAR_FORMS_H_
#define VELL_CLIENT_DICTIONARY_ENTRIES_IRREGULAR_FORMS_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/dictionary/files/dict_db.h"

namespace irregular_forms {

inline constexpr size_t kMaxPath = 255;
// A longer word is never looked up.
inline constexpr size_t kMaxWord = 32;
// The room of a look-up's answer: the word, its line and the tabs.
inline constexpr size_t kAnswerBytes = 256;
inline constexpr char kIndexFile[] = "irreg.skx";
inline constexpr char kDataFile[] = "irreg.skd";

}  // namespace irregular_forms

class CDicDatabase : public DictDb {
 public:
  // Case-folded byte order.
  int DictDbCompareKeys(const char* key, const char* stored_key) const override;

  // 1, or -1 when a path is empty or longer than 255 bytes (the paths stay
  // as they were).
  int32_t SetPaths(const std::string& index_path, const std::string& data_path);
  // The two files of |folder| (the dictionary folder's "sys"): as SetPaths.
  int32_t SetFolder(const std::string& folder);

  // Looks |word| up under |letter| (A, D, N or V in either case).  |pieces|
  // receives the word, then the forms of its line, then an empty last piece;
  // the result is the number of pieces less one (1 when the word is not in
  // the file).  A word longer than 32 bytes is not looked up: |pieces| is the
  // word alone and the result 1.  Errors: -1 a letter not among the four;
  // -2000 a file that cannot be opened, -2001 one that cannot be closed;
  // -2002 a record without its values; -1002 a line that does not fit the
  // answer's room (|room| bytes, the word and tabs included); -2003 a line
  // that cannot be read.
  int32_t LookUp(const std::string& word, char letter, std::vector<std::string>* pieces,
                 size_t room = irregular_forms::kAnswerBytes);

 private:
  int32_t ReadLine(const std::string& word, size_t room, std::string* answer);

  std::string index_path_;
  std::string data_path_;
};

// The process-wide database (its paths set by the workbench at start-up).
CDicDatabase& IrregularFormsDatabase();

// The forms of |word| for the registration's part-of-speech index |pos| (see
// regist_entry.h: letter V for verbs, A for adjectives, with D as the second
// try, D for adverbs, N for the rest).  A verb with a blank is looked up by
// its first word, and the rest from the blank on (its particle) follows each
// form.  1 when the database gave forms, filling |forms| in order (the ones
// it does not give become empty); 0 otherwise, |forms| untouched.
int LookUpIrregularForms(CDicDatabase& db, int pos, const std::string& word,
                         std::array<std::string, 4>* forms);

#endif  // VELL_CLIENT_DICTIONARY_ENTRIES_IRREGULAR_FORMS_H_
