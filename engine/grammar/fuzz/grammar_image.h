// A small grammar file assembled row by row: the tests load it whole or
// damage one field of it, and engine_fuzz_seeds writes it and damaged
// variants of it as seeds of fuzz_grammar_file.

#ifndef VELL_ENGINE_GRAMMAR_FUZZ_GRAMMAR_IMAGE_H_
#define VELL_ENGINE_GRAMMAR_FUZZ_GRAMMAR_IMAGE_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/grammar/grammar_format.h"
#include "platform/text_encoding.h"

namespace grammar_image {

using namespace grammar_format;

// Category numbers of the fixture.
inline constexpr int kNous = 1;
inline constexpr int kNouc = 2;
inline constexpr int kPt1 = 3;
inline constexpr int kPer = 4;
inline constexpr int kHole = 5;  // an index row without a category
inline constexpr int kAux = 6;
inline constexpr int kAdj = 7;
inline constexpr int kZzz = 8;  // a category without a word class

struct Image {
  CodeHeader header{};
  std::vector<CategoryRow> categories;
  std::vector<PhraseRow> phrases;
  std::vector<SubclassRow> subclasses;
  std::vector<CostRow> costs;
  std::vector<WordClassRow> word_classes;
  std::vector<OutputCategoryRow> outputs;
  std::vector<CategoryIndexRow> index;
  std::vector<NameRow> names;
  RuleHeader rule_header{};
  std::vector<RuleIndexRow> word_index;
  std::vector<RuleIndexRow> phrase_index;
  std::vector<RuleRow> rules;
  std::vector<RuleElementRow> elements;
  std::vector<RoleRow> roles;

  // Sets the header counts from the tables.
  void Count() {
    header.category_count = static_cast<int16_t>(categories.size());
    header.phrase_count = static_cast<int16_t>(phrases.size());
    header.index_count = static_cast<int16_t>(index.size());
    header.name_count = static_cast<int16_t>(names.size());
    header.subclass_count = static_cast<uint8_t>(subclasses.size());
    header.cost_count = static_cast<uint8_t>(costs.size());
    header.word_class_count = static_cast<uint8_t>(word_classes.size());
    header.output_category_count = static_cast<uint8_t>(outputs.size());
    rule_header.word_index_count = static_cast<int16_t>(word_index.size());
    rule_header.phrase_index_count = static_cast<int16_t>(phrase_index.size());
    rule_header.rule_count = static_cast<int16_t>(rules.size());
    rule_header.element_count = static_cast<int16_t>(elements.size());
    rule_header.role_count = static_cast<int16_t>(roles.size());
  }

  // The file's bytes, with the header counts as they stand.
  std::string Bytes() const {
    std::string out;
    auto put = [&out](const auto& rows) {
      out.append(reinterpret_cast<const char*>(rows.data()),
                 rows.size() * sizeof(rows[0]));
    };
    out.append(reinterpret_cast<const char*>(&header), sizeof(header));
    put(categories);
    put(phrases);
    put(subclasses);
    put(costs);
    put(word_classes);
    put(outputs);
    put(index);
    put(names);
    out.append(reinterpret_cast<const char*>(&rule_header), sizeof(rule_header));
    put(word_index);
    put(phrase_index);
    put(rules);
    put(elements);
    put(roles);
    return out;
  }

  // Size of the code half, up to and with table 8.
  size_t CodeSize() const {
    return sizeof(header) + categories.size() * sizeof(CategoryRow) +
           phrases.size() * sizeof(PhraseRow) + subclasses.size() * sizeof(SubclassRow) +
           costs.size() * sizeof(CostRow) + word_classes.size() * sizeof(WordClassRow) +
           outputs.size() * sizeof(OutputCategoryRow) +
           index.size() * sizeof(CategoryIndexRow) + names.size() * sizeof(NameRow);
  }
};

inline CategoryRow Category(const char* stem, uint8_t flags, int32_t word_class) {
  CategoryRow row{};
  std::memcpy(row.stem, stem, 3);
  row.flags = flags;
  row.word_class = word_class;
  return row;
}

inline WordClassRow WordClass(const char* code, const char* utf8_name) {
  WordClassRow row{};
  std::strncpy(row.code, code, sizeof(row.code));
  std::string name = text_encoding::Cp949(utf8_name);
  std::memcpy(row.name, name.data(), name.size());
  return row;
}

inline NameRow Name(int number, const char (&name)[5]) {
  NameRow row{};
  row.number = static_cast<int16_t>(number);
  std::memcpy(row.name, name, 4);
  return row;
}

inline PhraseRow Phrase(const char* name, uint8_t flags) {
  PhraseRow row{};
  std::memcpy(row.name, name, 2);
  row.flags = flags;
  return row;
}

inline RuleElementRow Element(uint16_t category, uint8_t role, uint8_t cost_code = 0xE4) {
  RuleElementRow row{};
  row.category = category;
  row.cost_code = cost_code;
  row.role = role;
  return row;
}

// Category rows (table 1): 0 nou, 1 pt1, 2 per, 3 aux, 4 adj, 5 zzz.
// Rules: 0 the top rule (SC <- SC), 1 NP <- nou, 2 SC <- NP pt1 [jump] per.
inline Image MakeImage() {
  Image g;
  std::memcpy(g.header.title, "fixture grammar", 15);
  g.word_classes = {WordClass("V", "돈사"),   WordClass("PV", "과거분사"),
                    WordClass("N", "명사"),   WordClass("SY", "기호"),
                    WordClass("X", "조돈사"), WordClass("A", "형용사")};
  g.categories = {Category("nou", 0x00, 2), Category("pt1", 0x00, 1),
                  Category("per", 0x03, 3), Category("aux", 0x00, 4),
                  Category("adj", 0x00, 5), Category("zzz", 0x00, -1)};
  g.phrases = {Phrase("SC", 0x80), Phrase("NP", 0x80)};
  g.subclasses = {{8, ' ', 0}, {4, '+', 0}, {32, '-', 0}};
  g.costs = {{0, {}}, {5, {}}};
  g.outputs = {{'S', 7}, {'N', 1}};
  g.index = {{kNoCategory, 0, 0}, {0, 1, 0}, {0, 3, 0}, {1, 0, 0}, {2, 0, 0},
             {kNoCategory, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
  // Sorted by the four letters; "aux " keeps a blank as its fourth letter.
  g.names = {Name(kAdj, "adj\0"), Name(kAux, "aux "),  Name(kNouc, "nouc"),
             Name(kNous, "nous"), Name(kPer, "per\0"), Name(kPt1, "pt1\0"),
             Name(kZzz, "zzz\0")};
  std::memcpy(g.rule_header.date, "2026-1-5", 8);
  std::memcpy(g.rule_header.time, " 9:00:00", 8);
  g.word_index = {{1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
  g.phrase_index = {{0, 0}, {2, 1}};
  g.elements = {Element(0, kNoRole),                         // rule 0: SC
                Element(kElementWord | 0, 0),                // rule 1: nou
                Element(1, 0),                               // rule 2: NP
                Element(kElementWord | 1, 1),                //         pt1
                Element(kElementMarker | 4, kNoRole, 0x01),  //         run of
                Element(kElementWord | 2, 2)};               //         per
  g.roles = {{kNoRole, 1},         // rule 1, role 0: the NP node
             {1, kKeepOwnNodes},   // rule 2, role 0: under role 1
             {kNoRole, 0},         //         role 1: the SC node
             {1, kKeepOwnNodes}};  //         role 2
  RuleRow top{};
  top.result = 0;
  top.agreement = 4;
  top.element_count = 1;
  top.first_element = 0;
  top.head_role = kNoRole;
  RuleRow np = top;
  np.result = 1;
  np.cost_row = 1;
  np.first_element = 1;
  np.head_role = 0;
  np.first_role_row = 0;
  RuleRow sc = top;
  sc.element_count = 4;
  sc.first_element = 2;
  sc.head_role = 1;
  sc.first_role_row = 1;
  sc.sentence_type = 1;
  g.rules = {top, np, sc};
  g.Count();
  return g;
}

}  // namespace grammar_image

#endif  // VELL_ENGINE_GRAMMAR_FUZZ_GRAMMAR_IMAGE_H_
