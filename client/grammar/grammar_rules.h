// The plain grammar rules of the checker, over one English sentence (CP949
// bytes; only ASCII words are judged):
//   - a repeated word: "the the" (a number or a one-letter word repeated,
//     "had had" and "that that" are left alone: they can be right);
//   - "a" or "an" before the wrong sound: "a apple", "an book"; the sound is
//     judged from the spelling with the common exceptions ("an hour", "a
//     user", "a one-off", "a European"); acronyms, numbers and words where
//     the spelling does not tell ("herb", "x-ray") are left alone;
//   - an article before an article: "a an apple", "the a book", offering
//     the one (or each one) that fits the word after them;
//   - a sentence that starts with a small letter ("the cat sat."), unless
//     the first word is an odd-cased name ("iPhone") or holds a digit;
//   - a blank before ",", ";", ":", "!", "?" or a closing ".", and two
//     blanks between words.
// And the pieces Gcs needs besides: where a sentence ends, its words, and
// the tags of the closed-class words.

#ifndef VELL_CLIENT_GRAMMAR_GRAMMAR_RULES_H_
#define VELL_CLIENT_GRAMMAR_GRAMMAR_RULES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace grammar {

struct Finding {
  uint8_t rule_type = 0;
  uint8_t rule_number = 0;
  int32_t start = 0;
  int32_t length = 0;
  std::vector<std::string> candidates;  // replacements of the span, best first
  bool deletable = false;               // the deletion span below may be removed
  int32_t delete_start = 0;
  int32_t delete_length = 0;
  int32_t word = -1;  // index into the sentence's words
};

struct SentenceWord {
  int32_t start = 0;
  int32_t length = 0;
};

// The byte count of the sentence at the start of |text|: up to and with its
// closing ".", "!" or "?" (and closing quotes or brackets after it) and the
// blanks and line ends that follow, or up to and with a line end.  A period
// followed by a blank and a small letter ("e.g. the") does not end it.
size_t SentenceLength(std::string_view text);

// The words of |sentence|: runs of letters, digits and inner apostrophes or
// hyphens; any other byte separates them.
std::vector<SentenceWord> SplitWords(std::string_view sentence);

// True when the spelling of |word| can be judged: ASCII letters (with inner
// apostrophes and hyphens), not all capitals past one letter, no capital
// inside, no digit.
bool JudgeableWord(std::string_view word);

// True when |token| (a run of non-blanks holding |word|) is an address, a
// path or an identifier whose words are not checked.
bool InsideAddress(std::string_view sentence, SentenceWord word);

std::vector<Finding> FindGrammarErrors(std::string_view sentence,
                                       const std::vector<SentenceWord>& words);

// Up to three tag numbers (the checker layout's tag names) for a
// closed-class word; all 0 for a word whose class the rules do not know.
void TagWord(std::string_view word, uint8_t tags[3]);

}  // namespace grammar

#endif  // VELL_CLIENT_GRAMMAR_GRAMMAR_RULES_H_
