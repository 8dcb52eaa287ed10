// Text that the engine passes through as it stands, because it is a record
// and not prose: a change log's byline (a sign-off line
// " -- Name <address>  Mon, 01 Jan 2024 12:00:00 +0100", an entry's head
// "2024-01-01  Name  <address>", a trailer "Signed-off-by: Name <address>")
// and the references
// by which a change log closes bugs ("Closes: #123456, #234567", "LP: #12",
// in brackets or not).  Each is a span of the sentence that the segmentation
// keeps untranslated (a segment of unit type 4), so that the sentence around
// a reference is translated and the reference stays as written.

#ifndef VELL_ENGINE_ANALYSIS_LITERAL_LINES_H_
#define VELL_ENGINE_ANALYSIS_LITERAL_LINES_H_

#include <cstdint>

#include "engine/text/segment_table.h"

// Whether the |length| letters at |word| are a keyword that introduces bug
// numbers ("Closes", "closes", "LP").
bool IsBugClosingKeyword(const char* word, int32_t length);

// Whether the token before a colon (|length| bytes at |token|, an opening
// bracket before it allowed) introduces a record and not a clause: the bug
// keywords ("(Closes: #123)") and the trailers of a commit message
// ("Signed-off-by: Name <address>").  The colon after it does not end a
// sentence.
bool IsRecordKeyword(const char* token, int32_t length);

// The literal spans of |text| (CP949, NUL-terminated) appended to |table| as
// no-translation segments, in text order, as far as the table has room; a
// span that meets a segment already in the table is left out.  The number
// appended.
int32_t AddLiteralSegments(const char* text, SegmentTable* table);

#endif  // VELL_ENGINE_ANALYSIS_LITERAL_LINES_H_
