#include "client/web/page_scanner.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "client/web/html_lexer.h"
#include "client/web/html_tags.h"
#include "platform/ascii.h"
#include "platform/dbcs.h"

using namespace page_scan;

namespace {

// The CP949 forms of the full stop, exclamation, question mark, period,
// semicolon and colon that end a sentence.
constexpr unsigned char kSentenceEndMarks[] = {0xA1, 0xA3, 0xA3, 0xA1, 0xA3, 0xBF,
                                               0xA3, 0xAE, 0xA3, 0xBB, 0xA3, 0xBA};
// Bullets and list symbols: ＊ ＠ ＃ ＋ ＝ ☆ ★ ○ ● ◎ ◇ ◆ □ ■ ※.  The minus
// sign and the katakana middle dot of the same list have no CP949 form.
constexpr unsigned char kSymbolMarks[] = {0xA3, 0xAA, 0xA3, 0xC0, 0xA3, 0xA3, 0xA3, 0xAB,
                                          0xA3, 0xBD, 0xA1, 0xD9, 0xA1, 0xDA, 0xA1, 0xDB,
                                          0xA1, 0xDC, 0xA1, 0xDD, 0xA1, 0xDE, 0xA1, 0xDF,
                                          0xA1, 0xE0, 0xA1, 0xE1, 0xA1, 0xD8};

// Bytes that may end the text moved to the clean buffer before the end of
// the input: a line end or a blank.
bool IsCutByte(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The largest n <= |limit| at which a UTF-8 character of |text| begins.
size_t Utf8Boundary(const std::string& text, size_t limit) {
  size_t n = std::min(limit, text.size());
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
    --n;
  return n;
}

// Appends |cp949| to |clean| with its control bytes normalised: tab and
// escape stay, CR LF and LF CR become one LF, CR, VT and FF become LF, every
// other byte below 32 and DEL are dropped.  |last_break| carries a CR or LF
// that ended the previous piece.
void AppendNormalised(std::string_view cp949, std::string* clean, char* last_break) {
  clean->reserve(clean->size() + cp949.size());
  for (size_t i = 0; i < cp949.size(); ++i) {
    char c = cp949[i];
    if (c == '\r' || c == '\n') {
      char partner = c == '\r' ? '\n' : '\r';
      if (*last_break == partner) {
        *last_break = 0;  // the second byte of a pair
        continue;
      }
      clean->push_back('\n');
      *last_break = c;
      continue;
    }
    *last_break = 0;
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\v' || c == '\f') {
      clean->push_back('\n');
    } else if ((u < 32 && c != '\t' && c != 27) || u == 127) {
      continue;
    } else if (dbcs::IsLeadByte(c) && i + 1 < cp949.size()) {
      clean->append(cp949.substr(i, 2));
      ++i;
    } else {
      clean->push_back(c);
    }
  }
}

// True when some '<' in |head| opens a tag that the tag table knows, or
// the head declares an HTML document.
bool LooksLikeHtml(std::string_view head) {
  for (size_t i = head.find('<'); i != std::string_view::npos;
       i = head.find('<', i + 1)) {
    std::string_view tag = head.substr(i);
    if (MatchTagText(tag, "<!doctype html")) return true;
    bool end_tag = false;
    int32_t index = FindHtmlTag(
        tag.data(), static_cast<int32_t>(std::min<size_t>(tag.size(), 44)), &end_tag);
    if (index < 0) continue;
    size_t after = (end_tag ? 2 : 1) + std::strlen(html_tags::kTags[index].name);
    if (after >= tag.size() ||
        !(ascii::IsAlnum(static_cast<unsigned char>(tag[after])) || tag[after] == '_')) {
      return true;
    }
  }
  return false;
}

void DecideKind(PageScanner* s) {
  s->kind_decided = true;
  PageCharset charset;
  if (s->options->detect_page_kind) {
    charset = DecidePageCharset(s->options->http_charset, s->raw);
    s->html = LooksLikeHtml(std::string_view(s->raw).substr(charset.bom_length));
  } else {
    charset.mark = encoding_mark::kCp949;
    charset.name = "cp949";
  }
  s->encoding = charset.mark;
  if (!s->decoder.Open(charset.name)) s->decoder.Open("utf-8");
  std::string held = std::move(s->raw);
  s->raw.clear();
  s->decoder.Decode(std::string_view(held).substr(charset.bom_length), s->end_of_input,
                    &s->raw);
}

// Moves complete text from the raw buffer to the clean buffer: up to the last
// line end or blank (all of it at the end of the input), so that the clean
// text never holds more than kHeldLimit unread bytes.  A run of that many
// bytes without a blank is moved all the same, cut at a character.
bool MoveToClean(PageScanner* s) {
  if (s->read_offset > 0) {
    s->clean.erase(0, s->read_offset);
    s->read_offset = 0;
  }
  if (s->raw.empty() || s->clean.size() >= kHeldLimit) return false;
  size_t room = kHeldLimit - s->clean.size();
  std::string& raw = s->raw;
  size_t take = 0;
  if (s->end_of_input && raw.size() <= room) {
    take = raw.size();
  } else {
    size_t limit = std::min(raw.size(), room);
    for (size_t i = limit; i > 0; --i) {
      if (IsCutByte(raw[i - 1])) {
        take = i;
        break;
      }
    }
    if (take == 0 && raw.size() >= room) take = Utf8Boundary(raw, room);
  }
  if (take == 0) return false;
  std::string cp949 =
      page_encoding::Utf8ToCp949KeepingAll(std::string_view(raw).substr(0, take));
  raw.erase(0, take);
  AppendNormalised(cp949, &s->clean, &s->last_break);
  return true;
}

// The indentation column of a line: blank 1, ideographic space 2, tab to
// the next multiple of the tab width; *text_at is where its text begins.
int32_t IndentColumn(std::string_view line, int32_t tab_width, size_t* text_at) {
  int32_t column = 0;
  size_t i = 0;
  for (;;) {
    if (i < line.size() && line[i] == ' ') {
      ++column;
      ++i;
    } else if (i < line.size() && line[i] == '\t') {
      int32_t width = tab_width > 0 ? tab_width : 8;
      column = (column / width + 1) * width;
      ++i;
    } else if (i + 1 < line.size() &&
               (static_cast<unsigned char>(line[i]) << 8 |
                static_cast<unsigned char>(line[i + 1])) == dbcs::kIdeographicSpace) {
      column += 2;
      i += 2;
    } else {
      break;
    }
  }
  *text_at = i;
  return column;
}

// |text| with full-width ASCII read as single bytes.
std::string ConvertFullWidth(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (dbcs::IsLeadByte(text[i]) && i + 1 < text.size()) {
      char c = FullWidthToAscii(static_cast<unsigned char>(text[i]),
                                static_cast<unsigned char>(text[i + 1]));
      if (c != 0) {
        out.push_back(c);
      } else {
        out.append(text.substr(i, 2));
      }
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

bool IsBlankLine(std::string_view line) {
  size_t text_at = 0;
  IndentColumn(line, 8, &text_at);
  return text_at == line.size();
}

// Plain text: one queue line per input line, opened by its indentation level
// ('0' + column); a blank line ends the fill once the queue holds lines.
Fill ReadPlain(PageScanner* s, SegmentQueue* q) {
  const SegmentOptions& options = *s->options;
  while (s->read_offset < s->clean.size()) {
    if (q->lines.size() >= kHeldLimit) {
      CloseLine(q);
      return Fill::kReady;
    }
    std::string_view rest = std::string_view(s->clean).substr(s->read_offset);
    size_t eol = rest.find('\n');
    bool complete = eol != std::string_view::npos;
    std::string_view line = rest.substr(0, complete ? eol : rest.size());
    s->read_offset += line.size() + (complete ? 1 : 0);
    std::string text(line);
    if (options.convert_full_width) text = ConvertFullWidth(text);
    if (!q->line_open) {
      if (IsBlankLine(text)) {
        if (!q->lines.empty() && complete) return Fill::kReady;
        continue;
      }
      size_t text_at = 0;
      int32_t column = IndentColumn(text, options.tab_width, &text_at);
      q->lines.push_back(static_cast<char>('0' + std::min(column, kMaxIndentColumn)));
      q->line_start = q->lines.size() - 1;
      q->line_open = true;
      text.erase(0, text_at);
    }
    q->lines.append(EscapeBackslashes(text, false));
    if (complete) CloseLine(q);
  }
  if (AllTextMoved(*s)) CloseLine(q);
  return Fill::kNeedMore;
}

bool QueueHasContent(const SegmentQueue& q) {
  return q.read_position < q.lines.size() || !q.markup.empty();
}

// The leading run of groups of |line| that belongs to the sentence before:
// groups of anchor and image tags and blanks, up to the last group that
// closes an anchor or holds an image outside an anchor.  Its length, or 0.
size_t LeadingMarkupRun(std::string_view line) {
  size_t i = 0;
  size_t run = 0;
  bool in_anchor = false;
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t group = GroupLength(line.substr(i));
    if (group == 0) break;
    std::string_view contents = line.substr(i + 2, group - 4);
    bool counts = false;
    size_t k = 0;
    while (k < contents.size()) {
      if (contents[k] == ' ') {
        ++k;
        continue;
      }
      if (contents[k] != '<') return run;
      size_t end = contents.find('>', k);
      if (end == std::string_view::npos) return run;
      std::string_view tag = contents.substr(k, end + 1 - k);
      bool end_tag = false;
      int32_t index = FindHtmlTag(tag.data(), static_cast<int32_t>(tag.size()), &end_tag);
      int32_t cls = HtmlTagClass(index);
      if (index < 0 || (cls != html_tags::kAnchor && cls != html_tags::kImage))
        return run;
      if (cls == html_tags::kAnchor) {
        if (end_tag && in_anchor) counts = true;
        if (end_tag && !in_anchor) counts = true;
        in_anchor = !end_tag;
      } else if (!in_anchor) {
        counts = true;
      }
      k = end + 1;
    }
    i += group;
    if (counts) run = i;
  }
  return run;
}

// The kind of a sentence line by its class character; any other is text.
struct LineClass {
  char cls;
  int16_t kind;
  uint16_t flags;
};
constexpr LineClass kLineClasses[] = {
    {'C', segment_kind::kCode, 0},       {'L', segment_kind::kList, 0x40},
    {'T', segment_kind::kHeading, 0x20}, {'i', segment_kind::kMarkup, 0},
    {'l', segment_kind::kMarkup, 0x40},  {'t', segment_kind::kMarkup, 0x20},
};

// The mark character adds 0x10 for 'P' (a paragraph) and 0x80 for 'S'.
SegmentKind KindOfLine(char cls, char mark) {
  SegmentKind kind;
  for (const LineClass& c : kLineClasses) {
    if (c.cls == cls) kind = SegmentKind{c.kind, c.flags};
  }
  if (mark == 'P') kind.flags |= 0x10;
  if (mark == 'S') kind.flags |= 0x80;
  return kind;
}

// Where to cut a piece of at most |limit| bytes from |line|: at a character
// boundary, never inside an escape, and before a group that the limit would
// cut when the group does not open the piece.
size_t CutPoint(std::string_view line, size_t limit) {
  size_t cut = 0;
  size_t group_start = std::string_view::npos;
  for (size_t i = 0; i < line.size();) {
    size_t n = dbcs::IsLeadByte(line[i]) && i + 1 < line.size()                ? 2
               : line[i] == '\\' && i + 1 < line.size() && line[i + 1] != '\n' ? 2
                                                                               : 1;
    if (i + n > limit) break;
    if (line.substr(i, 2) == "\\[") group_start = i;
    if (line.substr(i, 2) == "\\]") group_start = std::string_view::npos;
    i += n;
    cut = i;
  }
  if (group_start != std::string_view::npos && group_start > 0) cut = group_start;
  return cut == 0 ? std::min(limit, line.size()) : cut;
}

}  // namespace

void InitSegmentOptions(SegmentOptions* options) {
  std::memset(options, 0, sizeof *options);
  std::memcpy(options->sentence_end_marks, kSentenceEndMarks, sizeof kSentenceEndMarks);
  std::memcpy(options->symbol_marks, kSymbolMarks, sizeof kSymbolMarks);
  options->tab_width = 8;
  options->second_tuning = 40;
  options->convert_full_width = 0;
  options->convert_half_width_kana = 1;
  options->third_tuning = 8;
  options->detect_page_kind = 0;
}

std::unique_ptr<PageScanner> NewPageScanner(const SegmentOptions* options) {
  std::unique_ptr<PageScanner> scanner(new (std::nothrow) PageScanner);
  if (scanner) scanner->options = options;
  return scanner;
}

std::unique_ptr<SegmentQueue> NewSegmentQueue(const SegmentOptions* options) {
  std::unique_ptr<SegmentQueue> queue(new (std::nothrow) SegmentQueue);
  if (queue) queue->options = options;
  return queue;
}

void SetPageScanOptions(PageScanner* scanner, uint32_t flags, const char* base_url) {
  if (flags & kOptionA) scanner->option_a = true;
  if (flags & kOptionB) scanner->option_b = true;
  if (flags & kOptionC) scanner->option_c = true;
  scanner->has_base_url = base_url != nullptr && base_url[0] != '\0';
  scanner->base_url = scanner->has_base_url ? base_url : "";
  scanner->lexer.text_target =
      scanner->option_a ? ScanTarget::kLine : ScanTarget::kMarkup;
  scanner->lexer.raw_region.clear();
}

int32_t FeedPageScanner(PageScanner* s, const char* chunk, size_t length) {
  if (chunk == nullptr) {
    s->end_of_input = true;
  } else if (!s->kind_decided) {
    s->raw.append(chunk, length);
  } else {
    s->decoder.Decode(std::string_view(chunk, length), false, &s->raw);
  }
  if (!s->kind_decided) {
    if (s->options->detect_page_kind && s->raw.size() < kDetectBytes &&
        !s->end_of_input) {
      return 0;
    }
    DecideKind(s);
  } else if (chunk == nullptr) {
    s->decoder.Decode({}, true, &s->raw);
  }
  return MoveToClean(s) ? 1 : 0;
}

bool IsHtmlPage(const PageScanner& scanner) { return scanner.html; }

bool IsHeadingSegment(const PageScanner& scanner) {
  return scanner.html && scanner.lexer.heading_mode;
}

size_t HeldRawBytes(const PageScanner& scanner) { return scanner.raw.size(); }

int32_t SegmentPageText(PageScanner* s, SegmentQueue* q) {
  if (!s->kind_decided) return 0;
  for (;;) {
    Fill fill = s->html ? LexHtml(s, q) : ReadPlain(s, q);
    if (fill == Fill::kReady) return 1;
    if (MoveToClean(s)) continue;
    if (AllTextMoved(*s)) return QueueHasContent(*q) ? 1 : 0;
    return 0;
  }
}

bool GetNextSegment(SegmentQueue* q, size_t size, std::string* text, SegmentKind* kind) {
  text->clear();
  *kind = SegmentKind();
  if (q->read_position >= q->lines.size() ||
      (q->line_open && q->read_position >= q->line_start)) {
    if (!q->line_open) {
      q->lines.clear();
      q->markup.clear();
      q->read_position = 0;
    }
    q->cut = CutState::kNone;
    q->rest_pending = false;
    return false;
  }
  std::string_view line = std::string_view(q->lines).substr(q->read_position);
  line = line.substr(0, line.find('\n'));  // up to its LF or the end
  size_t consumed = 0;
  if (q->cut != CutState::kNone) {
    kind->kind = q->cut == CutState::kMarkup    ? segment_kind::kMarkup
                 : q->cut == CutState::kHeading ? segment_kind::kHeading
                                                : segment_kind::kText;
  } else if (q->rest_pending) {
    *kind = q->rest_kind;
    q->rest_pending = false;
  } else {
    *kind = KindOfLine(line.size() > 0 ? line[0] : ' ', line.size() > 1 ? line[1] : ' ');
    consumed = std::min<size_t>(2, line.size());
    while (consumed < line.size() && line[consumed] == ' ') ++consumed;
    size_t run = LeadingMarkupRun(line.substr(consumed));
    if (run > 0 && consumed + run < line.size()) {
      // The groups belong to the sentence before: alone, as markup.
      q->rest_pending = true;
      q->rest_kind = *kind;
      *kind = SegmentKind{segment_kind::kMarkup, 0};
      size_t limit = size > 1 ? size - 1 : 1;
      size_t n = run <= limit ? run : CutPoint(line.substr(consumed), limit);
      text->assign(line.substr(consumed, n));
      q->read_position += consumed + n;
      if (n < run) q->rest_pending = false, q->cut = CutState::kMarkup;
      return true;
    }
    if (run > 0) *kind = SegmentKind{segment_kind::kMarkup, 0};
  }
  std::string_view body = line.substr(consumed);
  size_t limit = size > 1 ? size - 1 : 1;
  if (body.size() <= limit) {
    text->assign(body);
    q->read_position += consumed + body.size() + 1;  // its LF
    q->cut = CutState::kNone;
    return true;
  }
  size_t n = CutPoint(body, limit);
  text->assign(body.substr(0, n));
  q->read_position += consumed + n;
  q->cut = kind->kind == segment_kind::kHeading  ? CutState::kHeading
           : kind->kind >= segment_kind::kMarkup ? CutState::kMarkup
                                                 : CutState::kPlain;
  return true;
}

void ReplaceQueueLines(SegmentQueue* queue, std::string lines) {
  queue->lines = std::move(lines);
  queue->read_position = 0;
  queue->line_open = false;
  queue->line_start = 0;
  queue->cut = CutState::kNone;
  queue->rest_pending = false;
}

bool IsTextBuffer(const char* bytes, size_t length) {
  if (length == 0) return false;
  size_t bad = 0;
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    bool allowed =
        c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 27;
    if ((c < 32 && !allowed) || c == 127) ++bad;
  }
  return bad * 100 < length;
}

std::string StripQuotePrefix(std::string_view text, std::string_view set) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    size_t eol = text.find('\n', i);
    std::string_view line =
        text.substr(i, eol == std::string_view::npos ? text.npos : eol - i);
    i += line.size() + (eol == std::string_view::npos ? 0 : 1);
    if (line.empty()) {
      if (eol != std::string_view::npos) out.push_back('\n');
      continue;
    }
    out.push_back(line[0]);  // the class code
    std::string_view body = line.substr(1);
    size_t k = 0;
    while (k < body.size() && set.find(body[k]) == std::string_view::npos &&
           body[k] != ' ' && body[k] != '\t' && !dbcs::IsLeadByte(body[k])) {
      ++k;
    }
    if (k < body.size() && set.find(body[k]) != std::string_view::npos) {
      char mark = body[k];
      ++k;
      while (k < body.size() && body[k] == mark) ++k;
      body.remove_prefix(k);
    }
    out.append(body);
    if (eol != std::string_view::npos) out.push_back('\n');
  }
  return out;
}
