// The grammar codes that an entry line without a grammar code receives: fixed
// codes of a few conjunctions, a code from the entry's case frames (a letter
// automaton over the sense groups, or for a passive verb a rule of its own), or
// the default codes of the part of speech.
//
// A code is a PosTag: a subclass letter and a category of 3 or 4 letters.
// Codes from the automaton, the passive rule and the default tables get the
// subclass letter X (the weakest user-dictionary reading); the fixed
// conjunction codes keep their "+", but for the first two of "whatever".

#ifndef VELL_LEXICON_ENTRIES_HEADWORD_CODES_H_
#define VELL_LEXICON_ENTRIES_HEADWORD_CODES_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/entries/entry_text.h"

// One state of the case-code automaton: the letters it accepts (NUL-padded)
// and, for each, the next state; for the letter "$" (the end of the input)
// the result number, which above 200 names a code.
struct CaseCodeAutomatonRow {
  char letters[8];
  uint8_t next[8];
};
static_assert(sizeof(CaseCodeAutomatonRow) == 16);

struct CaseCodeTable {
  const CaseCodeAutomatonRow* rows;
  int count;
};

// The automaton of a part-of-speech number: nouns (0-2), adjectives and
// adverbs (3-8), verbs (9-26); null for any other number.
const CaseCodeTable* CaseCodeAutomaton(int pos_number);

// Runs the automaton of |pos_number| over the sense groups: each group's case
// letter and then its second letter (not when it is "D") until a letter is not
// accepted.  The code of the result in the state reached (" it1", " adr", ...),
// or null when there is none, also when a jump leads to a state the table does
// not have.
const char* CaseCodeOf(int pos_number, const EntrySenseGroup* groups, int group_count);

// The code of a passive verb (flag letter P) from its sense groups.
const char* PassiveCodeOf(const EntrySenseGroup* groups, int group_count);

// Where the code generator stands for one entry line.
struct HeadwordCodeState {
  int state;       // 0 before the first code, then 1 and 2
  int pos_number;  // found at state 0, kept for the line's later codes
};

// Room for a code: subclass letter, category, a blank and the NUL.
inline constexpr size_t kHeadwordCodeSize = 8;

// The next code of the line's fields into |out|: 1, or 0 when no code is left
// (the state is then 0 again); status::kEntryBadPos for an unknown part of
// speech; the inflection step's error.
Status NextHeadwordCode(const char* headword, const char* pos_name,
                        const char* inflection, const char* irregular,
                        const char* flag_letters, const EntrySenseGroup* groups,
                        int group_count, HeadwordCodeState* state, char* out);

// The default codes of a part-of-speech number (0-31) in turn, each with its
// stored first letter ("+ii1", "!unts"); their count, 0 for another number.
int DefaultHeadwordCodes(int pos_number, const char* const** codes);

#endif  // VELL_LEXICON_ENTRIES_HEADWORD_CODES_H_
