#include "platform/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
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
    {0x00A0, " "}, {0x00A9, "(C)"}, {0x00AB, "\""}, {0x00AD, ""},   {0x00BB, "\""},
    {0x2010, "-"}, {0x2011, "-"},   {0x2012, "-"},  {0x2013, "-"},  {0x2014, "\xA1\xAA"},
    {0x201A, ","}, {0x201B, "'"},   {0x201E, "\""}, {0x201F, "\""}, {0x2022, "*"},
    {0x2039, "'"}, {0x203A, "'"},   {0x2043, "-"},  {0x202F, " "},  {0x205F, " "},
    {0x2060, ""},  {0x2117, "(P)"}, {0x2212, "-"},  {0xFEFF, ""},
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

// Whether CP949 holds a character, learnt from iconv as the conversions
// meet characters, for the whole process: a run of text is split before a
// character known to be lacking, so that iconv is not asked again about it.
// Asking costs an iconv call that fails, and glibc's converter from UTF-8
// first decodes a whole block ahead of the character it fails on.
enum : unsigned char { kUnknown = 0, kHeld = 1, kLacking = 2 };
std::atomic<unsigned char> g_utf8_known[0x10000];
std::atomic<unsigned char> g_cp949_known[0x10000];  // by lead << 8 | trail

bool KnownLacking(std::atomic<unsigned char>* table, uint32_t index) {
  return table[index].load(std::memory_order_relaxed) == kLacking;
}
void LearnLacking(std::atomic<unsigned char>* table, uint32_t index) {
  table[index].store(kLacking, std::memory_order_relaxed);
}

// Grows |buffer| so that |*dst| has room for |need| more bytes.
void Reserve(std::string* buffer, char** dst, size_t* dst_left, size_t need) {
  while (*dst_left < need) {
    const size_t used = buffer->size() - *dst_left;
    buffer->resize(buffer->size() * 2 + need);
    *dst = buffer->data() + used;
    *dst_left = buffer->size() - used;
  }
}

// Output for the conversions that never fail: iconv runs convert straight
// into it, and the replacements of what they could not convert go between.
class Output {
 public:
  explicit Output(size_t hint) : buffer_(hint + 16, '\0') {
    dst_ = buffer_.data();
    left_ = buffer_.size();
  }
  void Append(std::string_view bytes) {
    if (bytes.empty()) return;  // a fold to nothing (its data may be null)
    Reserve(&buffer_, &dst_, &left_, bytes.size());
    std::memcpy(dst_, bytes.data(), bytes.size());
    dst_ += bytes.size();
    left_ -= bytes.size();
  }
  // Converts |run| with |cd| in one call, more only where the buffer is full
  // or a character fails; |*failed_at| is the offset of such a character in
  // |run| (run.size() when all of it converted).
  void Convert(iconv_t cd, std::string_view run, size_t* failed_at) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(run.data());
    size_t src_left = run.size();
    // Either way a character grows by half at most (two CP949 bytes, three
    // of UTF-8); iconv asks for more when a fold does not fit.
    Reserve(&buffer_, &dst_, &left_, run.size() + run.size() / 2 + 16);
    while (src_left > 0) {
      if (iconv(cd, &src, &src_left, &dst_, &left_) != static_cast<size_t>(-1)) break;
      if (errno == E2BIG) {
        Reserve(&buffer_, &dst_, &left_, src_left + src_left / 2 + 16);
        continue;
      }
      break;
    }
    *failed_at = run.size() - src_left;
  }
  std::string Take() {
    buffer_.resize(buffer_.size() - left_);
    return std::move(buffer_);
  }

 private:
  std::string buffer_;
  char* dst_ = nullptr;
  size_t left_ = 0;
};

// Converts |run| through |cd| into |out|, a run of ASCII copied as it is.
// At each character iconv refuses, |refused| is given the rest of the run
// from that character: it writes what stands for the character and gives
// the bytes it covers.
template <class Refused>
void ConvertRun(Output& out, iconv_t cd, std::string_view run, bool ascii,
                Refused refused) {
  if (ascii) {
    out.Append(run);
    return;
  }
  while (!run.empty()) {
    size_t failed_at = 0;
    out.Convert(cd, run, &failed_at);
    if (failed_at >= run.size()) return;
    run.remove_prefix(failed_at);
    run.remove_prefix(std::min(run.size(), refused(run)));
  }
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    DecodeUtf8(bytes.substr(i), &length);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

FoldedText Utf8ToCp949Folding(std::string_view utf8) {
  FoldedText result;
  iconv_t cd = ThreadConverters().Get("UTF-8", "CP949");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    result.lost = static_cast<int>(utf8.size());
    return result;
  }
  Output out(utf8.size() + utf8.size() / 2);
  // A character CP949 lacks: its fold, else the mark.
  auto replace = [&](char32_t code, size_t length) {
    std::string_view fold;
    if (length > 0 && FoldOf(code, &fold)) {
      out.Append(fold);
      ++result.folded;
    } else {
      out.Append(kLostMark);
      ++result.lost;
    }
  };
  // Valid UTF-8 of characters not known to be lacking: ASCII alone is
  // copied, anything else goes to iconv in one call, and again after each
  // character iconv refuses (which is then known for the next time).
  auto flush = [&](std::string_view run, bool ascii) {
    ConvertRun(out, cd, run, ascii, [&](std::string_view rest) {
      size_t length = 0;
      const char32_t code = DecodeUtf8(rest, &length);
      if (length > 0 && code < 0x10000) LearnLacking(g_utf8_known, code);
      replace(code, length);
      return length > 0 ? length : size_t{1};
    });
  };
  // Text that CP949 holds throughout, the usual case, goes in one call;
  // from the first character iconv refuses on, the rest is split into runs.
  size_t i = 0;
  out.Convert(cd, utf8, &i);
  size_t run_start = i;
  bool ascii = true;
  while (i < utf8.size()) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    const char32_t code = DecodeUtf8(utf8.substr(i), &length);
    // CP949 holds nothing beyond the first plane.
    if (length > 0 && code < 0x10000 && !KnownLacking(g_utf8_known, code)) {
      ascii = false;
      i += length;
      continue;
    }
    flush(utf8.substr(run_start, i - run_start), ascii);
    replace(code, length);
    i += length > 0 ? length : 1;
    run_start = i;
    ascii = true;
  }
  flush(utf8.substr(run_start), ascii);
  ThreadConverters().Release(cd);
  result.cp949 = out.Take();
  return result;
}

namespace {

// The byte pairs CP949 may form: a lead byte 0x81-0xFE and a trail byte;
// the leads up to 0xC6 take the extension's trails (letters and 0x81 on),
// the others only 0xA1-0xFE.  A pair of this shape may still be one that
// CP949 leaves unassigned: iconv tells.
bool Cp949PairShape(unsigned char lead, unsigned char trail) {
  if (lead < 0x81 || lead > 0xFE) return false;
  if (lead <= 0xC6 &&
      ((trail >= 0x41 && trail <= 0x5A) || (trail >= 0x61 && trail <= 0x7A) ||
       (trail >= 0x81 && trail <= 0xA0)))
    return true;
  return trail >= 0xA1 && trail <= 0xFE;
}

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string Cp949ToUtf8Lossy(std::string_view cp949, int* lost) {
  int bad = 0;
  iconv_t cd = ThreadConverters().Get("CP949", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    if (lost != nullptr) *lost = static_cast<int>(cp949.size());
    return std::string();
  }
  Output out(cp949.size() + cp949.size() / 2);
  auto flush = [&](std::string_view run, bool ascii) {
    ConvertRun(out, cd, run, ascii, [&](std::string_view rest) {
      // A pair of CP949's shape that it leaves unassigned: one character
      // lost, both bytes, as every scanner of the text steps over them.
      const auto lead = static_cast<unsigned char>(rest[0]);
      size_t skip = 1;
      if (rest.size() > 1) {
        const auto trail = static_cast<unsigned char>(rest[1]);
        if (Cp949PairShape(lead, trail)) {
          LearnLacking(g_cp949_known, static_cast<uint32_t>(lead) << 8 | trail);
          skip = 2;
        }
      }
      out.Append(kReplacement);
      ++bad;
      return skip;
    });
  };
  size_t i = 0;
  out.Convert(cd, cp949, &i);
  size_t run_start = i;
  bool ascii = true;
  while (i < cp949.size()) {
    const auto lead = static_cast<unsigned char>(cp949[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (i + 1 < cp949.size()) {
      const auto trail = static_cast<unsigned char>(cp949[i + 1]);
      if (Cp949PairShape(lead, trail) &&
          !KnownLacking(g_cp949_known, static_cast<uint32_t>(lead) << 8 | trail)) {
        ascii = false;
        i += 2;
        continue;
      }
      flush(cp949.substr(run_start, i - run_start), ascii);
      out.Append(kReplacement);
      ++bad;
      // A known unassigned pair goes whole; a byte that begins no pair alone.
      i += Cp949PairShape(lead, trail) ? 2 : 1;
    } else {
      flush(cp949.substr(run_start, i - run_start), ascii);
      out.Append(kReplacement);  // a lead byte cut off at the end
      ++bad;
      i += 1;
    }
    run_start = i;
    ascii = true;
  }
  flush(cp949.substr(run_start), ascii);
  ThreadConverters().Release(cd);
  if (lost != nullptr) *lost = bad;
  return out.Take();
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
