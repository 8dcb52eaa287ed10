// Fuzzes the reading of mail and news messages: headers, multipart bodies,
// enriched text and the transfer encodings.  The whole input is the message;
// its first bytes also go to the enriched-text and decoding functions alone.
//
// The checks: the text of a message is valid UTF-8 without CR; enriched text
// never grows beyond its input; quoted-printable decoding never grows its
// input, and base64 gives at most three bytes for four.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/web/mime_text.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80                 ? 1
               : c >= 0xC2 && c <= 0xDF ? 2
               : c >= 0xE0 && c <= 0xEF ? 3
               : c >= 0xF0 && c <= 0xF4 ? 4
                                        : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view message(reinterpret_cast<const char*>(data), size);
  std::string text = MimeMessageToText(message);
  Check(ValidUtf8(text));
  Check(text.find('\r') == std::string::npos);

  Check(ConvertEnrichedText(message).size() <= message.size());
  Check(DecodeQuotedPrintable(message).size() <= message.size());
  Check(DecodeBase64(message).size() <= message.size() * 3 / 4 + 1);
  MimeHeaders headers = ParseContentType(message);
  Check(!(headers.enriched && !headers.is_text));
  return 0;
}
