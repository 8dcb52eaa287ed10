// The keywords of special expressions: month and weekday names, time words,
// era and season names, labels, sections, units, patent phrases, titles and
// degrees, each with the lexer token it gives and its Korean text.
//
// Keys may hold blanks and points ("last year", "U.S. Pat. No.").  A key
// matches the text under the look-up's current case mode (KeyCaseMode) and
// only where the text ends a word after it.

#ifndef VELL_ENGINE_SPECIAL_KEYWORD_TABLE_H_
#define VELL_ENGINE_SPECIAL_KEYWORD_TABLE_H_

#include <cstdint>
#include <string_view>

struct Keyword {
  const char* key;
  const char* korean;  // UTF-8; empty for keywords without a text of their own
  int32_t token;
};

struct KeywordMatch {
  int32_t token = 0;
  int32_t length = 0;  // 0: no keyword
  int32_t row = -1;
  const char* korean = "";  // CP949
};

// The keyword at the start of |text|: the longest key that matches; of keys
// equally long, the last row (so "Part" is the section "부" when the case
// mode lets a capital stand for the lower-case key, else the label "파트").
KeywordMatch MatchKeyword(const char* text);

// False when no key can match at a text whose letters up to the first byte
// that is no ASCII letter are |letters|: none of the keys begins with them
// as its own first word, in any case.  A cheap test in front of MatchKeyword
// for the words of a sentence (most are no keyword); true also for empty
// |letters|, where a key of punctuation ("$to") may match.
bool KeywordMayStartWithWord(std::string_view letters);

// The table, for its checks.
int32_t KeywordCount();
const Keyword& KeywordAt(int32_t row);

#endif  // VELL_ENGINE_SPECIAL_KEYWORD_TABLE_H_
