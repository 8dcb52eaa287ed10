// Words that open an English sentence far more often than they follow a
// name's initials: "in the U.S. Then we left" ends a sentence after "U.S.",
// "by H.J. Lu" does not.

#ifndef VELL_LEXICON_BASE_SENTENCE_OPENERS_H_
#define VELL_LEXICON_BASE_SENTENCE_OPENERS_H_

#include <string_view>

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

}  // namespace sentence_openers

#endif  // VELL_LEXICON_BASE_SENTENCE_OPENERS_H_
