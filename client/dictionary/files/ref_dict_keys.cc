/*
 * Implements the two key orders of the reference dictionaries and the helpers around them. English
 * keys are walked by EngKeyScan, which hands CompareEngKeys their letters, digits and high bytes
 * one at a time and keeps the rest aside. Double-byte keys are split by KeyTokenizer into classed
 * characters that CompareDbcsKeys compares. The Hangul order comes from a table built on first use
 * by converting every compatibility jamo and syllable to CP949. Both comparisons keep the first
 * case difference only to break an otherwise equal tie, and MakeEngSearchKey and EngDisplayKey
 * turn words and stored keys into search patterns and shown text.
 */
#include "client/dictionary/files/ref_dict_keys.h"

#include <cstring>
#include <mutex>

#include "platform/dbcs.h"
#include "platform/text_encoding.h"

namespace {

bool IsAsciiAlnum(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

uint8_t Fold(uint8_t c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + 32) : c;
}

// An English key read for comparison: its letters, digits and double-byte
// bytes one at a time; the other characters set aside.
struct EngKeyScan {
  // At most five set-aside characters are kept per key; later ones are dropped and take no part in
  // the comparison.
  static constexpr int kAside = 5;
  const uint8_t* p;
  int place = 0;
  uint16_t aside[kAside] = {};
  int aside_count = 0;
  // Stays -1 unless a homograph mark followed by a nonzero byte is reached; then it holds that
  // byte.
  int homograph = -1;

  explicit EngKeyScan(const char* key) : p(reinterpret_cast<const uint8_t*>(key)) {}

  // The next main byte, or -1 at the end of the word.
  int Next() {
    for (;;) {
      const uint8_t c = *p;
      if (c == 0) return -1;
      // The mark ends the word without advancing p, so later calls keep returning -1.
      if (c == static_cast<uint8_t>(kHomographMark)) {
        if (p[1] != 0) homograph = p[1];
        return -1;
      }
      ++p;
      if (IsAsciiAlnum(c) || c >= 0x80) {
        ++place;
        return c;
      }
      // Each set-aside character packs the number of main bytes before it with the byte itself:
      // the '-' of "a-b" becomes 0x012D.
      if (aside_count < kAside)
        aside[aside_count++] = static_cast<uint16_t>(place << 8 | c);
    }
  }
};

struct HangulTable {
  std::vector<uint16_t> order = std::vector<uint16_t>(0x10000, 0);
  HangulTable() {
    std::string utf8;
    std::vector<uint32_t> points;
    auto add = [&](uint32_t u) {
      points.push_back(u);
      utf8 += static_cast<char>(0xE0 | (u >> 12));
      utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (u & 0x3F));
    };
    for (uint32_t u = 0x3131; u <= 0x318E; ++u) add(u);
    for (uint32_t u = 0xAC00; u <= 0xD7A3; ++u) add(u);
    std::string cp949;
    // Each point must become exactly two CP949 bytes for the positions to line up; otherwise the
    // table stays all zero and HangulOrder gives 0 for every code.
    if (!text_encoding::Utf8ToCp949(utf8, &cp949).ok || cp949.size() != 2 * points.size())
      return;
    for (size_t i = 0; i < points.size(); ++i) {
      const auto code = static_cast<uint16_t>(static_cast<uint8_t>(cp949[2 * i]) << 8 |
                                              static_cast<uint8_t>(cp949[2 * i + 1]));
      // A CP949 code maps to its Unicode code point, so jamo (from 0x3131) sort before syllables
      // (from 0xAC00), and syllables follow Unicode's alphabetical order.
      order[code] = static_cast<uint16_t>(points[i]);
    }
  }
};

const HangulTable& Table() {
  // Built on the first call only; a function-local static is initialized once, even across
  // threads.
  static const HangulTable table;
  return table;
}

int Sign(int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

uint32_t HangulOrder(uint16_t cp949) { return Table().order[cp949]; }

int CompareEngKeys(const char* a, const char* b) {
  EngKeyScan x(a), y(b);
  int case_difference = 0;
  for (;;) {
    const int cx = x.Next();
    const int cy = y.Next();
    if (cx < 0 || cy < 0) {
      if (cx >= 0) return 1;
      if (cy >= 0) return -1;
      break;
    }
    const int fx = Fold(static_cast<uint8_t>(cx));
    const int fy = Fold(static_cast<uint8_t>(cy));
    // Folded bytes decide first: "Apple" against "apricot" stops at 'p' against 'r' and gives -1.
    if (fx != fy) return fx < fy ? -1 : 1;
    // Only the first case difference is kept, and it is used only if nothing else differs: "US"
    // against "us" gives -1 because 'U' is 0x55 and 'u' is 0x75.
    if (cx != cy && case_difference == 0) case_difference = cx < cy ? -1 : 1;
  }
  for (int i = 0; i < x.aside_count && i < y.aside_count; ++i)
    if (x.aside[i] != y.aside[i]) return x.aside[i] < y.aside[i] ? -1 : 1;
  // A key with fewer set-aside characters sorts first, so "ab" comes before "a-b".
  if (x.aside_count != y.aside_count) return x.aside_count < y.aside_count ? -1 : 1;
  if (case_difference != 0) return case_difference;
  // A key without a homograph number ties with every numbered one.
  if (x.homograph >= 0 && y.homograph >= 0) return Sign(x.homograph - y.homograph);
  return 0;
}

bool KeyTokenizer::Next(KeyChar* out) {
  const uint8_t c = p_[0];
  if (c == 0) return false;
  // A lead byte followed by the NUL is taken as a single byte, so the tokenizer never steps past
  // the terminator.
  if (!dbcs::IsLeadByte(c) || p_[1] == 0) {
    ++p_;
    out->code = c;
    out->key_class = IsAsciiAlnum(c) ? 0 : 1;
    out->value = Fold(c);
    return true;
  }
  const auto code = static_cast<uint16_t>(c << 8 | p_[1]);
  p_ += 2;
  out->code = code;
  if (code >= dbcs::kFullWidthFirst && code <= dbcs::kFullWidthLast &&
      IsAsciiAlnum(static_cast<uint8_t>(code - dbcs::kFullWidthFirst + '!'))) {
    out->key_class = 0;
    out->value = Fold(static_cast<uint8_t>(code - dbcs::kFullWidthFirst + '!'));
    // Compared as the ASCII letter it stands for, case included.
    out->code = static_cast<uint8_t>(code - dbcs::kFullWidthFirst + '!');
    return true;
  }
  if (const uint32_t order = HangulOrder(code); order != 0) {
    out->key_class = 3;
    out->value = order;
    return true;
  }
  // A double-byte character that is neither a full-width letter or digit nor Hangul is skipped if
  // its lead byte is a symbol row, and otherwise sorted by its raw code.
  out->key_class = (c >= 0xA1 && c <= 0xAC) ? 1 : 2;
  out->value = code;
  return true;
}

int CompareDbcsKeys(const char* a, const char* b) {
  KeyTokenizer x(a), y(b);
  int case_difference = 0;
  for (;;) {
    KeyChar cx, cy;
    bool has_x = x.Next(&cx);
    while (has_x && cx.key_class == 1) has_x = x.Next(&cx);
    bool has_y = y.Next(&cy);
    while (has_y && cy.key_class == 1) has_y = y.Next(&cy);
    // A key that runs out first, after its skipped characters, sorts first; when both end, the
    // kept case difference decides, or 0 if there is none.
    if (!has_x || !has_y) {
      if (has_x) return 1;
      if (has_y) return -1;
      return case_difference;
    }
    if (cx.key_class == cy.key_class && cx.key_class != 2) {
      if (cx.value != cy.value) return cx.value < cy.value ? -1 : 1;
      if (cx.code != cy.code && case_difference == 0)
        case_difference = cx.code < cy.code ? -1 : 1;
      continue;
    }
    // Class 0 before Hangul, Hangul before class 2.
    if (cx.key_class == 3 && cy.key_class != 3) return cy.key_class == 0 ? 1 : -1;
    if (cy.key_class == 3 && cx.key_class != 3) return cx.key_class == 0 ? -1 : 1;
    // Otherwise (class 0 against class 2, or two class 2 characters), the raw codes decide, and
    // equal codes go on to the next character.
    if (cx.code != cy.code) return cx.code < cy.code ? -1 : 1;
  }
}

std::vector<uint16_t> MakeEngSearchKey(const char* word) {
  std::vector<uint16_t> pattern;
  const auto* p = reinterpret_cast<const uint8_t*>(word);
  while (*p != 0) {
    // The backslash is dropped and the next character falls through to be pushed as a literal, so
    // "a\[b" gives a, [, b, 0; a trailing backslash is kept as itself.
    if (*p == '\\' && p[1] != 0) {
      ++p;
    } else if (*p == '[') {
      // A class item is 1 followed by the next byte, taken singly even if it is a lead byte; the
      // pattern stops there, so "ab[c" gives a, b, 1, c, 0.
      pattern.push_back(1);
      if (p[1] != 0) pattern.push_back(p[1]);
      break;
    }
    if (dbcs::IsLeadByte(*p) && p[1] != 0) {
      pattern.push_back(static_cast<uint16_t>(p[0] << 8 | p[1]));
      p += 2;
    } else {
      pattern.push_back(*p++);
    }
  }
  pattern.push_back(0);
  return pattern;
}

std::string EngDisplayKey(const char* key) {
  const size_t n = std::strlen(key);
  // "lead\x01\x02" is shown as "lead[2]"; the number byte is printed unsigned in decimal.
  if (n >= 2 && key[n - 2] == kHomographMark)
    return std::string(key, n - 2) + "[" +
           std::to_string(static_cast<uint8_t>(key[n - 1])) + "]";
  return key;
}
