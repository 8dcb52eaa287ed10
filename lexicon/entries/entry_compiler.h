// The entry compiler: turns a reading text, the compact form in which the
// engine itself writes dictionary readings (learned readings, number entries,
// nested-unit entries), into one reading of a DictRecord with its feature
// items, codes and texts.
//
// A reading text, field by field:
//
//   WEIGHT CODE ":" FLAGS ":" ATTRS ":" FEATURES ":" INFLECTION "{" TRANSLATION "}"
//   FRAMES
//
//   WEIGHT       one subclass letter of the grammar file
//   CODE         a category name of 3 or 4 letters ("nouc", "vt1p")
//   FLAGS        dictionary flag letters
//   ATTRS        attribute letters
//   FEATURES     comma-separated feature words
//   INFLECTION   a conjugation class code ("AH", or "VH" with a two-letter
//                imperative/passive code, "VHSS"), a blank or "z" for none
//   TRANSLATION  the Korean translation; "first;second" keeps a second text
//   FRAMES       case frames, blanks between them:
//                  ["("] "[" LABEL ["(" WORDS ")"] [CATEGORY]
//                  ["<" ["+"|"-"] FEATURES ">"] [":" MARKS] "]"
//                  [[FORM] "{" PARTICLE "}"] [")"]
//
// A word is a symbol of the feature symbol table or a "quoted text".  A ":"
// ends a field unless a backslash escapes it; double-byte characters are taken
// whole.  Problems go to the report hook; only a reading whose head fields
// cannot be read fails.  The grammar codes and the symbol table must be
// loaded.

#ifndef VELL_LEXICON_ENTRIES_ENTRY_COMPILER_H_
#define VELL_LEXICON_ENTRIES_ENTRY_COMPILER_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"

// A reading text, NUL-terminated.
using CompiledReadingText = const char*;

// The head fields of a reading could not be read.
inline constexpr Status kEntryNotCompiled = -1;

// Levels of a report.
inline constexpr int kEntryReportWarning = 1;
inline constexpr int kEntryReportError = 2;
inline constexpr int kEntryReportFormat = 3;

// Levels 1 and 2: (level, the place in the text, the message).  Level 3:
// (level, a message with one "%s", the text that fills it).
using EntryReportHook = void (*)(int level, const char* first, const char* second);
// Installs |hook| (null: the hook that ignores every report) and gives the
// previous one.
EntryReportHook SetEntryReportHook(EntryReportHook hook);

// The caller's arrays, which the compiler appends to.  The text area must
// begin with the headword (offset 0 is never a quoted word's text).
struct EntryCompileArea {
  DictFeatureItem* items;
  int32_t item_capacity;  // at most kMaxDictRecordItems are used
  int32_t item_count;
  int16_t* codes;
  int32_t code_capacity;  // at most kMaxDictRecordItems are used
  int32_t code_count;
  char* texts;
  int32_t text_capacity;  // at most kMaxDictRecordBody are used
  int32_t text_length;
};

// Compiles |text| into readings[readingIndex] (the readings before it are the
// record's earlier readings, which GroupReadings compares it with) and appends
// its feature items, codes and texts to |area|.  0; kEntryNotCompiled when a
// head field cannot be read; status::kNoRoom when the area cannot take what
// the reading needs; status::kBadArgument for an empty text area.  A reading
// that fails leaves the area as it was.
Status CompileDictEntry(CompiledReadingText text, DictReading* readings,
                        int32_t readingIndex, EntryCompileArea* area);

// Sets the group (byte 5) and frame representative (byte 6) of
// readings[readingIndex].  A reading whose frames equal those of an earlier
// reading of its group takes over that reading's feature items.
void GroupReadings(DictReading* readings, int32_t readingIndex,
                   const DictFeatureItem* items, const int16_t* codes, const char* texts);

// The first |c| in |text| that no backslash escapes and that is not part of
// a double-byte character; null when there is none.
const char* FindUnescaped(const char* text, char c);

// 0 for an empty text, 1 when the last character is a single byte, else the
// vowel of an open last syllable (OpenSyllableVowel; 0 for a closed one).
int LastSyllableFinal(const char* text);

#endif  // VELL_LEXICON_ENTRIES_ENTRY_COMPILER_H_
