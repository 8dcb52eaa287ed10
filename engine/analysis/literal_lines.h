// Text that the engine passes through as it stands, because it is a record
// and not prose: a change log's byline (a sign-off line
// " -- Name <address>  Mon, 01 Jan 2024 12:00:00 +0100", an entry's head
// "2024-01-01  Name  <address>", a trailer "Signed-off-by: Name <address>")
// and the references
// by which a change log closes bugs ("Closes: #123456, #234567", "LP: #12",
// in brackets or not).  Each is a span of the sentence that the segmentation
// keeps untranslated (a segment of unit type 4), so that the sentence around
// a reference is translated and the reference stays as written.
//
// Further records: a dated entry head with a login and no address
// ("2005-09-10 17:08 handle"), a day's head "18 January 2023: Name", git's
// note "(merge 1a2b3c4d topic/name later to maint)", the label of a commit
// at a line's head, a list item's bullet allowed before it ("[ci skip] Fix
// ...", "[glyf] Fix ...", "- [powerpc*] ...", "* [armel,armhf] ..."), and
// "[ci skip]" anywhere; the area a change is about when its shape is no word
// ("gpg,gpgsm: ...", "debian/tests/{a,b}: ...", "mergetool--lib: ..."), and
// the head of a GNU change log entry, its files and the functions in
// brackets before the colon ("* src/http.c (gethttp, getftp): ...",
// "(yylex): ...").  The head of a Debian change log's entry, the package, its
// version and the distributions up to the semicolon ("sphinx (3.2.1-2)
// unstable;"), passes through whole.
//
// Rows of a character table ("U+0110 Dcroat 1.3 (Sans, Sans Bold)") pass
// through whole, and so does the head of a GNU change log's entry, its
// bullet included, up to its colon ("* src/http.c (gethttp, getftp)",
// "(yylex)"), at a line's head or behind prose that the splitter joined to
// it: the colon and the text after it are translated.
//
// Code inside prose: an expression whose tokens an operator joins
// ("f->size == len", "len > 0", "x = y + 1", "a && b"), a call with its
// arguments ("realloc(ios, X)") and a directive of the C preprocessor with its
// name ("#ifdef FOO") are one span each, kept as written; the sentence around
// reads it as a noun, so it takes the particle of its last sound.  A dash or a
// comparison between plain words ("a - b", "x > y") is prose.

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

// Whether the |length| bytes at |line| are a date that heads a day's entries
// of a change log ("18 January 2023", "2023-01-18"): the colon after it does
// not end a sentence.
bool IsEntryDate(const char* line, int32_t length);

// The literal spans of |text| (CP949, NUL-terminated) appended to |table| as
// no-translation segments, in text order, as far as the table has room; a
// span that meets a segment already in the table is left out.  The number
// appended.
int32_t AddLiteralSegments(const char* text, SegmentTable* table);

#endif  // VELL_ENGINE_ANALYSIS_LITERAL_LINES_H_
