// The rule tables of the grammar file, read by the chart parser's start-up.
//
// LoadGrammarRules goes on reading the file that LoadGrammarCodes left open,
// right behind the code tables, and closes it.  Every index of the rule tables
// (rule ranges, elements, costs, phrase and word categories, run targets, role
// rows and node categories) is checked against its table before the tables are
// kept, so the parser and the parse builder can follow them without checks.

#ifndef VELL_ENGINE_GRAMMAR_GRAMMAR_RULES_H_
#define VELL_ENGINE_GRAMMAR_GRAMMAR_RULES_H_

#include <cstddef>

#include "lexicon/base/status.h"
#include "lexicon/grammar/grammar_format.h"

struct GrammarRuleTables {
  grammar_format::RuleHeader header;
  const grammar_format::RuleIndexRow* word_index;    // R1, by category row
  const grammar_format::RuleIndexRow* phrase_index;  // R2, by phrase category
  const grammar_format::RuleRow* rules;              // R3
  const grammar_format::RuleElementRow* elements;    // R4
  const grammar_format::RoleRow* roles;              // R5
  int word_index_count;
  int phrase_index_count;
  int rule_count;
  int element_count;
  int role_count;
  // Counts the loads: a module that derives tables of its own from the rules
  // knows from it when to derive them again.
  uint32_t generation;
};

// 0; -2000 no grammar file is open (the code tables were not loaded); -2002 the
// header or a table is short; -3002 a count or reference is out of range;
// -1000 no memory.  The file is closed in every case; a failure keeps no table.
Status LoadGrammarRules();
void FreeGrammarRules();
const GrammarRuleTables& GrammarRules();

// The rule stamp: the header's date and time joined by one blank, NUL-
// terminated (kGrammarRuleStampSize bytes).
inline constexpr size_t kGrammarRuleStampSize = 18;
void GrammarRuleStamp(char* out);

#endif  // VELL_ENGINE_GRAMMAR_GRAMMAR_RULES_H_
