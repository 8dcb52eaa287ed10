// Dictionary entry text: the line in which a user writes one sense of a
// user-dictionary entry, and its parser.
//
//   headword [ "(" pos [ ":" code ] [ "," inflection [ "," irregular ] ] ")" ]
//     ":" [ "[" features "]" ] translation [ "(" class [ ">" passive class ] ")" ]
//     [ ":" flags ( ":" | end ) ]
//     { "[" case [ "(" particles ")" ] second [ "<" words ">" ] "]" [ form ] [ "{" text
//     "}" ] } { ( "," | "<" ) words "[" V|N "]" [ "{" text "}" ] }
//   end: NUL, "\n", "\r" or "|"; nothing behind it is read.
//
// Blanks (space, tab, the ideographic space) may stand between the parts.  A
// backslash makes the next character literal.  A line without a headword
// continues the headword (and, without a part of speech, the head group) of
// the last line that had one: the caller keeps those in an EntryLineMemory,
// one per writing sequence, so that two sequences never see each other's.
//
// Words of a list are separated by ","; a word is a "quoted text" or the name
// of a symbol of the feature symbol table, which must be loaded.

#ifndef VELL_LEXICON_ENTRIES_ENTRY_TEXT_H_
#define VELL_LEXICON_ENTRIES_ENTRY_TEXT_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"

// One entry line, NUL-terminated.
using DictEntryText = const char*;

// Field capacities in bytes, the NUL included.
inline constexpr size_t kEntryHeadwordSize = 513;
inline constexpr size_t kEntryFieldSize = 256;
inline constexpr size_t kEntryIrregularSize = 513;
inline constexpr size_t kEntryTranslationSize = 513;
inline constexpr size_t kEntryCaseTranslationSize = 64;
// The bracket of a sense group and the words of an alternative, read with
// their backslashes.
inline constexpr size_t kEntryListFieldSize = 1024;

// A line holds at most this many sense groups and alternatives.
inline constexpr int kMaxEntrySenseGroups = 9;
inline constexpr int kMaxEntryAlternatives = 9;
// The words of one list: the record counts them in four bits.
inline constexpr int kMaxEntryListWords = 15;
// Names in the translation's feature list.
inline constexpr int kMaxEntryFeatureNames = 128;

// The letters that open a sense group, and the second letters after which a
// conjugation-form letter may follow the letters "-", "=" and "T".
inline constexpr char kEntryCaseLetters[] = "SOQCVDPT-=";
inline constexpr char kEntryFormCaseLetters[] = "-=T";
inline constexpr char kEntryFormSecondLetters[] = "VACGM";

// A list of words: symbol numbers, or quoted texts kept in |texts|.
struct EntryWordList {
  int count;
  int16_t symbols[kMaxEntryListWords];  // 0 for a quoted word
  int16_t text_at[kMaxEntryListWords];  // offset in |texts|; -1 for a symbol
  char texts[kEntryFieldSize];
  int texts_used;
};

// "[" case [ "(" particles ")" ] second [ "<" words ">" ] "]" [ form ] [ "{" text "}" ]
struct EntrySenseGroup {
  char case_letter;
  char second_letter;
  int form_index;  // index among the conjugation-form letters; -1 for none
  EntryWordList particles;
  EntryWordList words;
  uint8_t words_sign;  // 0, or the item's mark of a "+" or "-" list
  bool has_case_translation;
  char case_translation[kEntryCaseTranslationSize];
};

// ( "," | "<" ) words "[" V|N "]" [ "{" text "}" ]
struct EntryAlternative {
  EntryWordList words;
  char letter;  // 'V' or 'N'
  bool has_text;
  char text[kEntryFieldSize];
};

// The fields of one parsed line.
struct ParsedEntry {
  char headword[kEntryHeadwordSize];
  char pos_name[kEntryFieldSize];
  char grammar_code[kEntryFieldSize];
  char inflection[kEntryFieldSize];
  char irregular[kEntryIrregularSize];  // comma-separated, backslashes kept
  char feature_names[kEntryFieldSize];
  char translation[kEntryTranslationSize];
  char class_letter[kEntryFieldSize];  // " " when none was given
  // The verb's own passive with its class letter, behind ">" in the class
  // field: "(U > 쓰이다 K)"; for an adjective of a result state the verb that
  // says it as a predicate: "(k > 가득 차다 K)".  Empty when none was given.
  char passive[kEntryTranslationSize];
  char passive_class_letter;
  char flag_letters[kEntryFieldSize];
  // The feature names as symbol numbers.
  int feature_count;
  int16_t feature_codes[kMaxEntryFeatureNames];
  // One slot more than a line may fill: the slot after the last group is
  // cleared before the line is found to end.
  int sense_count;
  EntrySenseGroup senses[kMaxEntrySenseGroups + 1];
  int alternative_count;
  EntryAlternative alternatives[kMaxEntryAlternatives + 1];
};

// The headword and head group of the last line that had a headword.
struct EntryLineMemory {
  char headword[kEntryHeadwordSize];
  char pos_name[kEntryFieldSize];
  char grammar_code[kEntryFieldSize];
  char inflection[kEntryFieldSize];
  char irregular[kEntryIrregularSize];
};

// Forgets the remembered headword and head group.
void ClearEntryLineMemory(EntryLineMemory* memory);

// Parses one line into |out|.  |widen| and |keep_backslash| are the scanner
// flags for the headword and the translation.  A line with a headword replaces
// the remembered fields, even when it fails later.  0, or:
//   -10000 unknown part of speech; -10001 bad class letter; -10002 bad
//   conjugation-form letter; -10003 malformed sense group; -10004 unknown
//   feature name or word; -10005 malformed alternative; -10006 flag letter
//   unknown or not allowed; -10007, -10012 inflection codes and irregular
//   forms disagree; -10008 no translation part; -10009 empty line; -10013
//   particles missing, empty or unknown; -10014 bad headword; -1002 a field
//   longer than its capacity; -1003 a field of the head that never ends (the
//   user-dictionary layer reports it as -10008).
Status ParseEntryLine(DictEntryText line, ParsedEntry* out, EntryLineMemory* memory,
                      bool widen, bool keep_backslash);

// -10014 for an empty headword or one that is a lone '"' or '\''; else 0.
Status CheckHeadword(const char* headword);

#endif  // VELL_LEXICON_ENTRIES_ENTRY_TEXT_H_
