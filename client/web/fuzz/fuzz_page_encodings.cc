// Fuzzes the page encodings.  The first byte selects the charset the page is
// decoded from (bits 0-2, kCharsets; 7 lets the page decide) and the chunk
// size it is fed in (bits 3-7, 1 to 32, times 7).  The rest is the page.
//
// The checks: the page's charset is one the decoder opens; decoding gives
// valid UTF-8 and the same text whatever the chunk size; and the CP949 form
// of that text loses nothing: read back, with its character references
// expanded, it is the text again.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/web/text_encodings.h"
#include "platform/page_encoding.h"

namespace {

constexpr const char* kCharsets[] = {"utf-8",    "cp949",      "euc-kr", "utf-16le",
                                     "utf-16be", "iso-8859-1", "koi8-r"};

void Check(bool condition) {
  if (!condition) std::abort();
}

// The code point of the UTF-8 sequence at |i| and its length; -1 when the
// bytes there are not one.
int32_t NextCodePoint(std::string_view s, size_t i, size_t* length) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  size_t n = c < 0x80                 ? 1
             : c >= 0xC2 && c <= 0xDF ? 2
             : c >= 0xE0 && c <= 0xEF ? 3
             : c >= 0xF0 && c <= 0xF4 ? 4
                                      : 0;
  if (n == 0 || i + n > s.size()) return -1;
  int32_t cp = n == 1 ? c : c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return -1;
    cp = cp << 6 | (byte(i + k) & 0x3F);
  }
  constexpr int32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  *length = n;
  return cp;
}

bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0, n = 0; i < s.size(); i += n) {
    if (NextCodePoint(s, i, &n) < 0) return false;
  }
  return true;
}

void AppendUtf8(int32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | cp >> 6));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | cp >> 12));
    out->push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | cp >> 18));
    out->push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// |s| with every decimal reference "&#N;" of a code point read as that
// character, as a browser reads it.
std::string ExpandReferences(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 2, "&#") == 0) {
      size_t k = i + 2;
      int64_t cp = 0;
      while (k < s.size() && k < i + 10 && s[k] >= '0' && s[k] <= '9') {
        cp = cp * 10 + (s[k] - '0');
        ++k;
      }
      if (k > i + 2 && k < s.size() && s[k] == ';' && cp <= 0x10FFFF &&
          !(cp >= 0xD800 && cp <= 0xDFFF)) {
        AppendUtf8(static_cast<int32_t>(cp), &out);
        i = k + 1;
        continue;
      }
    }
    out.push_back(s[i++]);
  }
  return out;
}

std::string Decode(const std::string& charset, std::string_view page, size_t chunk) {
  page_encoding::Utf8Decoder decoder;
  Check(decoder.Open(charset));
  std::string out;
  if (page.empty()) decoder.Decode({}, true, &out);
  for (size_t i = 0; i < page.size(); i += chunk) {
    size_t n = std::min(chunk, page.size() - i);
    decoder.Decode(page.substr(i, n), i + n == page.size(), &out);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t selector = data[0];
  std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t chunk = static_cast<size_t>((selector >> 3) + 1) * 7;

  PageCharset decided = DecidePageCharset({}, page.substr(0, 4000));
  Check(decided.bom_length <= page.size());
  std::string charset = decided.name;
  if ((selector & 7) < 7)
    charset = kCharsets[selector & 7];
  else
    page.remove_prefix(decided.bom_length);

  std::string whole = Decode(charset, page, page.size() + 1);
  std::string chunked = Decode(charset, page, chunk);
  Check(IsValidUtf8(whole));
  Check(whole == chunked);

  std::string cp949 = page_encoding::Utf8ToCp949KeepingAll(whole);
  std::string back = page_encoding::Cp949ToUtf8Replacing(cp949);
  Check(ExpandReferences(back) == ExpandReferences(whole));
  return 0;
}
