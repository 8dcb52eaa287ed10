// Builds the system dictionary from a file of dictionary entry text: the same
// one-entry-a-line form in which users write their own dictionaries
// (entry_text.h), in UTF-8.  Lines with one headword, wherever they stand in
// the file, become one record; each record is found under its headword and
// its inflected forms (sys_dict_writer.h).
//
//   run(v,9804,ran):달리다 (K)::[SV]    | the verb; ran, run, runs, running
//   (n,*):달리기                          | a continuation line: another sense
//
// A line without a headword continues the last line that had one; "|" starts
// a comment; empty and comment-only lines are skipped.  Codes that an entry
// does not give are generated as for a user dictionary, with the system
// dictionary's plain subclass (a blank) in place of the user dictionary's X.
// A grammar code given on a line must name a subclass and a category that the
// grammar knows.
//
// The grammar codes and the feature symbol table must be loaded.

#ifndef VELL_LEXICON_DICTIONARIES_SYS_DICT_BUILD_H_
#define VELL_LEXICON_DICTIONARIES_SYS_DICT_BUILD_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/base/status.h"

// One thing wrong with the entry text or the dictionary written from it.
struct SysDictBuildProblem {
  int32_t line;  // 1-based line of the entry text; 0 when no one line is at fault
  Status status;
  std::string message;  // what is wrong, in words
};

// Builds |base| + ".Dbs", ".dky" and ".dkp" from |utf8_text| (a leading
// byte-order mark is passed over; lines end with "\n" or "\r\n") and reads
// them back.  Every bad line is reported in |problems| (may be null), in line
// order; with any, nothing is written.  0, or the status of the first
// problem:
//   the entry text's statuses (-10000 to -10016) and status::kNoRoom for a
//   field or an entry beyond its capacity, with the line at fault;
//   status::kBadArgument for a line that is not UTF-8, holds a character that
//   CP949 lacks or a NUL byte, or gives a grammar code that the grammar does
//   not know;
//   the statuses of WriteSysDictFiles (line 0).
Status BuildSysDictFromEntryText(std::string_view utf8_text, const char* base,
                                 const char* stamp,
                                 std::vector<SysDictBuildProblem>* problems);

// The meaning of a status of the entry text, in words.
std::string EntryStatusText(Status status);

#endif  // VELL_LEXICON_DICTIONARIES_SYS_DICT_BUILD_H_
