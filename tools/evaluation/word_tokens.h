// What the evaluation counts as a word of prose.  A run of letters is a word
// unless the blank-separated token it stands in is not prose: a URL, an
// e-mail address, a path or file name (a dot file such as ".gitignore"
// included), a code token (an identifier with "_"
// or inner capitals, a call, an option such as "--all" or "-v", a dotted
// name such as "example.com" or "os.path", a literal in backquotes such as
// `ls-files`, letters right before a bracket such as "main(argv)" or
// "deletions(-)" but not "file(s)"), or the token holds a digit
// (hexadecimal and version strings, "x86", "0x1f", "1.2.3a", package and
// licence names such as "librsvg2-common", "BSD-3-clause", "CVE-2024-1234").  Dotted
// abbreviations of single letters ("e.g.", "i.e.", "U.S.") and words joined
// by one slash ("and/or") stay prose.

#ifndef VELL_TOOLS_EVALUATION_WORD_TOKENS_H_
#define VELL_TOOLS_EVALUATION_WORD_TOKENS_H_

#include <cstddef>
#include <string_view>

namespace word_tokens {

// Whether the letters text[start, stop) are a word of prose.  |text| is ASCII
// or a double-byte code page whose second bytes may look like ASCII: only
// the ASCII around the run decides, and a lead byte ends a token.
bool IsProseWord(std::string_view text, size_t start, size_t stop);

}  // namespace word_tokens

#endif  // VELL_TOOLS_EVALUATION_WORD_TOKENS_H_
