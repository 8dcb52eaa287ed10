// Text of web pages between its own charset, UTF-8 and CP949, losing
// nothing.
//
// Unlike text_encoding.h, which refuses bad input, these conversions always
// give a result, as a browser reads a page: a byte that is not valid in the
// page's charset becomes U+FFFD, and a character that CP949 lacks becomes a
// numeric character reference ("&#N;"), which the browser shows as the
// character again.

#ifndef VELL_PLATFORM_PAGE_ENCODING_H_
#define VELL_PLATFORM_PAGE_ENCODING_H_

#include <string>
#include <string_view>

namespace page_encoding {

// Decodes a page chunk by chunk into UTF-8.  A sequence cut by a chunk's end
// waits for the next chunk (or becomes U+FFFD at the last one).
class Utf8Decoder {
 public:
  Utf8Decoder() = default;
  ~Utf8Decoder();
  Utf8Decoder(const Utf8Decoder&) = delete;
  Utf8Decoder& operator=(const Utf8Decoder&) = delete;

  // False when iconv knows no charset of that name; the decoder is then
  // closed and Decode copies nothing.
  bool Open(const std::string& charset);
  bool is_open() const { return cd_ != nullptr; }

  // Appends the UTF-8 of |chunk| to |out|; |last| flushes a cut sequence.
  void Decode(std::string_view chunk, bool last, std::string* out);

 private:
  void Close();

  void* cd_ = nullptr;     // iconv_t
  void* probe_ = nullptr;  // iconv_t of the same charset, to tell a refused pair
  std::string charset_;    // for the probe, opened at the first refusal
  std::string carry_;      // the bytes of a sequence cut by the last chunk
};

// The CP949 form of |utf8|: every character that CP949 lacks as "&#N;"
// (decimal), every byte that is not UTF-8 as "&#65533;".
std::string Utf8ToCp949KeepingAll(std::string_view utf8);

// The UTF-8 form of CP949 text; a byte that is not CP949 becomes U+FFFD.
std::string Cp949ToUtf8Replacing(std::string_view cp949);

}  // namespace page_encoding

#endif  // VELL_PLATFORM_PAGE_ENCODING_H_
