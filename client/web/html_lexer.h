// The HTML side of SegmentPageText, and the writing into the queue that the
// plain-text side shares.  Internal to the page text library.

#ifndef VELL_CLIENT_WEB_HTML_LEXER_H_
#define VELL_CLIENT_WEB_HTML_LEXER_H_

#include <string>
#include <string_view>

#include "client/web/page_scanner.h"

namespace page_scan {

enum class Fill {
  kReady,     // the queue holds segments or markup to write
  kNeedMore,  // the clean text is used up (or too short to decide on)
};

// True once no more text can come: the end of the input was fed and every
// raw byte was moved to the clean buffer.
bool AllTextMoved(const PageScanner& scanner);

// Walks the clean text of an HTML page into the queue.
Fill LexHtml(PageScanner* scanner, SegmentQueue* queue);

// Writes |text| to the queue's open line, opening it with |level| when it
// is empty; a blank, tab or LF adds one blank, never at the line's start and
// never after a blank.
void WriteToLine(SegmentQueue* queue, std::string_view text, char level = '0');

// A backslash of page text in a line would read as a group mark ("\[")
// there: it is written as the reference "&#92;", which browsers show as the
// backslash again, and outside a group as a group of its own.
inline constexpr char kBackslashReference[] = "&#92;";
std::string EscapeBackslashes(std::string_view text, bool in_group);

// Ends the open line (its trailing blanks dropped) with an LF; a line that
// holds nothing but its level character is dropped.
void CloseLine(SegmentQueue* queue);

// True when the open line holds more than its level character and blanks.
bool LineHoldsText(const SegmentQueue& queue);

}  // namespace page_scan

#endif  // VELL_CLIENT_WEB_HTML_LEXER_H_
