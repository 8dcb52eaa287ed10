// What the tests of the command states compare the view's answer with: a
// look at each sentence the selection spans.

#ifndef VELL_CLIENT_APP_TESTS_SELECTION_LOCKS_H_
#define VELL_CLIENT_APP_TESTS_SELECTION_LOCKS_H_

#include <cstdint>

#include "client/app/text_pane.h"

// Whether the caret's sentence, or every selected one, is locked, asked of
// each sentence.
inline bool EachSelectedSentenceLocked(const CTextPane& pane) {
  uint32_t first = 0;
  uint32_t last = 0;
  pane.GetSelectedSentences(&first, &last);
  if (first == 0) return false;
  for (uint32_t n = first; n <= last; ++n) {
    if (!pane.SentenceLocked(n)) return false;
  }
  return true;
}

#endif  // VELL_CLIENT_APP_TESTS_SELECTION_LOCKS_H_
