/*
 * Turns a MIME message into plain UTF-8 text. The header block is read into MimeHeaders (type,
 * boundary, charset, transfer encoding). A multipart body is split at its boundary lines, and each
 * text part is decoded from quoted-printable or base64 and then from its charset, with carriage
 * returns dropped and enriched text made plain. Parts that are not text are skipped.
 * ParseMimeMessage wraps this from one file to another.
 */
#include "client/web/mime_text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "client/web/text_encodings.h"
#include "client/web/url_parts.h"
#include "platform/file_bytes.h"
#include "platform/page_encoding.h"
#include "platform/text_lines.h"

namespace {

// The separators of RFC 2045's header tokens.
constexpr char kSeparators[] = "()<>@,;:\\\"/[]?=";

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

using text_lines::Lines;

// Tokens of one header field's value: atoms, quoted strings (unquoted) and
// the separators, one character each; comments in parentheses skipped.
struct HeaderToken {
  std::string text;
  // Set only for a bare separator, so a quoted "=" or ";" is never mistaken for one when
  // parameters are matched.
  bool separator = false;
};

// Comments nest by depth, and an unclosed comment or quote runs to the end. For example,
// `text/plain; charset="utf-8" (x)` gives text, /, plain, ;, charset, =, utf-8.
std::vector<HeaderToken> HeaderTokens(std::string_view value) {
  std::vector<HeaderToken> tokens;
  size_t i = 0;
  while (i < value.size()) {
    char c = value[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '(') {
      int depth = 0;
      for (; i < value.size(); ++i) {
        if (value[i] == '(') ++depth;
        if (value[i] == ')' && --depth == 0) break;
      }
      ++i;
    } else if (c == '"') {
      std::string text;
      for (++i; i < value.size() && value[i] != '"'; ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        text += value[i];
      }
      ++i;
      tokens.push_back({text, false});
    } else if (std::strchr(kSeparators, c) != nullptr) {
      tokens.push_back({std::string(1, c), true});
      ++i;
    } else {
      size_t start = i;
      while (i < value.size() && value[i] != ' ' && value[i] != '\t' &&
             std::strchr(kSeparators, value[i]) == nullptr) {
        ++i;
      }
      tokens.push_back({std::string(value.substr(start, i - start)), false});
    }
  }
  return tokens;
}

void ReadContentType(std::string_view value, MimeHeaders* headers) {
  std::vector<HeaderToken> tokens = HeaderTokens(value);
  if (tokens.empty()) return;
  std::string type = Lower(tokens[0].text);
  std::string subtype;
  // The subtype is read only when the second token is "/"; otherwise it stays empty.
  if (tokens.size() > 2 && tokens[1].text == "/") subtype = Lower(tokens[2].text);
  headers->multipart = type == "multipart";
  headers->is_text = type == "text";
  headers->enriched = headers->is_text && subtype == "enriched";
  // Parameters are found as a run of ";", name, "=", value. A later duplicate replaces an earlier
  // one, and the charset is lowercased while the boundary keeps its case.
  for (size_t i = 0; i + 3 < tokens.size(); ++i) {
    if (!(tokens[i].text == ";" && tokens[i].separator)) continue;
    if (!(tokens[i + 2].text == "=" && tokens[i + 2].separator)) continue;
    std::string name = Lower(tokens[i + 1].text);
    if (name == "boundary") headers->boundary = tokens[i + 3].text;
    if (name == "charset") headers->charset = Lower(tokens[i + 3].text);
  }
}

void ReadTransferEncoding(std::string_view value, MimeHeaders* headers) {
  std::vector<HeaderToken> tokens = HeaderTokens(value);
  // Only the first token counts; any other encoding clears both flags, so the body is used as it
  // stands.
  std::string encoding = tokens.empty() ? std::string() : Lower(tokens[0].text);
  headers->quoted_printable = encoding == "quoted-printable";
  headers->base64 = encoding == "base64";
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  // Padding "=" also gives -1, which ends DecodeBase64's input.
  return -1;
}

// One part's body: decoded from its transfer encoding and charset, enriched
// text made plain.
std::string PartText(const MimeHeaders& headers, std::string_view body) {
  std::string bytes;
  if (headers.quoted_printable) {
    bytes = DecodeQuotedPrintable(body);
  } else if (headers.base64) {
    bytes = DecodeBase64(body);
  } else {
    bytes = std::string(body);
  }
  // The charset named in the header and the decoded bytes decide the charset; its bom_length bytes
  // are skipped before decoding.
  PageCharset charset = DecidePageCharset(headers.charset, bytes);
  std::string utf8;
  page_encoding::Utf8Decoder decoder;
  // Falls back to UTF-8 when that is the decision or when the named decoder cannot be opened.
  if (charset.mark == encoding_mark::kUtf8 || !decoder.Open(charset.name)) {
    // Bytes that are not UTF-8 still come out as U+FFFD, never raw.
    page_encoding::Utf8Decoder utf;
    utf.Open("utf-8");
    utf.Decode(std::string_view(bytes).substr(charset.bom_length), true, &utf8);
  } else {
    decoder.Decode(std::string_view(bytes).substr(charset.bom_length), true, &utf8);
  }
  // Every CR goes, so CRLF line ends that come out of the transfer decoding end up as LF.
  utf8.erase(std::remove(utf8.begin(), utf8.end(), '\r'), utf8.end());
  return headers.enriched ? ConvertEnrichedText(utf8) : utf8;
}

// Splits a header block off the front of |lines| from |index| on (to the
// blank line, which is passed), folded lines joined.
MimeHeaders ReadHeaders(const std::vector<std::string_view>& lines, size_t* index) {
  std::string block;
  while (*index < lines.size() && !lines[*index].empty()) {
    // Lines are joined again with '\n' so that ParseContentType can split them and join folded
    // lines itself.
    block.append(lines[*index]);
    block += '\n';
    ++*index;
  }
  // Steps past the blank line. With no blank line, the index stops at the end and no body follows.
  if (*index < lines.size()) ++*index;
  return ParseContentType(block);
}

}  // namespace

MimeHeaders ParseContentType(std::string_view headers) {
  MimeHeaders result;
  std::vector<std::string> fields;
  for (std::string_view line : Lines(headers)) {
    // A line that starts with a blank continues the previous field and keeps its leading blank.
    // With no previous field, it becomes a field of its own.
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !fields.empty()) {
      fields.back().append(line);
    } else {
      fields.emplace_back(line);
    }
  }
  for (const std::string& field : fields) {
    size_t colon = field.find(':');
    if (colon == std::string::npos) continue;
    std::string name = Lower(std::string_view(field).substr(0, colon));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    std::string_view value = std::string_view(field).substr(colon + 1);
    // A later Content-Type resets the type flags, but a boundary or charset set earlier stays
    // unless the later one names its own.
    if (name == "content-type") ReadContentType(value, &result);
    if (name == "content-transfer-encoding") ReadTransferEncoding(value, &result);
  }
  return result;
}

std::string ConvertEnrichedText(std::string_view text) {
  std::string out;
  int nofill = 0;
  int param = 0;
  int breaks = 0;
  // One pending newline becomes a space; n newlines become n-1. For example, "a\nb" gives "a b"
  // and "a\n\nb" gives "a\nb".
  auto flush_breaks = [&] {
    if (breaks == 1) out += ' ';
    for (int i = 1; i < breaks; ++i) out += '\n';
    breaks = 0;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // "<<" stands for a literal '<', which is dropped inside a param.
    if (c == '<' && i + 1 < text.size() && text[i + 1] == '<') {
      flush_breaks();
      if (param == 0) out += '<';
      ++i;
      continue;
    }
    if (c == '<') {
      size_t close = text.find('>', i);
      // An unclosed '<' swallows the rest of the text.
      if (close == std::string_view::npos) close = text.size();
      std::string command =
          Lower(text.substr(i + 1, std::min<size_t>(close - i - 1, 61)));
      if (command == "nofill") ++nofill;
      if (command == "/nofill" && nofill > 0) --nofill;
      if (command == "param") ++param;
      if (command == "/param" && param > 0) --param;
      i = close;
      continue;
    }
    if (c == '\n' && nofill == 0) {
      ++breaks;
      continue;
    }
    flush_breaks();
    if (param == 0) out += c;
  }
  flush_breaks();
  return out;
}

std::string DecodeQuotedPrintable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=') {
      out += text[i];
      continue;
    }
    // A soft line break: '=' and blanks up to the end of the line.
    size_t j = i + 1;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
    if (j < text.size() && text[j] == '\r') ++j;
    if (j < text.size() && text[j] == '\n') {
      i = j;
      continue;
    }
    // An '=' followed only by blanks to the end of the text ends the output.
    if (j == text.size()) break;
    if (i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
        HexDigitValue(text[i + 2]) >= 0) {
      // For example, "=3D" gives '='. An '=' not followed by two hex digits is kept as it is.
      out +=
          static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
      i += 2;
    } else {
      out += '=';
    }
  }
  return out;
}

std::string DecodeBase64(std::string_view text) {
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    int value = Base64Value(c);
    // The first character outside the alphabet and whitespace stops decoding.
    if (value < 0) break;
    bits = (bits << 6) | static_cast<uint32_t>(value);
    count += 6;
    // Each character adds 6 bits, and a byte is taken whenever 8 are held. For example, "TWE="
    // gives 'M' after "TW" and 'a' after "E"; the 2 bits left over are dropped.
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

std::string MimeMessageToText(std::string_view message) {
  std::vector<std::string_view> lines = Lines(message);
  size_t index = 0;
  MimeHeaders top = ReadHeaders(lines, &index);
  std::string out;
  auto emit = [&out](const MimeHeaders& headers, std::string_view body) {
    if (!headers.is_text) return;
    std::string text = PartText(headers, body);
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += text;
  };
  // Without multipart or a boundary, everything after the headers is one body.
  if (!top.multipart || top.boundary.empty()) {
    std::string body;
    for (; index < lines.size(); ++index) {
      body.append(lines[index]);
      body += '\n';
    }
    emit(top, body);
    return out;
  }
  std::string delimiter = "--" + top.boundary;
  bool in_part = false;
  MimeHeaders part;
  std::string body;
  while (index < lines.size()) {
    std::string_view line = lines[index];
    // A line only has to begin with "--boundary". Lines before the first delimiter are never
    // collected, and nothing after the closing "--boundary--" is read.
    if (line.substr(0, delimiter.size()) == delimiter) {
      if (in_part) emit(part, body);
      body.clear();
      ++index;
      if (line.substr(delimiter.size(), 2) == "--") {
        in_part = false;
        break;
      }
      // A nested multipart part is not text, so emit skips it whole.
      part = ReadHeaders(lines, &index);
      in_part = true;
      continue;
    }
    if (in_part) {
      body.append(line);
      body += '\n';
    }
    ++index;
  }
  // A last part with no closing delimiter is still emitted.
  if (in_part) emit(part, body);
  return out;
}

bool ParseMimeMessage(const std::string& input, const std::string& output) {
  std::string message;
  // Returns false when the input cannot be read; otherwise the result is whether the write
  // succeeded.
  if (!file_bytes::Read(input, &message)) return false;
  return file_bytes::Write(output, MimeMessageToText(message));
}
