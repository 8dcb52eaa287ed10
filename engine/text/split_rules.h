// The rules in which the system's two sentence splitters differ.
//
// The engine's splitter (sentence_split.h) serves SeparateSentence in the
// server.  vorn re-breaks page and document text into sentences in its own
// process with the same splitter under rules of its own
// (client/web/page_splitter.h): other abbreviations and list markers, and a
// few rules for page text.  Like the splitter's statistics and separator
// words, the rules belong to the process: the engine's until a process
// installs others.

#ifndef VELL_ENGINE_TEXT_SPLIT_RULES_H_
#define VELL_ENGINE_TEXT_SPLIT_RULES_H_

#include <cstdint>

struct SplitRules {
  // A byte of 0x80 or above that leads no two-byte character is a blank
  // (else a single byte of its own, class 19).
  bool lone_high_byte_is_blank;
  // Whether the period ending |word| (|length| bytes with its closing marks;
  // word[length] is the blank after it) ends a sentence; |next| is the text
  // after that blank.
  bool (*ends_sentence)(const char* word, int32_t length, const char* next);
  // The length of the list marker at the start of |text|, or 0; whether it
  // is a number ending in a period.  A marker may stand right before its
  // text, without a blank.
  int32_t (*leading_label)(const char* text, bool* digit_period);
  // A short line keeps its short-line mark only when it ends in '.', one of
  // "!:;?", or a double-byte full stop or sentence mark.
  bool short_line_needs_stop;
  // After blanks, a run of '#' '*' '+' is tested as a rule too (only the
  // test of the rest of the line can succeed for it).
  bool rules_after_signs;
  // In the claim state every line looks for a marker.
  bool labels_in_claim_state;
  // A marker followed by blanks and the escape "\|" makes no list line.
  bool break_escape_after_label;
  // A finished line of only numbers and signs loses its "\[" and "\]".
  bool untranslated_lines_drop_groups;
  // A period followed (past blanks) by an inline tag "\[<...>\]" or a link
  // end ends the line after the period.
  bool period_ends_before_tag;
  // A quote after '!' ':' ';' '?' keeps the line ending at the next blank.
  bool quote_keeps_mark;
};

extern const SplitRules kEngineSplitRules;

const SplitRules& CurrentSplitRules();
void SetSplitRules(const SplitRules& rules);

#endif  // VELL_ENGINE_TEXT_SPLIT_RULES_H_
