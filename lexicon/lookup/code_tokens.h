// Tokens that are code and not prose, told by their shape: identifiers
// (foo_bar, CONFIG_FOO, fooBar, x86_64, libfoo2), paths and file names
// (/etc/foo.conf, ~/.config, po/Makevars, contrib/, foo.conf), package and
// program names that join words the dictionaries lack with hyphens
// (libfoo-dev, xkeyboard-config, python3-foo), a library's name (libtiff), a
// word of small letters with no vowel (xft, pkg) and an acronym of two to six
// capitals (JSON, LZMA); and, once the dictionaries have missed it, a word of
// small letters right before a colon and a blank, which names the part of a
// program a change log entry is about ("iio: adc: fix ...").  Such a token passes through
// as it is written: it is read as a name (a literal), which takes the particle of its
// last sound.
//
// A token that a dictionary holds as it stands is never code: the look-up
// reads it as the dictionary says.  URLs and e-mail addresses are left to the
// special expressions.

#ifndef VELL_LEXICON_LOOKUP_CODE_TOKENS_H_
#define VELL_LEXICON_LOOKUP_CODE_TOKENS_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/token_span.h"

// A list of alternatives in braces, as shells, build files and change logs
// write a set of names in one ("foo.{postinst,prerm}", "lib{foo,bar}.so",
// "{red,green,blue}", "{X,XNF}{alloc,free}"): the bytes from the "{" at |t|
// to the "}" that closes it (of |n| at most), when a comma stands at the
// list's own level, a letter or digit inside, no blank, and nothing but the
// bytes of code, stars, commas and nested lists between; else 0.  Such a
// list is one token with the text around it: the segmentation opens no
// bracketed passage for it, and the look-up reads the token as code.
int32_t BraceListLength(const char* t, int32_t n);

// Whether the two hyphens at |at| join the parts of one name, as git names
// its helper programs ("submodule--helper:", "git-rebase--interactive",
// "builtin/bisect--helper"), in the token that runs from |begin| in |text|
// (|end| bytes in all): exactly two hyphens between a small letter or digit
// and a small letter, and the token a name by the rest of it: a colon right
// after its last part (a change log's component label), or a single hyphen
// or a slash in it.  Prose writes a dash so too ("the tool--which is
// free--runs"), but never with those.  Such a token is code by its place in
// the sentence, where its shape alone is prose.
bool JoinsNameParts(const char* text, int32_t begin, int32_t at, int32_t end);

// The shape of a token (|length| bytes at |token|) as far as it can be told
// without the dictionaries.
enum class CodeShape {
  kProse,       // letters of prose, or a shape this reader leaves alone
  kIdentifier,  // "_", an inner capital after a small letter, or letters then digits
  kPath,        // a path or a file name: "/", "~/", "./", two slashes, a final
                // slash, or a dot between letters and an extension
  kSlashPair,   // two parts with one slash: code when a part is no word (uid/gid)
  kHyphenated,  // parts joined by single hyphens: code when a part is no word
  kLibrary,     // "lib" and at least two small letters more (libtiff)
  kNoVowel,     // two or more small letters and no vowel letter (xft)
  kAcronym,     // two to six capitals
  kPattern,     // a wildcard that runs on into more of a pattern (powerpc*-linux,
                // x86_64-*), stars before or after a word (*mandir, mips*, FILE*),
                // which the dictionaries decide (below), or a list in braces
                // (lib{foo,bar}, {a,b,c})
};
CodeShape CodeTokenShape(const char* token, int32_t length);

// Whether the |n| bytes at |t| are a comparison in code: blank-separated
// parts of which one in the middle is an operator that compares or joins
// conditions ("x == 0", "f->size != len", "count > 0", "a && b"), with an
// operand after it.
bool IsCodeComparison(const char* t, int32_t n);

// The literal readings of the token at span->start (span->length bytes) when
// its shape and the dictionaries say it is code: a name and a noun whose
// Korean text is the token itself, with kTokenSynthesized and
// kTokenProperName; the span then covers the whole token.  0 when the token
// is not code (the look-up goes on as before), else the number of readings
// appended or a negative status.
//
// A word with stars only before or after it is code when the dictionaries do
// not hold the word ("mips*": every MIPS target, "*mandir", "*dpy"), or when
// stars follow a word with a capital as a pointer's do ("Display*", "FILE*").
// A word they hold keeps its reading over the whole token, its stars a mark
// of emphasis whose other half the sentence's end cut off ("*Release date:",
// "**BACKWARDS", "INCOMPATIBILITY***"); a small word they hold with one or
// two stars after it is a mark after a word ("prices*"), left to the readers
// of prose.
//
// |dictionary_missed|: the dictionaries were already asked for the whole
// token and hold nothing for it (the fallback step).  Otherwise only a token
// with '-', '/' or '.' is read, before the readers of joined and slashed
// words take it apart; the dictionaries are asked for it here, and a token
// they hold is not code.
Status CodeTokenReadings(const char* text, TokenSpan* span, ReadingList* list,
                         bool dictionary_missed);

// A command typed at a prompt, named after "type", "enter" or "run": a word
// of small letters that the dictionaries hold as a bare verb ("Type make to
// build it.", "Then type make install.", "Type exit to leave the shell."),
// with at most two more such words beside it, and after them the sentence's
// end, a mark, or a word that opens what follows the object ("to", "for",
// "and", ...).  English puts no bare verb there but the text typed, so the
// word is read as a literal (make를 입력합니다); before a noun ("enter
// search terms") it stays a word.  0 when the token is not such a word, else
// the number of readings appended or a negative status.
Status TypedCommandReadings(const char* text, TokenSpan* span, ReadingList* list);

// A word joined to a prefix by a hyphen that no dictionary holds, neither
// with the hyphen nor without it, whose prefix Korean says with a word of its
// own: "re-" before a verb reads 다시 (re-enable: 다시 활성화하다) and before a
// noun 재 (re-registration: 재 등록), "pre-" before a past participle 미리
// (pre-built: 미리 빌드된) and before a noun 사전 (pre-dependency: 사전 의존성),
// "co-" before a past participle 공동으로 (co-written: 공동으로 작성된),
// "multi-", "sub-", "co-" and "auto-" before a noun 다중, 하위, 공동 and 자동
// (multi-arch: 다중 아키텍처), and "non-", "inter-", "cross-", "self-", "semi-"
// and "anti-" before a noun 비, 상호, 교차, 자체, 반 and 반 (non-root: 비 루트,
// cross-compiler: 교차 컴파일러).  The prefix with its hyphen gets that reading
// and the span ends behind the hyphen, so that the word is read next as itself.
// 0 when the token is not such a word, else the number of readings appended or
// a negative status.
Status PrefixedWordReadings(const char* text, TokenSpan* span, ReadingList* list);

// A word joined by a hyphen to a word that says how something stands to it
// ("BSD-style", "Unix-like", "file-based", "POSIX-compatible",
// "Debian-specific", "SSL-enabled", "root-only", "site-wide",
// "security-related"), which no dictionary holds as a whole: an adjective over
// the whole token, the first word's Korean (a noun's, its computing sense
// first; a name's; a code token as it is written) before the suffix's
// (BSD 방식의, 유닉스 계열의, 파일 기반의, POSIX 호환, 데비안 고유의, SSL 지원,
// 루트 전용, 사이트 전체, 보안 관련).  A first word that the dictionaries hold
// only as another part of speech ("old-style": an adjective) is left to the
// reader of joined words.  0 when the token is not such a compound, else the
// number of readings appended or a negative status.
Status SuffixCompoundReadings(const char* text, TokenSpan* span, ReadingList* list);

// A noun with its plural left open, "(s)" or "(es)" right behind it, that no
// dictionary holds as it stands ("name(s)", "author(s)", "patch(es)"): the
// noun readings of the word before the bracket over the whole token, since
// Korean says the noun the same way for one or many.  0 when the token is not
// such a noun, else the number of readings appended or a negative status.
Status OpenPluralReadings(const char* text, TokenSpan* span, ReadingList* list);

#endif  // VELL_LEXICON_LOOKUP_CODE_TOKENS_H_
