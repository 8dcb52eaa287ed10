#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace text_encoding {
namespace {

// The iconv descriptors of one thread, by the pair of encodings: an
// iconv_open costs more than the conversion of a sentence, and the engine
// converts a few words of every sentence it translates.  iconv descriptors
// are not shared between threads, so each thread keeps its own; each is put
// back into its initial state before use, and closed when its thread ends.
class Converters {
 public:
  Converters() = default;
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;
  ~Converters() {
    for (int i = 0; i < count_; ++i) iconv_close(slots_[i].cd);
    count_ = 0;  // a conversion from a later destructor opens its own
  }

  // The descriptor from |from| to |to|, in its initial state; (iconv_t)-1
  // when iconv has no such converter.
  iconv_t Get(const char* from, const char* to) {
    for (int i = 0; i < count_; ++i) {
      Slot& s = slots_[i];
      if (std::strcmp(s.from, from) == 0 && std::strcmp(s.to, to) == 0) {
        iconv(s.cd, nullptr, nullptr, nullptr, nullptr);
        return s.cd;
      }
    }
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1) || count_ == kSlots ||
        std::strlen(from) >= sizeof(Slot::from) || std::strlen(to) >= sizeof(Slot::to))
      return cd;
    Slot& s = slots_[count_++];
    std::snprintf(s.from, sizeof s.from, "%s", from);
    std::snprintf(s.to, sizeof s.to, "%s", to);
    s.cd = cd;
    return cd;
  }

  // Gives back a descriptor that Get returned.
  void Release(iconv_t cd) {
    for (int i = 0; i < count_; ++i)
      if (slots_[i].cd == cd) return;
    iconv_close(cd);  // one that was not kept
  }

 private:
  static constexpr int kSlots = 8;
  struct Slot {
    char from[24];
    char to[24];
    iconv_t cd;
  };
  Slot slots_[kSlots] = {};
  int count_ = 0;
};

Converters& ThreadConverters() {
  thread_local Converters converters;
  return converters;
}

// One iconv conversion of a whole buffer.
Result Convert(const char* from, const char* to, std::string_view in, std::string* out) {
  out->clear();
  Result result;
  iconv_t cd = ThreadConverters().Get(from, to);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    result.ok = false;
    result.message = std::string("no converter from ") + from + " to " + to;
    return result;
  }
  std::string buffer(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = buffer.data();
  size_t dst_left = buffer.size();
  while (src_left > 0) {
    size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      size_t used = buffer.size() - dst_left;
      buffer.resize(buffer.size() * 2);
      dst = buffer.data() + used;
      dst_left = buffer.size() - used;
      continue;
    }
    result.ok = false;
    result.error_offset = in.size() - src_left;
    result.message = std::string(errno == EINVAL ? "incomplete" : "invalid") + " " +
                     from + " sequence at byte " + std::to_string(result.error_offset);
    break;
  }
  ThreadConverters().Release(cd);
  if (result.ok) out->assign(buffer.data(), buffer.size() - dst_left);
  return result;
}

std::string ConvertOrDie(const char* from, const char* to, std::string_view in) {
  std::string out;
  Result r = Convert(from, to, in, &out);
  if (!r.ok) {
    std::fprintf(stderr, "text_encoding: %s in \"%.*s\"\n", r.message.c_str(),
                 static_cast<int>(in.size()), in.data());
    std::abort();
  }
  return out;
}

// The bare letter of each letter from U+00C0 to U+024F; '.' where there is
// none.  Only letters CP949 lacks are looked up here.
constexpr char kBareLetters[] =
    "AAAAAA.CEEEEIIIIDNOOOOO.OUUUUY..aaaaaa.ceeeeiiii"  // U+00C0
    ".nooooo.ouuuuy.yAaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"  // U+00F0
    "GgGgHhHhIiIiIiIiIi..JjKk.LlLlLl..LlNnNnNn...OoOo"  // U+0120
    "Oo..RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZz."  // U+0150
    "b...............................Oo.............U"  // U+0180
    "u............................AaIiOoUuUuUuUuUu.Aa"  // U+01B0
    "Aa....GgKkOoOo..j...Gg..NnAa....AaAaEeEeIiIiOoOo"  // U+01E0
    "RrRrUuUuSsTt..Hh......AaEeOoOoOoOoYy............"  // U+0210
    "................";                                 // U+0240
static_assert(sizeof kBareLetters - 1 == 0x250 - 0xC0);

// The same for U+1E00 to U+1EFF, the letters with further marks: Vietnamese
// ("Nguyễn", "Ngọc") and the dotted letters of transcriptions ("Ṭ").
constexpr char kBareLettersExtended[] =
    "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIi"  // U+1E00
    "KkKkKkLlLlLlLlMmMmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRr"  // U+1E30
    "SsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVvWwWwWwWwWwXxXxYy"  // U+1E60
    "ZzZzZzhtwy......AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"  // U+1E90
    "EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUu"  // U+1EC0
    "UuYyYyYyYy......";                                 // U+1EF0
static_assert(sizeof kBareLettersExtended - 1 == 0x100);

struct Fold {
  char32_t code;
  const char* ascii;
};
constexpr Fold kFolds[] = {
    {0x00A0, " "}, {0x00AB, "\""}, {0x00AD, ""},   {0x00BB, "\""},       {0x2010, "-"},
    {0x2011, "-"}, {0x2012, "-"},  {0x2013, "-"},  {0x2014, "\xA1\xAA"}, {0x201A, ","},
    {0x201B, "'"}, {0x201E, "\""}, {0x201F, "\""}, {0x2022, "*"},        {0x2039, "'"},
    {0x203A, "'"}, {0x2043, "-"},  {0x202F, " "},  {0x205F, " "},        {0x2060, ""},
    {0x2212, "-"}, {0xFEFF, ""},
};

// The box-drawing characters CP949 lacks (U+2500 to U+257F: double lines,
// dashed lines, rounded corners) folded to the light line of the same shape
// that it holds, so that a table drawn with them keeps its bars and rules;
// null where CP949 holds the character or has no shape like it.
const char* BoxFold(char32_t code) {
  constexpr const char* kHorizontal = "\xA6\xA1";  // light horizontal
  constexpr const char* kVertical = "\xA6\xA2";    // light vertical
  constexpr const char* kHeavyHorizontal = "\xA6\xAC";
  constexpr const char* kHeavyVertical = "\xA6\xAD";
  constexpr const char* kDown[] = {"\xA6\xA3", "\xA6\xA4"};  // down and right, left
  constexpr const char* kUp[] = {"\xA6\xA6", "\xA6\xA5"};    // up and right, left
  switch (code) {
    case 0x2504:
    case 0x2508:
    case 0x254C:
      return kHorizontal;
    case 0x2505:
    case 0x2509:
    case 0x254D:
      return kHeavyHorizontal;
    case 0x2506:
    case 0x250A:
    case 0x254E:
      return kVertical;
    case 0x2507:
    case 0x250B:
    case 0x254F:
      return kHeavyVertical;
    case 0x2550:
      return kHorizontal;
    case 0x2551:
      return kVertical;
    case 0x256D:
      return kDown[0];
    case 0x256E:
      return kDown[1];
    case 0x256F:
      return kUp[1];
    case 0x2570:
      return kUp[0];
    default:
      break;
  }
  // U+2552 to U+256C: the double and mixed corners, sides and crossings, in
  // groups of three of one shape.
  static constexpr const char* kShapes[] = {
      "\xA6\xA3",  // ╒ ╓ ╔: down and right
      "\xA6\xA4",  // ╕ ╖ ╗: down and left
      "\xA6\xA6",  // ╘ ╙ ╚: up and right
      "\xA6\xA5",  // ╛ ╜ ╝: up and left
      "\xA6\xA7",  // ╞ ╟ ╠: vertical and right
      "\xA6\xA9",  // ╡ ╢ ╣: vertical and left
      "\xA6\xA8",  // ╤ ╥ ╦: down and horizontal
      "\xA6\xAA",  // ╧ ╨ ╩: up and horizontal
      "\xA6\xAB",  // ╪ ╫ ╬: vertical and horizontal
  };
  if (code >= 0x2552 && code <= 0x256C) return kShapes[(code - 0x2552) / 3];
  return nullptr;
}

// The fold of a character CP949 lacks into |fold|; false when there is none.
bool FoldOf(char32_t code, std::string_view* fold) {
  if (const char* box = BoxFold(code)) {
    *fold = box;
    return true;
  }
  if (code >= 0xC0 && code < 0x250) {
    *fold = std::string_view(kBareLetters + (code - 0xC0), 1);
    return (*fold)[0] != '.';
  }
  if (code >= 0x1E00 && code < 0x1F00) {
    *fold = std::string_view(kBareLettersExtended + (code - 0x1E00), 1);
    return (*fold)[0] != '.';
  }
  if ((code >= 0x0300 && code <= 0x036F) || (code >= 0x200B && code <= 0x200D)) {
    *fold = {};  // combining marks and zero-width characters
    return true;
  }
  if (code >= 0x2000 && code <= 0x200A) {
    *fold = " ";
    return true;
  }
  for (const Fold& f : kFolds) {
    if (f.code == code) {
      *fold = f.ascii;
      return true;
    }
  }
  return false;
}

// The code point of the UTF-8 sequence at the start of |in| and its length;
// length 0 when the bytes are not one.
char32_t DecodeUtf8(std::string_view in, size_t* length) {
  *length = 0;
  const auto lead = static_cast<unsigned char>(in[0]);
  size_t n = lead >= 0xF0 && lead <= 0xF4   ? 4
             : lead >= 0xE0 && lead <= 0xEF ? 3
             : lead >= 0xC2 && lead <= 0xDF ? 2
                                            : 0;
  if (n == 0 || in.size() < n) return 0;
  char32_t code = lead & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    const auto c = static_cast<unsigned char>(in[i]);
    if ((c & 0xC0) != 0x80) return 0;
    code = code << 6 | (c & 0x3F);
  }
  if ((n == 3 && code < 0x800) || (n == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  *length = n;
  return code;
}

}  // namespace

FoldedText Utf8ToCp949Folding(std::string_view utf8) {
  FoldedText result;
  iconv_t cd = ThreadConverters().Get("UTF-8", "CP949");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    result.lost = static_cast<int>(utf8.size());
    return result;
  }
  std::string buffer(utf8.size() * 2 + 16, '\0');
  char* src = const_cast<char*>(utf8.data());
  size_t src_left = utf8.size();
  char* dst = buffer.data();
  size_t dst_left = buffer.size();
  auto append = [&](std::string_view bytes) {
    while (dst_left < bytes.size()) {
      const size_t used = buffer.size() - dst_left;
      buffer.resize(buffer.size() * 2);
      dst = buffer.data() + used;
      dst_left = buffer.size() - used;
    }
    for (char c : bytes) *dst++ = c;
    dst_left -= bytes.size();
  };
  while (src_left > 0) {
    if (iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      const size_t used = buffer.size() - dst_left;
      buffer.resize(buffer.size() * 2);
      dst = buffer.data() + used;
      dst_left = buffer.size() - used;
      continue;
    }
    // A character CP949 lacks, or bytes that are not UTF-8.
    size_t length = 0;
    const char32_t code = DecodeUtf8(std::string_view(src, src_left), &length);
    std::string_view fold;
    if (length > 0 && FoldOf(code, &fold)) {
      append(fold);
      ++result.folded;
    } else {
      append(kLostMark);
      ++result.lost;
    }
    const size_t skip = length > 0 ? length : 1;
    src += skip;
    src_left -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  ThreadConverters().Release(cd);
  result.cp949.assign(buffer.data(), buffer.size() - dst_left);
  return result;
}

std::string FoldPunctuationForEngine(std::string_view cp949) {
  std::string out(cp949);
  auto alnum = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  size_t i = 0;
  while (i < out.size()) {
    const auto lead = static_cast<unsigned char>(out[i]);
    if (lead < 0x81 || i + 1 >= out.size()) {
      ++i;
      continue;
    }
    const auto trail = static_cast<unsigned char>(out[i + 1]);
    // The ASCII form and whether its spare space goes before it.
    char ascii = 0;
    bool spaceBefore = false;
    if (lead == 0xA1) {
      switch (trail) {
        case 0xA1:  // ideographic space
          ascii = ' ';
          break;
        case 0xAA:    // dash: a pause, as the engine reads a comma
        case 0xA6: {  // ellipsis: the same inside a sentence, else a stop
          size_t next = i + 2;
          while (next < out.size() && out[next] == ' ') ++next;
          const bool ends = next >= out.size() || !(out[next] >= 'a' && out[next] <= 'z');
          out[i] = trail == 0xA6 && ends ? '.' : ',';
          out[i + 1] = ' ';
          i += 2;
          continue;
        }
        case 0xAE:  // left single quote
          ascii = '\'';
          spaceBefore = true;
          break;
        case 0xAF:  // right single quote or apostrophe
        case 0xC7:  // prime
          ascii = '\'';
          break;
        case 0xB0:  // left double quote
          ascii = '"';
          spaceBefore = true;
          break;
        case 0xB1:  // right double quote
        case 0xC8:  // double prime
          ascii = '"';
          break;
        default:
          break;
      }
    }
    if (ascii == 0) {
      i += 2;
      continue;
    }
    const bool inWord = trail == 0xAF && i > 0 && alnum(out[i - 1]) &&
                        i + 2 < out.size() && alnum(out[i + 2]);
    if (inWord) {
      // "I’m" -> "I'm ": the rest of the word moves up one byte.
      out[i] = ascii;
      size_t k = i + 2;
      while (k < out.size() && alnum(out[k])) {
        out[k - 1] = out[k];
        ++k;
      }
      out[k - 1] = ' ';
      i = k;
      continue;
    }
    out[i] = spaceBefore ? ' ' : ascii;
    out[i + 1] = spaceBefore ? ascii : ' ';
    i += 2;
  }
  return out;
}

Result Cp949ToUtf8(std::string_view cp949, std::string* out) {
  return Convert("CP949", "UTF-8", cp949, out);
}

Result Utf8ToCp949(std::string_view utf8, std::string* out) {
  return Convert("UTF-8", "CP949", utf8, out);
}

std::string Cp949(std::string_view utf8) { return ConvertOrDie("UTF-8", "CP949", utf8); }

std::string Utf8(std::string_view cp949) { return ConvertOrDie("CP949", "UTF-8", cp949); }

}  // namespace text_encoding
