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

// For literals typed in UTF-8 in the source: the CP949 bytes of |utf8|.
// The text is the program's own, so a failure is a programming error and
// aborts with a message naming the text.
std::string Cp949(std::string_view utf8);

// The reverse, for tests and diagnostics; aborts on invalid input likewise.
std::string Utf8(std::string_view cp949);

}  // namespace text_encoding

#endif  // VELL_PLATFORM_TEXT_ENCODING_H_
