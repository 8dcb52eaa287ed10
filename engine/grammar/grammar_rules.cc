/*
 * Reads the five rule tables (R1 to R5) that follow the code tables in the open grammar file,
 * checks every cross-reference in them, and publishes them through a read-only view.
 * LoadGrammarRules frees any earlier tables, reads the header and then each table in file order,
 * runs the checks and closes the file. Only when all of this succeeds does RefreshView point the
 * view at the new rows and bump its generation. The checks cover each rule with its elements and
 * roles first, and only then the two indexes. FreeGrammarRules clears the tables and the view but
 * not the generation counter.
 */
#include "engine/grammar/grammar_rules.h"

#include <cstring>

#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/grammar/grammar_file.h"

namespace {

using namespace grammar_format;
using grammar_file::ReadTable;
using grammar_file::Table;

// Owns the rows read from the file; g_view only points into them, so those pointers stay valid
// until the next free or load.
struct RuleTables {
  RuleHeader header{};
  Table<RuleIndexRow> word_index;
  Table<RuleIndexRow> phrase_index;
  Table<RuleRow> rules;
  Table<RuleElementRow> elements;
  Table<RoleRow> roles;
};

RuleTables g_tables;
GrammarRuleTables g_view{};
// Counts successful loads only and is never reset, so a reload after a free still gets a new
// number, while a zeroed view carries 0.
uint32_t g_generation = 0;

bool InRange(int value, int count) { return value >= 0 && value < count; }

// The category that a rule's first element must have for the rule to be
// listed in R1 (word) or R2 (phrase) under |row|.
bool FirstElementIs(const RuleRow& rule, bool word, int row) {
  // The element is read without a range check, because CheckRuleTables checks every rule's element
  // range before either index is checked.
  uint16_t cat = g_tables.elements.rows[rule.first_element].category;
  if (word) return (cat & kElementWord) != 0 && (cat & kElementRowMask) == row;
  // A phrase element is the bare phrase category, so any flag bit makes it unequal to the row.
  return (cat & (kElementWord | kElementMarker)) == 0 && cat == row;
}

Status CheckIndex(const Table<RuleIndexRow>& index, bool word) {
  for (int row = 0; row < index.count; ++row) {
    const RuleIndexRow& r = index.rows[row];
    // A row with rule_count 0 passes with any first_rule from 0 up to rules.count.
    if (r.first_rule < 0 || r.rule_count < 0 ||
        r.first_rule + r.rule_count > g_tables.rules.count)
      return status::kBadRecord;
    for (int i = r.first_rule; i < r.first_rule + r.rule_count; ++i)
      if (!FirstElementIs(g_tables.rules.rows[i], word, row)) return status::kBadRecord;
  }
  return status::kOk;
}

Status CheckElement(const RuleElementRow& e, int number, int element_count) {
  const GrammarCodeTables& codes = GrammarCodes();
  uint16_t cat = e.category;
  // The word and marker flags exclude each other; with neither set, the value is a phrase
  // category.
  if ((cat & kElementWord) && (cat & kElementMarker)) return status::kBadRecord;
  if (cat & kElementWord) {
    if (!InRange(cat & kElementRowMask, codes.category_count)) return status::kBadRecord;
  } else if (cat & kElementMarker) {
    // The element behind the run: another element of the rule, or its end.
    int target = cat & 0xFF;
    // A target equal to element_count means the end of the rule: in a rule of 3 elements, targets
    // 0 to 3 pass, except the element's own position.
    if (target > element_count || target == number) return status::kBadRecord;
    // Unless the cost is kPlainJump, only its low five bits index the cost table, so 0x82 is
    // checked as row 2.
    if (e.cost_code != kPlainJump && !InRange(e.cost_code & 0x1F, codes.cost_count))
      return status::kBadRecord;
  } else if (!InRange(cat, codes.phrase_count)) {
    return status::kBadRecord;
  }
  return status::kOk;
}

// Role rows are found from the rule's first row by role number; the rule's
// roles are those of its elements, its head role and, in turn, their heads.
Status CheckRoles(const RuleRow& rule) {
  const GrammarCodeTables& codes = GrammarCodes();
  // Indexed by role byte; kNoRole is never marked, so it is never looked up as a row.
  bool needed[256] = {};
  for (int j = 0; j < rule.element_count; ++j) {
    uint8_t role = g_tables.elements.rows[rule.first_element + j].role;
    if (role != kNoRole) needed[role] = true;
  }
  if (rule.head_role != kNoRole) needed[rule.head_role] = true;
  bool checked[256] = {};
  // Repeats while a pass checks a new role, because a head found late may have a lower number than
  // roles already passed in that pass.
  for (bool progress = true; progress;) {
    progress = false;
    for (int k = 0; k < 255; ++k) {
      if (!needed[k] || checked[k]) continue;
      checked[k] = true;
      progress = true;
      int row = rule.first_role_row + k;
      // first_role_row is only checked when the rule needs a role, so a rule with none may leave
      // it negative.
      if (rule.first_role_row < 0 || row >= g_tables.roles.count)
        return status::kBadRecord;
      const RoleRow& r = g_tables.roles.rows[row];
      // Node values from kFirstMarkerNode up are not output categories and are not range-checked.
      if (r.node < kFirstMarkerNode && !InRange(r.node, codes.output_category_count))
        return status::kBadRecord;
      if (r.head != kNoRole) needed[r.head] = true;
    }
  }
  return status::kOk;
}

Status CheckRule(const RuleRow& rule) {
  const GrammarCodeTables& codes = GrammarCodes();
  // Edges of the result are extended through R2, so it needs a row there too.
  if (!InRange(rule.result, codes.phrase_count) ||
      !InRange(rule.result, g_tables.phrase_index.count))
    return status::kBadRecord;
  if (!InRange(rule.cost_row, codes.cost_count)) return status::kBadRecord;
  // An empty rule is refused, and the element range must lie wholly inside R4 before CheckElement
  // reads it.
  if (rule.element_count == 0 || rule.first_element < 0 ||
      rule.first_element + rule.element_count > g_tables.elements.count)
    return status::kBadRecord;
  for (int j = 0; j < rule.element_count; ++j) {
    // The element's position j within the rule is passed, not its R4 row, since run targets count
    // within the rule.
    Status st = CheckElement(g_tables.elements.rows[rule.first_element + j], j,
                             rule.element_count);
    if (st != status::kOk) return st;
  }
  return CheckRoles(rule);
}

Status CheckRuleTables() {
  // Rule 0 makes the top edges.
  if (g_tables.rules.count == 0) return status::kBadRecord;
  for (int i = 0; i < g_tables.rules.count; ++i) {
    Status st = CheckRule(g_tables.rules.rows[i]);
    if (st != status::kOk) return st;
  }
  Status st = CheckIndex(g_tables.word_index, true);
  if (st == status::kOk) st = CheckIndex(g_tables.phrase_index, false);
  return st;
}

void RefreshView() {
  GrammarRuleTables& v = g_view;
  v.header = g_tables.header;
  v.word_index = g_tables.word_index.rows.get();
  v.phrase_index = g_tables.phrase_index.rows.get();
  v.rules = g_tables.rules.rows.get();
  v.elements = g_tables.elements.rows.get();
  v.roles = g_tables.roles.rows.get();
  v.word_index_count = g_tables.word_index.count;
  v.phrase_index_count = g_tables.phrase_index.count;
  v.rule_count = g_tables.rules.count;
  v.element_count = g_tables.elements.count;
  v.role_count = g_tables.roles.count;
  // Pre-incremented, so the first successful load yields 1 and never the 0 of an empty view.
  v.generation = ++g_generation;
}

}  // namespace

Status LoadGrammarRules() {
  // Freed first, so a failing load leaves nothing of an earlier one.
  FreeGrammarRules();
  if (!grammar_file::IsOpen()) return status::kCannotOpen;
  RuleHeader& h = g_tables.header;
  // Each read runs only while the previous ones succeeded, so the first failing status is the one
  // returned.
  Status st = grammar_file::Read(&h, sizeof(h));
  if (st == status::kOk) st = ReadTable(&g_tables.word_index, h.word_index_count);
  if (st == status::kOk) st = ReadTable(&g_tables.phrase_index, h.phrase_index_count);
  if (st == status::kOk) st = ReadTable(&g_tables.rules, h.rule_count);
  if (st == status::kOk) st = ReadTable(&g_tables.elements, h.element_count);
  if (st == status::kOk) st = ReadTable(&g_tables.roles, h.role_count);
  if (st == status::kOk) st = CheckRuleTables();
  // Closed whatever the status, so a second load needs the code half to open the file again.
  grammar_file::Close();
  if (st != status::kOk) {
    FreeGrammarRules();
    return st;
  }
  RefreshView();
  return status::kOk;
}

void FreeGrammarRules() {
  g_tables.word_index.Free();
  g_tables.phrase_index.Free();
  g_tables.rules.Free();
  g_tables.elements.Free();
  g_tables.roles.Free();
  g_tables.header = RuleHeader{};
  g_view = GrammarRuleTables{};
}

// Callers holding this reference see later loads and frees through it.
const GrammarRuleTables& GrammarRules() { return g_view; }

// |out| must hold 18 bytes: the 8 date bytes at 0, a blank at 8, the 8 time bytes at 9 and NUL at
// 17, with both fields copied byte for byte.
void GrammarRuleStamp(char* out) {
  std::memcpy(out, g_tables.header.date, 8);
  out[8] = ' ';
  std::memcpy(out + 9, g_tables.header.time, 8);
  out[17] = '\0';
}
