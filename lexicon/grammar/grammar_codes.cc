/*
 * Loads the part-of-speech code tables from a grammar file and answers look-ups on them between
 * category numbers, names, subclass letters and word classes. LoadGrammarCodes reads every table
 * into the owned CodeTables, checks all counts and cross-references, and only then publishes
 * pointers and counts through the read-only view that GrammarCodes returns. Any failure frees
 * everything, so the look-ups see either a fully checked set of tables or empty ones with zero
 * counts. Each look-up bounds its index through IndexRow, InRange or BoundSubclass and falls back
 * to 0, -1 or a default name.
 */
#include "lexicon/grammar/grammar_codes.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "lexicon/grammar/grammar_file.h"
#include "platform/text_encoding.h"

namespace {

using namespace grammar_format;
using grammar_file::ReadTable;
using grammar_file::Table;

// Owns the rows of the eight tables; g_view only points into them, so freeing these leaves the
// view dangling until FreeTables resets it.
struct CodeTables {
  CodeHeader header{};
  Table<CategoryRow> categories;
  Table<PhraseRow> phrases;
  Table<SubclassRow> subclasses;
  Table<CostRow> costs;
  Table<WordClassRow> word_classes;
  Table<OutputCategoryRow> output_categories;
  Table<CategoryIndexRow> category_index;
  Table<NameRow> names;
};

// The no-tables state: all pointers null, all counts 0, and every named class -1 because 0 would
// be a real row of table 5.
GrammarCodeTables EmptyView() {
  GrammarCodeTables v{};
  for (int& n : v.named_classes) n = -1;
  return v;
}

CodeTables g_tables;
GrammarCodeTables g_view = EmptyView();

constexpr const char* kNamedClassCodes[kNamedWordClassCount] = {
    "V",  "A",  "D",  "N",  "C",  "R",  "Z",  "VI", "VT", "BV",
    "GV", "RV", "PV", "BE", "HV", "X",  "AR", "DE", "PN", "PO",
    "UT", "NM", "PR", "WH", "IT", "PP", "RP", "RD", "RC", "SY"};

// The groups of ClassifyPosCode, by named class.
constexpr int kClassGroups[kNamedWordClassCount] = {
    0,   // V
    2,   // A
    3,   // D
    4,   // N
    5,   // C
    6,   // R
    7,   // Z
    0,   // VI
    0,   // VT
    0,   // BV
    0,   // GV
    0,   // RV
    0,   // PV
    0,   // BE
    0,   // HV
    1,   // X
    2,   // AR
    2,   // DE
    4,   // PN
    4,   // PO
    4,   // UT
    4,   // NM
    2,   // PR
    7,   // WH
    7,   // IT
    7,   // PP
    7,   // RP
    3,   // RD
    7,   // RC
    -1,  // SY
};

// Copies pointers and counts but not named_classes, which FindNamedClasses fills on its own.
void RefreshView() {
  GrammarCodeTables& v = g_view;
  v.header = g_tables.header;
  v.categories = g_tables.categories.rows.get();
  v.phrases = g_tables.phrases.rows.get();
  v.subclasses = g_tables.subclasses.rows.get();
  v.costs = g_tables.costs.rows.get();
  v.word_classes = g_tables.word_classes.rows.get();
  v.output_categories = g_tables.output_categories.rows.get();
  v.category_index = g_tables.category_index.rows.get();
  v.names = g_tables.names.rows.get();
  v.category_count = g_tables.categories.count;
  v.phrase_count = g_tables.phrases.count;
  v.subclass_count = g_tables.subclasses.count;
  v.cost_count = g_tables.costs.count;
  v.word_class_count = g_tables.word_classes.count;
  v.output_category_count = g_tables.output_categories.count;
  v.index_count = g_tables.category_index.count;
  v.name_count = g_tables.names.count;
}

void FreeTables() {
  g_tables.categories.Free();
  g_tables.phrases.Free();
  g_tables.subclasses.Free();
  g_tables.costs.Free();
  g_tables.word_classes.Free();
  g_tables.output_categories.Free();
  g_tables.category_index.Free();
  g_tables.names.Free();
  g_tables.header = CodeHeader{};
  g_view = EmptyView();
}

// Orders two 4-byte names bytewise; for example, key "it1" padded with NUL matches a row "it1 ".
int Compare4(const char* a, const char* b) {
  for (int i = 0; i < 4; ++i) {
    unsigned char x = a[i], y = b[i];
    if (x != y) {
      // A 3-letter name matches a row whose 4th letter is blank or NUL.
      if (i == 3 && (x == ' ' || x == '\0') && (y == ' ' || y == '\0')) return 0;
      return x - y;
    }
  }
  return 0;
}

bool InRange(int value, int count) { return value >= 0 && value < count; }

// Every reference inside the code tables must name a row that exists: the
// look-ups and the parser index with these values without checking again.
Status CheckCodeTables() {
  // Each range checked here lets a later look-up index without testing again: subclass count for
  // BoundSubclass, word class for WordClassName, index rows and variants for PosCodeName.
  const CodeTables& t = g_tables;
  // Subclass indices are 4 bits; a table without rows has no letter to give.
  if (t.subclasses.count == 0 || t.subclasses.count > kMaxPosSubclasses)
    return status::kBadRecord;
  if (t.categories.count > kMaxPosCategories ||
      t.category_index.count > kMaxPosCategories)
    return status::kBadRecord;
  // Only the upper bound is checked; a negative word class passes and PosCodeWordClass reports it
  // as -1.
  for (int i = 0; i < t.categories.count; ++i) {
    int wc = t.categories.rows[i].word_class;
    if (wc >= t.word_classes.count) return status::kBadRecord;
  }
  for (int i = 0; i < t.word_classes.count; ++i) {
    const WordClassRow& row = t.word_classes.rows[i];
    // WordClassName runs strlen on this field, so the NUL must lie inside it.
    if (std::memchr(row.name, '\0', sizeof(row.name)) == nullptr)
      return status::kBadRecord;
  }
  for (int i = 0; i < t.category_index.count; ++i) {
    const CategoryIndexRow& row = t.category_index.rows[i];
    if (row.row == kNoCategory) continue;
    // The variant indexes kVariantLetters in PosCodeName, so it is held to 0-7.
    if (!InRange(row.row & kElementRowMask, t.categories.count) || row.variant > 7)
      return status::kBadRecord;
  }
  for (int i = 0; i < t.names.count; ++i) {
    const NameRow& row = t.names.rows[i];
    // Category 0 means "no category", so no name may stand for it.
    if (row.number <= 0 || row.number >= t.category_index.count ||
        t.category_index.rows[row.number].row == kNoCategory)
      return status::kBadRecord;
    // The names are binary-searched.
    if (i > 0 && std::memcmp(t.names.rows[i - 1].name, row.name, 4) > 0)
      return status::kBadRecord;
  }
  return status::kOk;
}

// When two rows of table 5 carry the same code, the first row wins; strncmp stops at the NUL, so
// "V" does not match "VI".
void FindNamedClasses() {
  for (int n = 0; n < kNamedWordClassCount; ++n) {
    g_view.named_classes[n] = -1;
    for (int i = 0; i < g_tables.word_classes.count; ++i) {
      const char* code = g_tables.word_classes.rows[i].code;
      if (std::strncmp(code, kNamedClassCodes[n], 4) == 0) {
        g_view.named_classes[n] = i;
        break;
      }
    }
  }
}

// Null both for numbers outside the index and for index rows marked kNoCategory, so callers need
// only one test.
const CategoryIndexRow* IndexRow(int category) {
  if (!InRange(category, g_tables.category_index.count)) return nullptr;
  const CategoryIndexRow* row = &g_tables.category_index.rows[category];
  return row->row == kNoCategory ? nullptr : row;
}

const CategoryRow* CategoryOf(int category) {
  const CategoryIndexRow* index = IndexRow(category);
  return index ? &g_tables.categories.rows[index->row & kElementRowMask] : nullptr;
}

// Requires at least one row; for example, with 10 rows, index 15 gives 9. Callers check for an
// empty table first.
int BoundSubclass(int index) {
  int n = g_tables.subclasses.count;
  return InRange(index, n) ? index : n - 1;
}

}  // namespace

Status LoadGrammarCodes(const char* path) {
  // Drops any earlier tables and closes any earlier file, so a second load starts from nothing.
  FreeGrammarCodes();
  Status st = grammar_file::Open((std::string(path) + ".dat").c_str());
  if (st != status::kOk) return st;
  CodeHeader& h = g_tables.header;
  st = grammar_file::Read(&h, sizeof(h));
  if (st == status::kOk) st = ReadTable(&g_tables.categories, h.category_count);
  if (st == status::kOk) st = ReadTable(&g_tables.phrases, h.phrase_count);
  if (st == status::kOk) st = ReadTable(&g_tables.subclasses, h.subclass_count);
  if (st == status::kOk) st = ReadTable(&g_tables.costs, h.cost_count);
  if (st == status::kOk) st = ReadTable(&g_tables.word_classes, h.word_class_count);
  if (st == status::kOk)
    st = ReadTable(&g_tables.output_categories, h.output_category_count);
  if (st == status::kOk) st = ReadTable(&g_tables.category_index, h.index_count);
  if (st == status::kOk) st = ReadTable(&g_tables.names, h.name_count);
  // The tables are published only after this check passes; until then g_view still holds the empty
  // view set by FreeGrammarCodes.
  if (st == status::kOk) st = CheckCodeTables();
  if (st != status::kOk) {
    FreeGrammarCodes();
    return st;
  }
  RefreshView();
  FindNamedClasses();
  return status::kOk;
}

void FreeGrammarCodes() {
  // Rules read later are checked against these tables: without them the rest
  // of the file is of no use.
  grammar_file::Close();
  FreeTables();
}

const GrammarCodeTables& GrammarCodes() { return g_view; }

// The key is zero-padded, so a 3-letter name compares with a NUL in its last byte.
int16_t FindPosCode(const char* name) {
  char key[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4 && name[i] != '\0'; ++i) key[i] = name[i];
  // For example, "numl" and "numn" both look up "nums".
  if (key[3] == 'l' || key[3] == 'n') key[3] = 's';
  // The binary search relies on the order by memcmp that CheckCodeTables enforces when loading.
  int lo = 0, hi = g_tables.names.count - 1;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    int d = Compare4(key, g_tables.names.rows[mid].name);
    if (d == 0) return g_tables.names.rows[mid].number;
    if (d < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return 0;
}

void PosCodeName(int category, char* out) {
  const CategoryIndexRow* index = IndexRow(category);
  if (index == nullptr) {
    // Only the code's 16 bits: a negative number must not widen the text.
    std::snprintf(out, kPosNameSize, "%04x", static_cast<unsigned>(category) & 0xFFFF);
    return;
  }
  const CategoryRow& row = g_tables.categories.rows[index->row & kElementRowMask];
  // The name is the row's 3-letter stem plus one letter picked by the index row's variant, so
  // categories that share a row differ only in the 4th letter.
  std::memcpy(out, row.stem, 3);
  out[3] = kVariantLetters[index->variant];
  out[4] = '\0';
}

int FindPosSubclass(char letter) {
  for (int i = 0; i < g_tables.subclasses.count; ++i)
    if (g_tables.subclasses.rows[i].letter == letter) return i;
  return -1;
}

char PosSubclassLetter(int index) {
  if (g_tables.subclasses.count == 0) return '\0';
  return g_tables.subclasses.rows[BoundSubclass(index)].letter;
}

int PosSubclassValue(int index) {
  if (g_tables.subclasses.count == 0) return 0;
  return g_tables.subclasses.rows[BoundSubclass(index)].value;
}

PosCode ParsePosTag(const char* tag) {
  if (tag[0] == '\0') return 0;
  // The first byte is the subclass letter and the name starts after it; for example, "+numc" looks
  // up "numc" with letter '+'.
  int category = FindPosCode(tag + 1);
  if (category == 0) return 0;
  int subclass = FindPosSubclass(tag[0]);
  PosCode low = subclass < 0 ? 15 : (subclass & kPosSubclassMask);
  // The category fits in 12 bits because names must be below the index count, which is at most
  // 4096, so the shift cannot overflow 16 bits.
  return static_cast<PosCode>((category << kPosCategoryShift) | low);
}

void FormatPosTag(PosCode code, char* out) {
  // The letter takes out[0] and the name with its NUL takes out[1..5], filling the six bytes of
  // kPosTagSize.
  out[0] = PosSubclassLetter(code & kPosSubclassMask);
  PosCodeName(code >> kPosCategoryShift, out + 1);
}

int TestPosFlags(PosCode code, int mask) {
  const CategoryRow* row = CategoryOf(code >> kPosCategoryShift);
  return row ? (row->flags & mask) : 0;
}

int PosCodeWordClass(int category) {
  const CategoryRow* row = CategoryOf(category);
  if (row == nullptr || row->word_class < 0) return -1;
  return row->word_class;
}

Status WordClassName(int category, char* out, size_t capacity) {
  int wc = PosCodeWordClass(category);
  const char* name;
  // Covers both an unknown category (-1) and a word class beyond the table.
  if (InRange(wc, g_tables.word_classes.count)) {
    name = g_tables.word_classes.rows[wc].name;
  } else {
    static const std::string kOther = text_encoding::Cp949("기타");
    name = kOther.c_str();
  }
  size_t len = std::strlen(name);
  // Needs room for the terminating NUL; on success the length in bytes is returned as a
  // non-negative Status.
  if (len + 1 > capacity) return status::kTextTooLong;
  std::memcpy(out, name, len + 1);
  return static_cast<Status>(len);
}

int ClassifyPosCode(int category) {
  int wc = PosCodeWordClass(category);
  if (wc < 0) return -1;
  // The first named class in enum order that maps to this row decides the group; SY maps to -1.
  for (int n = 0; n < kNamedWordClassCount; ++n)
    if (g_view.named_classes[n] == wc) return kClassGroups[n];
  return -1;
}

int NamedWordClassNumber(NamedWordClass which) {
  if (which < 0 || which >= kNamedWordClassCount) return -1;
  return g_view.named_classes[which];
}
