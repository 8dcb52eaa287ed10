/*
 * Demotes the readings that cannot stand for a prefixed word. CanStand accepts a code only when
 * its category has a row in the grammar's category index, that row has rules, and its word class
 * is one of the open classes. CheckReadings gives every other reading the grammar's last subclass.
 */
#include "engine/analysis/reading_check_hook.h"

#include "engine/grammar/grammar_rules.h"
#include "lexicon/grammar/grammar_codes.h"

namespace {

// The word classes that a prefix can make: verbs and their forms, adjectives,
// adverbs, nouns and numbers.
constexpr NamedWordClass kOpenClasses[] = {
    kWordClassV,  kWordClassVI, kWordClassVT, kWordClassBV, kWordClassGV,
    kWordClassRV, kWordClassPV, kWordClassA,  kWordClassPR, kWordClassD,
    kWordClassN,  kWordClassNM, kWordClassUT};

bool CanStand(PosCode code) {
  int category = code >> kPosCategoryShift;
  const GrammarCodeTables& codes = GrammarCodes();
  // Category 0, categories past the index and those marked kNoCategory stand for nothing.
  if (category <= 0 || category >= codes.index_count) return false;
  uint16_t row = codes.category_index[category].row;
  if (row == grammar_format::kNoCategory) return false;
  // A category without rules cannot be parsed at all.
  int table_row = row & 0x0FFF;
  const GrammarRuleTables& rules = GrammarRules();
  if (table_row >= rules.word_index_count || rules.word_index[table_row].rule_count == 0)
    return false;
  int word_class = PosCodeWordClass(category);
  for (NamedWordClass open : kOpenClasses)
    if (word_class >= 0 && word_class == NamedWordClassNumber(open)) return true;
  return false;
}

}  // namespace

Status CheckReadings(Reading* readings, int32_t count) {
  if (count <= 0) return status::kOk;
  if (readings == nullptr) return status::kBadArgument;
  const GrammarCodeTables& codes = GrammarCodes();
  // A grammar with no subclasses leaves every reading unchanged.
  if (codes.subclass_count == 0) return status::kOk;
  // The category bits are kept and only the subclass bits are replaced, by the last subclass
  // number.
  const auto weakest = static_cast<PosCode>(codes.subclass_count - 1);
  for (int32_t i = 0; i < count; ++i) {
    auto code = static_cast<PosCode>(readings[i].posCode);
    if (CanStand(code)) continue;
    readings[i].posCode = static_cast<int16_t>((code & ~kPosSubclassMask) | weakest);
  }
  return status::kOk;
}
