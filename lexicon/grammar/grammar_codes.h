// Part-of-speech codes: the code tables of the grammar file and their look-ups.
//
// A PosCode is a category number (12 bits, a row of the category index) shifted
// left by 4, with the subclass index (a row of the subclass table) in the low 4
// bits; 0 means no category.  Its text form, the PosTag, is the subclass letter
// followed by the category's name of 3 or 4 letters ("+numc", " it1").
//
// LoadGrammarCodes reads the code tables and leaves the file open behind them;
// the engine's LoadGrammarRules (engine/grammar/grammar_rules.h) goes on from
// there.  Nothing of a file is kept unless every count and every reference in
// it has been checked, so the look-ups below never leave their tables.  They never fail:
// unknown names give 0, unknown numbers "%04x" names, class -1 and the class name "기타".

#ifndef VELL_LEXICON_GRAMMAR_GRAMMAR_CODES_H_
#define VELL_LEXICON_GRAMMAR_GRAMMAR_CODES_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/grammar/grammar_format.h"

using PosCode = uint16_t;

inline constexpr int kPosCategoryShift = 4;
inline constexpr PosCode kPosSubclassMask = 0x000F;
inline constexpr int kMaxPosCategories = 4096;  // category numbers are 12 bits
inline constexpr int kMaxPosSubclasses = 16;    // subclass indices are 4 bits

// Buffer sizes with the terminating NUL: a category name, a PosTag, a class name.
inline constexpr size_t kPosNameSize = 5;
inline constexpr size_t kPosTagSize = 6;
inline constexpr size_t kWordClassNameSize = 16;

// The named word classes, in the order their numbers are kept.
enum NamedWordClass : int {
  kWordClassV,
  kWordClassA,
  kWordClassD,
  kWordClassN,
  kWordClassC,
  kWordClassR,
  kWordClassZ,
  kWordClassVI,
  kWordClassVT,
  kWordClassBV,
  kWordClassGV,
  kWordClassRV,
  kWordClassPV,
  kWordClassBE,
  kWordClassHV,
  kWordClassX,
  kWordClassAR,
  kWordClassDE,
  kWordClassPN,
  kWordClassPO,
  kWordClassUT,
  kWordClassNM,
  kWordClassPR,
  kWordClassWH,
  kWordClassIT,
  kWordClassPP,
  kWordClassRP,
  kWordClassRD,
  kWordClassRC,
  kWordClassSY,
  kNamedWordClassCount
};

// The code tables in memory.  Counts are 0 and pointers null while nothing is
// loaded.
struct GrammarCodeTables {
  grammar_format::CodeHeader header;
  const grammar_format::CategoryRow* categories;               // table 1
  const grammar_format::PhraseRow* phrases;                    // table 2
  const grammar_format::SubclassRow* subclasses;               // table 3
  const grammar_format::CostRow* costs;                        // table 4
  const grammar_format::WordClassRow* word_classes;            // table 5
  const grammar_format::OutputCategoryRow* output_categories;  // table 6
  const grammar_format::CategoryIndexRow* category_index;      // table 7
  const grammar_format::NameRow* names;                        // table 8
  int category_count;
  int phrase_count;
  int subclass_count;
  int cost_count;
  int word_class_count;
  int output_category_count;
  int index_count;
  int name_count;
  // Row of table 5 of each named class; -1 when the file has no such class.
  int named_classes[kNamedWordClassCount];
};

// Reads the code tables of |path| + ".dat" and leaves the file open for
// LoadGrammarRules.  0; -2000 the file can't be opened; -2002 a header or table
// is short; -3002 a count or reference is out of range or the names are not in
// order; -1000 no memory.  A failure keeps no table.
Status LoadGrammarCodes(const char* path);
// Frees the code tables (and closes the file if the rules were never read).
void FreeGrammarCodes();
const GrammarCodeTables& GrammarCodes();

// Category number of a name of 3 or 4 letters (read up to 4 bytes or the NUL);
// 0 when absent.  A fourth letter "l" or "n" looks up the name with "s".
int16_t FindPosCode(const char* name);
// Writes the category's name (3 or 4 letters) into |out| (kPosNameSize bytes);
// a number that has no category gives its 16 bits as "%04x".
void PosCodeName(int category, char* out);
// Subclass index of a letter; -1 when absent.
int FindPosSubclass(char letter);
// Letter of a subclass index; an index out of range gives the last row's
// letter, NUL when no table is loaded.
char PosSubclassLetter(int index);
// Chart cost of a subclass index (table 3), bounded like PosSubclassLetter;
// 0 when no table is loaded.
int PosSubclassValue(int index);
// PosCode of a tag; 0 when its category is unknown.  An unknown subclass letter
// gives subclass 15.
PosCode ParsePosTag(const char* tag);
// Writes the tag of |code| into |out| (kPosTagSize bytes).
void FormatPosTag(PosCode code, char* out);
// Category flags of the code's category AND |mask|; 0 for an unknown category.
int TestPosFlags(PosCode code, int mask);
// Word class (row of table 5) of a category number; -1 when unknown.
int PosCodeWordClass(int category);
// Display name (CP949) of the category's word class, or "기타" when it has
// none; -4000 when |capacity| is too small (kWordClassNameSize always fits).
Status WordClassName(int category, char* out, size_t capacity);
// Group 0-7 of the category's word class, -1 for any other.
int ClassifyPosCode(int category);
// Row of table 5 of a named class, -1 when the file has none.
int NamedWordClassNumber(NamedWordClass which);

#endif  // VELL_LEXICON_GRAMMAR_GRAMMAR_CODES_H_
