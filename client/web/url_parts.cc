/*
 * Splits URLs into scheme, host, port, path and fragment, and decodes percent escapes.
 * GetUrlScheme returns the index of the matching prefix in kSchemes, which SplitUrl compares with
 * the url_scheme constants; SplitAuthority then peels off the "//host:port" part.
 * DecodePercentEscapes turns every valid escape into its byte, while DecodeDroppedAddress decodes
 * only unreserved characters and whole UTF-8 characters and leaves other escapes in place.
 */
#include "client/web/url_parts.h"

#include <array>
#include <cctype>

namespace {

// GetUrlScheme returns the position in this table, so the order must stay in step with the
// url_scheme constants. Entries are lower case because StartsWithNoCase lowers only |text|.
constexpr std::array<std::string_view, 12> kSchemes = {
    "ftp:",    "http:", "gopher:", "mailto:",   "news:",    "nntp:",
    "telnet:", "wais:", "file:",   "prospero:", "mailbox:", "https:"};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // "http:" does not match "https:" because their fifth characters differ.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// "//host:port" at the start of |rest|: fills host and port and leaves what
// follows the authority in |rest|.  False for a port that is not a number.
bool SplitAuthority(std::string_view* rest, UrlParts* parts) {
  // Without "//", |rest| and the host stay unchanged, and that is no error.
  if (rest->substr(0, 2) != "//") return true;
  rest->remove_prefix(2);
  // The authority runs to the first '/'. |rest| keeps that '/' and what follows it, or becomes
  // empty when there is none.
  size_t end = rest->find('/');
  std::string_view authority = rest->substr(0, end);
  rest->remove_prefix(end == std::string_view::npos ? rest->size() : end);
  // Example: "//host:8080/a" gives host "host", port 8080 and rest "/a".
  size_t colon = authority.find(':');
  parts->host = std::string(authority.substr(0, colon));
  if (colon == std::string_view::npos) return true;
  std::string_view digits = authority.substr(colon + 1);
  // Allowing at most five digits keeps the port within int before the 65535 check; an empty port
  // after ':' fails.
  if (digits.empty() || digits.size() > 5) return false;
  int port = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    port = port * 10 + (c - '0');
  }
  if (port > 65535) return false;
  parts->port = port;
  return true;
}

}  // namespace

int GetUrlScheme(std::string_view text, std::string_view* rest) {
  for (size_t i = 0; i < kSchemes.size(); ++i) {
    if (StartsWithNoCase(text, kSchemes[i])) {
      if (rest != nullptr) *rest = text.substr(kSchemes[i].size());
      return static_cast<int>(i);
    }
  }
  // On no match, |rest| is the whole text and kNone is returned, so SplitUrl handles a relative
  // URL like an http one.
  if (rest != nullptr) *rest = text;
  return url_scheme::kNone;
}

bool SplitUrl(std::string_view url, UrlParts* parts) {
  *parts = UrlParts();
  std::string_view rest;
  // Every field is reset first, so nothing from an earlier call survives, not even on failure.
  parts->scheme = GetUrlScheme(url, &rest);
  switch (parts->scheme) {
    case url_scheme::kNone:
    case url_scheme::kHttp:
    case url_scheme::kHttps:
    case url_scheme::kFile:
      break;
    case url_scheme::kNews:
      if (!SplitAuthority(&rest, parts)) return false;
      // A news URL keeps everything after the authority as its path, '?' and '#' included.
      parts->path = std::string(rest);
      return true;
    default:
      // Every other scheme in the table, such as ftp or mailto, is refused.
      return false;
  }
  if (!SplitAuthority(&rest, parts)) return false;
  size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    // The fragment keeps its '#'. The query after '?' is cut from the path and kept nowhere.
    parts->fragment = std::string(rest.substr(hash));
    rest = rest.substr(0, hash);
  }
  parts->path = std::string(rest.substr(0, rest.find('?')));
  return true;
}

std::string UrlWithoutFragment(std::string_view url, std::string* fragment) {
  size_t hash = url.find('#');
  if (fragment != nullptr) {
    *fragment =
        hash == std::string_view::npos ? std::string() : std::string(url.substr(hash));
  }
  // substr with npos yields the whole URL when there is no '#'.
  return std::string(url.substr(0, hash));
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string DecodePercentEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The i + 2 < size test ensures both digits exist; a '%' without two hex digits after it is
    // copied as is. Example: "a%2Fb" gives "a/b", while "100%" stays.
    if (text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
        HexDigitValue(text[i + 2]) >= 0) {
      out +=
          static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {

// The byte of the escape at |text| ('%' first), or -1.
int EscapedByte(std::string_view text) {
  if (text.size() < 3 || text[0] != '%') return -1;
  const int high = HexDigitValue(text[1]);
  const int low = HexDigitValue(text[2]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

bool IsUnreserved(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '_' || c == '~';
}

// The bytes of the UTF-8 character beyond ASCII that the escapes at |text|
// encode whole (its lead byte and continuation bytes, shortest form, not a
// surrogate), with the escapes' length in |*used|; empty when they do not.
std::string EscapedUtf8(std::string_view text, size_t* used) {
  const int lead = EscapedByte(text);
  size_t count = lead >= 0xC2 && lead <= 0xDF   ? 2
                 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                : 0;
  if (count == 0) return std::string();
  std::string bytes(1, static_cast<char>(lead));
  for (size_t k = 1; k < count; ++k) {
    // Each escape takes three characters. This step is reached only after the previous escape was
    // complete, so the offset never passes the end.
    const int next = EscapedByte(text.substr(3 * k));
    if (next < 0x80 || next > 0xBF) return std::string();
    bytes.push_back(static_cast<char>(next));
  }
  const auto second = static_cast<unsigned char>(bytes[1]);
  // The second-byte limits refuse overlong forms (E0, F0), surrogates (ED) and code points above
  // U+10FFFF (F4).
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
    return std::string();
  }
  *used = 3 * count;
  return bytes;
}

}  // namespace

std::string DecodeDroppedAddress(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const int byte = EscapedByte(text.substr(i));
    // EscapedByte gives -1 when there is no escape, and IsUnreserved refuses it. Example: "%41"
    // becomes 'A' and "%E4%B8%AD" its three bytes, while "%2F" and "%20" stay escaped.
    if (IsUnreserved(byte)) {
      out.push_back(static_cast<char>(byte));
      i += 3;
      continue;
    }
    size_t used = 0;
    if (std::string character = EscapedUtf8(text.substr(i), &used); !character.empty()) {
      out += character;
      i += used;
      continue;
    }
    out.push_back(text[i++]);
  }
  return out;
}

std::string UrlDirectory(std::string_view url) {
  size_t slash = url.rfind('/');
  if (slash == std::string_view::npos) return std::string(url);
  if (slash > 0 && url[slash - 1] == '/') return std::string(url) + "/";
  return std::string(url.substr(0, slash + 1));
}
