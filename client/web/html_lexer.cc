// The HTML lexer of the page text library.
//
// It walks the clean text character by character in four states (text, in a
// tag, in a quoted attribute value, in a comment) and writes each character
// to a target: the translatable line or the markup buffer.  What a tag does
// depends on its class (client/web/html_tags.h) and on the options A, B and C
// of the scanner:
//   - blocks (3), raw regions (2), headings (6) and meta (7) end a segment:
//     when the line holds text the lexer stops in front of them, so that the
//     segment is translated and written before the tag;
//   - the anchor (4), the image (5), font (8) and inline formatting (9) stay
//     in the line as groups "\[<b>\]" that translation passes by, and so
//     does a comment inside a sentence;
//   - the contents of a raw region (script, style, pre ...) go to the markup
//     buffer untouched up to the region's end tag.
// A step that needs to look ahead (a tag name, an entity, a code section, a
// comment's end) waits for more text unless the input has ended.

#include "client/web/html_lexer.h"

#include <algorithm>
#include <cctype>

#include "client/web/html_tags.h"
#include "platform/ascii.h"
#include "platform/dbcs.h"

namespace page_scan {
namespace {

using namespace html_tags;

// Enough text after a '<' to read a tag name or a code section.
constexpr size_t kTagLookahead = 96;
// Enough text after a '&' to read an entity.
constexpr size_t kEntityLookahead = 34;
// The longest attribute word that the FONT masking looks at.
constexpr size_t kWordLookahead = 16;
// A tag longer than this never stays inside a sentence (an image with its
// data in its address): it goes to the markup like a block, so that a
// sentence never has to be cut inside a tag.
constexpr size_t kLongestInlineTag = 600;

enum class Step { kGo, kStop, kNeedMore };

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool IsNameStart(char c) { return ascii::IsLetter(static_cast<unsigned char>(c)); }

bool IsNameByte(char c) {
  return ascii::IsAlnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
         c == ':' || c == '.';
}

std::string LowerName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(ascii::Lower(static_cast<unsigned char>(c)));
  return out;
}

// The offset of "</name" (any case) followed by a byte that ends a name, in
// |text| from |from|; npos when absent.
size_t FindEndTag(std::string_view text, size_t from, std::string_view name) {
  for (size_t i = text.find("</", from); i != std::string_view::npos;
       i = text.find("</", i + 1)) {
    size_t after = i + 2 + name.size();
    if (after > text.size()) return std::string_view::npos;
    if (!MatchTagText(text.substr(i + 2), name)) continue;
    if (after == text.size() || !IsNameByte(text[after])) return i;
  }
  return std::string_view::npos;
}

// The length of the tag at |text| ('<' first) up to and including its '>',
// with '>' inside a quoted attribute value passed over; npos when no '>'
// comes within |limit| bytes.
size_t TagLength(std::string_view text, size_t limit) {
  char quote = 0;
  bool after_equals = false;
  for (size_t i = 1; i < text.size() && i < limit; ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '>') return i + 1;
    if ((c == '"' || c == '\'') && after_equals) {
      quote = c;
    } else if (c == '=') {
      after_equals = true;
    } else if (!IsBlank(c)) {
      after_equals = false;
    }
  }
  return std::string_view::npos;
}

// The length of the entity at |text| ('&' first): "&#" digits, "&#x" hex
// digits or '&' letter and letters or digits, each with an optional ';'.
// 0 when no entity stands there.
size_t EntityLength(std::string_view text) {
  size_t i = 1;
  if (i < text.size() && text[i] == '#') {
    ++i;
    bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    size_t digits = i;
    while (i < text.size() &&
           (hex ? std::isxdigit(static_cast<unsigned char>(text[i]))
                : ascii::IsDigit(static_cast<unsigned char>(text[i])))) {
      ++i;
    }
    if (i == digits) return 0;
  } else {
    if (i >= text.size() || !ascii::IsLetter(static_cast<unsigned char>(text[i])))
      return 0;
    while (i < text.size() && ascii::IsAlnum(static_cast<unsigned char>(text[i]))) ++i;
  }
  if (i < text.size() && text[i] == ';') ++i;
  return i;
}

class Lexer {
 public:
  Lexer(PageScanner* s, SegmentQueue* q) : s_(s), q_(q), L_(s->lexer), text_(s->clean) {}

  Fill Run() {
    for (;;) {
      if (q_->lines.size() >= kHeldLimit || q_->markup.size() >= kHeldLimit)
        return Ready();
      if (s_->read_offset >= text_.size()) return AtEnd();
      Step step = Step::kGo;
      switch (L_.state) {
        case 0:
          step = L_.raw_region.empty() ? TextStep() : RawStep();
          break;
        case 1:
        case 2:
          step = TagStep();
          break;
        default:
          step = CommentStep();
          break;
      }
      if (step == Step::kStop) return Ready();
      if (step == Step::kNeedMore) return AtEnd();
    }
  }

 private:
  // ---- Where text goes ----------------------------------------------------

  void Write(ScanTarget target, std::string_view bytes) {
    if (target == ScanTarget::kLine) {
      bool in_group = L_.state != 0 || L_.group_open;
      WriteToLine(q_, EscapeBackslashes(bytes, in_group));
    } else if (target == ScanTarget::kMarkup) {
      q_->markup.append(bytes);
    }
  }

  void OpenGroup() { WriteToLine(q_, "\\["); }
  void CloseGroup() { WriteToLine(q_, "\\]"); }

  bool Final() const { return AllTextMoved(*s_); }
  size_t Left() const { return text_.size() - s_->read_offset; }
  std::string_view Rest() const {
    return std::string_view(text_).substr(s_->read_offset);
  }

  Fill Ready() {
    CloseLine(q_);
    return Fill::kReady;
  }

  // The clean text is used up: at the end of all text whatever the queue
  // holds is ready; otherwise more text is needed first.
  Fill AtEnd() {
    if (!Final()) return Fill::kNeedMore;
    CloseLine(q_);
    return Fill::kNeedMore;
  }

  // ---- Text ---------------------------------------------------------------

  Step TextStep() {
    std::string_view rest = Rest();
    char c = rest[0];
    if (c == '<') return TagOpen();
    if (c == '&') return Entity();
    // A run of ordinary characters in one write, no longer than the room
    // left in the queue.
    size_t room = std::max<size_t>(
        2,
        kHeldLimit - std::min(kHeldLimit, std::max(q_->lines.size(), q_->markup.size())));
    size_t n = 0;
    while (n < rest.size() && n < room && rest[n] != '<' && rest[n] != '&') {
      n += dbcs::IsLeadByte(rest[n]) && n + 1 < rest.size() ? 2 : 1;
    }
    Write(L_.text_target, rest.substr(0, n));
    s_->read_offset += n;
    return Step::kGo;
  }

  Step Entity() {
    if (Left() < kEntityLookahead && !Final()) return Step::kNeedMore;
    std::string_view rest = Rest();
    size_t n = EntityLength(rest.substr(0, kEntityLookahead));
    if (n == 0) {
      Write(L_.text_target, "&");
      ++s_->read_offset;
      return Step::kGo;
    }
    bool wrap = L_.text_target == ScanTarget::kLine && !L_.group_open;
    if (wrap) OpenGroup();
    Write(L_.text_target, rest.substr(0, n));
    if (wrap) CloseGroup();
    s_->read_offset += n;
    return Step::kGo;
  }

  // The contents of a raw region, up to its end tag, go to the text target
  // as they stand.
  Step RawStep() {
    std::string_view rest = Rest();
    size_t end = FindEndTag(rest, 0, L_.raw_region);
    if (end == std::string_view::npos) {
      // Keep back what could be the start of the end tag.
      size_t keep = Final() ? 0 : std::min(rest.size(), L_.raw_region.size() + 2);
      size_t n = rest.size() - keep;
      while (n > 0 && n < rest.size() && !dbcs::IsCharStart(rest.data(), n)) --n;
      Write(L_.text_target, rest.substr(0, n));
      s_->read_offset += n;
      return Final() ? Step::kGo : Step::kNeedMore;
    }
    Write(L_.text_target, rest.substr(0, end));
    s_->read_offset += end;
    // The end tag itself.
    L_.tag_target = L_.text_target;
    L_.tag_class = kRaw;
    L_.tag_is_end = true;
    L_.tag_closes_group = false;
    L_.state = 1;
    Write(L_.tag_target, "</");
    s_->read_offset += 2;
    return Step::kGo;
  }

  // ---- Tags ---------------------------------------------------------------

  Step TagOpen() {
    if (Left() < kTagLookahead && !Final()) return Step::kNeedMore;
    std::string_view rest = Rest();
    // A short <CODE> section travels whole as one untranslated unit.
    if (int32_t code = CodeSectionLength(rest);
        code > 0 && !L_.group_open && L_.text_target == ScanTarget::kLine) {
      OpenGroup();
      WriteToLine(q_, rest.substr(0, static_cast<size_t>(code)));
      CloseGroup();
      s_->read_offset += static_cast<size_t>(code);
      return Step::kGo;
    }
    if (rest.size() > 1 && (rest[1] == '!' || rest[1] == '?')) return CommentOpen(rest);
    bool is_end = rest.size() > 1 && rest[1] == '/';
    size_t name_at = is_end ? 2 : 1;
    if (name_at >= rest.size() || !IsNameStart(rest[name_at])) {
      // Not a tag: the '<' is text.
      Write(L_.text_target, "<");
      ++s_->read_offset;
      return Step::kGo;
    }
    size_t name_end = name_at;
    while (name_end < rest.size() && IsNameByte(rest[name_end])) ++name_end;
    std::string name = LowerName(rest.substr(name_at, name_end - name_at));
    int32_t cls = PageTagClass(name);
    if (MayStayInLine(cls)) {
      if (TagLength(rest, kLongestInlineTag + 1) == std::string_view::npos) {
        if (Left() <= kLongestInlineTag && !Final()) return Step::kNeedMore;
        cls = kUnknown;
      }
    }

    bool ends_segment =
        cls == kRaw || cls == kBlock || cls == kHeading || cls == kMeta ||
        cls == kUnknown ||
        (cls == kAnchor && !L_.heading_mode && !s_->option_a && s_->option_b);
    if (ends_segment && LineHoldsText(*q_)) return Step::kStop;

    BeginTag(cls, is_end, name);
    Write(L_.tag_target, rest.substr(0, name_end));
    s_->read_offset += name_end;
    L_.state = 1;
    return Step::kGo;
  }

  // True when a tag of class |cls| may be written into the line.
  bool MayStayInLine(int32_t cls) const {
    switch (cls) {
      case kAnchor:
        return L_.heading_mode || s_->option_a || !s_->option_b;
      case kImage:
        return true;
      case kFont:
      case kInline:
        return s_->option_c;
      default:
        return false;
    }
  }

  // Decides where the tag goes and writes what comes before it.
  void BeginTag(int32_t cls, bool is_end, const std::string& name) {
    L_.tag_class = cls;
    L_.tag_is_end = is_end;
    L_.tag_closes_group = false;
    L_.after_equals = false;
    L_.tag_name = name;
    bool body = L_.heading_mode || s_->option_a;
    switch (cls) {
      case kMeta:
        L_.font_mask = 1;
        [[fallthrough]];
      case kRaw:
      case kBlock:
      case kUnknown:
        L_.group_open = false;
        L_.tag_target = ScanTarget::kMarkup;
        break;
      case kAnchor:
        if (body) {
          L_.tag_target = ScanTarget::kLine;
          if (s_->option_b) {
            OpenGroup();
          } else if (!L_.group_open) {
            // The anchor and its text make one group; an anchor inside an
            // open group opens none of its own, so that groups never nest.
            OpenGroup();
            L_.group_open = true;
          }
        } else {
          L_.tag_target = s_->option_b ? ScanTarget::kMarkup : L_.text_target;
        }
        break;
      case kHeading:
        L_.group_open = false;
        L_.tag_target = ScanTarget::kMarkup;
        if (!s_->option_a) L_.text_target = ScanTarget::kMarkup;
        break;
      case kFont:
        L_.font_mask = 2;
        if (s_->option_c) {
          BeginImageLike();
        } else {
          L_.tag_target = ScanTarget::kNone;
        }
        break;
      case kImage:
        BeginImageLike();
        break;
      case kInline:
        if (s_->option_c) {
          BeginImageLike();
        } else {
          L_.tag_target = ScanTarget::kNone;
        }
        break;
      default:  // dropped
        L_.tag_target = ScanTarget::kNone;
        break;
    }
  }

  // An image, and font and inline formatting kept with option C: a group of
  // its own in the line.
  void BeginImageLike() {
    bool body = L_.heading_mode || s_->option_a;
    L_.tag_target = L_.text_target;
    bool wrap = s_->option_b || (!L_.group_open && body);
    if (wrap && L_.text_target == ScanTarget::kLine) {
      OpenGroup();
      L_.tag_closes_group = true;
    }
  }

  Step TagStep() {
    std::string_view rest = Rest();
    char c = rest[0];
    if (L_.state == 2) {
      if (c == L_.quote) {
        L_.state = 1;
        L_.after_equals = false;
        Write(L_.tag_target, rest.substr(0, 1));
        ++s_->read_offset;
        return Step::kGo;
      }
    } else {
      if (c == '>') return TagClose();
      if ((c == '"' || c == '\'') && L_.after_equals) {
        L_.state = 2;
        L_.quote = c;
        Write(L_.tag_target, rest.substr(0, 1));
        ++s_->read_offset;
        return Step::kGo;
      }
      if (c == '=') {
        L_.after_equals = true;
      } else if (!IsBlank(c)) {
        L_.after_equals = false;
      }
    }
    if (ascii::IsLetter(static_cast<unsigned char>(c))) return Word();
    size_t n = dbcs::IsLeadByte(c) && rest.size() > 1 ? 2 : 1;
    Write(L_.tag_target, rest.substr(0, n));
    s_->read_offset += n;
    return Step::kGo;
  }

  // A word inside a tag; "charset" in a meta tag and "face" and "fontname"
  // in a font tag are masked so that no browser reads them from the
  // translated page.
  Step Word() {
    std::string_view rest = Rest();
    size_t n = 0;
    while (n < rest.size() && ascii::IsAlnum(static_cast<unsigned char>(rest[n]))) ++n;
    if (n == rest.size() && n < kWordLookahead && !Final()) return Step::kNeedMore;
    std::string word = LowerName(rest.substr(0, n));
    bool mask =
        (L_.font_mask == 1 && word == "charset") ||
        (L_.font_mask == 2 && L_.state == 1 && (word == "face" || word == "fontname"));
    if (mask) Write(L_.tag_target, "x");
    Write(L_.tag_target, rest.substr(0, n));
    if (mask) Write(L_.tag_target, "x");
    s_->read_offset += n;
    return Step::kGo;
  }

  Step TagClose() {
    Write(L_.tag_target, ">");
    ++s_->read_offset;
    L_.state = 0;
    bool body = L_.heading_mode || s_->option_a;
    bool is_end = L_.tag_is_end;
    switch (L_.tag_class) {
      case kRaw:
        if (!L_.raw_region.empty()) {
          if (is_end && L_.tag_name == L_.raw_region) {
            L_.raw_region.clear();
            L_.text_target = body ? ScanTarget::kLine : ScanTarget::kMarkup;
          }
        } else if (is_end) {
          Write(L_.tag_target, "\n");
        } else if (!(SelfClosing() && (L_.tag_name == "svg" || L_.tag_name == "math"))) {
          // A raw region: no line break after its start tag, which would
          // add a line to the text of a <pre>.
          L_.raw_region = L_.tag_name;
          L_.text_target = ScanTarget::kMarkup;
        }
        break;
      case kBlock:
        Write(L_.tag_target, "\n");
        break;
      case kAnchor:
        if (!body) {
          if (s_->option_b)
            L_.text_target = is_end ? ScanTarget::kMarkup : ScanTarget::kLine;
        } else if (s_->option_b) {
          CloseGroup();
        } else if (is_end) {
          CloseGroup();
          L_.group_open = false;
        }
        break;
      case kHeading:
        Write(L_.tag_target, "\n");
        L_.heading_mode = !is_end;
        L_.text_target =
            !is_end || s_->option_a ? ScanTarget::kLine : ScanTarget::kMarkup;
        break;
      case kMeta:
        L_.font_mask = 0;
        Write(L_.tag_target, "\n");
        break;
      case kFont:
        L_.font_mask = 0;
        [[fallthrough]];
      case kImage:
      case kInline:
        if (L_.tag_closes_group) CloseGroup();
        break;
      default:
        break;
    }
    L_.tag_closes_group = false;
    return Step::kGo;
  }

  // True when the tag just closed ended in "/>" (read_offset is past '>').
  bool SelfClosing() const {
    return s_->read_offset >= 2 && text_[s_->read_offset - 2] == '/';
  }

  // ---- Comments and declarations ------------------------------------------

  // "<!--" ... "-->", or "<!" or "<?" ... ">"; they stay in the markup.
  // Inside a sentence a comment is markup that the sentence passes by, as
  // an inline tag: "The cat <!-- note --> sleeps." stays one sentence, with
  // the comment a group of its own at its place.  Only a comment too long
  // for a sentence ends the segment before it.
  Step CommentOpen(std::string_view rest) {
    if (LineHoldsText(*q_) && L_.raw_region.empty()) {
      if (L_.text_target != ScanTarget::kLine) return Step::kStop;
      const bool dashes = rest.substr(0, 4) == "<!--";
      const std::string_view close = dashes ? "-->" : ">";
      // From the second byte on: "<!-->" and "<!--->" end at once.
      const size_t end = rest.substr(0, kLongestInlineTag + 1).find(close, 2);
      if (end == std::string_view::npos) {
        if (Left() <= kLongestInlineTag && !Final()) return Step::kNeedMore;
        return Step::kStop;
      }
      const size_t n = end + close.size();
      const bool wrap = !L_.group_open;
      if (wrap) OpenGroup();
      WriteToLine(q_, EscapeBackslashes(rest.substr(0, n), true));
      if (wrap) CloseGroup();
      s_->read_offset += n;
      return Step::kGo;
    }
    L_.comment_dashes = rest.substr(0, 4) == "<!--";
    size_t n = L_.comment_dashes ? 4 : 2;
    q_->markup.append(rest.substr(0, n));
    s_->read_offset += n;
    L_.state = 3;
    // "<!-->" and "<!--->" end at once.
    std::string_view after = Rest();
    if (L_.comment_dashes && (after.substr(0, 1) == ">" || after.substr(0, 2) == "->")) {
      size_t end = after[0] == '>' ? 1 : 2;
      q_->markup.append(after.substr(0, end));
      s_->read_offset += end;
      L_.state = 0;
    }
    return Step::kGo;
  }

  Step CommentStep() {
    std::string_view rest = Rest();
    std::string_view close = L_.comment_dashes ? "-->" : ">";
    size_t end = rest.find(close);
    if (end == std::string_view::npos) {
      size_t keep = Final() ? 0 : std::min(rest.size(), close.size() - 1);
      q_->markup.append(rest.substr(0, rest.size() - keep));
      s_->read_offset += rest.size() - keep;
      return Final() ? Step::kGo : Step::kNeedMore;
    }
    q_->markup.append(rest.substr(0, end + close.size()));
    s_->read_offset += end + close.size();
    L_.state = 0;
    return Step::kGo;
  }

  PageScanner* s_;
  SegmentQueue* q_;
  PageLexer& L_;
  const std::string& text_;
};

}  // namespace

bool AllTextMoved(const PageScanner& scanner) {
  return scanner.end_of_input && scanner.raw.empty();
}

Fill LexHtml(PageScanner* scanner, SegmentQueue* queue) {
  return Lexer(scanner, queue).Run();
}

std::string EscapeBackslashes(std::string_view text, bool in_group) {
  std::string out;
  size_t copied = 0;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\\') {
      out.append(text.substr(copied, i - copied));
      out += in_group ? std::string(kBackslashReference)
                      : std::string("\\[") + kBackslashReference + "\\]";
      copied = ++i;
      continue;
    }
    i += dbcs::IsLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
  }
  if (copied == 0) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

void WriteToLine(SegmentQueue* queue, std::string_view text, char level) {
  std::string& lines = queue->lines;
  if (!queue->line_open) {
    lines.push_back(level);
    queue->line_start = lines.size() - 1;
    queue->line_open = true;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (lines.size() > queue->line_start + 1 && lines.back() != ' ')
        lines.push_back(' ');
      continue;
    }
    if (dbcs::IsLeadByte(c) && i + 1 < text.size()) {
      lines.append(text.substr(i, 2));
      ++i;
      continue;
    }
    lines.push_back(c);
  }
}

void CloseLine(SegmentQueue* queue) {
  if (!queue->line_open) return;
  std::string& lines = queue->lines;
  queue->line_open = false;
  while (lines.size() > queue->line_start + 1 && lines.back() == ' ') lines.pop_back();
  if (lines.size() == queue->line_start + 1) {
    lines.resize(queue->line_start);
    return;
  }
  lines.push_back('\n');
}

bool LineHoldsText(const SegmentQueue& queue) {
  if (!queue.line_open) return false;
  for (size_t i = queue.line_start + 1; i < queue.lines.size(); ++i) {
    if (queue.lines[i] != ' ') return true;
  }
  return false;
}

}  // namespace page_scan
