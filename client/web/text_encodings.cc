/*
 * Works out which charset a page's bytes are in, and maps the full-width ASCII forms of CP949 to
 * and from single bytes. DecidePageCharset tries three sources in turn: the HTTP header's charset,
 * the first <meta> charset that CharsetFromMeta finds, and the byte-order mark from
 * CharsetFromBom. Each is mapped through MarkOfCharset, and only when none gives a mark does
 * DetectEncoding weigh the bytes after the mark. Case-blind matching rests on ascii::Lower
 * throughout, and every charset name handed back is lower case.
 */
#include "client/web/text_encodings.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/dbcs.h"
#include "platform/page_encoding.h"

using namespace encoding_mark;

namespace {

// Lowers ASCII letters only; every other byte, lead bytes included, passes through unchanged.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(ascii::Lower(static_cast<unsigned char>(c)));
  return out;
}

// The offset of |word| in |text| without regard to case, from |from| on.
size_t FindNoCase(std::string_view text, std::string_view word, size_t from = 0) {
  auto it =
      std::search(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())),
                  text.end(), word.begin(), word.end(), [](char a, char b) {
                    return ascii::Lower(static_cast<unsigned char>(a)) ==
                           ascii::Lower(static_cast<unsigned char>(b));
                  });
  return it == text.end() ? std::string_view::npos
                          : static_cast<size_t>(it - text.begin());
}

bool IsCharsetByte(char c) {
  return ascii::IsAlnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
         c == '.' || c == ':';
}

// The value after "charset" at |at| in |text| ("charset = 'x'", "charset=x"):
// lower case, empty when no '=' and name follow.
std::string CharsetValueAt(std::string_view text, size_t at) {
  // |at| must point at a match of "charset", as FindNoCase gives, so skipping 7 lands just past
  // it; spaces and tabs may stand before '='.
  size_t i = at + 7;  // "charset"
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i >= text.size() || text[i] != '=') return {};
  ++i;
  // Quotes are skipped only before the name; a closing quote ends the name because IsCharsetByte
  // rejects it. Example: "charset = 'EUC-KR'" yields "euc-kr".
  while (i < text.size() &&
         (text[i] == ' ' || text[i] == '\t' || text[i] == '"' || text[i] == '\'')) {
    ++i;
  }
  size_t end = i;
  while (end < text.size() && IsCharsetByte(text[end])) ++end;
  return Lower(text.substr(i, end - i));
}

// True when |lead| |trail| is a two-byte character that only CP949's
// extension holds; *eucKr tells whether it lies in the EUC-KR rows instead.
bool IsValidPair(unsigned char lead, unsigned char trail, bool* euc_kr) {
  *euc_kr = lead >= 0xA1 && lead <= 0xFE && trail >= 0xA1 && trail <= 0xFE;
  // A pair with both bytes in 0xA1-0xFE is EUC-KR and also counts as valid; otherwise the pair
  // must fit CP949's extension: lead 0x81-0xC6 with a trail in A-Z, a-z or 0x81-0xFE.
  if (*euc_kr) return true;
  bool letter_trail = (trail >= 0x41 && trail <= 0x5A) ||
                      (trail >= 0x61 && trail <= 0x7A) ||
                      (trail >= 0x81 && trail <= 0xFE);
  return lead >= 0x81 && lead <= 0xC6 && letter_trail;
}

// True when the bytes are UTF-8; *multi_byte tells whether any character
// took more than one byte.  A sequence cut by the end of the bytes counts as
// valid (the bytes may be the head of a longer page).
bool IsUtf8(const unsigned char* p, size_t length, bool* multi_byte) {
  *multi_byte = false;
  size_t i = 0;
  while (i < length) {
    unsigned char c = p[i];
    // The byte count comes from the lead byte alone; a lead of 0x80-0xC1 or 0xF5-0xFF cannot start
    // a character, so the bytes are not UTF-8.
    size_t n = c < 0x80                 ? 1
               : c >= 0xC2 && c <= 0xDF ? 2
               : c >= 0xE0 && c <= 0xEF ? 3
               : c >= 0xF0 && c <= 0xF4 ? 4
                                        : 0;
    if (n == 0) return false;
    for (size_t k = 1; k < n; ++k) {
      // A character cut off by the end of the bytes is accepted, so a head that splits a character
      // still counts as UTF-8.
      if (i + k >= length) return true;
      if ((p[i + k] & 0xC0) != 0x80) return false;
    }
    if (n > 1) *multi_byte = true;
    i += n;
  }
  return true;
}

// Full-width ASCII rows of CP949 whose characters are not the full-width
// forms of ASCII: 0xA3DC is the Won sign, 0xA3FE the full-width macron.
bool IsFullWidthAscii(unsigned char lead, unsigned char trail) {
  return lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE && trail != 0xDC && trail != 0xFE;
}

}  // namespace

char DetectEncoding(const char* bytes, size_t length) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  bool multi_byte = false;
  // Bytes that are all ASCII are valid UTF-8 with no multi-byte character, so they give kNone and
  // the CP949 count never runs for them.
  if (IsUtf8(p, length, &multi_byte)) return multi_byte ? kUtf8 : kNone;
  size_t cp949 = 0;
  size_t euc_kr = 0;
  // The i + 1 < length test keeps p[i + 1] in range, so a lead byte in the last position is never
  // counted. A matched pair advances by two so its trail is not read as a new lead; an unmatched
  // lead advances by one.
  for (size_t i = 0; i + 1 < length;) {
    if (!dbcs::IsLeadByte(p[i])) {
      ++i;
      continue;
    }
    bool in_euc_kr = false;
    if (IsValidPair(p[i], p[i + 1], &in_euc_kr)) {
      ++(in_euc_kr ? euc_kr : cp949);
      i += 2;
    } else {
      ++i;
    }
  }
  // Extension pairs must outnumber the EUC-KR pairs to give kCp949. A tie with at least one EUC-KR
  // pair gives kEucKr; for example, 3 extension pairs and 5 EUC-KR pairs also give kEucKr.
  if (cp949 > euc_kr) return kCp949;
  return euc_kr != 0 ? kEucKr : kNone;
}

std::string CharsetFromContentType(std::string_view content_type) {
  size_t at = FindNoCase(content_type, "charset");
  return at == std::string_view::npos ? std::string() : CharsetValueAt(content_type, at);
}

std::string CharsetFromMeta(std::string_view head) {
  for (size_t at = FindNoCase(head, "<meta"); at != std::string_view::npos;
       at = FindNoCase(head, "<meta", at + 5)) {
    size_t end = head.find('>', at);
    // Without a closing '>', the tag runs to the end of |head|.
    std::string_view tag =
        head.substr(at, end == std::string_view::npos ? head.npos : end - at);
    // Every "charset" in the tag is tried, so one not followed by '=' is passed over. A later one,
    // as in content="text/html; charset=utf-8", can still answer.
    for (size_t c = FindNoCase(tag, "charset"); c != std::string_view::npos;
         c = FindNoCase(tag, "charset", c + 7)) {
      std::string charset = CharsetValueAt(tag, c);
      if (!charset.empty()) return charset;
    }
  }
  return {};
}

std::string CharsetFromBom(std::string_view head, size_t* bom_length) {
  *bom_length = 0;
  // A head shorter than the mark gives a shorter view, which never equals the mark.
  if (head.substr(0, 3) == "\xEF\xBB\xBF") {
    *bom_length = 3;
    return "utf-8";
  }
  if (head.substr(0, 2) == "\xFF\xFE") {
    *bom_length = 2;
    return "utf-16le";
  }
  if (head.substr(0, 2) == "\xFE\xFF") {
    *bom_length = 2;
    return "utf-16be";
  }
  return {};
}

char MarkOfCharset(std::string_view charset) {
  std::string name = Lower(charset);
  // An empty name, as from an absent header, gives kNone, so DecidePageCharset moves on to the
  // next source.
  if (name.empty()) return kNone;
  if (name == "utf-8" || name == "utf8" || name == "unicode-1-1-utf-8") return kUtf8;
  if (name == "euc-kr" || name == "ks_c_5601-1987" || name == "ks_c_5601-1989" ||
      name == "ksc5601" || name == "ksc_5601" || name == "korean" ||
      name == "iso-ir-149" || name == "csksc56011987" || name == "cseuckr") {
    return kEucKr;
  }
  if (name == "cp949" || name == "windows-949" || name == "x-windows-949" ||
      name == "uhc" || name == "ms949") {
    return kCp949;
  }
  // Any other name is kOther only when the decoder opens on it; the probe is not kept.
  page_encoding::Utf8Decoder probe;
  return probe.Open(name) ? kOther : kNone;
}

PageCharset DecidePageCharset(std::string_view http_charset, std::string_view head) {
  PageCharset page;
  std::string bom = CharsetFromBom(head, &page.bom_length);
  // The list order is the precedence: HTTP header, then <meta>, then byte-order mark; the first
  // with a mark other than kNone wins.
  for (const std::string& declared :
       {std::string(http_charset), CharsetFromMeta(head), bom}) {
    char mark = MarkOfCharset(declared);
    if (mark == kNone) continue;
    page.mark = mark;
    // Both kEucKr and kCp949 are opened as "cp949", and EUC-KR is read as its superset.
    page.name = mark == kUtf8 ? "utf-8" : mark == kOther ? Lower(declared) : "cp949";
    return page;
  }
  // Detection skips the byte-order mark. When it gives kUtf8 or kNone, the default mark kUtf8 and
  // the name "utf-8" stay.
  char mark =
      DetectEncoding(head.data() + page.bom_length, head.size() - page.bom_length);
  if (mark == kCp949 || mark == kEucKr) {
    page.mark = mark;
    page.name = "cp949";
  }
  return page;
}

char FullWidthToAscii(unsigned char lead, unsigned char trail) {
  // The ideographic space is the one full-width form outside row 0xA3.
  if ((lead << 8 | trail) == dbcs::kIdeographicSpace) return ' ';
  if (!IsFullWidthAscii(lead, trail)) return 0;
  // Row 0xA3 runs parallel to ASCII from '!': 0xA3C1 gives 0xC1 - 0xA1 + '!' = 'A'.
  return static_cast<char>(trail - 0xA1 + '!');
}

bool ToFullWidth(char c, char out[2]) {
  if (c == ' ') {
    out[0] = static_cast<char>(dbcs::kIdeographicSpace >> 8);
    out[1] = static_cast<char>(dbcs::kIdeographicSpace & 0xFF);
    return true;
  }
  if (c < '!' || c > '~') return false;
  unsigned char trail = static_cast<unsigned char>(c - '!' + 0xA1);
  // Example: 'A' (0x41) maps to trail 0x41 - 0x21 + 0xA1 = 0xC1. A backslash would map to 0xDC and
  // '~' to 0xFE, which IsFullWidthAscii rejects, so both give false.
  if (!IsFullWidthAscii(0xA3, trail)) return false;
  out[0] = static_cast<char>(0xA3);
  out[1] = static_cast<char>(trail);
  return true;
}
