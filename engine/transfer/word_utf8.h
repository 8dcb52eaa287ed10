// Korean texts of the tree's words in UTF-8, for the transfer rules that read
// them.  A word's text comes from the dictionaries, the user's words or the
// source sentence itself (an unknown word keeps its own bytes), so it need not
// be valid CP949; the rules must then leave the word alone.

#ifndef VELL_ENGINE_TRANSFER_WORD_UTF8_H_
#define VELL_ENGINE_TRANSFER_WORD_UTF8_H_

#include <string>

// |cp949| (may be null) in UTF-8; false when it is not CP949 text, and
// *utf8 is then empty.
bool WordTextUtf8(const char* cp949, std::string* utf8);

// The same for a text that is only compared: one that is not CP949 gives ""
// and so matches no Korean word.
std::string WordTextUtf8OrEmpty(const char* cp949);

#endif  // VELL_ENGINE_TRANSFER_WORD_UTF8_H_
