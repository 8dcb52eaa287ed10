// The user's separator words: words at which the sentence splitter also cuts
// a line ("however," "and then" ...), loaded from a list that begins with the
// line "%define sepaword%".
//
// Each line of the list, from its second character on (the first is the
// line's indentation code), holds one word, optionally after one "|", up to
// the next "|", newline or end.  A word that ended at "|" or whose last
// character is "," is cut after (the word stays with the text before it);
// others are cut before.

#ifndef VELL_ENGINE_TEXT_SEPA_WORDS_H_
#define VELL_ENGINE_TEXT_SEPA_WORDS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

struct SepaWordList {
  static constexpr int32_t kMaxWords = 20;
  static constexpr size_t kPoolSize = 1024;

  struct Word {
    uint16_t offset;  // in pool
    uint16_t length;
    uint8_t after;  // 1: cut after the word, 0: before it
  };

  char pool[kPoolSize];
  Word words[kMaxWords];
  int32_t count;
  size_t pool_used;

  std::string_view text(int32_t i) const {
    return std::string_view(pool + words[i].offset, words[i].length);
  }
};

// 1 when |text| is a separator-word definition (the list is then replaced by
// its words), else 0 and the list is unchanged.
int32_t LoadSepaWords(const char* text);

// The list in force; empty at start.
const SepaWordList& LoadedSepaWords();

// Cuts the finished output lines buf[begin, *end) ("<type><para>text\n" each)
// further at the separator words.  The new lines get a blank type and para.
// The text may grow to capacity bytes (a NUL is kept room for); a cut that
// would pass it is not made.
void SplitAtSepaWords(char* buf, size_t begin, size_t* end, size_t capacity);

#endif  // VELL_ENGINE_TEXT_SEPA_WORDS_H_
