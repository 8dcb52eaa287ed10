// Conversion between the system code page (CP949) and UTF-8.
//
// The engine and every stored format work in CP949; UTF-8 appears only at the
// edges a person or another program sees.  Bytes that are not valid in the
// source encoding are an error: nothing is silently dropped or replaced.

#ifndef VELL_PLATFORM_TEXT_ENCODING_H_
#define VELL_PLATFORM_TEXT_ENCODING_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace text_encoding {

struct Result {
  bool ok = true;
  // When !ok: byte offset in the input of the first byte that could not be
  // converted (or the input's length for a sequence cut off at its end).
  size_t error_offset = 0;
  std::string message;
};

// On failure *out is left empty.
Result Cp949ToUtf8(std::string_view cp949, std::string* out);
Result Utf8ToCp949(std::string_view utf8, std::string* out);

// UTF-8 text a person brings, to CP949.  A character CP949 holds is kept as
// it is (curly quotes, the ellipsis and Hangul included); one it lacks is
// folded to the nearest it has: a letter with an accent or other mark to the
// bare letter (a lone combining mark is dropped), the em dash to CP949's
// dash (U+2015), other dashes and the minus sign to '-', quotes and
// apostrophes to their ASCII forms, the copyright and sound-recording signs
// to "(C)" and "(P)", odd spaces to ' ', zero-width characters to nothing.  What has no
// fold becomes kLostMark, which is no sentence end, and is counted; so is a byte that is
// not UTF-8.
inline constexpr char kLostMark[] = "\xA1\xE0";  // U+25A1 WHITE SQUARE
struct FoldedText {
  std::string cp949;
  int folded = 0;  // characters replaced by their fold
  int lost = 0;    // characters replaced by kLostMark
};
// Linear in the text, with few iconv calls: plain ASCII is copied, every
// other run of valid UTF-8 is converted in one call.
FoldedText Utf8ToCp949Folding(std::string_view utf8);

// Whether |bytes| are UTF-8 throughout (no overlong forms, no surrogates);
// one pass, no iconv.
bool IsUtf8(std::string_view bytes);

// CP949 text from outside the program (a file, the server, a caller, the
// clipboard) in UTF-8 for a person to see.  Never fails: a byte that begins
// no CP949 character, or a pair CP949 leaves unassigned, becomes U+FFFD, and
// |*lost| (when given) counts them.  Linear, like the folding.
std::string Cp949ToUtf8Lossy(std::string_view cp949, int* lost = nullptr);

// The typographic punctuation of CP949 text as the engine reads it, in
// ASCII: curly quotes and apostrophes, primes and the ideographic space;
// the dash becomes the pause the engine knows, ", ", and so does the
// ellipsis inside a sentence (before a lower-case letter), else ". ".  The text keeps its
// length and every word its first byte, so byte offsets into the text (span tables,
// positions the engine gives back) stay valid: a character of two bytes becomes its ASCII
// form and a space on its outer side, and an apostrophe inside a word ("I’m") moves its
// spare space to the end of the word ("I'm ").
std::string FoldPunctuationForEngine(std::string_view cp949);

// For literals typed in UTF-8 in the source: the CP949 bytes of |utf8|.
// The text is the program's own, so a failure is a programming error and
// aborts with a message naming the text.  Never for text from outside (a
// file, a dialog, the clipboard, the server, a caller): that goes through
// Utf8ToCp949Folding or Utf8ToCp949.
std::string Cp949(std::string_view utf8);

// The reverse, for the program's own text, tests and diagnostics; aborts on
// invalid input likewise.  Outside text goes through Cp949ToUtf8Lossy.
std::string Utf8(std::string_view cp949);

}  // namespace text_encoding

#endif  // VELL_PLATFORM_TEXT_ENCODING_H_
