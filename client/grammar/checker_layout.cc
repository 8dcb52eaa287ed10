#include "client/grammar/checker_layout.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/dbcs.h"

namespace grammar {
namespace {

const char* const kTagNames[kTagCount] = {
    "",
    "punct",
    "art",
    "det",
    "det,conj",
    "adj",
    "adj,comp",
    "adj,sup",
    "n,sg",
    "n,sg-pos",
    "n,pl",
    "n,pl-pos",
    "n,inv",
    "n,sg,prop",
    "n,sg-pos,prop",
    "n,pl,prop",
    "n,pl-pos,prop",
    "pro",
    "pos-pro",
    "pos_adj",
    "pro,sg-refl",
    "pro,pl-refl",
    "pro,obj",
    "pro,3sg-nom",
    "pro,nom",
    "be,inf",
    "be,1sg-pres",
    "be,pres",
    "be,3sg-pres",
    "be,sg_past",
    "be,pl_past",
    "be,past-part",
    "be,pres-part",
    "do,inf",
    "do,pres",
    "do,3sg-pres",
    "do,sim-past",
    "do,past-part",
    "do,pres-part",
    "have,inf",
    "have,pres",
    "have,3sg-pres",
    "have,sim-past",
    "have,past-part",
    "have,pres-part",
    "v,inf",
    "v,pres",
    "v,3sg-pres",
    "v,sim-past",
    "v,past-part",
    "v,pres-part",
    "modal-aux",
    "inf_to",
    "adv",
    "adv,comp",
    "adv,sup",
    "prep",
    "c-conj",
    "s-conj",
    "card-num",
    "ord-num",
    "w-det",
    "w-pos",
    "w-obj",
    "w-nom",
    "w_adv",
    "not",
    "excl",
    "phrase",
};

// Characters a line may not end with, and may not start with, sorted: a
// single byte is its code, a two-byte character its lead byte times 256
// plus its trail byte.  The two-byte ones are the CP949 forms of the
// full-width openers, closers and stops; those without a CP949 form (the
// cent, pound and postal signs, the kana iteration and sound marks, the
// guillemets) are left out.  The comma may not start a line either.
const uint16_t kNoEnd[] = {
    0x23,   0x24,   0x28,   0x40,   0x5B,   0x7B,    // # $ ( @ [ {
    0xA1AE, 0xA1B0, 0xA1B2, 0xA1B4, 0xA1B6, 0xA1B8,  // ‘ “ 〔 〈 《 「
    0xA1BA, 0xA1BC, 0xA1CD, 0xA1D7, 0xA3A3, 0xA3A4,  // 『 【 ￥ § ＃ ＄
    0xA3A8, 0xA3C0, 0xA3DB, 0xA3FB,                  // （ ＠ ［ ｛
};
const uint16_t kNoStart[] = {
    0x21,   0x29,   0x2C,   0x2E,   0x3A,   0x3B,   0x3F,   0x5D,
    0x7D,                                                    // ! ) , . : ; ? ] }
    0xA1A2, 0xA1A3, 0xA1AA, 0xA1AF, 0xA1B1, 0xA1B3, 0xA1B5,  // 、 。 ― ’ ” 〕 〉
    0xA1B7, 0xA1B9, 0xA1BB, 0xA1BD, 0xA1C6, 0xA1C7, 0xA1C8,  // 》 」 』 】 ° ′ ″
    0xA1C9, 0xA3A1, 0xA3A5, 0xA3A9, 0xA3AC, 0xA3AE, 0xA3BA,  // ℃ ！ ％ ） ， ． ：
    0xA3BB, 0xA3BF, 0xA3DD, 0xA3FD,                          // ； ？ ］ ｝
    0xAAA1, 0xAAA3, 0xAAA5, 0xAAA7, 0xAAA9, 0xAAC3, 0xAAE3,  // ぁ ぃ ぅ ぇ ぉ っ ゃ
    0xAAE5, 0xAAE7, 0xAAEE,                                  // ゅ ょ ゎ
    0xABA1, 0xABA3, 0xABA5, 0xABA7, 0xABA9, 0xABC3, 0xABE3,  // ァ ィ ゥ ェ ォ ッ ャ
    0xABE5, 0xABE7, 0xABEE, 0xABF5, 0xABF6,                  // ュ ョ ヮ ヵ ヶ
};
static_assert(std::size(kNoEnd) == 22 && std::size(kNoStart) == 56);

bool IsLead(unsigned char c) { return dbcs::IsLeadByte(c); }

// The code of the character at |at| of |s| (one byte, or a lead byte and
// the byte after it).
uint16_t CodeAt(std::string_view s, size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  if (!IsLead(lead) || at + 1 >= s.size()) return lead;
  return static_cast<uint16_t>(lead << 8 | static_cast<unsigned char>(s[at + 1]));
}

template <size_t N>
bool InTable(const uint16_t (&table)[N], uint16_t code) {
  return std::binary_search(table, table + N, code);
}

void Pad(std::string* line, std::string_view piece, size_t width) {
  const size_t gap = width - piece.size();
  line->append(gap / 2, ' ');
  line->append(piece);
  line->append(gap - gap / 2, ' ');
  line->push_back(' ');
}

bool EndsPiece(char c) { return c == '\r' || c == '\1' || c == '\0'; }

struct Table {
  int tabs = 0;
  int width = 0;
  bool marker = false;
};

// Start of each character of |s| (two-byte characters as one).
std::vector<size_t> CharacterStarts(std::string_view s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size();) {
    starts.push_back(i);
    i += (IsLead(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
  }
  return starts;
}

}  // namespace

std::string_view TagName(int tag) {
  return tag > 0 && tag < kTagCount ? kTagNames[tag] : "";
}

std::string PartOfSpeechText(const std::vector<WordRecord>& words) {
  std::string out, word_line, tag_line;
  int column = 0;
  for (size_t i = 0; i < words.size() && i < static_cast<size_t>(kMaxWords); ++i) {
    const WordRecord& w = words[i];
    if (w.text.empty()) break;
    std::string tag = "(" + std::string(TagName(w.tags[0]));
    for (int k = 1; k < 3 && w.tags[k] != 0; ++k) {
      tag += " + " + std::string(TagName(w.tags[k]));
    }
    tag += ")";
    const size_t width = std::max(w.text.size(), tag.size());
    if (column + static_cast<int>(width) > kPartOfSpeechColumns) {
      out += word_line + "\n" + tag_line + "\n\n";
      word_line.clear();
      tag_line.clear();
      column = 0;
      out += " ";
    }
    Pad(&word_line, w.text, width);
    Pad(&tag_line, tag, width);
    column += static_cast<int>(width) + 1;
  }
  out += word_line + "\n" + tag_line;
  return out;
}

std::vector<ExplanationLine> WrapExplanation(std::string_view text, int width) {
  // The pieces between line ends.
  std::vector<std::string_view> pieces;
  size_t at = 0;
  while (at < text.size() && text[at] != '\0') {
    size_t end = at;
    while (end < text.size() && !EndsPiece(text[end])) ++end;
    pieces.push_back(text.substr(at, end - at));
    if (end >= text.size() || text[end] == '\0') break;
    at = end + 1;
    if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  }

  // Tables: runs of pieces holding a TAB, one common column width each.
  std::vector<Table> tables;
  std::vector<int> table_of(pieces.size(), -1);
  std::vector<int> column_widths;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].find('\t') == std::string_view::npos) continue;
    if (i == 0 || table_of[i - 1] < 0) {
      tables.push_back(Table());
      column_widths.assign(kMaxTabStops + 1, 0);
    }
    table_of[i] = static_cast<int>(tables.size()) - 1;
    Table& t = tables.back();
    int column = 0;
    size_t start = 0;
    for (size_t k = 0; k <= pieces[i].size(); ++k) {
      if (k == pieces[i].size() || pieces[i][k] == '\t') {
        if (column <= kMaxTabStops) {
          column_widths[column] =
              std::max(column_widths[column], static_cast<int>(k - start));
        }
        if (k < pieces[i].size()) ++column;
        start = k + 1;
      }
    }
    t.tabs = std::max(t.tabs, std::min(column, kMaxTabStops));
    t.marker = column_widths[0] == 1;
    t.width = *std::max_element(column_widths.begin() + (t.marker ? 1 : 0),
                                column_widths.end());
  }
  if (!tables.empty()) {
    int sum = 0;
    for (const Table& t : tables) sum += t.width;
    const int average = sum / static_cast<int>(tables.size());
    for (Table& t : tables) {
      if (t.width - average >= 1 && t.width - average <= 5) t.width = average;
    }
  }
  auto stops = [&](int table) {
    std::vector<int> s;
    const Table& t = tables[table];
    const int step = (t.width + 2) * kTabUnit;
    int next = t.marker ? 2 * kTabUnit : step;
    for (int k = 0; k < t.tabs; ++k, next += step) s.push_back(next);
    return s;
  };

  std::vector<ExplanationLine> lines;
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string rest(pieces[i]);
    const int table = table_of[i];
    const bool has_tab = table >= 0;
    const int limit =
        has_tab ? std::max(1, width - 2 * tables[table].tabs) : std::max(1, width);
    bool first = true;
    while (first || !rest.empty()) {
      first = false;
      const int size = static_cast<int>(rest.size());
      if (has_tab ? size < limit : size <= width) {
        lines.push_back({rest, has_tab ? stops(table) : std::vector<int>()});
        break;
      }
      // The last character boundary within the width.
      const std::vector<size_t> chars = CharacterStarts(rest);
      size_t k = 0;
      while (k + 1 < chars.size() && chars[k + 1] <= static_cast<size_t>(width)) ++k;
      size_t cut = std::max<size_t>(chars[k], 1);
      const size_t blank = rest.find_last_of(' ', cut - 1);
      const size_t after_blank = blank == std::string::npos ? 0 : blank + 1;
      bool double_byte = false;
      for (size_t c : chars) {
        if (c >= after_blank && c < cut && IsLead(static_cast<unsigned char>(rest[c]))) {
          double_byte = true;
        }
      }
      if (double_byte) {
        // Back to just after a two-byte character, then on back until the
        // pair around the cut may be broken.
        size_t m = k;
        while (m > 1 && !IsLead(static_cast<unsigned char>(rest[chars[m - 1]]))) --m;
        for (; m > 0; --m) {
          if (!InTable(kNoEnd, CodeAt(rest, chars[m - 1])) &&
              !InTable(kNoStart, CodeAt(rest, chars[m]))) {
            cut = chars[m];
            break;
          }
        }
      } else if (blank != std::string::npos && blank > 0) {
        cut = blank;
      }
      lines.push_back({rest.substr(0, cut), has_tab ? stops(table) : std::vector<int>()});
      size_t next = cut;
      while (next < rest.size() && rest[next] == ' ') ++next;
      rest.erase(0, next);
      if (!rest.empty() && has_tab && tables[table].tabs == 1 &&
          lines.back().text.find('\t') != std::string::npos) {
        rest.insert(0, "\t");
      }
    }
  }
  return lines;
}

int CentredLeft(int screen_width, int width) {
  const int left = (screen_width - width) / 2 + 4;
  return left >= 0 ? left / 8 * 8 : -((-left + 7) / 8 * 8);
}

}  // namespace grammar
