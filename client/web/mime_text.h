// Mail and news messages as plain text: the MIME headers and parts of a
// message, its text/enriched markup and its quoted-printable and base64
// transfer encodings, turned into the UTF-8 text that the editor reads.
//
// The headers (folded lines joined) say whether the body is multipart, with
// its boundary, and of each part its type, charset and transfer encoding.
// Only text parts are kept; a part of any other type (an image, an archive)
// is skipped.  A message without a Content-Type is plain text.  Each part's
// text is decoded from its transfer encoding, then from its charset (or what
// its bytes suggest, text_encodings.h) into UTF-8.  Plain C++, no network.

#ifndef VELL_CLIENT_WEB_MIME_TEXT_H_
#define VELL_CLIENT_WEB_MIME_TEXT_H_

#include <string>
#include <string_view>

struct MimeHeaders {
  bool multipart = false;
  std::string boundary;
  std::string charset;  // lower case; empty when none is named
  bool is_text = true;
  bool enriched = false;
  bool quoted_printable = false;
  bool base64 = false;
};

// Reads the header block |headers| (up to the blank line): Content-Type and
// Content-Transfer-Encoding, names without regard to case.  A later
// "boundary" or "charset" parameter replaces an earlier one.
MimeHeaders ParseContentType(std::string_view headers);

// text/enriched as plain text: "<<" is a '<', commands are dropped and
// "<param>" ... "</param>" with their text; outside "<nofill>" one line
// break becomes a blank and each further one in a row a line break, inside
// it line breaks stay.
std::string ConvertEnrichedText(std::string_view text);

// Quoted-printable: "=" and two hex digits give their byte, "=" at the end
// of a line joins it to the next; any other "=" stays.
std::string DecodeQuotedPrintable(std::string_view text);

// Base64, blanks and line breaks ignored; decoding stops at the first byte
// that is not of the alphabet or at the padding.
std::string DecodeBase64(std::string_view text);

// The text of |message| (headers and body, CR LF or LF) as UTF-8 with LF.
std::string MimeMessageToText(std::string_view message);

// The same from file to file; false when |input| cannot be read or |output|
// written.
bool ParseMimeMessage(const std::string& input, const std::string& output);

#endif  // VELL_CLIENT_WEB_MIME_TEXT_H_
