// The page text library: turns the bytes of a web page or a plain text into
// a queue of translatable segments, keeping the markup aside.
//
// A PageScanner takes the input in chunks (FeedPageScanner), decides once
// whether it is HTML and which charset it is in, and moves complete text,
// converted to CP949 and with its control bytes normalised, into its clean
// buffer.  SegmentPageText walks the clean text (HTML through a small lexer
// driven by the tag table) into a SegmentQueue: a line buffer of translatable
// text, one segment a line, and a markup buffer of text that stays as it is
// and goes out before the segments.  The page writer re-breaks the lines into
// sentences and reads them back with GetNextSegment.
//
// Inside segment text, untranslated passages (inline tags, entities, code
// sections) stand between the group marks "\[" and "\]".  At most
// kHeldLimit bytes of text are held at a time, so memory does not grow with
// the page.

#ifndef VELL_CLIENT_WEB_PAGE_SCANNER_H_
#define VELL_CLIENT_WEB_PAGE_SCANNER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "client/web/text_encodings.h"
#include "platform/page_encoding.h"

namespace page_scan {

// Text held by the scanner before it was read; also the size at which a
// fill of the queue's line buffer stops.
inline constexpr size_t kHeldLimit = 48000;
// Bytes collected before the page kind is decided.
inline constexpr size_t kDetectBytes = 4000;
// A plain-text line is read in pieces of at most this many bytes.
inline constexpr size_t kPlainLineBytes = 1000;
// Indentation columns above this count as this.
inline constexpr int32_t kMaxIndentColumn = 70;

// SetPageScanOptions flags.
inline constexpr uint32_t kOptionA = 1;  // translate body text
inline constexpr uint32_t kOptionB = 2;  // translate link texts
inline constexpr uint32_t kOptionC = 4;  // keep inline formatting in sentences

}  // namespace page_scan

struct SegmentOptions {
  // Zero-terminated lists of CP949 two-byte characters.
  char sentence_end_marks[256];     // characters that end a sentence
  char symbol_marks[256];           // bullets and list symbols that open a segment
  int16_t tab_width;                // tab stop for measuring indentation
  int16_t second_tuning;            // kept with the options; not read here
  uint8_t convert_full_width;       // read full-width ASCII as single bytes
  uint8_t convert_half_width_kana;  // no effect: CP949 has no half-width kana
  uint8_t third_tuning;             // kept with the options; not read here
  uint8_t detect_page_kind;         // decide HTML and charset from the first bytes
  // The charset that the HTTP header named, or empty.  It decides before the
  // page's own declarations.
  char http_charset[40];
};

void InitSegmentOptions(SegmentOptions* options);

// Where the lexer writes: the translatable line, the markup buffer, or
// nowhere (the text is dropped).
enum class ScanTarget : uint8_t { kNone, kLine, kMarkup };

// The HTML lexer's state, carried from one fill to the next.
struct PageLexer {
  uint8_t state = 0;  // 0 text, 1 in a tag, 2 in a quoted value, 3 in a comment
  char quote = 0;     // the quote that opened the value of state 2
  bool heading_mode = false;
  bool group_open = false;  // "\[" written to the line and not yet closed
  uint8_t font_mask = 0;    // 1: "charset" masked (meta), 2: "face" and "fontname" (font)
  std::string raw_region;   // the lower-case name of an open raw region
  ScanTarget text_target = ScanTarget::kMarkup;
  // The tag being written.
  ScanTarget tag_target = ScanTarget::kNone;
  std::string tag_name;  // lower case
  int32_t tag_class = 0;
  bool tag_is_end = false;
  bool after_equals = false;      // a quote here opens an attribute value
  bool tag_closes_group = false;  // "\]" is written at its '>'
  bool comment_dashes = false;    // the comment opened with "<!--"
};

struct PageScanner {
  const SegmentOptions* options = nullptr;  // not owned
  // Fed bytes not yet moved on: as fed until the kind is decided, then UTF-8.
  std::string raw;
  // CP949 text with normalised control bytes, and how much of it was read.
  std::string clean;
  size_t read_offset = 0;
  char last_break = 0;  // a CR or LF that ended the last move, for CR LF pairs

  std::string base_url;
  bool has_base_url = false;
  bool option_a = false;
  bool option_b = false;
  bool option_c = false;
  PageLexer lexer;

  bool kind_decided = false;
  bool html = false;
  char encoding = encoding_mark::kNone;
  page_encoding::Utf8Decoder decoder;
  bool end_of_input = false;
};

// The kind of a segment read by GetNextSegment.
struct SegmentKind {
  int16_t kind = 0;  // 15 markup that opens a sentence, 1 a heading, 2 list, 3 code
  uint16_t flags = 0;
};

namespace segment_kind {
inline constexpr int16_t kText = 0;
inline constexpr int16_t kHeading = 1;
inline constexpr int16_t kList = 2;
inline constexpr int16_t kCode = 3;
inline constexpr int16_t kMarkup = 15;
}  // namespace segment_kind

// Read positions of a queue line cut because it did not fit the reader.
enum class CutState : uint8_t { kNone = 0, kPlain = 1, kMarkup = 2, kHeading = 3 };

struct SegmentQueue {
  const SegmentOptions* options = nullptr;  // not owned
  std::string lines;                        // segments, one a line
  std::string markup;  // text that stays untranslated, before the segments
  size_t read_position = 0;
  CutState cut = CutState::kNone;
  bool line_open = false;  // the last line of |lines| has no LF yet
  size_t line_start = 0;   // where the open line begins
  // A line whose leading markup was given out alone: the kind of its rest.
  bool rest_pending = false;
  SegmentKind rest_kind;
};

std::unique_ptr<PageScanner> NewPageScanner(const SegmentOptions* options);
std::unique_ptr<SegmentQueue> NewSegmentQueue(const SegmentOptions* options);

// Sets options A, B, C by bits 1, 2, 4 (never clears one) and the base URL
// (empty or null for none).
void SetPageScanOptions(PageScanner* scanner, uint32_t flags, const char* base_url);

// Appends a chunk; a null chunk marks the end of the input.  1 when text was
// moved to the clean buffer, else 0.
int32_t FeedPageScanner(PageScanner* scanner, const char* chunk, size_t length);

bool IsHtmlPage(const PageScanner& scanner);
// True on an HTML page while the segment being read is a heading.
bool IsHeadingSegment(const PageScanner& scanner);
// Raw bytes the scanner holds that were not yet moved on.
size_t HeldRawBytes(const PageScanner& scanner);

// Moves as much clean text as is complete into the queue: 1 when the queue
// holds segments or markup to write, 0 when no more can be made from what was
// fed.
int32_t SegmentPageText(PageScanner* scanner, SegmentQueue* queue);

// The next segment, at most |size| - 1 bytes (a longer line is cut at a
// character boundary and the rest follows as a continuation).  True with a
// segment, false when the queue is read empty (its buffers are then emptied).
bool GetNextSegment(SegmentQueue* queue, size_t size, std::string* text,
                    SegmentKind* kind);

// Replaces the queue's lines by |lines| (the sentence splitter's output),
// to be read from the start.
void ReplaceQueueLines(SegmentQueue* queue, std::string lines);

// True when the bytes below 32 other than tab, LF, VT, FF, CR and escape,
// and 127, are fewer than 1% of |length|; an empty buffer is not text.
bool IsTextBuffer(const char* bytes, size_t length);

// For lines opened by a one-byte class code: removes from each line, after
// its code, the leading run up to and including the first character of |set|
// and any repeats of it, when no blank comes first (the quote marks of mail).
std::string StripQuotePrefix(std::string_view text, std::string_view set);

#endif  // VELL_CLIENT_WEB_PAGE_SCANNER_H_
