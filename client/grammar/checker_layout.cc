#include "client/grammar/checker_layout.h"

#include <algorithm>
#include <cstring>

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

// Characters a line may not end with, and may not start with.
const unsigned char kNoEnd[] = {0x23, 0x24, 0x28, 0x40, 0x5B, 0x7B};
const unsigned char kNoStart[] = {0x21, 0x29, 0x2C, 0x2E, 0x3A, 0x3B, 0x3F, 0x5D, 0x7D};

bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

bool InTable(const unsigned char* table, size_t n, unsigned char c) {
  return std::binary_search(table, table + n, c);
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
          const unsigned char before = static_cast<unsigned char>(rest[chars[m - 1]]);
          const unsigned char after = static_cast<unsigned char>(rest[chars[m]]);
          if (!InTable(kNoEnd, sizeof kNoEnd, before) &&
              !InTable(kNoStart, sizeof kNoStart, after)) {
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
