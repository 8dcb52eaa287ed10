#include "client/web/url_parts.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
  const char* url;
  bool ok;
  int scheme;
  const char* host;
  int port;
  const char* path;
  const char* fragment;
};

TEST(UrlParts, SplitsTheWebAndNewsSchemes) {
  const SplitCase cases[] = {
      {"http://example.test/docs/a.html?q=1#top", true, url_scheme::kHttp, "example.test",
       -1, "/docs/a.html", "#top"},
      {"HTTP://Example.test:8080", true, url_scheme::kHttp, "Example.test", 8080, "", ""},
      {"https://127.0.0.1:443/x#", true, url_scheme::kHttps, "127.0.0.1", 443, "/x", "#"},
      {"file:///home/u/page.htm", true, url_scheme::kFile, "", -1, "/home/u/page.htm",
       ""},
      {"news://news.test:1119/abc@def", true, url_scheme::kNews, "news.test", 1119,
       "/abc@def", ""},
      {"news:abc@def.test", true, url_scheme::kNews, "", -1, "abc@def.test", ""},
      {"//host/p", true, url_scheme::kNone, "host", -1, "/p", ""},
      {"http://host:80x/", false, url_scheme::kHttp, "", -1, "", ""},
      {"http://host:99999/", false, url_scheme::kHttp, "", -1, "", ""},
      {"ftp://host/file", false, url_scheme::kFtp, "", -1, "", ""},
      {"mailto:a@b", false, url_scheme::kMailto, "", -1, "", ""},
  };
  for (const SplitCase& c : cases) {
    UrlParts parts;
    bool ok = SplitUrl(c.url, &parts);
    EXPECT_EQ(c.ok, ok) << c.url;
    EXPECT_EQ(c.scheme, parts.scheme) << c.url;
    if (!ok) continue;
    EXPECT_EQ(c.host, parts.host) << c.url;
    EXPECT_EQ(c.port, parts.port) << c.url;
    EXPECT_EQ(c.path, parts.path) << c.url;
    EXPECT_EQ(c.fragment, parts.fragment) << c.url;
  }
}

TEST(UrlParts, SchemeTableOrderAndRest) {
  std::string_view rest;
  EXPECT_EQ(url_scheme::kGopher, GetUrlScheme("GoPhEr://x", &rest));
  EXPECT_EQ("//x", rest);
  EXPECT_EQ(url_scheme::kMailbox, GetUrlScheme("mailbox:x", nullptr));
  EXPECT_EQ(url_scheme::kNone, GetUrlScheme("www.example.test", &rest));
  EXPECT_EQ("www.example.test", rest);
  // "http:" is not taken for the start of "https:".
  EXPECT_EQ(url_scheme::kHttps, GetUrlScheme("https://x", nullptr));
}

TEST(UrlParts, PercentEscapesAndDirectories) {
  EXPECT_EQ("a b/<c>", DecodePercentEscapes("a%20b%2f%3Cc%3e"));
  // A '%' without two hex digits after it stays.
  EXPECT_EQ("100%", DecodePercentEscapes("100%"));
  EXPECT_EQ("%4", DecodePercentEscapes("%4"));
  EXPECT_EQ("%zz!", DecodePercentEscapes("%zz%21"));

  EXPECT_EQ("http://h/docs/", UrlDirectory("http://h/docs/a.html"));
  EXPECT_EQ("http://h/", UrlDirectory("http://h"));
  EXPECT_EQ("http://h/", UrlDirectory("http://h/"));

  std::string fragment;
  EXPECT_EQ("http://h/a", UrlWithoutFragment("http://h/a#s2", &fragment));
  EXPECT_EQ("#s2", fragment);
  EXPECT_EQ("http://h/a", UrlWithoutFragment("http://h/a", &fragment));
  EXPECT_EQ("", fragment);
}

// A dropped address loses the escapes that stand for what they encode, and
// keeps those whose decoding would change what the server is asked for.
TEST(UrlParts, ADroppedAddressIsDecodedWhereTheServerSeesTheSame) {
  struct Case {
    const char* dropped;
    const char* used;
  } cases[] = {
      {"http://h/%7Euser/%41bc.html", "http://h/~user/Abc.html"},
      // 한국 in UTF-8, in either case of hex digits.
      {"http://h/%ED%95%9C%ea%b5%ad.html", "http://h/\xED\x95\x9C\xEA\xB5\xAD.html"},
      // Delimiters, the percent sign, a blank and controls stay escaped.
      {"http://h/a%2Fb%3Fc%23d%25e%20f%0A", "http://h/a%2Fb%3Fc%23d%25e%20f%0A"},
      {"http://h/q?x=%26y%3D1", "http://h/q?x=%26y%3D1"},
      // Bytes that are no whole UTF-8 character (EUC-KR, a cut one, an
      // overlong form, a surrogate) stay escaped.
      {"http://h/%C7%D1", "http://h/%C7%D1"},
      {"http://h/%ED%95", "http://h/%ED%95"},
      {"http://h/%C0%AF", "http://h/%C0%AF"},
      {"http://h/%ED%A0%80", "http://h/%ED%A0%80"},
      {"http://h/100%", "http://h/100%"},
      {"http://h/%zz", "http://h/%zz"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.used, DecodeDroppedAddress(c.dropped)) << c.dropped;
}

}  // namespace
