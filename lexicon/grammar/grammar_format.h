// Byte layout of the grammar file ("grammar.dat").
//
// The file holds two halves read strictly in sequence: the code tables (part-of-
// speech categories and their names) and, right behind them, the rule tables of
// the chart parser.  Every integer is little-endian and every row is packed with
// no padding; the structs below match the rows byte for byte, so the loader reads
// them as they stand and the builder under tools/ writes them the same way.

#ifndef VELL_LEXICON_GRAMMAR_GRAMMAR_FORMAT_H_
#define VELL_LEXICON_GRAMMAR_GRAMMAR_FORMAT_H_

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "grammar rows are read in place: little-endian hosts only");

namespace grammar_format {

// The code header, at offset 0.
struct CodeHeader {
  char title[16];                 // free text, not interpreted
  int16_t category_count;         // N1: table 1
  int16_t phrase_count;           // N2: table 2
  int16_t index_count;            // N7: table 7
  int16_t name_count;             // N8: table 8
  uint8_t subclass_count;         // N3: table 3
  uint8_t cost_count;             // N4: table 4
  uint8_t word_class_count;       // N5: table 5
  uint8_t output_category_count;  // N6: table 6
};
static_assert(sizeof(CodeHeader) == 28);

// Table 1: one row per category stem.
struct CategoryRow {
  char stem[3];        // the first three letters of the category names
  uint8_t flags;       // category flags
  int32_t word_class;  // row of table 5; negative: none
};
static_assert(sizeof(CategoryRow) == 8);

// Table 2: phrase categories.
struct PhraseRow {
  char name[2];  // "NP", "VP", "SC", ...
  uint8_t unused1;
  uint8_t flags;  // 0x80: the category can top a whole sentence
  uint8_t unused2[4];
};
static_assert(sizeof(PhraseRow) == 8);

// Table 3: subclasses, the first letter of a tag.
struct SubclassRow {
  int16_t value;  // the reading's cost in the chart
  char letter;
  uint8_t unused;
};
static_assert(sizeof(SubclassRow) == 4);

// Table 4: rule and run costs.
struct CostRow {
  int16_t cost;
  uint8_t unused[2];
};
static_assert(sizeof(CostRow) == 4);

// Table 5: word classes.
struct WordClassRow {
  char code[4];   // "V", "VI", "SY", ... padded with NUL
  char name[16];  // display name, CP949, NUL-terminated
};
static_assert(sizeof(WordClassRow) == 20);

// Table 6: output categories of the parse builder's internal categories.
struct OutputCategoryRow {
  uint8_t category;  // node category letter
  uint8_t mask;      // marker attachment mask
};
static_assert(sizeof(OutputCategoryRow) == 2);

// Table 7: category index, one row per category number.
struct CategoryIndexRow {
  uint16_t row;     // row of table 1 in the low 12 bits; kNoCategory: none
  uint8_t variant;  // 0-7: fourth letter of the name, agreement mask
  uint8_t unused;
};
static_assert(sizeof(CategoryIndexRow) == 4);
inline constexpr uint16_t kNoCategory = 0xFFFF;

// Table 8: category names, sorted by the four letters as unsigned bytes.
struct NameRow {
  int16_t number;  // category number
  char name[4];
};
static_assert(sizeof(NameRow) == 6);

// The rule header, right behind table 8.
struct RuleHeader {
  char date[8];                // rule-set date, digits and separators, not NUL-terminated
  char time[8];                // rule-set time, likewise
  int16_t word_index_count;    // r1: R1
  int16_t phrase_index_count;  // r2: R2
  int16_t rule_count;          // r3: R3
  int16_t element_count;       // r4: R4
  int16_t role_count;          // r5: R5
};
static_assert(sizeof(RuleHeader) == 26);

// R1 and R2: the rules whose first element is a word of a category row (R1) or a
// phrase of a phrase category (R2).
struct RuleIndexRow {
  int16_t first_rule;
  int16_t rule_count;
};
static_assert(sizeof(RuleIndexRow) == 4);

// R3: rules.
struct RuleRow {
  uint8_t result;         // phrase category, row of table 2
  uint8_t agreement;      // agreement mask; bit 2 set: all of 0-7
  uint8_t cost_row;       // row of table 4: the rule's base cost
  uint8_t element_count;  // elements of the rule
  int16_t first_element;  // row of R4
  int16_t sentence_type;
  uint8_t flags;
  uint8_t head_role;       // kNoRole: none
  int16_t first_role_row;  // row of R5 of the rule's role 0
  uint32_t features;       // feature bits passed to the words of the phrase
};
static_assert(sizeof(RuleRow) == 16);
inline constexpr uint8_t kNoRole = 0xFF;

// R4: rule elements.
struct RuleElementRow {
  uint16_t category;  // see kElementWord and kElementMarker
  uint8_t cost_code;  // weight and agreement codes; on a marker, the run cost
  uint8_t role;       // kNoRole: none
  uint8_t flags;
  uint8_t unused[3];
};
static_assert(sizeof(RuleElementRow) == 8);
// A word element: the category row of table 1 is in the low 12 bits.
inline constexpr uint16_t kElementWord = 0x8000;
// A run marker: the low byte is the element behind the run.
inline constexpr uint16_t kElementMarker = 0x4000;
// Neither bit: a phrase element, the row of table 2.
inline constexpr uint16_t kElementRowMask = 0x0FFF;
// Cost code of a marker that is a plain jump rather than an optional run.
inline constexpr uint8_t kPlainJump = 0xFF;

// R5: one row per role of a rule.
struct RoleRow {
  uint8_t head;  // head role; kNoRole: the phrase's own node
  uint8_t node;  // 0-59 phrase node (row of table 6), 60-127 marker, 0xFF none
};
static_assert(sizeof(RoleRow) == 2);
inline constexpr uint8_t kFirstMarkerNode = 60;
inline constexpr uint8_t kKeepOwnNodes = 0xFF;

// Letters that the variant index of table 7 appends to a stem (0 appends none).
inline constexpr char kVariantLetters[8] = {'\0', 's', 'p', 'c', 'y', 'x', 'z', 'w'};

}  // namespace grammar_format

#endif  // VELL_LEXICON_GRAMMAR_GRAMMAR_FORMAT_H_
