#include "engine/text/sentence_end.h"

#include <cstring>
#include <string_view>

#include "engine/text/split_char_class.h"
#include "lexicon/base/sentence_openers.h"
#include "platform/ascii.h"

namespace {

// Capitalised abbreviations after which a capitalised word does not start a
// new sentence.
constexpr std::string_view kCapitalisedAbbreviations[] = {
    "Mrs.", "Jan.", "Feb.", "Mar.", "Apr.", "Jun.", "Jul.",
    "Aug.", "Sep.", "Oct.", "Nov.", "Dec.", "Prof."};
constexpr std::string_view kLowerCaseAbbreviations[] = {"i.e.", "e.g.", "f.g."};
// Abbreviations that a number follows inside a sentence ("approx. 10 seconds",
// "see no. 5").
constexpr std::string_view kAbbreviationsBeforeNumbers[] = {
    "approx.", "ca.",  "cf.", "e.g.",  "esp.", "etc.", "i.e.", "incl.",
    "no.",     "nos.", "pp.", "resp.", "vol.", "vs.",  "viz."};

template <size_t N>
bool IsOneOf(std::string_view word, const std::string_view (&list)[N]) {
  for (std::string_view w : list)
    if (w == word) return true;
  return false;
}

using ascii::IsUpper;

// A single initial inside a name whose last word ends the clause: "Patch by
// Erlend E. Aasland.", "*Ralf S. Engelschall*", "(Jon Q. Smith)".  The last
// word is capitalised, opens no sentence and has a mark, an address or the
// line's end right after it.  "A" and "I" are words of their own ("plan A.
// Lincoln ...").
bool IsSingleInitialOfName(const char* word, const char* next) {
  if (!IsUpper(word[0]) || word[1] != '.' || word[0] == 'A' || word[0] == 'I')
    return false;
  if (!IsUpper(next[0]) || sentence_openers::OpensSentence(next, 16)) return false;
  int32_t n = 1;
  while (next[n] >= 'a' && next[n] <= 'z') ++n;
  if (n < 2) return false;
  char after = next[n];
  return after == '\0' || after == '\n' || std::strchr(".,;:)]*", after) != nullptr ||
         (after == ' ' && next[n + 1] == '<');
}

}  // namespace

namespace sentence_split {

bool IsAbbreviationBeforeNumber(std::string_view word) {
  return IsOneOf(word, kAbbreviationsBeforeNumbers);
}

bool EndsSentence(const char* word, int32_t length, const char* next) {
  using namespace split_class;
  if (length == 2 && IsSingleInitialOfName(word, next)) return false;
  if (length <= 2) return true;
  int32_t n = CharClassAt(next);
  if (n == kEnd || n == kBlank || n == kTab || IsDoubleByte(n)) return true;
  if (n == kLower) return false;
  std::string_view w(word, static_cast<size_t>(length));
  if (n == kDigit && IsAbbreviationBeforeNumber(w)) return false;
  // Initials before a capitalised word are part of a name ("H.J. Lu").
  if (n == kUpper && sentence_openers::IsInitials(w))
    return sentence_openers::OpensSentence(next, 16);
  char last = w.back();
  if (last == '"' || last == '\'' || last == ')' || last == ']') return n == kUpper;
  if (length >= 6) return true;
  bool capitalised = IsUpper(w[0]);
  if (length == 3) return n == kUpper && (!capitalised || w == "No.");
  if (capitalised) return n == kUpper && !IsOneOf(w, kCapitalisedAbbreviations);
  if (length == 4) return !IsOneOf(w, kLowerCaseAbbreviations);
  return true;
}

}  // namespace sentence_split

int32_t IsSentenceEnd(const char* word, int32_t length, int32_t /*unused*/) {
  if (!word || length <= 0) return 0;
  // word[length] is the blank; a text that ends there has nothing after it.
  const char* next = word[length] == '\0' ? word + length : word + length + 1;
  return sentence_split::EndsSentence(word, length, next) ? 1 : 0;
}
