// Which encoding a web page or text is in, and the character widths of the
// working form.
//
// The page scanner works on CP949, the system code page.  A page's charset
// comes from the HTTP header, then its <meta> declaration, then a byte-order
// mark; a page that declares none is read as UTF-8 when its bytes are UTF-8,
// as CP949 when they are CP949, and as UTF-8 otherwise.  EUC-KR is a subset
// of CP949 and needs no conversion of its own; every other charset is decoded
// through iconv (platform/page_encoding.h).  The Japanese conversions of the
// old design (escape sequences, half-width kana) have no place in CP949 and
// are not carried.

#ifndef VELL_CLIENT_WEB_TEXT_ENCODINGS_H_
#define VELL_CLIENT_WEB_TEXT_ENCODINGS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace encoding_mark {

inline constexpr char kNone = 0;
inline constexpr char kCp949 = 'S';  // the working form
inline constexpr char kEucKr = 'E';  // read as CP949, of which it is a subset
inline constexpr char kUtf8 = 'U';
inline constexpr char kOther = 'O';  // a charset that iconv decodes by its name

}  // namespace encoding_mark

// The mark that the bytes alone suggest: kUtf8 for UTF-8 with at least one
// multi-byte character; else kCp949 when more two-byte characters need
// CP949's extension (lead 0x81-0xA0 or trail below 0xA1) than lie in the
// EUC-KR rows, else kEucKr when there are any; else kNone.
char DetectEncoding(const char* bytes, size_t length);

// The charset named by a Content-Type value ("text/html; charset=euc-kr"),
// in lower case; empty when it names none.
std::string CharsetFromContentType(std::string_view content_type);

// The charset that the first <meta> declaration in |head| names, through its
// charset attribute or its http-equiv content; lower case, empty for none.
std::string CharsetFromMeta(std::string_view head);

// The charset of a byte-order mark at the start of |head| ("utf-8",
// "utf-16le", "utf-16be") and the mark's length; empty and 0 for none.
std::string CharsetFromBom(std::string_view head, size_t* bom_length);

// The mark of a charset name (any case): kUtf8, kCp949, kEucKr, kOther for a
// name iconv knows, kNone for an unknown name.
char MarkOfCharset(std::string_view charset);

struct PageCharset {
  char mark = encoding_mark::kUtf8;
  std::string name = "utf-8";  // what the decoder opens
  size_t bom_length = 0;       // bytes at the start that are a byte-order mark
};

// The charset of a page whose first bytes are |head|: the first of the HTTP
// header's charset (|http_charset|, may be empty), the <meta> declaration
// and the byte-order mark that names a charset iconv knows, else what the
// bytes suggest (DetectEncoding), else UTF-8.  A byte-order mark is skipped
// whatever decides.
PageCharset DecidePageCharset(std::string_view http_charset, std::string_view head);

// Full-width forms of the printable ASCII characters: the ideographic space
// (0xA1A1) and 0xA3A1-0xA3FE.  The single byte of the two-byte character
// |lead| |trail|, or 0 when it has none.
char FullWidthToAscii(unsigned char lead, unsigned char trail);

// The full-width form of a printable ASCII character (blank included) into
// out[0..1]; false for any other byte.
bool ToFullWidth(char c, char out[2]);

#endif  // VELL_CLIENT_WEB_TEXT_ENCODINGS_H_
