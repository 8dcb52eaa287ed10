/*
 * Keeps one process-wide separator-word list and applies it to the splitter's finished output
 * lines. LoadSepaWords replaces the list from a definition text. SplitAtSepaWords takes the words
 * in list order and, for each word, walks every line. FindCut locates a standalone occurrence, and
 * a new blank-typed line is spliced in place of the blanks beside it.
 */
#include "engine/text/sepa_words.h"

#include <cstring>

#include "platform/ascii.h"
#include "platform/dbcs.h"

namespace {

SepaWordList g_list = {};

constexpr std::string_view kHeader = "%define sepaword%";
constexpr std::string_view kNewLine = "\n  ";  // a new line with blank type and para

void AddWord(std::string_view word, bool after) {
  SepaWordList& list = g_list;
  list.words[list.count] = {static_cast<uint16_t>(list.pool_used),
                            static_cast<uint16_t>(word.size()),
                            static_cast<uint8_t>(after ? 1 : 0)};
  std::memcpy(list.pool + list.pool_used, word.data(), word.size());
  list.pool[list.pool_used + word.size()] = '\0';
  list.pool_used += word.size() + 1;
  ++list.count;
}

// A cut: the bytes [drop_begin, drop_end) give way to a line break.
struct Cut {
  size_t drop_begin;
  size_t drop_end;
};

// Whether |word| stands at buf[i] as a word of its own (no letter or digit runs
// into it); |prev| is where the character before it starts, or i.
bool WordAt(const char* buf, size_t i, size_t prev, size_t eol, std::string_view word) {
  if (eol - i < word.size() || std::memcmp(buf + i, word.data(), word.size()) != 0)
    return false;
  // A word that starts with a letter or digit fails right after a single-byte letter or digit, and
  // one that ends with one fails right before such a byte: "and" matches in "cats and dogs" but
  // not in "candy".
  if (ascii::IsAlnum(word.front()) && prev < i && i - prev == 1 &&
      ascii::IsAlnum(buf[prev]))
    return false;
  size_t after = i + word.size();
  if (ascii::IsAlnum(word.back()) && after < eol && ascii::IsAlnum(buf[after]))
    return false;
  return true;
}

// The first cut for |word| in the line text buf[text, eol), if any.
bool FindCut(const char* buf, size_t text, size_t eol, std::string_view word, bool after,
             Cut* cut) {
  size_t prev = text;
  for (size_t i = text; i < eol;) {
    if (WordAt(buf, i, prev, eol, word)) {
      size_t word_end = i + word.size();
      // A cut after drops the blanks behind the word, and only if text follows them; a cut before
      // drops the blanks in front of it, and only if text precedes the word and something follows
      // it.
      if (after) {
        size_t next = word_end;
        while (next < eol && buf[next] == ' ') ++next;
        if (next < eol) {
          *cut = {word_end, next};
          return true;
        }
      } else {
        size_t blanks = i;
        while (blanks > text && buf[blanks - 1] == ' ') --blanks;
        if (blanks > text && word_end < eol) {
          *cut = {blanks, i};
          return true;
        }
      }
    }
    prev = i;
    // Whole double-byte characters are stepped over, so a trail byte never starts a match.
    i += dbcs::IsLeadByte(buf[i]) && i + 1 < eol ? 2 : 1;
  }
  return false;
}

size_t LineEnd(const char* buf, size_t from, size_t end) {
  const void* nl = std::memchr(buf + from, '\n', end - from);
  return nl ? static_cast<size_t>(static_cast<const char*>(nl) - buf) : end;
}

}  // namespace

int32_t LoadSepaWords(const char* text) {
  // The first byte is the indentation code, so the header is compared from the second byte; on a
  // mismatch the list is kept as it was.
  if (!text || text[0] == '\0' || std::strncmp(text + 1, kHeader.data(), kHeader.size()))
    return 0;
  g_list.count = 0;
  g_list.pool_used = 0;
  const char* p = std::strchr(text, '\n');
  while (p && g_list.count < SepaWordList::kMaxWords) {
    const char* line = p + 1;
    if (*line == '\0') break;
    if (*line == '\n') {
      p = line;
      continue;
    }
    const char* word = line + 1;
    if (*word == '|') ++word;
    const char* stop = word;
    while (*stop && *stop != '|' && *stop != '\n') ++stop;
    size_t length = static_cast<size_t>(stop - word);
    while (length > 0 && word[length - 1] == '\r') --length;
    bool after = *stop == '|' || (length > 0 && word[length - 1] == ',');
    if (length > 0) {
      // A word that would overflow the pool ends loading; the words before it stay, and 1 is still
      // returned.
      if (g_list.pool_used + length + 1 > SepaWordList::kPoolSize) break;
      AddWord(std::string_view(word, length), after);
    }
    p = std::strchr(stop, '\n');
  }
  return 1;
}

const SepaWordList& LoadedSepaWords() { return g_list; }

void SplitAtSepaWords(char* buf, size_t begin, size_t* end, size_t capacity) {
  for (int32_t w = 0; w < g_list.count; ++w) {
    std::string_view word = g_list.text(w);
    bool after = g_list.words[w].after != 0;
    size_t line = begin;
    while (line < *end) {
      size_t eol = LineEnd(buf, line, *end);
      // Bytes 0 and 1 of a line are its type and para codes and are never searched.
      size_t text = line + 2 < eol ? line + 2 : eol;
      Cut cut;
      if (!FindCut(buf, text, eol, word, after, &cut)) {
        line = eol + 1;
        continue;
      }
      size_t dropped = cut.drop_end - cut.drop_begin;
      // Example: "  yes however, no\n" (18 bytes) cut after "however," drops the blank at 14; 18 +
      // 3 - 1 = 20 bytes, giving "  yes however,\n  no\n".
      size_t grown = *end + kNewLine.size() - dropped;
      if (grown + 1 > capacity) {  // no room for this cut
        line = eol + 1;
        continue;
      }
      std::memmove(buf + cut.drop_begin + kNewLine.size(), buf + cut.drop_end,
                   *end - cut.drop_end);
      std::memcpy(buf + cut.drop_begin, kNewLine.data(), kNewLine.size());
      *end = grown;
      // Resumes just past the inserted newline, so the rest of the cut line is searched for the
      // same word again.
      line = cut.drop_begin + 1;  // go on in the new line
    }
  }
}
