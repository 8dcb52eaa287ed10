// Reading texts of several kinds (numbers, a verb with its case frame beside
// nouns, one span read as two parts of speech), each list one record: the
// records fuzz_dict_record starts from, and that a test compiles and
// validates.

#ifndef VELL_LEXICON_DICTIONARIES_FUZZ_SAMPLE_RECORDS_H_
#define VELL_LEXICON_DICTIONARIES_FUZZ_SAMPLE_RECORDS_H_

#include <string>
#include <vector>

namespace sample_records {

inline std::vector<std::vector<std::string>> ReadingTexts() {
  return {
      {"+numc:::: {12}"},
      {"+numc:::DIGIT: {열둘} [-N<UNIT,NUMBER>]", "+numc:::: {열둘} [=A]{의} [-N]"},
      {" vt1p:::\"paper\",HUMAN:VHSS{예약하다;잡다} [O(\"seat\",of)N<+HUMAN>:!]{을} "
       "([P(in)N]{에})",
       " nouc:::MATTER: {책}", " noun:::MATTER: {서적}"},
      {" pre:::: {안에} [-N]", " npr:::: {안에} [-V]"},
  };
}

}  // namespace sample_records

#endif  // VELL_LEXICON_DICTIONARIES_FUZZ_SAMPLE_RECORDS_H_
