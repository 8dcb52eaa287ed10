// vorn's own sentence splitter: re-breaks page and document text into one
// sentence a line, in vorn's process, without asking the server.
//
// It takes and gives what the engine's SplitSentences does (engine's
// sentence_split.h): lines opened by their indentation code in, lines
// "<type><para>text\n" out; the same work buffer, statuses, separator-word
// list and reset.  It shares the engine's splitter and differs from it where
// page text asks for it (abbreviations, list markers, inline tags, rules).
// Its state (statistics, indentation, claim state, separator words) belongs
// to vorn's process.
//
// Where a period ends a sentence, its own table of abbreviations and shapes
// decides, with two rules of the engine's on top, so that a page splits
// where the same text as a document does: an abbreviation before a number
// ("incl. 2") ends nothing, and a name's initials end a sentence only
// before a word that opens sentences.  The table alone splits a name after
// its initials ("J.R.R. | Tolkien") and never ends a sentence at "U.S." or
// initials before a capital, so "He lived in the U.S. Then he came back."
// would reach translation as one sentence; with the engine's rule "U.S.
// Army" stays whole and "U.S. Then" ends the first sentence.

#ifndef VELL_CLIENT_WEB_PAGE_SPLITTER_H_
#define VELL_CLIENT_WEB_PAGE_SPLITTER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/split_rules.h"

namespace vorn_split {

// vorn's rules; SplitSentences and LoadSepaWords install them in the process.
extern const SplitRules kRules;

int32_t SplitSentences(char* text, int32_t size, int32_t* out_length);
int32_t LoadSepaWords(const char* text);

// SplitSentences over |lines| (queue lines, each opened by its indentation
// code) with a work buffer that grows until no text is cut off; the lines,
// one sentence a line, go to *sentences.  False when the splitter refuses the
// text (*sentences is then empty).
bool SplitSentenceLines(std::string_view lines, std::string* sentences);

// Claim headings are recognised only in patent mode.
void SetPatentMode(bool on);

// Whether the period that ends |word| (|length| bytes with its closing marks;
// word[length] is the blank after it) ends a sentence, |next| being the text
// after that blank.  vorn's abbreviations and rules.
bool EndsSentence(const char* word, int32_t length, const char* next);

// The length of the list marker at the start of |text|, or 0: the engine's
// labels, and besides them "1.a word" and "1.Intro word" (the number and its
// period), runs of rules and dashes, and labels ended by ':' ("Note: ...").
// *digit_period tells whether it is a number ending in a period.
int32_t LeadingLabel(const char* text, bool* digit_period);

}  // namespace vorn_split

#endif  // VELL_CLIENT_WEB_PAGE_SPLITTER_H_
