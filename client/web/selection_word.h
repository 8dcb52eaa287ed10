// The word that a look-up takes from text the user selected in another
// window: what the dictionary reference of the web menu hands to the
// dictionary.

#ifndef VELL_CLIENT_WEB_SELECTION_WORD_H_
#define VELL_CLIENT_WEB_SELECTION_WORD_H_

#include <cstddef>
#include <string>
#include <string_view>

// The most of the selection that is read, and the longest word given on.
inline constexpr size_t kSelectionReadBytes = 256;
inline constexpr size_t kLookUpWordBytes = 200;

// |cp949| normalised for a look-up: characters before the first letter,
// digit or double-byte character are skipped, every run of other characters
// becomes one blank, a trailing blank is dropped.  Only the first
// kSelectionReadBytes bytes are read, and the word keeps at most
// kLookUpWordBytes; neither cut splits a double-byte character.
std::string LookUpWordFromSelection(std::string_view cp949);

#endif  // VELL_CLIENT_WEB_SELECTION_WORD_H_
