#include "platform/page_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace page_encoding {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD
constexpr char kReplacementReference[] = "&#65533;";

iconv_t OpenIconv(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  return cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd;
}

// The code point of the UTF-8 sequence at |p| (|left| bytes there) and its
// length in *length; -1 when the bytes there are no valid sequence.
int32_t DecodeUtf8(const unsigned char* p, size_t left, size_t* length) {
  unsigned char c = p[0];
  size_t n;
  int32_t cp;
  if (c < 0x80) {
    *length = 1;
    return c;
  } else if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return -1;
  }
  if (left < n) return -1;
  for (size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return -1;
    cp = cp << 6 | (p[i] & 0x3F);
  }
  constexpr int32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  *length = n;
  return cp;
}

// Whether |probe| refuses the two bytes at |pair| having taken both (see
// Run).  The probe starts from its initial state and is left in it.
bool PairTakenAndRefused(iconv_t probe, const char* pair) {
  char* src = const_cast<char*>(pair);
  size_t src_left = 2;
  char buffer[16];
  char* dst = buffer;
  size_t dst_left = sizeof buffer;
  iconv(probe, nullptr, nullptr, nullptr, nullptr);
  const size_t rc = iconv(probe, &src, &src_left, &dst, &dst_left);
  const bool taken_and_refused =
      rc == static_cast<size_t>(-1) && errno == EILSEQ && src_left == 0;
  iconv(probe, nullptr, nullptr, nullptr, nullptr);
  return taken_and_refused;
}

// Runs |cd| over |in|, appending to |out|.  At a byte it cannot convert it
// calls on_bad(position, bytes left) for the text to put in its place and the
// bytes to skip (at least 1).  |on_cut| says whether a sequence cut at the end
// is kept back: its length is then returned, else it goes to on_bad.  The
// converter keeps its shift state for the next call; the caller resets it.
// The output grows by doubling only, so that a text of refused bytes takes
// time in proportion to its length.
//
// glibc's CP949 reader refuses some pairs of a lead byte and a trail byte
// with both bytes already taken (A2 E8): the position it reports is then the
// byte after the pair, which would be replaced in the pair's place, and a
// pair at a chunk's end would vanish.  |probe|() gives a second converter of
// the same charset (or null), opened at the first refusal only, that tells
// such a pair: the two bytes before the
// position, refused again alone with both taken.  The pair gets its
// replacement and the byte after it is read as it is.
template <typename OnBad, typename Probe = iconv_t (*)()>
size_t Run(
    iconv_t cd, std::string_view in, bool keep_cut, std::string* out, OnBad on_bad,
    Probe probe = [] { return iconv_t{nullptr}; }) {
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  size_t used = out->size();
  out->resize(used + in.size() * 2 + 16);
  char* dst = out->data() + used;
  size_t dst_left = out->size() - used;
  size_t kept = 0;
  std::string instead;
  while (src_left > 0) {
    const char* call_start = src;
    size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    if (rc != static_cast<size_t>(-1)) break;
    used = static_cast<size_t>(dst - out->data());
    if (errno == EILSEQ && src - call_start >= 2 && probe() != nullptr &&
        PairTakenAndRefused(probe(), src - 2)) {
      instead.clear();
      on_bad(reinterpret_cast<const unsigned char*>(src - 2), 2, &instead);
      if (instead.size() > dst_left)
        out->resize(std::max(out->size() * 2, used + instead.size() + 16));
      std::copy(instead.begin(), instead.end(), out->data() + used);
      used += instead.size();
      dst = out->data() + used;
      dst_left = out->size() - used;
      continue;
    }
    if (errno == E2BIG) {
      out->resize(out->size() * 2);
      dst = out->data() + used;
      dst_left = out->size() - used;
      continue;
    }
    if (errno == EINVAL && keep_cut) {
      kept = src_left;
      break;
    }
    // A converter may refuse with every byte taken into its own state (a
    // shift sequence cut by the end of the page): there is nothing left to
    // put anything in the place of.
    if (src_left == 0) break;
    instead.clear();
    size_t skip = on_bad(reinterpret_cast<const unsigned char*>(src), src_left, &instead);
    skip = std::min(std::max<size_t>(skip, 1), src_left);
    if (instead.size() > dst_left)
      out->resize(std::max(out->size() * 2, used + instead.size() + 16));
    std::copy(instead.begin(), instead.end(), out->data() + used);
    used += instead.size();
    src += skip;
    src_left -= skip;
    dst = out->data() + used;
    dst_left = out->size() - used;
  }
  out->resize(static_cast<size_t>(dst - out->data()));
  return kept;
}

// Replaces, from |from| on, every byte of |text| that does not begin a valid
// UTF-8 sequence by U+FFFD.  iconv's own UTF-8 reader lets code points past
// U+10FFFF through.
void ReplaceInvalidUtf8(std::string* text, size_t from) {
  const auto* p = reinterpret_cast<const unsigned char*>(text->data());
  size_t i = from;
  size_t length = 1;
  while (i < text->size() && DecodeUtf8(p + i, text->size() - i, &length) >= 0)
    i += length;
  if (i == text->size()) return;
  // Only the part from the first bad byte on is written again: a text
  // decoded chunk by chunk is not copied whole for each chunk.
  const size_t first_bad = i;
  std::string fixed;
  fixed.reserve(text->size() - i + text->size() / 8);
  while (i < text->size()) {
    if (DecodeUtf8(p + i, text->size() - i, &length) >= 0) {
      fixed.append(*text, i, length);
      i += length;
    } else {
      fixed.append(kReplacementUtf8);
      ++i;
    }
  }
  text->resize(first_bad);
  text->append(fixed);
}

}  // namespace

Utf8Decoder::~Utf8Decoder() { Close(); }

void Utf8Decoder::Close() {
  if (cd_) iconv_close(static_cast<iconv_t>(cd_));
  if (probe_) iconv_close(static_cast<iconv_t>(probe_));
  cd_ = nullptr;
  probe_ = nullptr;
  charset_.clear();
  carry_.clear();
}

bool Utf8Decoder::Open(const std::string& charset) {
  Close();
  cd_ = OpenIconv("UTF-8", charset.c_str());
  if (cd_) charset_ = charset;
  return cd_ != nullptr;
}

void Utf8Decoder::Decode(std::string_view chunk, bool last, std::string* out) {
  if (!cd_) return;
  std::string in = std::move(carry_);
  carry_.clear();
  in.append(chunk);
  size_t start = out->size();
  size_t kept = Run(
      static_cast<iconv_t>(cd_), in, !last, out,
      [](const unsigned char*, size_t, std::string* instead) {
        *instead = kReplacementUtf8;
        return size_t{1};
      },
      [this] {
        if (!probe_) probe_ = OpenIconv("UTF-8", charset_.c_str());
        return static_cast<iconv_t>(probe_);
      });
  if (kept > 0) carry_.assign(in, in.size() - kept, kept);
  ReplaceInvalidUtf8(out, start);
  // A stateful charset (ISO-2022-KR) keeps its shift state from one chunk to
  // the next; the page's end puts the converter back to its initial state.
  if (last) iconv(static_cast<iconv_t>(cd_), nullptr, nullptr, nullptr, nullptr);
}

std::string Utf8ToCp949KeepingAll(std::string_view utf8) {
  std::string out;
  iconv_t cd = OpenIconv("CP949", "UTF-8");
  if (!cd) return out;
  const auto keep_bad = [](const unsigned char* p, size_t left, std::string* instead) {
    size_t length = 1;
    int32_t cp = DecodeUtf8(p, left, &length);
    *instead = cp < 0 ? kReplacementReference : "&#" + std::to_string(cp) + ";";
    return cp < 0 ? size_t{1} : length;
  };
  // glibc's iconv passes over the tag characters (U+E0000 to U+E007F), as
  // Unicode allows a conversion to do, where this one keeps every
  // character: each is written as its reference between the runs that
  // iconv converts.
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  size_t from = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (bytes[i] != 0xF3) continue;
    size_t length = 1;
    const int32_t cp = DecodeUtf8(bytes + i, utf8.size() - i, &length);
    if (cp < 0xE0000 || cp > 0xE007F) continue;
    Run(cd, utf8.substr(from, i - from), false, &out, keep_bad);
    out += "&#" + std::to_string(cp) + ";";
    i += length - 1;
    from = i + 1;
  }
  Run(cd, utf8.substr(from), false, &out, keep_bad);
  iconv_close(cd);
  return out;
}

std::string Cp949ToUtf8Replacing(std::string_view cp949) {
  std::string out;
  Utf8Decoder decoder;
  if (decoder.Open("CP949")) decoder.Decode(cp949, true, &out);
  return out;
}

}  // namespace page_encoding
