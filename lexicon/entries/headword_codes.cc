/*
 * Chooses the grammar codes an entry line gets when it has none, one code per call of
 * NextHeadwordCode, with a HeadwordCodeState the caller keeps between calls. The first call looks
 * up the part-of-speech number, lets an inflection mark replace it, and stores it; later calls
 * reuse it and count through the codes with the state number. Conjunctions listed by headword get
 * fixed codes, verbs flagged P get PassiveCodeOf's code, and other lines run their part of
 * speech's case-code automaton. When none of these yields a code, the default row for the number
 * is walked. A call that returns 0 resets the state to 0, so the next call starts over.
 */
#include "lexicon/entries/headword_codes.h"

#include <cstring>
#include <iterator>

#include "lexicon/base/byte_text.h"
#include "lexicon/entries/pos_name_table.h"
#include "lexicon/inflection/english_inflection.h"

namespace {

// Rows in state order: the accepted letters, NUL-padded, and the next state of
// each ("$": the result number).
constexpr CaseCodeAutomatonRow kNounRows[] = {
    {"P", {1}},        // 0
    {"VN", {2, 0}},    // 1
    {"$P", {238, 3}},  // 2
    {"N", {2}},        // 3
};

// For adjectives and adverbs the only result is 234 (" adr"), at state 5: one group with case C
// and second letter V goes 0→3→5 and ends there. Jumps to states 6 and above lie past these six
// rows, so CaseCodeOf answers null for them and the defaults are used.
constexpr CaseCodeAutomatonRow kAdjectiveRows[] = {
    {"SPCO", {1, 2, 3, 4}},  // 0
    {"N", {20}},             // 1
    {"N", {0}},              // 2
    {"V", {5}},              // 3
    {"NGCW", {6, 7, 8, 9}},  // 4
    {"$SP", {234, 10, 11}},  // 5
};

// Worked walks: one group S,N goes 0→1→100, and '$' at state 100 gives 201 (" ii1"); one group O,C
// goes 0→5→11, and '$' at state 11 gives 213 (" it6").
constexpr CaseCodeAutomatonRow kVerbRows[] = {
    {"$SPCDOQ", {201, 1, 2, 3, 4, 5, 6}},   // 0
    {"N", {100}},                           // 1
    {"N", {0}},                             // 2
    {"AN", {7, 8}},                         // 3
    {"$O", {205, 9}},                       // 4
    {"NCGVW", {10, 11, 12, 13, 14}},        // 5
    {"N", {15}},                            // 6
    {"$SP", {202, 142, 143}},               // 7
    {"$SP", {204, 16, 17}},                 // 8
    {"CWN", {18, 19, 20}},                  // 9
    {"$CSP", {208, 21, 22, 23}},            // 10
    {"$SP", {213, 24, 25}},                 // 11
    {"$SP", {216, 26, 27}},                 // 12
    {"$SP", {217, 28, 29}},                 // 13
    {"$SP", {219, 30, 31}},                 // 14
    {"O", {32}},                            // 15
    {"N", {101}},                           // 16
    {"N", {8}},                             // 17
    {"$SP", {227, 33, 34}},                 // 18
    {"$SP", {228, 35, 36}},                 // 19
    {"$SP", {229, 37, 38}},                 // 20
    {"AMNV", {39, 40, 41, 42}},             // 21
    {"N", {102}},                           // 22
    {"N", {10}},                            // 23
    {"N", {103}},                           // 24
    {"N", {11}},                            // 25
    {"N", {104}},                           // 26
    {"N", {12}},                            // 27
    {"N", {105}},                           // 28
    {"N", {13}},                            // 29
    {"N", {106}},                           // 30
    {"N", {14}},                            // 31
    {"NCW", {43, 44, 45}},                  // 32
    {"N", {107}},                           // 33
    {"N", {18}},                            // 34
    {"N", {108}},                           // 35
    {"N", {19}},                            // 36
    {"N", {109}},                           // 37
    {"N", {20}},                            // 38
    {"$SP", {210, 46, 47}},                 // 39
    {"$SP", {212, 48, 49}},                 // 40
    {"$SP", {215, 50, 51}},                 // 41
    {"$SP", {218, 52, 53}},                 // 42
    {"$SP", {209, 54, 55}},                 // 43
    {"$SP", {214, 56, 57}},                 // 44
    {"$SP", {220, 58, 59}},                 // 45
    {"N", {110}},                           // 46
    {"N", {39}},                            // 47
    {"N", {111}},                           // 48
    {"N", {40}},                            // 49
    {"N", {112}},                           // 50
    {"N", {41}},                            // 51
    {"N", {113}},                           // 52
    {"N", {42}},                            // 53
    {"N", {114}},                           // 54
    {"N", {43}},                            // 55
    {"N", {115}},                           // 56
    {"N", {44}},                            // 57
    {"N", {116}},                           // 58
    {"N", {45}},                            // 59
    {"", {}},                               // 60
    {"", {}},                               // 61
    {"N", {100}},                           // 62
    {"AN", {84, 85}},                       // 63
    {"$O", {205, 86}},                      // 64
    {"NCGVW", {87, 88, 89, 90, 91}},        // 65
    {"N", {92}},                            // 66
    {"N", {101}},                           // 67
    {"", {}},                               // 68
    {"N", {102}},                           // 69
    {"N", {103}},                           // 70
    {"N", {104}},                           // 71
    {"N", {105}},                           // 72
    {"N", {106}},                           // 73
    {"N", {107}},                           // 74
    {"N", {108}},                           // 75
    {"N", {109}},                           // 76
    {"N", {110}},                           // 77
    {"N", {111}},                           // 78
    {"N", {112}},                           // 79
    {"N", {113}},                           // 80
    {"N", {114}},                           // 81
    {"N", {115}},                           // 82
    {"N", {116}},                           // 83
    {"$P", {202, 93}},                      // 84
    {"$P", {204, 94}},                      // 85
    {"CWN", {95, 96, 97}},                  // 86
    {"$CP", {208, 98, 99}},                 // 87
    {"$P", {213, 117}},                     // 88
    {"$P", {216, 118}},                     // 89
    {"$P", {217, 119}},                     // 90
    {"$P", {219, 120}},                     // 91
    {"O", {130}},                           // 92
    {"N", {84}},                            // 93
    {"N", {85}},                            // 94
    {"$P", {227, 122}},                     // 95
    {"$P", {228, 123}},                     // 96
    {"$P", {229, 124}},                     // 97
    {"AMNV", {125, 126, 127, 128}},         // 98
    {"N", {129}},                           // 99
    {"$PCDOQ", {201, 62, 63, 64, 65, 66}},  // 100
    {"$P", {204, 67}},                      // 101
    {"$P", {208, 69}},                      // 102
    {"$P", {213, 70}},                      // 103
    {"$P", {216, 71}},                      // 104
    {"$P", {217, 72}},                      // 105
    {"$P", {219, 73}},                      // 106
    {"$P", {227, 74}},                      // 107
    {"$P", {228, 75}},                      // 108
    {"$P", {229, 76}},                      // 109
    {"$P", {210, 77}},                      // 110
    {"$P", {212, 78}},                      // 111
    {"$P", {215, 79}},                      // 112
    {"$P", {218, 80}},                      // 113
    {"$P", {209, 81}},                      // 114
    {"$P", {214, 82}},                      // 115
    {"$P", {220, 83}},                      // 116
    {"N", {88}},                            // 117
    {"N", {89}},                            // 118
    {"N", {90}},                            // 119
    {"N", {91}},                            // 120
    {"", {}},                               // 121
    {"N", {95}},                            // 122
    {"N", {96}},                            // 123
    {"N", {97}},                            // 124
    {"$P", {210, 131}},                     // 125
    {"$P", {212, 132}},                     // 126
    {"$P", {215, 133}},                     // 127
    {"$P", {218, 134}},                     // 128
    {"$P", {208, 135}},                     // 129
    {"NCW", {136, 137, 138}},               // 130
    {"N", {125}},                           // 131
    {"N", {126}},                           // 132
    {"N", {127}},                           // 133
    {"N", {128}},                           // 134
    {"N", {129}},                           // 135
    {"$P", {209, 139}},                     // 136
    {"$P", {214, 140}},                     // 137
    {"$P", {220, 141}},                     // 138
    {"N", {136}},                           // 139
    {"N", {137}},                           // 140
    {"N", {138}},                           // 141
    {"N", {144}},                           // 142
    {"N", {7}},                             // 143
    {"$P", {202, 145}},                     // 144
    {"N", {144}},                           // 145
};

// Each table pairs its rows with their count, which CaseCodeOf uses to refuse a jump past the last
// row.
constexpr CaseCodeTable kNounTable = {kNounRows, static_cast<int>(std::size(kNounRows))};
constexpr CaseCodeTable kAdjectiveTable = {kAdjectiveRows,
                                           static_cast<int>(std::size(kAdjectiveRows))};
constexpr CaseCodeTable kVerbTable = {kVerbRows, static_cast<int>(std::size(kVerbRows))};
// State numbers in next[] are row indexes, so these fixed counts catch a row added to or dropped
// from the arrays above.
static_assert(std::size(kNounRows) == 4 && std::size(kAdjectiveRows) == 6 &&
              std::size(kVerbRows) == 146);

// Codes of the results 201 to 238.
constexpr int kFirstResult = 201;
// Each code's leading blank is the subclass slot that Give overwrites with X. Result 201 is index
// 0, so 213 gives " it6" and 238 gives " no7s".
constexpr const char* kResultCodes[] = {
    " ii1", " ii2", " ii3", " ii4", " ii5",  " ii6", " ii7",                  // 201-207
    " it1", " it2", " it3", " it4", " it5",  " it6", " it7", " it8", " it9",  // 208-216
    " ita", " itb", " itc", " itd", " ite",  " itf", " itg", " itj", " itk",  // 217-225
    " itl", " ito", " itp", " itq", " itr",  " itu", " itv", " itw",          // 226-233
    " adr", " ads", " adq", " adu", " no7s",                                  // 234-238
};
// Keeps results 201 to 238 one-to-one with the codes, which is the range CaseCodeOf checks before
// indexing.
static_assert(std::size(kResultCodes) == 238 - kFirstResult + 1);

// Default codes by part-of-speech number.
constexpr int kMaxDefaultCodes = 4;
// Rows are indexed by part-of-speech number and read left to right up to the first null slot;
// aggregate initialization leaves unwritten slots null. Row 21, for example, gives four codes in
// turn.
constexpr const char* kDefaultCodes[][kMaxDefaultCodes] = {
    {"+nous"},                           // 0
    {"+noup"},                           // 1
    {"+nouc"},                           // 2
    {"+adj"},                            // 3
    {"+adk"},                            // 4
    {"+adz"},                            // 5
    {"+av1"},                            // 6
    {"+av6"},                            // 7
    {"+av1"},                            // 8
    {"+ii1", "+it1"},                    // 9
    {"+ii1"},                            // 10
    {"+it1"},                            // 11
    {"+vi1s", "+vt1s"},                  // 12
    {"+vi1s"},                           // 13
    {"+vt1s"},                           // 14
    {"+vi1c", "+vt1c"},                  // 15
    {"+vi1c"},                           // 16
    {"+vt1c"},                           // 17
    {"+pi1", "+pt1"},                    // 18
    {"+pi1"},                            // 19
    {"+pt1"},                            // 20
    {"+vi1c", "+pi1", "+vt1c", "+pt1"},  // 21
    {"+vi1c", "+pi1"},                   // 22
    {"+vt1c", "+pt1"},                   // 23
    {"+gi1s", "+ri1", "+gt1s", "+rt1"},  // 24
    {"+gi1s", "+ri1"},                   // 25
    {"+gt1s", "+rt1"},                   // 26
    {"+cco"},                            // 27
    {"+pre"},                            // 28
    {"+r11", "+r12", "+ipn", "+ipo"},    // 29
    {"+aux"},                            // 30
    {"!unts"},                           // 31
};
// Bounds both lookups by number into the default table and the mark check in NextHeadwordCode.
constexpr int kDefaultCodeRows = static_cast<int>(std::size(kDefaultCodes));

// The part-of-speech number whose lines first look for fixed codes by headword.
constexpr int kConjunction = 27;

// A headword with up to three codes; aggregate initialization leaves unused slots null.
struct FixedCodes {
  const char* headword;
  const char* codes[3];
};
// Codes keep their trailing blank, which still fits kHeadwordCodeSize together with the NUL.
constexpr FixedCodes kConjunctionCodes[] = {
    {"if", {"+cif "}},
    {"that", {"+co9 "}},
    {"as", {"+co3 "}},
    {"however", {"+co4 "}},
    {"whatever", {"+co5 ", "+co6 ", "+co7 "}},
    {"whoever", {"+co5 "}},
    {"whomever", {"+co6 "}},
    {"than", {"+co8 "}},
    {"for", {"+yco "}},
};

// Linear search by exact, case-sensitive headword. Null means the conjunction has no row, and
// NextHeadwordCode then hands out its default codes.
const FixedCodes* FixedCodesOf(const char* headword) {
  for (const FixedCodes& row : kConjunctionCodes) {
    if (std::strcmp(row.headword, headword) == 0) return &row;
  }
  return nullptr;
}

// Counts the leading non-null codes of a row, at most 3.
int FixedCodeCount(const FixedCodes& row) {
  int n = 0;
  while (n < 3 && row.codes[n] != nullptr) ++n;
  return n;
}

// The state reached from |state| by |letter|; -1 when the letter is not
// accepted.
int Step(const CaseCodeAutomatonRow& row, char letter) {
  // Letters are scanned only up to the first NUL. A NUL letter is therefore never accepted, and a
  // row with empty letters accepts nothing.
  for (int i = 0; i < 8 && row.letters[i] != '\0'; ++i) {
    if (row.letters[i] == letter) return row.next[i];
  }
  return -1;
}

// Gives |code| with the subclass letter X.
int Give(const char* code, char* out) {
  // Truncating copy into the code buffer, after which the first byte (the blank or the stored "+")
  // becomes X. For example, " it1" gives "Xit1" and "+vi1c" gives "Xvi1c".
  CopyTruncated(out, kHeadwordCodeSize, code);
  out[0] = 'X';
  return 1;
}

// Resetting to 0 makes the next call start again with the part-of-speech lookup.
int End(HeadwordCodeState* state) {
  state->state = 0;
  return 0;
}

// The default table's code at the current state.
int DefaultCode(HeadwordCodeState* state, char* out) {
  // The state number doubles as the column: the call at state k gives column k and moves to k+1.
  // So pos 9 yields "Xii1", then "Xit1", then 0 at its first null slot.
  int number = state->pos_number;
  if (number < 0 || number >= kDefaultCodeRows || state->state < 0 ||
      state->state >= kMaxDefaultCodes)
    return End(state);
  const char* code = kDefaultCodes[number][state->state];
  if (code == nullptr) return End(state);
  ++state->state;
  return Give(code, out);
}

// Numbers 9 to 11 take the passive rule when flagged P, and 3 to 8 may take the second code "
// adt".
bool IsVerb(int number) { return number >= 9 && number <= 11; }
bool IsAdjectiveOrAdverb(int number) { return number >= 3 && number <= 8; }

}  // namespace

// Hands out the row as stored, with its "+" or "!" first letter, counted up to the first null
// slot. *codes is left untouched for a number out of range.
int DefaultHeadwordCodes(int pos_number, const char* const** codes) {
  if (pos_number < 0 || pos_number >= kDefaultCodeRows) return 0;
  *codes = kDefaultCodes[pos_number];
  int n = 0;
  while (n < kMaxDefaultCodes && kDefaultCodes[pos_number][n] != nullptr) ++n;
  return n;
}

// Numbers 27 to 31 have no automaton, so CaseCodeOf answers null for them.
const CaseCodeTable* CaseCodeAutomaton(int pos_number) {
  if (pos_number >= 0 && pos_number <= 2) return &kNounTable;
  if (pos_number >= 3 && pos_number <= 8) return &kAdjectiveTable;
  if (pos_number >= 9 && pos_number <= 26) return &kVerbTable;
  return nullptr;
}

// For a noun with one group P,V the walk is 0→1→2, and '$' at state 2 gives 238 (" no7s"). With
// P,N it returns to state 0, which has no '$', so the result is null.
const char* CaseCodeOf(int pos_number, const EntrySenseGroup* groups, int group_count) {
  const CaseCodeTable* table = CaseCodeAutomaton(pos_number);
  if (table == nullptr) return nullptr;
  int state = 0;
  for (int g = 0; g < group_count; ++g) {
    // A NUL second letter is never accepted by Step, so such a group ends the walk after its case
    // letter.
    char letters[2] = {groups[g].case_letter, groups[g].second_letter};
    // A second letter D is not fed to the automaton at all; only the case letter is.
    int n = groups[g].second_letter == 'D' ? 1 : 2;
    bool stopped = false;
    for (int i = 0; i < n && !stopped; ++i) {
      int next = Step(table->rows[state], letters[i]);
      // A rejected letter ends the walk over all groups, but the result is still read at the state
      // already reached.
      if (next < 0) {
        stopped = true;
      } else if (next >= table->count) {
        return nullptr;  // a state the table does not have
      } else {
        state = next;
      }
    }
    if (stopped) break;
  }
  // Step answers -1 when '$' is not accepted, and values up to 200 are states, not results. Both
  // give null, as does a result past 238.
  int result = Step(table->rows[state], '$');
  if (result <= 200 || result - kFirstResult >= static_cast<int>(std::size(kResultCodes)))
    return nullptr;
  return kResultCodes[result - kFirstResult];
}

// Starts from "+it1", and each group matching a pattern replaces the code, so the last matching
// group decides. Groups matching none leave it alone: groups Q,N then O,C give "+it7".
const char* PassiveCodeOf(const EntrySenseGroup* groups, int group_count) {
  const char* code = "+it1";
  for (int g = 0; g < group_count; ++g) {
    char c = groups[g].case_letter;
    char s = groups[g].second_letter;
    if (c == 'O' && s == 'C') {
      code = "+it7";
    } else if (c == 'O' && s == 'W') {
      code = "+itd";
    } else if (c == 'C' && s == 'A') {
      code = "+it3";
    } else if (c == 'C' && s == 'M') {
      code = "+it5";
    } else if (c == 'C' && s == 'N') {
      code = "+it8";
    } else if (c == 'C' && s == 'V') {
      code = "+itb";
    } else if (c == 'Q') {
      code = "+it2";
    } else if (c == 'D') {
      code = "+itq";
    }
  }
  return code;
}

Status NextHeadwordCode(const char* headword, const char* pos_name,
                        const char* inflection, const char* irregular,
                        const char* flag_letters, const EntrySenseGroup* groups,
                        int group_count, HeadwordCodeState* state, char* out) {
  // Callers pass the same fields on every call for a line, because later calls recompute the code
  // from them and continue from the saved state.
  out[0] = '\0';
  if (state->state == 0) {
    int number = PosNumberOfName(pos_name);
    if (number < 0) return status::kEntryBadPos;
    char word[kEntryHeadwordSize];
    CopyTruncated(word, sizeof word, headword);
    const char* codes = inflection;
    const char* forms = irregular;
    // InflectWord works on a truncated copy of the headword. A negative result is returned as the
    // error, and a result above kInflectMarkBase carries a number.
    Status made = InflectWord(word, sizeof word, number, 1, &codes, &forms);
    if (made < 0) return made;
    // A mark names the word's own number; one the default table does not have
    // (the plural and countable marks of a unit) keeps the part of speech's.
    if (made > kInflectMarkBase && made - kInflectMarkBase < kDefaultCodeRows)
      number = made - kInflectMarkBase;
    // Later calls skip this block and reuse this number.
    state->pos_number = number;
  }
  int number = state->pos_number;

  // Conjunction codes are counted with the same state number, so they end after FixedCodeCount
  // calls.
  if (number == kConjunction) {
    const FixedCodes* fixed = FixedCodesOf(headword);
    if (fixed == nullptr) return DefaultCode(state, out);
    if (state->state < 0 || state->state >= FixedCodeCount(*fixed)) return End(state);
    const char* code = fixed->codes[state->state];
    // Only rows with more than one code are marked, and only on their first two codes. "whatever"
    // thus gives "Xco5 ", then "Xco6 ", then "+co7 " as stored.
    bool marked = fixed->codes[1] != nullptr && state->state < 2;  // "whatever"
    ++state->state;
    if (marked) return Give(code, out);
    // Copied whole with its "+" and trailing blank; each stored fixed code fits kHeadwordCodeSize.
    std::strcpy(out, code);
    return 1;
  }

  const char* code = nullptr;
  // Only numbers 9 to 11 with P among the flag letters take the passive rule; every other line
  // runs its automaton.
  if (IsVerb(number) && flag_letters != nullptr &&
      std::strchr(flag_letters, 'P') != nullptr) {
    code = PassiveCodeOf(groups, group_count);
  } else {
    code = CaseCodeOf(number, groups, group_count);
  }
  // With no code from the rule or the automaton, the default row supplies this and later calls,
  // its column following the state.
  if (code == nullptr) return DefaultCode(state, out);
  // The first call for a line hands out the found code, marked with X.
  if (state->state == 0) {
    state->state = 1;
    return Give(code, out);
  }
  // Adjectives and adverbs whose code is " adr" get a second code, "Xadt". Every other line ends
  // after one code.
  if (state->state == 1 && IsAdjectiveOrAdverb(number) &&
      std::strcmp(code, " adr") == 0) {
    state->state = 2;
    return Give(" adt", out);
  }
  return End(state);
}
