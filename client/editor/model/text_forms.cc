/*
 * Loaders that read text into a TextStore's sentences, the encoders around them, and writers that
 * turn sentences back into text, HTML or paragraphs. Each loader pushes its sentences through an
 * Inserter, which inserts each one after the last, cuts a side to the store's byte limit at a
 * character edge, and records counts and the message that ended the load. The work value stored
 * with each sentence records its origin, 0xFFFF for one-line loaders and 1 for the text loader.
 * The writers use it with the heading, paragraph, list-item and hard-break flags to decide which
 * sentences join into one paragraph.
 */
#include "client/editor/model/text_forms.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/editor/model/cell_string.h"
#include "client/editor/model/page_text.h"
#include "client/editor/model/text_buf.h"
#include "client/editor/model/text_store.h"
#include "client/editor/model/work_file.h"
#include "client/web/page_splitter.h"
#include "platform/dbcs.h"
#include "platform/text_encoding.h"
#include "platform/text_lines.h"

namespace text_forms {
namespace {

// Read as int16 by ParagraphText this is -1: a sentence written as a line of its own.
constexpr uint16_t kNoWorkValue = 0xFFFF;
// The work value of sentences the text loader read: they may be joined
// into paragraphs again on output.
constexpr uint16_t kTextWorkValue = 1;
// A piece passed to the splitter stays under this size unless one line alone is longer.
constexpr size_t kTextPiece = 32000;

bool ValidUtf8(std::string_view bytes) { return text_encoding::IsUtf8(bytes); }

using text_lines::Lines;

// Inserts sentences after a place, keeping count of what was read and why
// the load ended.
class Inserter {
 public:
  // at_ advances after each insertion, so sentences keep the file's order.
  Inserter(TextStore* store, uint32_t after) : store_(store), at_(after) {}

  // False once the load has to stop.
  bool Add(std::string_view source, std::string_view translation, uint16_t flags,
           uint16_t workValue) {
    // Once a message is set every later Add refuses; Stop works through this.
    if (report_.message != 0) return false;
    // A limit of 0 means no limit.
    if (store_->GetSentenceCount() >= store_->maxSentences() &&
        store_->maxSentences() != 0) {
      report_.message = kTooManySentences;
      return false;
    }
    CellString s = Side(source);
    CellString t = Side(translation);
    SentenceInfo info;
    info.flags = flags;
    // A one-sided store receives only the source text; the translation is dropped.
    const int16_t result =
        store_->bilingual() ? store_->InsertSentencePair(at_, s, t, &info, workValue, 0)
                            : store_->InsertSentence(at_, s, 0, &info, workValue, 0, 0);
    if (result < 0) {
      // -101 from the store maps to kTooManySentences, any other failure to kEditorLimit.
      report_.message = result == -101 ? kTooManySentences : kEditorLimit;
      return false;
    }
    ++at_;
    ++report_.read;
    return true;
  }

  LoadReport Finish() {
    if (report_.message == 0)
      report_.message = report_.read > 0 ? kReadDone : kNothingRead;
    return report_;
  }
  void Stop(int message) { report_.message = message; }

 private:
  CellString Side(std::string_view text) {
    std::string bytes(text);
    const size_t limit = store_->maxSideBytes();
    if (limit != 0 && bytes.size() > limit) {
      size_t keep = 0;
      // Keeps whole characters only: limit 5 over three 2-byte characters keeps 4 bytes. cut
      // counts the sides shortened.
      while (keep < bytes.size()) {
        const size_t w = dbcs::CharWidth(bytes.c_str() + keep);
        if (keep + w > limit) break;
        keep += w;
      }
      bytes.resize(keep);
      ++report_.cut;
    }
    CellString cells(0, store_->cellFlags());
    cells.SetCellStringText(bytes.c_str());
    return cells;
  }

  TextStore* store_;
  uint32_t at_;
  LoadReport report_;
};

bool HasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// A line holds markup tags when, outside double-byte characters and within
// its first 32768 bytes, it has a "<" and a ">" after it.
bool HasMarkup(std::string_view line) {
  bool open = false;
  const size_t end = std::min<size_t>(line.size(), 32768);
  for (size_t i = 0; i < end; ++i) {
    const char c = line[i];
    // The trail byte of a double-byte character is skipped so it is never taken for a bracket; a
    // lead byte at the very end is checked as a byte.
    if (dbcs::IsLeadByte(c) && i + 1 < end) {
      ++i;
      continue;
    }
    if (c == '<') open = true;
    if (c == '>' && open) return true;
  }
  return false;
}

}  // namespace

DecodedText DecodeTextFile(std::string_view bytes) {
  DecodedText decoded;
  // A BOM is dropped first; bytes that are not valid UTF-8 are taken as CP949 unchanged, with utf8
  // false.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (!ValidUtf8(bytes)) {
    decoded.utf8 = false;
    decoded.cp949.assign(bytes);
    return decoded;
  }
  // The converter's folded and lost counts are passed on with the text.
  text_encoding::FoldedText folded = text_encoding::Utf8ToCp949Folding(bytes);
  decoded.cp949 = std::move(folded.cp949);
  decoded.folded = folded.folded;
  decoded.missing = folded.lost;
  return decoded;
}

std::string EncodeTextFile(std::string_view cp949) {
  return text_encoding::Cp949ToUtf8Lossy(cp949);
}

LoadReport LoadBilingual(TextStore* store, std::string_view text, uint32_t after,
                         int mode, const AskPlainForm& askPlain) {
  Inserter inserter(store, after);
  if (HasNul(text)) {
    inserter.Stop(kNotText);
    return inserter.Finish();
  }
  const std::vector<std::string_view> lines = Lines(text);
  enum { kPlain, kTagged, kBlock } form = kPlain;
  size_t k = 0;
  // Mode 2 reads plain pairs without asking; otherwise the first line picks '#' tagged (that line
  // skipped), '-' block, or plain only when askPlain agrees.
  if (mode != 2 && !lines.empty()) {
    if (!lines[0].empty() && lines[0][0] == '#') {
      form = kTagged;
      k = 1;
    } else if (!lines[0].empty() && lines[0][0] == '-') {
      form = kBlock;
    } else if (!askPlain || !askPlain()) {
      inserter.Stop(kReadStopped);
      return inserter.Finish();
    }
  }
  auto next = [&](std::string_view* line) {
    while (k < lines.size()) {
      *line = lines[k++];
      // In the tagged form #L and #R lines carry no sentence and are skipped.
      if (form == kTagged && (line->substr(0, 2) == "#L" || line->substr(0, 2) == "#R"))
        continue;
      return true;
    }
    return false;
  };
  std::string_view source;
  std::string_view translation;
  while (true) {
    if (form == kBlock) {
      bool found = false;
      while (k < lines.size() && !found) found = lines[k++].substr(0, 2) == "--";
      if (!found) break;
    }
    if (!next(&source)) break;
    // A source line with no line after it gets an empty translation.
    if (!next(&translation)) translation = {};
    bool lock = false;
    // Plain form, or mode 1, locks any pair with a translation; block form locks when the
    // translation has no markup and either it or a markup-free source is non-empty; tagged form in
    // other modes never locks.
    if (form == kPlain) {
      lock = !translation.empty();
    } else if (mode == 1) {
      lock = !translation.empty();
    } else if (form == kBlock) {
      lock = !HasMarkup(translation) &&
             (!translation.empty() || (!source.empty() && !HasMarkup(source)));
    }
    if (!inserter.Add(source, translation, lock ? kFlagLocked : 0, kNoWorkValue)) break;
  }
  return inserter.Finish();
}

LoadReport LoadLines(TextStore* store, std::string_view text, uint32_t after,
                     uint16_t side) {
  Inserter inserter(store, after);
  if (HasNul(text)) {
    inserter.Stop(kNotText);
    return inserter.Finish();
  }
  for (std::string_view line : Lines(text)) {
    // Side 1 fills the translation; any other side fills the source.
    const bool ok = side == 1 ? inserter.Add({}, line, 0, kNoWorkValue)
                              : inserter.Add(line, {}, 0, kNoWorkValue);
    if (!ok) break;
  }
  return inserter.Finish();
}

LoadReport LoadText(TextStore* store, std::string_view text, uint32_t after) {
  Inserter inserter(store, after);
  if (HasNul(text)) {
    inserter.Stop(kNotText);
    return inserter.Finish();
  }
  // vorn's own rules, whatever rules the process installed last.
  int32_t ignored = 0;
  vorn_split::SplitSentences(nullptr, 0, &ignored);
  const std::vector<std::string_view> lines = Lines(text);
  size_t k = 0;
  bool more = true;
  while (k < lines.size() && more) {
    // A piece of whole lines, each opened by its indentation code.
    std::string piece;
    // At least one line is always taken; then a line that would bring the piece to 32000 bytes
    // waits for the next piece.
    while (k < lines.size() &&
           (piece.empty() || piece.size() + lines[k].size() < kTextPiece)) {
      std::string_view line = lines[k++];
      int indent = 0;
      while (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
        // Tabs go to the next multiple of 8: two blanks and a tab give 8.
        indent += line[0] == '\t' ? 8 - indent % 8 : 1;
        line.remove_prefix(1);
      }
      // Capped at 40 so the code stays a single byte; an empty line gets no code, only its
      // newline.
      if (!line.empty()) piece.push_back(static_cast<char>('0' + std::min(indent, 40)));
      piece.append(line);
      piece.push_back('\n');
    }
    std::string buffer;
    if (!vorn_split::SplitSentenceLines(piece, &buffer)) {
      inserter.Stop(kEditorLimit);
      break;
    }
    // Each output line holds a type byte, a break byte and the sentence; lines under 3 bytes hold
    // no sentence and are skipped.
    for (std::string_view out : Lines(buffer)) {
      if (out.size() < 3) continue;
      uint16_t flags = 0;
      const char type = out[0];
      if (type == 'T' || type == 't') flags |= kFlagHeading;
      if (type == 'L' || type == 'l') flags |= kFlagListItem;
      if (out[1] == 'P') flags |= kFlagParagraph;
      if (out[1] == 'S') flags |= kFlagHardBreak;
      // kTextWorkValue lets the writers join these sentences into paragraphs again.
      if (!inserter.Add(out.substr(2), {}, flags, kTextWorkValue)) {
        more = false;
        break;
      }
    }
  }
  return inserter.Finish();
}

namespace {

std::string SideOf(const TextStore& store, uint32_t n, uint16_t side) {
  CellString cells;
  if (store.GetSentenceCells(n, &cells, side) < 0) return {};
  return cells.CellStringToText();
}

uint16_t WorkValueOf(TextStore& store, uint32_t n) {
  uint16_t value = kNoWorkValue;
  // A sentence whose extra cannot be read counts as a line of its own.
  if (store.ReadSentenceExtra(n, &value, nullptr, nullptr, nullptr, nullptr) != 1)
    return kNoWorkValue;
  return value;
}

uint16_t FlagsOf(const TextStore& store, uint32_t n) {
  SentenceInfo info;
  return store.GetSentenceInfo(n, &info) == 0 ? info.flags : 0;
}

}  // namespace

// The block form LoadBilingual reads back: "--", source, translation for each sentence in the
// clamped range.
std::string BilingualText(const TextStore& store, uint32_t from, uint32_t to) {
  std::string out;
  from = std::max<uint32_t>(from, 1);
  to = std::min(to, store.GetSentenceCount());
  for (uint32_t n = from; n <= to; ++n) {
    out += "--\n" + SideOf(store, n, 0) + "\n" + SideOf(store, n, 1) + "\n";
  }
  return out;
}

namespace {

std::string EscapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A byte of 0x81 or above with a byte after it is copied as a pair; a lone one at the end
    // falls through as a plain byte.
    if (c >= 0x81 && i + 1 < text.size()) {
      // A double-byte character: its trail byte is never markup.
      out.append(text, i, 2);
      ++i;
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace

std::string HtmlText(TextStore& store, uint16_t side) {
  std::string out;
  const uint32_t count = store.GetSentenceCount();
  // 0x10000 equals no 16-bit value, so the first loader sentence always opens a paragraph.
  uint32_t chunk = 0x10000;  // none yet
  for (uint32_t n = 1; n <= count; ++n) {
    const uint16_t value = WorkValueOf(store, n);
    const uint16_t flags = FlagsOf(store, n);
    // A new batch of the text loader, or a new paragraph within one.
    if (value != kNoWorkValue && (value != chunk || (flags & kFlagParagraph)))
      out += "\n<P>\n";
    chunk = value;
    const std::string text = EscapeHtml(SideOf(store, n, side));
    if (flags & kFlagHeading) {
      out += "\n<h4>" + text + "</h4>\n";
    } else {
      out += text + "\n";
    }
  }
  return out;
}

namespace {

// The caller's line block and what it holds.
class LineBlock {
 public:
  LineBlock(char** buffer, uint32_t* size) : buffer_(buffer), size_(size) {}

  size_t used() const { return used_; }
  // Room for |length| more bytes, a separator, a blank and the NUL, grown
  // in steps of 1024; false when the block cannot grow.
  bool MakeRoom(size_t length) {
    // Size 1024 with 1000 used and 20 wanted fails the check and grows to 2048.
    if (length + used_ + 5 < *size_) return true;
    size_t size = size_t{*size_} + 1024;
    while (size < used_ + length + 3) size += 1024;
    if (size > UINT32_MAX) return false;
    void* grown = std::realloc(*buffer_, size);
    if (grown == nullptr) return false;
    *buffer_ = static_cast<char*>(grown);
    *size_ = static_cast<uint32_t>(size);
    return true;
  }
  // Appends within the room made.
  void Append(std::string_view text) {
    // Relies on MakeRoom having succeeded for this text.
    std::memcpy(*buffer_ + used_, text.data(), text.size());
    used_ += text.size();
    (*buffer_)[used_] = '\0';
  }

 private:
  char** buffer_;
  uint32_t* size_;
  size_t used_ = 0;
};

bool ReadSide(const TextStore& store, uint32_t n, uint16_t side, std::string* text) {
  CellString cells;
  if (store.GetSentenceCells(n, &cells, side) < 0) return false;
  *text = cells.CellStringToText();
  return true;
}

}  // namespace

// Writes into the caller's block either one line-of-its-own sentence or the run that shares the
// first sentence's work value, up to |last|, a following paragraph or list item, or a heading.
// *sentence ends on the last sentence used, and |layout| gets the heading and list-item flags.
// With a page the head chunk comes before sentence 1, the batch's chunk before the run and the
// tail chunk after the last sentence. 0, or -1 on failure.
int ParagraphText(TextStore& store, uint16_t side, uint32_t* sentence, uint32_t last,
                  char** buffer, uint32_t* size, uint16_t* layout, int blank,
                  int documentKind, WorkFile* page) {
  if (sentence == nullptr || buffer == nullptr || *buffer == nullptr || size == nullptr ||
      *size == 0)
    return -1;
  if (layout != nullptr) *layout = 0;
  (*buffer)[0] = '\0';
  LineBlock line(buffer, size);
  const uint32_t first = *sentence;
  const uint32_t count = store.GetSentenceCount();
  // 0xFFFF becomes -1 here, sending line-of-its-own sentences to the first branch.
  const int16_t firstValue = static_cast<int16_t>(WorkValueOf(store, first));
  auto bothEmpty = [&](uint32_t n) {
    return store.GetSentenceLength(n, 0) <= 0 && store.GetSentenceLength(n, 1) <= 0;
  };
  std::string text;
  // A page's sentences carry their inline tags.
  auto read = [&](uint32_t n, std::string* out) {
    if (page == nullptr) return ReadSide(store, n, side, out);
    if (store.GetSentenceLength(n, side) < 0) return false;
    *out = page_text::SentenceWithTags(store, store.spanList(), n, side);
    return true;
  };
  TextBuf chunk;
  // A chunk of the page's markup, when the work file has it.
  auto appendChunk = [&](int status) {
    // Only status 2 with a non-empty chunk adds markup; anything else adds nothing and succeeds.
    if (status != 2 || chunk.bytes == nullptr || chunk.length <= 0) return true;
    const std::string_view markup(chunk.bytes, static_cast<size_t>(chunk.length));
    if (!line.MakeRoom(markup.size())) return false;
    line.Append(markup);
    return true;
  };
  if (page != nullptr && first == 1 && !appendChunk(WorkFileGetHeadChunk(page, &chunk)))
    return -1;
  // The tail chunk follows the document's last sentence.
  auto finish = [&](uint32_t end) {
    if (page != nullptr && end == count &&
        !appendChunk(WorkFileGetTailChunk(page, &chunk)))
      return -1;
    return 0;
  };
  if (firstValue < 0) {
    // A sentence of the bilingual or line loaders, or of a page's first
    // batch: a line of its own.
    if (bothEmpty(first)) {
      text = "\n";
    } else if (!read(first, &text)) {
      return -1;
    }
    if (!line.MakeRoom(text.size())) return -1;
    line.Append(text);
    return finish(first);
  }
  if (page != nullptr && !appendChunk(WorkFileGetChunk(page, firstValue, &chunk)))
    return -1;
  // For kinds 0, 2 and 5 an empty pair inside a run also becomes a newline.
  const bool emptyIsLine = documentKind == 0 || documentKind == 2 || documentKind == 5;
  uint16_t flagsOut = 0;
  bool listItem = false;
  uint32_t end = first;
  for (uint32_t n = first; n <= last && n <= count; ++n) {
    int16_t value = static_cast<int16_t>(WorkValueOf(store, n));
    // A sentence without a work value joins the run as if it had the first one's.
    if (value < 0) value = firstValue;
    if (value != firstValue) break;
    if (!read(n, &text)) return -1;
    if (emptyIsLine && bothEmpty(n)) text = "\n";
    if (!line.MakeRoom(text.size())) return -1;
    const uint16_t flags = FlagsOf(store, n);
    if (flags & kFlagListItem) listItem = true;
    if (flags & kFlagHeading) {
      flagsOut |= kFlagHeading;
    } else if (flags & kFlagHardBreak) {
      // A hard break is marked by a tab, or a blank when |blank| is set, before the sentence.
      line.Append(blank ? " " : "\t");
    }
    line.Append(text);
    end = n;
    // Stopping here leaves no trailing blank before a new paragraph or list item.
    if (n < count && (FlagsOf(store, n + 1) & (kFlagParagraph | kFlagListItem))) break;
    // Sentences ending in a double-byte character are joined with no blank.
    if (!(flagsOut & kFlagHeading) && !EndsWithDoubleByte(text)) line.Append(" ");
    if (flagsOut & kFlagHeading) break;
  }
  if (listItem) flagsOut |= kFlagListItem;
  *sentence = end;
  if (layout != nullptr) *layout = flagsOut;
  return finish(end);
}

int OutputText(TextStore& store, uint16_t side, uint32_t from, uint32_t to,
               int documentKind, std::string* out) {
  out->clear();
  uint32_t size = 1024;
  char* buffer = static_cast<char*>(std::malloc(size));
  if (buffer == nullptr) return -1;
  int status = 0;
  to = std::min(to, store.GetSentenceCount());
  for (uint32_t n = std::max<uint32_t>(from, 1); n <= to; ++n) {
    uint16_t layout = 0;
    // ParagraphText moves n to the last sentence it used, so the loop's ++n starts the next
    // paragraph.
    status = ParagraphText(store, side, &n, to, &buffer, &size, &layout, 0, documentKind);
    if (status < 0) break;
    // Headings are set off by newlines and list items indented by a tab.
    if (layout & (kFlagParagraph | kFlagHeading)) {
      *out += "\n" + std::string(buffer) + "\n";
    } else if (layout & kFlagListItem) {
      *out += "\t" + std::string(buffer) + "\n";
    } else {
      *out += std::string(buffer) + "\n";
    }
  }
  std::free(buffer);
  if (status < 0) return status;
  *out += "\n";
  return 0;
}

std::string SideText(TextStore& store, uint16_t side, uint32_t from, uint32_t to) {
  std::string out;
  from = std::max<uint32_t>(from, 1);
  to = std::min(to, store.GetSentenceCount());
  uint32_t n = from;
  while (n <= to) {
    const uint16_t flags = FlagsOf(store, n);
    std::string line = SideOf(store, n, side);
    // Text-loader sentences that are not headings join the following ones until a paragraph, list
    // item, heading or line-of-its-own sentence.
    if (WorkValueOf(store, n) != kNoWorkValue && !(flags & kFlagHeading)) {
      // A paragraph of the text loader: the sentences up to the next
      // paragraph mark, list item or heading on one line.
      while (n < to) {
        const uint16_t next = FlagsOf(store, n + 1);
        if ((next & (kFlagParagraph | kFlagListItem | kFlagHeading)) ||
            WorkValueOf(store, n + 1) == kNoWorkValue) {
          break;
        }
        ++n;
        const std::string text = SideOf(store, n, side);
        // No blank after a double-byte character, as in ParagraphText.
        if (!line.empty() && !EndsWithDoubleByte(line)) line.push_back(' ');
        if ((next & kFlagHardBreak) && !line.empty()) line.back() = '\t';
        line += text;
      }
    }
    if (flags & kFlagHeading) {
      out += "\n" + line + "\n";
    } else if (flags & kFlagListItem) {
      out += "\t" + line + "\n";
    } else {
      out += line + "\n";
    }
    ++n;
  }
  out += "\n";
  return out;
}

bool EndsWithDoubleByte(std::string_view text) {
  size_t start = text.size();
  while (start > 0 && static_cast<unsigned char>(text[start - 1]) >= 0x40) --start;
  if (text.size() - start < 2) return false;
  size_t p = start;
  while (text.size() - p >= 2) {
    const unsigned char lead = static_cast<unsigned char>(text[p]);
    const unsigned char trail = static_cast<unsigned char>(text[p + 1]);
    // Only a lead/trail pair can land p on the end, as the loop stops with fewer than 2 bytes
    // left: a letter then one pair parses as 1, then 3, and gives true.
    p += (lead >= 0x81 && lead <= 0xFE && trail >= 0x41 && trail <= 0xFE) ? 2 : 1;
  }
  return p == text.size();
}

}  // namespace text_forms
