// URLs as the web translation reads them: the scheme by its table index, the
// host, port, path and fragment of the addresses that pages and news come
// from, the percent escapes of a dropped address, and the directory that a
// page's relative links start from.  Plain C++, no network.

#ifndef VELL_CLIENT_WEB_URL_PARTS_H_
#define VELL_CLIENT_WEB_URL_PARTS_H_

#include <string>
#include <string_view>

namespace url_scheme {
// Indexes of the scheme table, in its order.  "https:" comes after the old
// table: pages are fetched over TLS as over plain HTTP.
inline constexpr int kNone = -1;
inline constexpr int kFtp = 0;
inline constexpr int kHttp = 1;
inline constexpr int kGopher = 2;
inline constexpr int kMailto = 3;
inline constexpr int kNews = 4;
inline constexpr int kNntp = 5;
inline constexpr int kTelnet = 6;
inline constexpr int kWais = 7;
inline constexpr int kFile = 8;
inline constexpr int kProspero = 9;
inline constexpr int kMailbox = 10;
inline constexpr int kHttps = 11;
}  // namespace url_scheme

// The index of the scheme that |text| begins with (without regard to case),
// else url_scheme::kNone; |rest| (may be null) receives what follows it.
int GetUrlScheme(std::string_view text, std::string_view* rest);

struct UrlParts {
  int scheme = url_scheme::kNone;
  std::string host;
  int port = -1;         // -1: none given
  std::string path;      // from the '/' after the host on, without query
  std::string fragment;  // with its '#'; empty for none
};

// Splits URLs without a scheme and of the schemes http, https, file and news.
// After "//" the host runs to the next '/'; a ':' in it gives a decimal port.
// For the web schemes the query ('?' on) is left out of the path and a '#'
// starts the fragment; a news address keeps the rest as its path (the
// article's id or group).  False for any other scheme, or a port that is not
// a number.
bool SplitUrl(std::string_view url, UrlParts* parts);

// |url| without its fragment ('#' on), and the fragment into |fragment|
// (may be null).
std::string UrlWithoutFragment(std::string_view url, std::string* fragment);

// The value of a hex digit (either case), -1 for any other byte.
int HexDigitValue(char c);

// Copies |text| replacing every '%' followed by two hex digits (either case)
// by the byte they give; any other '%' stays.
std::string DecodePercentEscapes(std::string_view text);

// A dropped address with the percent escapes decoded that stand for what
// they encode: unreserved characters (letters, digits, '-', '.', '_', '~')
// and whole UTF-8 characters beyond ASCII.  Every other escape is kept:
// decoded, "%2F", "%3F", "%23", "%25" or a space would change the path, the
// query or the fragment the server sees, and a byte that is no UTF-8 would
// be lost on the way.
std::string DecodeDroppedAddress(std::string_view text);

// The URL up to and including its last '/', unless that '/' belongs to the
// "//" after the scheme (then |url| whole, with a '/' added).
std::string UrlDirectory(std::string_view url);

#endif  // VELL_CLIENT_WEB_URL_PARTS_H_
