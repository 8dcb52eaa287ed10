/*
 * Holds the sorted table of known HTML tags and a second list of later tags, and the DBCS-aware
 * text helpers that find tags, code sections and "\[" "\]" groups in segment text. FindHtmlTag
 * searches the table by halves, which works only because a compile-time check proves the table is
 * in byte order. PageTagClass tries the table and then scans the later list. RewriteTagText uses
 * the anchor, image, group and code section helpers to copy segment text, dropping or keeping each
 * part as its options say.
 */
#include "client/web/html_tags.h"

#include <cstring>

#include "platform/ascii.h"
#include "platform/dbcs.h"

using namespace html_tags;

// In ascending byte order of the names: FindHtmlTag searches it by halves.
// "style" is a raw region like "script", so that a style sheet is never
// read as page text.
namespace {
constexpr HtmlTagEntry kTagRows[kTagCount] = {
    {"a", kAnchor},       {"abbrev", kInline},    {"acronym", kInline},
    {"address", kInline}, {"au", kInline},        {"b", kInline},
    {"base", kBlock},     {"basefont", kDropped}, {"big", kInline},
    {"body", kBlock},     {"br", kBlock},         {"center", kBlock},
    {"cite", kInline},    {"code", kInline},      {"dd", kBlock},
    {"del", kInline},     {"dfn", kInline},       {"dl", kBlock},
    {"dt", kBlock},       {"em", kInline},        {"font", kFont},
    {"frame", kBlock},    {"frameset", kBlock},   {"h1", kHeading},
    {"h2", kHeading},     {"h3", kHeading},       {"h4", kHeading},
    {"h5", kHeading},     {"h6", kHeading},       {"head", kBlock},
    {"hr", kBlock},       {"html", kBlock},       {"i", kInline},
    {"img", kImage},      {"ins", kInline},       {"kbd", kInline},
    {"lang", kInline},    {"li", kBlock},         {"math", kRaw},
    {"menu", kBlock},     {"meta", kMeta},        {"ol", kBlock},
    {"p", kBlock},        {"person", kInline},    {"plaintext", kRaw},
    {"pre", kRaw},        {"q", kInline},         {"s", kInline},
    {"samp", kInline},    {"script", kRaw},       {"select", kRaw},
    {"small", kInline},   {"strong", kInline},    {"style", kRaw},
    {"sub", kInline},     {"sup", kInline},       {"tab", kInline},
    {"table", kBlock},    {"td", kBlock},         {"th", kBlock},
    {"title", kRaw},      {"tr", kBlock},         {"tt", kInline},
    {"u", kInline},       {"ul", kBlock},         {"var", kInline},
};
}  // namespace

const HtmlTagEntry* const html_tags::kTags = kTagRows;

namespace {

// Tags of later HTML, for the page scanner alone: FindHtmlTag and the
// table's other users keep to the table.
constexpr HtmlTagEntry kLaterTags[] = {
    {"abbr", kInline},      {"article", kBlock},  {"aside", kBlock},
    {"bdi", kInline},       {"bdo", kInline},     {"blockquote", kBlock},
    {"button", kBlock},     {"caption", kBlock},  {"col", kBlock},
    {"colgroup", kBlock},   {"details", kBlock},  {"dir", kBlock},
    {"div", kBlock},        {"embed", kBlock},    {"fieldset", kBlock},
    {"figcaption", kBlock}, {"figure", kBlock},   {"footer", kBlock},
    {"form", kBlock},       {"header", kBlock},   {"iframe", kRaw},
    {"input", kBlock},      {"label", kInline},   {"legend", kBlock},
    {"link", kBlock},       {"main", kBlock},     {"mark", kInline},
    {"nav", kBlock},        {"nobr", kInline},    {"noscript", kBlock},
    {"object", kBlock},     {"optgroup", kBlock}, {"option", kBlock},
    {"section", kBlock},    {"span", kInline},    {"strike", kInline},
    {"summary", kBlock},    {"svg", kRaw},        {"tbody", kBlock},
    {"template", kRaw},     {"textarea", kRaw},   {"tfoot", kBlock},
    {"thead", kBlock},      {"time", kInline},    {"xmp", kRaw},
};

// Runs at compile time through the static_assert below, so an entry added out of order, or a
// duplicate, fails the build. The names are compared byte by byte as unsigned, the way strcmp
// compares them. For example, "h6" comes before "head" because '6' is below 'e'.
constexpr bool TableIsSorted() {
  for (int32_t i = 1; i < kTagCount; ++i) {
    const char* a = kTagRows[i - 1].name;
    const char* b = kTagRows[i].name;
    while (*a != '\0' && *a == *b) ++a, ++b;
    // When one name is a prefix of the next, as with "b" and "base", *a is the NUL and sorts
    // first.
    if (static_cast<unsigned char>(*a) >= static_cast<unsigned char>(*b)) return false;
  }
  return true;
}

bool IsNameByte(unsigned char c) { return ascii::IsAlnum(c) || c == '_'; }

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool HoldsMarks(std::string_view text) {
  for (std::string_view mark : {"\\[", "\\]", "\\{", "\\}"}) {
    if (text.find(mark) != std::string_view::npos) return true;
  }
  return false;
}

// The length of the tag at |text| (from '<' to '>' included) when it is an
// anchor or an image tag ("<a" "</a" "<img" "</img", any case, then a
// non-name byte); 0 otherwise.  An unclosed tag runs to the end of the line.
size_t AnchorOrImageTag(std::string_view text, bool* anchor) {
  // Assumes text[0] is '<'. The name begins after "</" or after '<'.
  size_t name = text.size() > 1 && text[1] == '/' ? 2 : 1;
  size_t length = 0;
  if (MatchTagText(text.substr(name), "a")) {
    length = 1;
    *anchor = true;
  } else if (MatchTagText(text.substr(name), "img")) {
    length = 3;
    *anchor = false;
  }
  if (length == 0) return 0;
  size_t after = name + length;
  // Rejects longer names that begin the same way: for "<abbr", "a" matches, but 'b' follows, so
  // the result is 0.
  if (after < text.size() && IsNameByte(static_cast<unsigned char>(text[after])))
    return 0;
  size_t end = after;
  // Steps over lead and trail byte pairs, so a trail byte equal to '>' does not end the tag.
  while (end < text.size() && text[end] != '>' && text[end] != '\n') {
    end += dbcs::IsLeadByte(text[end]) && end + 1 < text.size() ? 2 : 1;
  }
  return end < text.size() && text[end] == '>' ? end + 1 : end;
}

}  // namespace

static_assert(TableIsSorted(), "the tag table must stay in byte order");

// Copies the name in lower case, up to the first byte that is not a name byte; "<br/>" reads as
// "br". For example, "</H1 >" sets *end_tag and returns 23.
int32_t FindHtmlTag(const char* tag, int32_t length, bool* end_tag) {
  if (end_tag) *end_tag = false;
  if (!tag || length <= 0) return -1;
  int32_t i = 0;
  if (tag[i] == '<') ++i;
  if (i < length && tag[i] == '/') {
    if (end_tag) *end_tag = true;
    ++i;
  }
  char name[kMaxNameLength + 1];
  int32_t n = 0;
  while (i < length && IsNameByte(static_cast<unsigned char>(tag[i]))) {
    // A name longer than kMaxNameLength fails, so the fixed buffer cannot overflow.
    if (n == kMaxNameLength) return -1;
    name[n++] = static_cast<char>(ascii::Lower(static_cast<unsigned char>(tag[i++])));
  }
  if (n == 0) return -1;
  name[n] = '\0';
  int32_t low = 0;
  int32_t high = kTagCount - 1;
  while (low <= high) {
    int32_t mid = (low + high) / 2;
    int c = std::strcmp(name, kTags[mid].name);
    if (c == 0) return mid;
    if (c < 0) {
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  return -1;
}

// FindHtmlTag stops at the first byte that is not a name byte, so the length check rejects partial
// hits. For "h1-x" it finds "h1", but 2 != 4, so the lookup falls through to the later tags.
int32_t PageTagClass(std::string_view name) {
  if (name.empty() || name.size() > static_cast<size_t>(kMaxNameLength)) return kUnknown;
  bool end_tag = false;
  int32_t index = FindHtmlTag(name.data(), static_cast<int32_t>(name.size()), &end_tag);
  if (index >= 0 && std::strlen(kTags[index].name) == name.size())
    return kTags[index].cls;
  // Linear and case-insensitive: the lengths must be equal and MatchTagText must match every byte.
  for (const HtmlTagEntry& tag : kLaterTags) {
    if (name.size() == std::strlen(tag.name) && MatchTagText(name, tag.name))
      return tag.cls;
  }
  return kUnknown;
}

int32_t HtmlTagClass(int32_t index) {
  // Treats an out-of-range index as a block, so an unknown tag ends a segment.
  if (index < 0 || index >= kTagCount) return kBlock;
  return kTags[index].cls;
}

bool MatchTagText(std::string_view text, std::string_view pattern) {
  size_t i = 0;
  while (i < pattern.size()) {
    if (i >= text.size()) return false;
    unsigned char p = static_cast<unsigned char>(pattern[i]);
    unsigned char t = static_cast<unsigned char>(text[i]);
    // A lead byte in the pattern must match text exactly, together with its trail byte; only
    // single bytes are compared after case folding.
    if (dbcs::IsLeadByte(p) && i + 1 < pattern.size()) {
      if (i + 1 >= text.size() || t != p || text[i + 1] != pattern[i + 1]) return false;
      i += 2;
      continue;
    }
    if (ascii::Lower(t) != ascii::Lower(p)) return false;
    ++i;
  }
  return true;
}

int32_t FindCharSkippingDbcs(std::string_view text, char c) {
  int32_t at = dbcs::FindSingleByte(text.data(), static_cast<int32_t>(text.size()), c);
  return at < 0 ? static_cast<int32_t>(text.size()) : at;
}

int32_t CodeSectionLength(std::string_view text) {
  constexpr size_t kTagLength = 6;  // "<code>"
  if (!StartsWith(text, "<code>") && !StartsWith(text, "<CODE>")) return 0;
  std::string_view rest = text.substr(kTagLength);
  // Keeps 7 bytes past kCodeSectionReach, so that an end tag starting at offset 71 still fits
  // whole.
  std::string_view reach = rest.substr(0, kCodeSectionReach + 7);
  // npos is the largest size_t, so min yields whichever end tag is found. The two cases may mix:
  // "<code>…</CODE>" is accepted.
  size_t end = std::min(reach.find("</code>"), reach.find("</CODE>"));
  if (end == std::string_view::npos || end > static_cast<size_t>(kCodeSectionReach))
    return 0;
  if (HoldsMarks(rest.substr(0, end))) return 0;
  // Adds 6 bytes for the start tag and 7 for the end tag. For example, "<code>x=1</code>" has end
  // 3, so the result is 16, the whole length.
  return static_cast<int32_t>(end + 13);
}

int32_t RewriteTagText(std::string_view in, std::string* out,
                       const RewriteOptions& options) {
  out->clear();
  out->reserve(in.size());
  bool line_start = true;
  size_t i = 0;
  while (i < in.size()) {
    char c = in[i];
    // Drops the first character of each line, both bytes when it is a lead byte. An empty line's
    // LF is never dropped.
    if (line_start && options.drop_class_characters && c != '\n') {
      line_start = false;
      i += dbcs::IsLeadByte(c) && i + 1 < in.size() ? 2 : 1;
      continue;
    }
    line_start = c == '\n';
    // Copies double-byte characters before any markup check, so their trail bytes are never read
    // as '<' or '\\'.
    if (dbcs::IsLeadByte(c) && i + 1 < in.size()) {
      out->append(in.substr(i, 2));
      i += 2;
      continue;
    }
    if (c == '<') {
      bool anchor = false;
      size_t tag = AnchorOrImageTag(in.substr(i), &anchor);
      if (tag > 0) {
        bool drop = anchor ? options.drop_anchors : options.drop_images;
        if (!drop) out->append(in.substr(i, tag));
        i += tag;
        continue;
      }
    }
    // Only square-bracket marks are handled here; "\{" and "\}" are copied as plain bytes.
    if (c == '\\' && i + 1 < in.size() && (in[i + 1] == '[' || in[i + 1] == ']')) {
      if (options.groups == GroupMode::kKeep) {
        out->append(in.substr(i, 2));
        i += 2;
        continue;
      }
      // Keeps a group whole only when its contents start with '&' or are exactly one code section.
      // Otherwise only the two mark bytes are skipped, and the contents are copied on the
      // following passes.
      if (options.groups == GroupMode::kKeepUnits && in[i + 1] == '[') {
        size_t group = GroupLength(in.substr(i));
        // The 4 subtracted bytes are the "\[" and "\]" marks.
        std::string_view contents =
            group > 0 ? in.substr(i + 2, group - 4) : std::string_view();
        if (!contents.empty() &&
            (contents[0] == '&' ||
             CodeSectionLength(contents) == static_cast<int32_t>(contents.size()))) {
          out->append(in.substr(i, group));
          i += group;
          continue;
        }
      }
      // In kRemove mode, and for groups that kKeepUnits does not keep, only the two bytes of the
      // mark are dropped.
      i += 2;
      continue;
    }
    out->push_back(c);
    ++i;
  }
  return static_cast<int32_t>(out->size());
}

size_t GroupLength(std::string_view text) {
  if (text.substr(0, 2) != "\\[") return 0;
  // Needs two bytes to see a closing mark. Lead bytes are stepped in pairs, so a trail byte '\\'
  // never closes the group. For example, "\[<b>\]" gives 7.
  for (size_t i = 2; i + 1 < text.size();) {
    if (text[i] == '\n') return 0;
    if (text[i] == '\\' && text[i + 1] == ']') return i + 2;
    i += dbcs::IsLeadByte(text[i]) ? 2 : 1;
  }
  return 0;
}

std::string RemoveGroupMarks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // Double-byte characters are copied first, so that a trail byte '\\' followed by '[' is not
    // removed as a mark.
    if (dbcs::IsLeadByte(text[i]) && i + 1 < text.size()) {
      out.append(text.substr(i, 2));
      i += 2;
    } else if (text[i] == '\\' && i + 1 < text.size() &&
               (text[i + 1] == '[' || text[i + 1] == ']')) {
      i += 2;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}
