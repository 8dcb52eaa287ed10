#include "client/web/inline_tags.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "client/web/html_tags.h"
#include "platform/ascii.h"
#include "platform/dbcs.h"
#include "platform/little_endian.h"

using namespace inline_tags;

namespace {

struct Token {
  bool group = false;
  bool tag = false;        // a group of markup, not an entity or a code section
  std::string_view text;   // a group's contents, or one character
  std::string_view whole;  // as it stands in the sentence
};

// The sentence as characters and groups; false when a group does not close
// or holds another.
bool Tokenize(std::string_view s, std::vector<Token>* tokens) {
  for (size_t i = 0; i < s.size();) {
    if (s.substr(i, 2) == "\\[") {
      size_t group = GroupLength(s.substr(i));
      if (group == 0) return false;
      size_t end = i + group - 2;
      if (s.substr(i + 2, end - i - 2).find("\\[") != std::string_view::npos)
        return false;
      Token t;
      t.group = true;
      t.text = s.substr(i + 2, end - i - 2);
      t.whole = s.substr(i, end + 2 - i);
      t.tag = !t.text.empty() && t.text[0] == '<' &&
              CodeSectionLength(t.text) != static_cast<int32_t>(t.text.size());
      tokens->push_back(t);
      i = end + 2;
      continue;
    }
    size_t n = dbcs::IsLeadByte(s[i]) && i + 1 < s.size() ? 2 : 1;
    if (s.substr(i, 2) == "\\]") n = 2;  // a stray close mark stays text
    Token t;
    t.text = t.whole = s.substr(i, n);
    tokens->push_back(t);
    i += n;
  }
  return true;
}

bool IsOuter(const Token& t) { return t.tag || (!t.group && t.text == " "); }

// The tag name of a group that holds exactly one tag, lower case, with
// whether it is an end tag; empty when the group holds more than one tag or
// text besides.
std::string SingleTagName(std::string_view contents, bool* end_tag, bool* self_closing) {
  *end_tag = false;
  *self_closing = false;
  if (contents.size() < 3 || contents[0] != '<' || contents.back() != '>') return {};
  if (contents.find('<', 1) != std::string_view::npos) return {};
  size_t i = 1;
  if (contents[i] == '/') {
    *end_tag = true;
    ++i;
  }
  size_t start = i;
  while (i < contents.size() &&
         (ascii::IsAlnum(static_cast<unsigned char>(contents[i])) || contents[i] == '_' ||
          contents[i] == '-' || contents[i] == ':')) {
    ++i;
  }
  std::string name(contents.substr(start, i - start));
  for (char& c : name) c = static_cast<char>(ascii::Lower(static_cast<unsigned char>(c)));
  *self_closing = contents.size() >= 2 && contents[contents.size() - 2] == '/';
  return name;
}

struct PendingEntry {
  char kind;
  int32_t open;
  int32_t close;
  std::string_view opening;
  std::string_view closing;
  std::string name;  // of an open start tag waiting for its end tag
  size_t open_token;
  size_t close_token;  // npos: a tag without a partner
};

std::string_view EntryText(const InlineTagTable& table, int32_t i) {
  const char* p = table.text + table.entries[i].text_offset;
  size_t limit = kTextAreaBytes - static_cast<size_t>(table.entries[i].text_offset);
  return std::string_view(p, strnlen(p, limit));
}

// The position |pos| moved forward to a character boundary of |text|.
size_t CharBoundary(std::string_view text, size_t pos) {
  size_t i = 0;
  while (i < pos && i < text.size())
    i += dbcs::IsLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
  return std::min(i, text.size());
}

// The outer markup ends where the first word begins and starts after the
// last one; but a start tag before the first word whose end tag stands among
// the words ("<tt>deflateInit()</tt> will ...") encloses words, and so does
// an end tag after the last word whose start tag stands among them ("1. <a
// href=...>Introduction</a>").  Such a tag belongs to the sentence, with
// the markup between it and the words: kept outside, its partner would stand
// alone at the place where the words begin or end, and the translation would
// have no words to put it around.
void KeepPartnersInside(const std::vector<Token>& tokens, size_t* first, size_t* last) {
  auto name_of = [&](size_t i, bool* end_tag) {
    bool self_closing = false;
    std::string name = tokens[i].tag
                           ? SingleTagName(tokens[i].text, end_tag, &self_closing)
                           : std::string();
    return self_closing ? std::string() : name;
  };
  auto inside_has = [&](const std::string& name, bool end_tag) {
    for (size_t k = *first; k < *last; ++k) {
      bool is_end = false;
      if (name_of(k, &is_end) == name && is_end == end_tag) return true;
    }
    return false;
  };
  for (size_t i = 0; i < *first; ++i) {
    bool end_tag = false;
    std::string name = name_of(i, &end_tag);
    if (!name.empty() && !end_tag && inside_has(name, true)) {
      *first = i;
      break;
    }
  }
  for (size_t i = tokens.size(); i > *last; --i) {
    bool end_tag = false;
    std::string name = name_of(i - 1, &end_tag);
    if (!name.empty() && end_tag && inside_has(name, false)) {
      *last = i;
      break;
    }
  }
}

constexpr size_t kNoToken = std::string_view::npos;

// The bytes an entry takes in the table's text area: its kind, opening, a
// tab, closing and a NUL.
size_t EntryBytes(const PendingEntry& e) {
  return 1 + e.opening.size() + 1 + e.closing.size() + 1;
}

// The plain text of tokens [first, last) and an entry for each tag among
// them; a tag token marked in |in_text| stays in the plain text as it
// stands, group marks and all.
void CollectEntries(const std::vector<Token>& tokens, size_t first, size_t last,
                    const std::vector<bool>& in_text, std::string* plain,
                    std::vector<PendingEntry>* entries) {
  plain->clear();
  entries->clear();
  std::vector<size_t> open_tags;  // indexes of start tags waiting for their end
  for (size_t k = first; k < last; ++k) {
    const Token& t = tokens[k];
    if (!t.tag || in_text[k]) {
      plain->append(t.whole);
      continue;
    }
    int32_t at = static_cast<int32_t>(plain->size());
    bool end_tag = false;
    bool self_closing = false;
    std::string name = SingleTagName(t.text, &end_tag, &self_closing);
    int32_t cls = name.empty() ? html_tags::kUnknown : PageTagClass(name);
    if (cls == html_tags::kImage && !end_tag) {
      plain->append(kImagePlaceholder);
      entries->push_back({kPlaceholderKind, at, at + 4, t.text, {}, {}, k, kNoToken});
    } else if (!name.empty() && !end_tag && !self_closing) {
      open_tags.push_back(entries->size());
      entries->push_back({kSingleKind, at, -1, t.text, {}, name, k, kNoToken});
    } else if (!name.empty() && end_tag) {
      auto match = std::find_if(open_tags.rbegin(), open_tags.rend(),
                                [&](size_t e) { return (*entries)[e].name == name; });
      if (match == open_tags.rend()) {
        entries->push_back({kSingleKind, at, -1, t.text, {}, {}, k, kNoToken});
        continue;
      }
      PendingEntry& start = (*entries)[*match];
      open_tags.erase(std::next(match).base(), open_tags.end());
      start.name.clear();
      start.closing = t.text;
      start.close_token = k;
      if (start.open < at) {
        start.kind = kPairKind;
        start.close = at - 1;
      } else if (cls == html_tags::kAnchor) {
        plain->append(kEmptyAnchorPlaceholder);
        start.kind = kPlaceholderKind;
        start.close = at + 5;
      } else {
        start.kind = kSingleKind;  // encloses nothing: both tags at one place
      }
    } else {
      entries->push_back({kSingleKind, at, -1, t.text, {}, {}, k, kNoToken});
    }
  }
}

}  // namespace

int32_t ExtractInlineTags(std::string_view sentence, std::string* plain,
                          InlineTagTable* table, SentenceMarkup* markup) {
  plain->clear();
  markup->lead.clear();
  markup->trail.clear();
  std::memset(table, 0, sizeof *table);
  std::vector<Token> tokens;
  if (!Tokenize(sentence, &tokens)) return kBadGroup;

  size_t first = 0;
  while (first < tokens.size() && IsOuter(tokens[first])) ++first;
  size_t last = tokens.size();
  while (last > first && IsOuter(tokens[last - 1])) --last;
  KeepPartnersInside(tokens, &first, &last);
  for (size_t i = 0; i < first; ++i) markup->lead.append(tokens[i].text);
  for (size_t i = last; i < tokens.size(); ++i) markup->trail.append(tokens[i].text);

  // The tags beyond what the table holds stay in the plain text as their
  // groups, which translation passes through where they stand: the
  // sentence is translated and no tag is lost.  Each round keeps more of
  // them there until the rest fits.
  std::vector<bool> in_text(tokens.size(), false);
  std::vector<PendingEntry> entries;
  for (;;) {
    CollectEntries(tokens, first, last, in_text, plain, &entries);
    if (plain->size() > 32767) return kTableFull;
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const PendingEntry& a, const PendingEntry& b) { return a.open < b.open; });
    size_t fit = 0;
    size_t used = 0;
    while (fit < entries.size() && fit < static_cast<size_t>(kMaxEntries)) {
      const size_t need = EntryBytes(entries[fit]);
      if (used + need > kTextAreaBytes) break;
      used += need;
      ++fit;
    }
    if (fit == entries.size()) break;
    for (size_t e = fit; e < entries.size(); ++e) {
      in_text[entries[e].open_token] = true;
      if (entries[e].close_token != kNoToken) in_text[entries[e].close_token] = true;
    }
  }

  size_t used = 0;
  for (const PendingEntry& e : entries) {
    const size_t need = EntryBytes(e);
    InlineTagEntry& entry = table->entries[table->count++];
    entry.open = static_cast<int16_t>(e.open);
    entry.close = static_cast<int16_t>(e.close);
    entry.text_offset = static_cast<int16_t>(used);
    char* p = table->text + used;
    *p++ = e.kind;
    p = std::copy(e.opening.begin(), e.opening.end(), p);
    *p++ = '\t';
    p = std::copy(e.closing.begin(), e.closing.end(), p);
    *p = '\0';
    used += need;
  }
  return kOk;
}

char InlineTagKind(const InlineTagTable& table, int32_t i) {
  std::string_view text = EntryText(table, i);
  return text.empty() ? kSingleKind : text[0];
}

std::string_view InlineTagOpening(const InlineTagTable& table, int32_t i) {
  std::string_view text = EntryText(table, i);
  if (text.empty()) return {};
  text.remove_prefix(1);
  return text.substr(0, text.find('\t'));
}

std::string_view InlineTagClosing(const InlineTagTable& table, int32_t i) {
  std::string_view text = EntryText(table, i);
  size_t tab = text.find('\t');
  return tab == std::string_view::npos ? std::string_view() : text.substr(tab + 1);
}

namespace {

bool IsWordByte(char c) {
  return dbcs::IsLeadByte(c) || ascii::IsAlnum(static_cast<unsigned char>(c)) || c == '_';
}

// The last byte of the segment that stands for a tag without a partner at
// |open|: the word there (after the blanks), so that the engine reads the
// word whole inside its sentence and says where it went; a single byte,
// which split a word in two ("a ND"), only where no word follows.
int16_t LoneTagLast(std::string_view plain, int16_t open) {
  size_t at = static_cast<size_t>(std::max<int16_t>(open, 0));
  while (at < plain.size() && plain[at] == ' ') ++at;
  if (at >= plain.size() || !IsWordByte(plain[at])) return open;
  while (at < plain.size() && IsWordByte(plain[at]))
    at += dbcs::IsLeadByte(plain[at]) ? 2 : 1;
  return static_cast<int16_t>(std::min(at, plain.size()) - 1);
}

// The last byte of a pair's segment: the last it encloses, less the colons,
// semicolons and commas that end it, which the sentence needs as its own
// marks ("<b>Note:</b> the file ..." is a label before a clause only when
// the colon is the sentence's; the tag then closes before the colon).
int16_t PairLast(std::string_view plain, int16_t open, int16_t close) {
  int16_t last = close;
  while (last > open && static_cast<size_t>(last) < plain.size() &&
         std::strchr(":;,", plain[last]) != nullptr)
    --last;
  return last;
}

}  // namespace

void InlineTagsToSegments(const InlineTagTable& table, std::string_view plain,
                          uint8_t* segments) {
  std::memset(segments, 0, kSegmentTableBytes);
  int16_t count = std::min<int16_t>(table.count, kMaxSegments);
  little_endian::StoreI16(segments, count);
  for (int16_t i = 0; i < count; ++i) {
    const InlineTagEntry& e = table.entries[i];
    uint8_t* record = segments + 2 + 6 * i;
    little_endian::StoreI16(record, kTagSegmentKind);
    little_endian::StoreI16(record + 2, e.open);
    little_endian::StoreI16(record + 4, e.close >= 0 ? PairLast(plain, e.open, e.close)
                                                     : LoneTagLast(plain, e.open));
  }
}

bool ReadInlineTagPositions(const uint8_t* segments, InlineTagTable* table) {
  if (little_endian::LoadI16(segments) != table->count) return false;
  for (int16_t i = 0; i < table->count; ++i) {
    const uint8_t* record = segments + 2 + 6 * i;
    InlineTagEntry& e = table->entries[i];
    e.open = little_endian::LoadI16(record + 2);
    if (e.close >= 0) e.close = little_endian::LoadI16(record + 4);
  }
  return true;
}

std::string RestoreInlineTags(std::string_view translated, const InlineTagTable& table,
                              const SentenceMarkup& markup) {
  struct Insert {
    size_t pos;
    int order;  // closings first (in reverse), then openings (in table order)
    std::string_view text;
  };
  struct Skip {
    size_t from, to;  // a placeholder, removed
  };
  const size_t length = translated.size();
  std::vector<Insert> inserts;
  std::vector<Skip> skips;
  size_t search_from = 0;
  for (int32_t i = 0; i < table.count; ++i) {
    const InlineTagEntry& e = table.entries[i];
    char kind = InlineTagKind(table, i);
    std::string_view opening = InlineTagOpening(table, i);
    std::string_view closing = InlineTagClosing(table, i);
    size_t open =
        CharBoundary(translated, static_cast<size_t>(std::max<int32_t>(e.open, 0)));
    if (kind == kPlaceholderKind) {
      std::string_view word = closing.empty() ? std::string_view(kImagePlaceholder)
                                              : std::string_view(kEmptyAnchorPlaceholder);
      size_t at = std::string_view::npos;
      if (e.open >= 0 && static_cast<size_t>(e.open) <= length &&
          translated.substr(static_cast<size_t>(e.open), word.size()) == word) {
        at = static_cast<size_t>(e.open);
      } else {
        at = translated.find(word, search_from);
      }
      if (at != std::string_view::npos) {
        skips.push_back({at, at + word.size()});
        search_from = at + word.size();
        open = at;
      }
      inserts.push_back({open, 1000 + i, opening});
      inserts.push_back({open, 1000 + i, closing});
      continue;
    }
    inserts.push_back({open, 1000 + i, opening});
    if (e.close >= 0 || !closing.empty()) {
      size_t close = e.close >= 0 ? static_cast<size_t>(e.close) + 1 : open;
      close = std::max(CharBoundary(translated, close), open);
      // At the opening's own place the closing follows it.
      inserts.push_back({close, close == open ? 2000 + i : 1000 - i, closing});
    }
  }
  std::stable_sort(inserts.begin(), inserts.end(), [](const Insert& a, const Insert& b) {
    return a.pos != b.pos ? a.pos < b.pos : a.order < b.order;
  });

  std::string out = markup.lead;
  out.reserve(markup.lead.size() + length + markup.trail.size() + 64);
  size_t next = 0;
  auto flush_until = [&](size_t pos) {
    while (next < inserts.size() && inserts[next].pos <= pos)
      out.append(inserts[next++].text);
  };
  for (size_t i = 0; i < length;) {
    flush_until(i);
    auto skip = std::find_if(skips.begin(), skips.end(),
                             [&](const Skip& s) { return s.from == i; });
    if (skip != skips.end()) {
      i = skip->to;
      continue;
    }
    if (translated.substr(i, 2) == "\\[" || translated.substr(i, 2) == "\\]") {
      i += 2;
      continue;
    }
    size_t n = dbcs::IsLeadByte(translated[i]) && i + 1 < length ? 2 : 1;
    out.append(translated.substr(i, n));
    i += n;
  }
  flush_until(std::string_view::npos);
  out.append(markup.trail);
  return out;
}
