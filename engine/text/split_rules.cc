/*
 * Holds the engine's splitter rules and one process-wide copy of them, which starts as
 * kEngineSplitRules, is read by CurrentSplitRules and is overwritten whole by SetSplitRules.
 */
#include "engine/text/split_rules.h"

#include "engine/text/line_classify.h"
#include "engine/text/sentence_end.h"

const SplitRules kEngineSplitRules = {
    .lone_high_byte_is_blank = false,
    .ends_sentence = &sentence_split::EndsSentence,
    .leading_label = [](const char* text,
                        bool* digit_period) { return LeadingLabel(text, digit_period); },
    .short_line_needs_stop = false,
    .rules_after_signs = false,
    .labels_in_claim_state = false,
    .break_escape_after_label = false,
    .untranslated_lines_drop_groups = false,
    .period_ends_before_tag = false,
    .quote_keeps_mark = false,
};

namespace {

SplitRules g_rules = kEngineSplitRules;

}  // namespace

const SplitRules& CurrentSplitRules() { return g_rules; }

// Replaces every field at once, so a reference taken earlier from CurrentSplitRules sees the new
// rules too.
void SetSplitRules(const SplitRules& rules) { g_rules = rules; }
