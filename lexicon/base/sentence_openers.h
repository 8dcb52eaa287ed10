// Words that open an English sentence far more often than they follow a
// name's initials: "in the U.S. Then we left" ends a sentence after "U.S.",
// "by H.J. Lu" does not.

#ifndef VELL_LEXICON_BASE_SENTENCE_OPENERS_H_
#define VELL_LEXICON_BASE_SENTENCE_OPENERS_H_

#include <string_view>

#include "platform/ascii.h"

namespace sentence_openers {

// True when the word at |p| (its letters up to the first other character or
// the NUL, within |limit| bytes) is one of those openers, written with its
// capital.
inline bool OpensSentence(const char* p, long limit) {
  constexpr std::string_view kOpeners[] = {
      "A",   "All",   "An",   "And",     "As",    "At",   "But",  "Each",  "For",
      "He",  "Her",   "His",  "However", "I",     "If",   "In",   "It",    "Its",
      "My",  "No",    "Not",  "On",      "Our",   "She",  "So",   "Some",  "That",
      "The", "Their", "Then", "There",   "These", "They", "This", "Those", "Thus",
      "To",  "We",    "When", "You",     "Your"};
  long n = 0;
  while (n < limit && ((p[n] >= 'a' && p[n] <= 'z') || (p[n] >= 'A' && p[n] <= 'Z'))) ++n;
  std::string_view word(p, static_cast<size_t>(n));
  for (std::string_view w : kOpeners)
    if (w == word) return true;
  return false;
}

// True when |w| is a name's initials: "H.J." or "J.R.R.", one capital and a
// period, two times or more.
inline bool IsInitials(std::string_view w) {
  if (w.size() < 4 || w.size() % 2 != 0) return false;
  for (size_t i = 0; i < w.size(); i += 2)
    if (!ascii::IsUpper(w[i]) || w[i + 1] != '.') return false;
  return true;
}

}  // namespace sentence_openers

#endif  // VELL_LEXICON_BASE_SENTENCE_OPENERS_H_
