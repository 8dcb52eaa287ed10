#include "engine/text/sentence_split.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "engine/analysis/literal_lines.h"
#include "engine/text/claim_line.h"
#include "engine/text/line_classify.h"
#include "engine/text/sentence_end.h"
#include "engine/text/sepa_words.h"
#include "engine/text/split_char_class.h"
#include "engine/text/split_rules.h"
#include "engine/text/table_rows.h"
#include "lexicon/base/status.h"
#include "platform/ascii.h"
#include "platform/dbcs.h"

using namespace split_class;

namespace {

char g_work_buffer[sentence_split::kWorkBufferSize];
bool g_fail_next_allocation = false;

// Indentation levels, kept across calls.
constexpr int32_t kMaxLevels = 10;
int32_t g_levels[kMaxLevels] = {};
int32_t g_level_index = 0;

void ResetLevels() {
  std::fill(std::begin(g_levels), std::end(g_levels), 0);
  g_level_index = 0;
}

// Room kept free at the end of the output: the end of the pending line, the
// NUL, and a little slack for the separator words.
constexpr size_t kReserve = 6;

bool IsClosingMark(int32_t c) {
  return c == kApostrophe || c == kDoubleQuote || IsClosing(c) || IsWideClosing(c);
}

bool FramedLine(const char* text, const char* eol, const char** inner,
                const char** inner_end);

// The first text character of the line after |eol| (past its blanks, its
// indentation code and the frame of a box drawn in asterisks), or |eol|
// itself at the end of the text.
const char* NextLineText(const char* eol) {
  if (*eol == '\0') return eol;
  const char* p = eol + 1;
  while (CharClassAt(p) == kBlank) ++p;
  if (CharClassAt(p) != kEnd && !dbcs::IsLeadByte(*p)) ++p;
  while (CharClassAt(p) == kBlank) ++p;
  if (*p == '*') {
    const char* e = p;
    while (*e != '\0' && *e != '\n') ++e;
    const char* inner = nullptr;
    const char* inner_end = nullptr;
    if (FramedLine(p, e, &inner, &inner_end)) return inner == inner_end ? e : inner;
  }
  return p;
}

// True when a word of [p, eol) starts with a lower-case letter.
bool HasLowerWord(const char* p, const char* eol) {
  bool word_start = true;
  for (; p < eol; ++p) {
    int32_t c = CharClassAt(p);
    if (word_start && c == kLower) return true;
    word_start = c == kBlank || c == kDoubleQuote || c == kApostrophe;
    if (dbcs::IsLeadByte(*p) && p + 1 < eol) ++p;
  }
  return false;
}

// The longest text of a line framed in asterisks that is read as such.
constexpr size_t kLongestFramedLine = 200;

// True when [text, eol) is "*", a blank, text or nothing, a blank and "*" (a
// line of a box drawn in asterisks); |inner| and |inner_end| bound its text
// without the frame and the blanks inside it.
bool FramedLine(const char* text, const char* eol, const char** inner,
                const char** inner_end) {
  const char* end = eol;
  while (end > text && (end[-1] == ' ' || end[-1] == '\t')) --end;
  if (end - text < 3 || text[0] != '*' || end[-1] != '*') return false;
  if (text[1] != ' ' && text[1] != '\t') return false;
  if (end[-2] != ' ' && end[-2] != '\t') return false;
  const char* b = text + 1;
  const char* e = end - 1;
  while (b < e && (*b == ' ' || *b == '\t')) ++b;
  while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
  if (static_cast<size_t>(e - b) > kLongestFramedLine) return false;
  *inner = b;
  *inner_end = e;
  return true;
}

class Splitter {
 public:
  Splitter(char* out, size_t capacity) : out_(out), cap_(capacity) {}

  // 0, or 1 when the output filled the buffer.
  int32_t Run(const char* text) {
    const char* p = text;
    while (!full_) {
      const char* eol = p;
      while (*eol != '\0' && *eol != '\n') ++eol;
      ProcessLine(p, eol);
      if (*eol == '\0') break;
      p = eol + 1;
    }
    if (!full_) FinishLine(line_flags_);
    out_[len_] = '\0';
    return full_ ? 1 : 0;
  }

  size_t length() const { return len_; }

 private:
  // ---- Input lines ---------------------------------------------------------

  void ProcessLine(const char* line, const char* line_end) {
    const char* eol = line_end;
    const char* p = line;
    while (p < eol && CharClassAt(p) == kBlank) ++p;
    bool empty = p == eol;
    // The indentation code; a double-byte character is text, never a code.
    if (!empty && !dbcs::IsLeadByte(*p)) {
      unsigned char code = static_cast<unsigned char>(*p++);
      ApplyIndentation(code < '0' ? 0 : code - '0');
    }
    const char* text = p;
    // A line of a box drawn in asterisks ("*  text of the box   *"): its
    // text is read without the frame, so that the box's sentences run on over
    // its lines; a line of the frame alone is an empty line.
    char framed[kLongestFramedLine + 1];
    const char* inner_end = eol;
    if (!empty && FramedLine(text, eol, &text, &inner_end)) {
      auto n = static_cast<size_t>(inner_end - text);
      empty = n == 0;
      if (empty) text = eol;
      std::memcpy(framed, text, n);
      framed[n] = '\0';
    }
    uint32_t flags =
        empty ? kLineNewBlock
              : ClassifyLine(g_levels[g_level_index], inner_end == eol ? text : framed);
    eol = empty ? eol : inner_end;
    // A capitalised line with lower-case words that the next line continues
    // in lower case ('To "Preserve the Title"' / 'of such a section ...') is
    // the start of a sentence, not a heading.
    if ((flags & kLineTitle) && HasLowerWord(text, eol) &&
        CharClassAt(NextLineText(eol)) == kLower)
      flags &= ~kLineTitle;

    // The pending piece ends with the previous input line.
    uint32_t previous_flags = line_flags_;
    if (!empty &&
        (TableLine(text, eol, previous_flags) || MarkupLine(text, eol, previous_flags) ||
         FieldLine(text, eol, previous_flags))) {
      line_flags_ = flags;
      return;
    }
    previous_field_ = false;
    if (flags & (kLineNewBlock | kLineNoLetters | kLineTitle)) FinishLine(previous_flags);
    line_flags_ = flags;
    if (flags & kLineNewBlock) para_ = 'P';
    if (flags & kLineTitle) type_ = 'T';

    bool list = false;
    const char* q = text;
    while (q < eol && CharClassAt(q) == kBlank) ++q;
    const SplitRules& rules = CurrentSplitRules();
    bool digit_period = false;
    int32_t label = rules.leading_label(q, &digit_period);
    bool claim = ClaimState() && (digit_period || rules.labels_in_claim_state);
    if (label > 0 && ((flags & kLineTitle) || previous_list_ ||
                      (item_runs_on_ && !digit_period) || !LineHasText() || claim)) {
      const char* after = q + label;
      bool blank_after = after < eol && (*after == ' ' || *after == '\t');
      if (blank_after && rules.break_escape_after_label && BreakFollows(after, eol)) {
        // The marker is text of a line that "\|" ends at once.
        Put(q, static_cast<size_t>(label));
        text = after;
      } else {
        FinishLine(previous_flags);
        type_ = 'L';
        Put(q, static_cast<size_t>(label));
        PutBlank();
        text = blank_after ? after + 1 : after;
        list = true;
      }
    }
    CopyText(text, eol, flags);
    EndOfInputLine(line_end, flags);
    previous_list_ = list;
    // A list item whose text runs on over more lines is still the list: the
    // next bullet opens the next item.  (A number that ends a line, "2.",
    // stays with the text before it unless claims are being read.)
    item_runs_on_ = (list || item_runs_on_) && type_ == 'L' && LineHasText();
  }

  // A row of a table or a ruling line (engine/text/table_rows.h): a piece of
  // its own, copied as it stands, its blanks included, so that its cells keep
  // their columns.  A ruling line has no text and is not translated.
  bool TableLine(const char* text, const char* eol, uint32_t previous_flags) {
    auto n = static_cast<int32_t>(eol - text);
    TableCell cells[kMaxTableCells];
    bool row = TableRowCells(text, n, cells, kMaxTableCells) > 0;
    if (!row && !IsTableRuling(text, n)) return false;
    FinishLine(previous_flags);
    type_ = ' ';
    Put(text, static_cast<size_t>(n));
    FinishLine(row ? 0 : kLineNoLetters);
    // The text after the table opens a paragraph.
    para_ = 'P';
    previous_list_ = false;
    return true;
  }

  // A line of markup, such as a configuration file's elements quoted in a
  // README ("<busconfig>", "<limit name=\"x\">5000</limit>"): it opens with a
  // tag and closes one, and its angle brackets pair up.  A piece of its own,
  // copied as it stands; an opening tag does not take the next line in.
  bool MarkupLine(const char* text, const char* eol, uint32_t previous_flags) {
    const char* end = eol;
    while (end > text && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) --end;
    if (end - text < 3 || text[0] != '<' || end[-1] != '>') return false;
    const char c = text[1];
    if (!ascii::IsLetter(c) && c != '/' && c != '!' && c != '?') return false;
    int32_t depth = 0;
    for (const char* p = text; p < end; ++p) {
      if (dbcs::IsLeadByte(*p) && p + 1 < end) {
        ++p;
        continue;
      }
      if (*p == '<' && ++depth > 1) return false;
      if (*p == '>' && --depth < 0) return false;
    }
    if (depth != 0) return false;
    FinishLine(previous_flags);
    type_ = ' ';
    Put(text, static_cast<size_t>(end - text));
    FinishLine(0);
    previous_list_ = false;
    item_runs_on_ = false;
    return true;
  }

  // A line of a header of fields ("Status: recommendation, stable",
  // "Version: 1.0"): a name, a colon and a short value, among lines of the
  // same shape or alone before an empty line.  A piece of its own, so that
  // the next field is never read as the value's last words; a line of that
  // shape inside a paragraph ("Note: see the" before "manual.") stays in it.
  bool FieldLine(const char* text, const char* eol, uint32_t previous_flags) {
    if (!IsFieldLine(text, eol)) return false;
    const char* next = NextLineText(eol);
    const char* next_eol = next;
    while (*next_eol != '\0' && *next_eol != '\n') ++next_eol;
    if (!previous_field_ && next != next_eol && !IsFieldLine(next, next_eol))
      return false;
    FinishLine(previous_flags);
    type_ = ' ';
    const char* end = eol;
    while (end > text && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) --end;
    Put(text, static_cast<size_t>(end - text));
    FinishLine(0);
    previous_list_ = false;
    item_runs_on_ = false;
    previous_field_ = true;
    return true;
  }

  // A capitalised name of letters, digits and hyphens, a colon and a blank,
  // then one to four words that end in no period.
  static bool IsFieldLine(const char* text, const char* eol) {
    const char* p = text;
    if (p >= eol || *p < 'A' || *p > 'Z') return false;
    while (p < eol && (ascii::IsAlnum(*p) || *p == '-')) ++p;
    if (p + 2 > eol || p[0] != ':' || (p[1] != ' ' && p[1] != '\t')) return false;
    const char* end = eol;
    while (end > p && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) --end;
    int32_t words = 0;
    bool in_word = false;
    for (const char* q = p + 1; q < end; ++q) {
      bool blank = *q == ' ' || *q == '\t';
      if (!blank && !in_word) ++words;
      in_word = !blank;
    }
    return words >= 1 && words <= 4 && end[-1] != '.';
  }

  void ApplyIndentation(int32_t level) {
    int32_t& top = g_levels[g_level_index];
    if (level > top) {
      if (g_level_index + 1 < kMaxLevels) ++g_level_index;
      g_levels[g_level_index] = level;
      if (!LineHasText()) para_ = 'P';
    } else if (level < top) {
      while (g_level_index > 0 && g_levels[g_level_index - 1] >= level) --g_level_index;
      g_levels[g_level_index] = level;
    }
  }

  void EndOfInputLine(const char* eol, uint32_t flags) {
    if (full_) return;
    bool finish = pending_wide_stop_ || pending_mark_;
    if (pending_period_ && !finish) {
      size_t begin = WordBegin(period_word_end_);
      finish = CurrentSplitRules().ends_sentence(
          out_ + begin, static_cast<int32_t>(period_word_end_ - begin),
          NextLineText(eol));
    }
    if (flags & (kLineShort | kLineTitle | kLineNoLetters | kLineNewBlock)) finish = true;
    if (finish) {
      FinishLine(flags);
      // Text after a heading, a rule or an empty line opens a paragraph.
      if (flags & (kLineTitle | kLineNewBlock)) para_ = 'P';
      return;
    }
    pending_period_ = false;
    if (LineHasText()) {
      line_break_blank_ = true;
      hyphen_at_break_ = out_[len_ - 1] == '-' && ascii::IsLetter(out_[len_ - 2]);
    }
  }

  // ---- Characters ----------------------------------------------------------

  void CopyText(const char* p, const char* eol, uint32_t flags) {
    bool line_start = true;
    while (p < eol && !full_) {
      int32_t c = CharClassAt(p);
      size_t n = CharLength(p, c);
      // A wide full stop ends the piece after the closing marks that follow it.
      if (pending_wide_stop_ && !IsClosingMark(c)) FinishLine(0);
      switch (c) {
        case kBlank:
          p = Blanks(p, eol, line_start && (flags & kLineNewBlock));
          break;
        case kTab:
          FinishLine(0);
          if (para_ != 'P') para_ = 'S';
          ++p;
          break;
        case kPeriod:
        case kMark:
          p = EndMark(p, eol, c);
          break;
        case kEscOpenTag:
        case kEscOpenBrace:
          p = Passage(p, eol, c);
          break;
        case kEscBreak:
          FinishLine(0);
          p += n;
          break;
        case kRule:
          p = RuleRun(p, eol, flags);
          break;
        case kSign:
          if (CurrentSplitRules().rules_after_signs) {
            const char* rule_end = RuleRun(p, eol, flags);
            p = rule_end != nullptr ? rule_end : Character(p, c, n);
          } else {
            p = Character(p, c, n);
          }
          break;
        default:
          p = Character(p, c, n);
          break;
      }
      line_start = false;
    }
  }

  const char* Blanks(const char* p, const char* eol, bool keep) {
    const char* q = p;
    while (q < eol && CharClassAt(q) == kBlank) ++q;
    if (!LineHasText()) {
      // Blanks that open a block keep its layout; elsewhere a piece starts at text.
      if (keep) Put(p, static_cast<size_t>(q - p));
      return q;
    }
    if (q == eol) return q;  // the line end decides
    if (pending_period_) {
      pending_period_ = false;
      size_t begin = WordBegin(period_word_end_);
      if (CurrentSplitRules().ends_sentence(
              out_ + begin, static_cast<int32_t>(period_word_end_ - begin), p + 1)) {
        FinishLine(0);
        return q;
      }
    }
    if (pending_mark_ || LongPieceEnds()) {
      FinishLine(0);
      return q;
    }
    PutBlank();
    return q;
  }

  // Whether the open piece is cut at the blank that follows it, before it
  // grows too long for one text (sentence_split::kPieceCutFrom).
  bool LongPieceEnds() const {
    if (!LineHasText()) return false;
    size_t n = len_ - line_begin_ - 2;
    char last = out_[len_ - 1];
    // The words so far, one more than the blanks between them; a piece of
    // numbers and signs alone is no text to translate and is not cut by them.
    int32_t words = 1;
    bool letters = false;
    if (n + 1 >= 2 * static_cast<size_t>(sentence_split::kPieceCommaWords)) {
      for (size_t i = line_begin_ + 2; i < len_; ++i) {
        if (out_[i] == ' ') ++words;
        letters = letters || ascii::IsLetter(out_[i]) || dbcs::IsLeadByte(out_[i]);
      }
    }
    if (!letters) words = 1;
    bool comma = last == ',' || last == ';';
    return n >= sentence_split::kPieceCutAt || words >= sentence_split::kPieceWords ||
           (comma && (n >= sentence_split::kPieceCutFrom ||
                      words >= sentence_split::kPieceCommaWords));
  }

  // "." or one of "!:;?"; a link end after it (past blanks) goes with it.
  const char* EndMark(const char* p, const char* eol, int32_t c) {
    pending_mark_ = false;
    Put(p, 1);
    if (c == kPeriod) {
      pending_period_ = true;
      period_word_end_ = len_;
    } else if (*p == ':' && RecordKeywordBefore()) {
      // "Closes: #123": the record after the colon belongs to the sentence.
      pending_period_ = false;
    } else {
      pending_period_ = false;
      pending_mark_ = true;
    }
    const char* q = p + 1;
    while (q < eol && CharClassAt(q) == kBlank) ++q;
    if (q < eol && CharClassAt(q) == kEscLinkEnd) {
      Put(q, CharLength(q, kEscLinkEnd));
      return q + CharLength(q, kEscLinkEnd);
    }
    if (c == kPeriod && CurrentSplitRules().period_ends_before_tag &&
        TagFollows(p + 1, eol)) {
      FinishLine(0);
    }
    return p + 1;
  }

  // True when the token before the colon just put introduces a record, not
  // a clause ("Closes: #123", "Signed-off-by: Name <address>", a date that
  // heads a day's entries;
  // engine/analysis/literal_lines.h).
  bool RecordKeywordBefore() const {
    if (full_ || !LineHasText() || out_[len_ - 1] != ':') return false;
    size_t end = len_ - 1;
    size_t begin = end;
    while (begin > line_begin_ + 2 && out_[begin - 1] != ' ' &&
           static_cast<unsigned char>(out_[begin - 1]) < 0x80)
      --begin;
    if (IsRecordKeyword(out_ + begin, static_cast<int32_t>(end - begin))) return true;
    // A day's head in a change log: "18 January 2023: Name".
    return IsEntryDate(out_ + line_begin_ + 2,
                       static_cast<int32_t>(end - line_begin_ - 2));
  }

  // True when, past blanks and ideographic spaces, an inline tag
  // ("\[<" ... ">\]") or a link end follows.
  static bool TagFollows(const char* p, const char* eol) {
    int32_t c = CharClassAt(p);
    while (p < eol && (c == kBlank || c == kWideBlank)) {
      p += CharLength(p, c);
      c = CharClassAt(p);
    }
    if (p >= eol) return false;
    if (c == kEscLinkEnd) return true;
    if (c != kEscOpenTag || p[2] != '<') return false;
    std::string_view rest(p, static_cast<size_t>(eol - p));
    return rest.find(">\\]") != std::string_view::npos;
  }

  // True when, past blanks, the escape "\|" follows.
  static bool BreakFollows(const char* p, const char* eol) {
    while (p < eol && (*p == ' ' || *p == '\t')) ++p;
    return p < eol && CharClassAt(p) == kEscBreak;
  }

  // "\[" ... "\]" or "\{" ... "\}", copied as it stands.
  const char* Passage(const char* p, const char* eol, int32_t c) {
    ClearPending();
    char close = c == kEscOpenTag ? ']' : '}';
    const char* end = p + 2;
    while (end < eol && !(end[0] == '\\' && end + 1 < eol && end[1] == close)) ++end;
    end = end < eol ? end + 2 : eol;
    Put(p, static_cast<size_t>(end - p));
    return end;
  }

  // A run of "-" "=" "_" after a blank that is longer than 3, or that only
  // blanks and signs follow on the line, is a piece of its own.  For a sign
  // ('#' '*' '+', when the rules test them) the run is empty and only the
  // second test can succeed; null when it does not.
  const char* RuleRun(const char* p, const char* eol, uint32_t flags) {
    const char* run_end = p;
    while (run_end < eol && CharClassAt(run_end) == kRule) ++run_end;
    bool after_blank = !LineHasText() || out_[len_ - 1] == ' ';
    if (after_blank) {
      bool only_signs = true;
      for (const char* r = run_end; r < eol && only_signs; ++r) {
        int32_t c = CharClassAt(r);
        only_signs = c == kBlank || c == kTab || c == kRule || c == kSign;
      }
      if (run_end - p > 3 || only_signs) {
        FinishLine(0);
        const char* end = only_signs ? eol : run_end;
        Put(p, static_cast<size_t>(end - p));
        FinishLine(only_signs ? flags : 0);
        return end;
      }
    }
    if (run_end == p) return nullptr;  // a sign that opens no rule
    ClearPending();
    Put(p, static_cast<size_t>(run_end - p));
    return run_end;
  }

  const char* Character(const char* p, int32_t c, size_t n) {
    bool closing = IsClosingMark(c);
    if (!closing) ClearPending();
    // A quote after "!:;?" returns to ordinary text (unless the rules keep
    // the line ending at the next blank); after "." it is part of the word
    // that the period ends.
    if ((c == kApostrophe || c == kDoubleQuote) &&
        !CurrentSplitRules().quote_keeps_mark) {
      pending_mark_ = false;
    }
    if (c == kLower && hyphen_at_break_ && line_break_blank_) {
      --len_;  // the word was broken at the line end: join it
      line_break_blank_ = false;
    }
    hyphen_at_break_ = false;
    bool opens_piece = !LineHasText();
    Put(p, n);
    if (pending_period_ && closing) period_word_end_ = len_;
    if (opens_piece && (c == kOpenSquare || c == kOpenCurly || c == kOpenAngle)) {
      closing_bracket_ = c + (kCloseParen - kOpenParen);
    } else if (closing_bracket_ != 0 && c == closing_bracket_) {
      FinishLine(0);
    }
    if (c == kWideFullStop || c == kWideSentenceMark) pending_wide_stop_ = true;
    return p + n;
  }

  void ClearPending() {
    pending_period_ = false;
    pending_mark_ = false;
  }

  // ---- Output --------------------------------------------------------------

  bool LineHasText() const { return line_open_ && len_ > line_begin_ + 2; }

  // Where the word ending at |end| starts (after the blank before it).
  size_t WordBegin(size_t end) const {
    size_t begin = end;
    while (begin > line_begin_ + 2 && out_[begin - 1] != ' ') --begin;
    return begin;
  }

  bool Put(const char* p, size_t n) {
    if (full_) return false;
    if (!line_open_) {
      if (cap_ - len_ < kReserve + 2 + n) {
        full_ = true;
        return false;
      }
      line_begin_ = len_;
      out_[len_++] = ' ';
      out_[len_++] = ' ';
      line_open_ = true;
      line_break_blank_ = false;
    }
    bool blank = line_break_blank_ && out_[len_ - 1] != ' ';
    // A line break inside a piece that has grown long ends it; so does a
    // character that would take it past the longest piece.
    if ((blank && LongPieceEnds()) ||
        (LineHasText() && len_ - line_begin_ - 2 + n > sentence_split::kLongestPiece)) {
      FinishLine(0);
      return Put(p, n);
    }
    size_t need = n + (blank ? 1 : 0);
    if (cap_ - len_ < kReserve + need) {
      FinishLine(0);
      full_ = true;
      return false;
    }
    line_break_blank_ = false;
    if (blank) out_[len_++] = ' ';
    std::memcpy(out_ + len_, p, n);
    len_ += n;
    return true;
  }

  // One blank between words; a pending line break already stands for one.
  void PutBlank() {
    if (LineHasText() && !line_break_blank_ && out_[len_ - 1] != ' ') Put(" ", 1);
  }

  // Ends the pending piece.  |cut_flags|: the flags of the input line at whose
  // end the piece is cut, or 0 when it is cut inside a line.
  void FinishLine(uint32_t cut_flags) {
    pending_period_ = pending_mark_ = pending_wide_stop_ = false;
    closing_bracket_ = 0;
    line_break_blank_ = hyphen_at_break_ = false;
    if (!line_open_) return;
    line_open_ = false;
    while (len_ > line_begin_ + 2 && out_[len_ - 1] == ' ') --len_;
    if (len_ == line_begin_ + 2) {  // nothing but blanks
      len_ = line_begin_;
      return;
    }
    char type = type_;
    if (cut_flags & (kLineNewBlock | kLineNoLetters))
      type = type == ' ' ? 'i' : static_cast<char>(type - 'A' + 'a');
    out_[line_begin_] = type;
    out_[line_begin_ + 1] = para_;
    out_[len_] = '\0';
    IsClaimLine(out_ + line_begin_ + 2);
    out_[len_++] = '\n';
    if ((cut_flags & (kLineNewBlock | kLineNoLetters)) &&
        CurrentSplitRules().untranslated_lines_drop_groups) {
      DropGroupMarks();
    }
    SplitAtSepaWords(out_, line_begin_, &len_, cap_ > kReserve ? cap_ - kReserve : 0);
    type_ = ' ';
    para_ = ' ';
  }

  // Closes the finished line up over every "\[" and "\]" in its text.
  void DropGroupMarks() {
    size_t to = line_begin_ + 2;
    for (size_t from = line_begin_ + 2; from < len_;) {
      if (out_[from] == '\\' && from + 1 < len_ &&
          (out_[from + 1] == '[' || out_[from + 1] == ']')) {
        from += 2;
        continue;
      }
      size_t n = dbcs::IsLeadByte(out_[from]) && from + 1 < len_ ? 2 : 1;
      std::memmove(out_ + to, out_ + from, n);
      to += n;
      from += n;
    }
    len_ = to;
    out_[len_] = '\0';
  }

  char* out_;
  size_t cap_;
  size_t len_ = 0;
  bool full_ = false;

  bool line_open_ = false;
  size_t line_begin_ = 0;  // the type letter of the open line
  char type_ = ' ';
  bool previous_field_ = false;  // the line before was a field line
  char para_ = 'P';              // a text starts a paragraph

  uint32_t line_flags_ = 0;  // of the input line being read
  bool previous_list_ = false;
  bool item_runs_on_ = false;

  bool pending_period_ = false;  // a "." waits for the blank after its word
  size_t period_word_end_ = 0;
  bool pending_mark_ = false;       // "!:;?" ends the piece at the next blank
  bool pending_wide_stop_ = false;  // a wide full stop ends it after closing marks
  int32_t closing_bracket_ = 0;     // the class that closes a bracketed piece
  bool line_break_blank_ = false;   // a newline inside the piece, not yet written
  bool hyphen_at_break_ = false;    // ... after a word broken by "-"
};

}  // namespace

namespace sentence_split {

void FailNextAllocationForTesting() { g_fail_next_allocation = true; }

}  // namespace sentence_split

int32_t SplitSentences(char* text, int32_t size, int32_t* out_length) {
  if (out_length) *out_length = 0;
  if (!text) {
    ResetSplitterStats();
    ResetLevels();
    ResetClaimState();
    return 0;
  }
  if (size < 1) return status::kBadArgument;
  size_t capacity = static_cast<size_t>(size);
  if (!std::memchr(text, '\0', capacity)) text[capacity - 1] = '\0';
  if (LoadSepaWords(text)) {
    text[0] = '\0';
    return 0;
  }

  std::unique_ptr<char[]> owned;
  char* work = g_work_buffer;
  if (std::strlen(text) > sentence_split::kLongInput) {
    if (!g_fail_next_allocation) owned.reset(new (std::nothrow) char[capacity]);
    g_fail_next_allocation = false;
    if (!owned) return status::kNoMemory;
    work = owned.get();
  } else {
    capacity = std::min(capacity, sentence_split::kWorkBufferSize);
  }

  Splitter splitter(work, capacity);
  int32_t result = splitter.Run(text);
  size_t copied = std::min(splitter.length() + 1, static_cast<size_t>(size));
  std::memcpy(text, work, copied);
  text[copied - 1] = '\0';
  if (out_length) *out_length = static_cast<int32_t>(copied);
  return result;
}
