#!/bin/sh
# The word coverage of the documentation installed under /usr/share/doc: every
# plain text file there is looked up (not translated) and the share of words
# without a dictionary reading is printed with the commonest of them.
#
#   tools/doc_coverage.sh [EVALUATE [DICT_FOLDER [DOC_FOLDER]]] [-- OPTIONS...]
#
# EVALUATE and DICT_FOLDER default to the default build's; DOC_FOLDER to
# /usr/share/doc.  OPTIONS go to evaluate (the default: --unknown 60).
#
# Plain text files: *.txt, README*, NEWS*, changelog* and copyright, as they
# stand or compressed with gzip (read through zcat into a temporary folder).
# Markup (HTML, Markdown), PDF and other formats are left out, and so is any
# file that holds a NUL byte.  A file that several packages install (the same bytes) counts once.
#
# What is a word (tools/evaluation/word_tokens.h): a run of letters of a
# piece of prose.  Not words, so neither counted nor missed: URLs, e-mail
# addresses, paths and file names (dot files too), code tokens (identifiers
# with "_" or inner capitals, calls, options, literals in backquotes), and any
# token that holds a digit (hexadecimal and version strings, package and
# licence names such as "librsvg2-common" or "BSD-3-clause").
#
# What the engine reads without the dictionary, so neither counted nor missed
# (tools/evaluation/engine_run.cc; engine/analysis/literal_lines.h):
#   - records that it passes through as they stand: a change log's bylines
#     (" -- Name <mail>  date", "2024-01-01  Name  <mail>",
#     "Signed-off-by: Name <mail>", "Name <mail>", "Name <mail> date"),
#     entry heads without an address ("2005-09-10 17:08 login",
#     "18 January 2023: Name"), credit lines ("*Name Name*"), the heads of a
#     short log ("Name Name (12):"), bug references ("(Closes: #123, #456)",
#     "LP: #12"), the heads of a Debian change log's entries ("sphinx
#     (3.2.1-2) unstable;"), git's merge notes ("(merge 1a2b3c4 topic later
#     to maint)"), commit labels at a line's head ("[ci skip]", "[glyf]",
#     "- [powerpc*]"),
#     the areas of entries that are no word ("gpg,gpgsm:") and the files
#     and functions of a GNU entry ("* src/http.c (gethttp):"); the engine
#     never looks them up;
#   - code inside prose, which it keeps as one noun with the particle of its
#     last sound: an expression that an operator joins ("f->size == len",
#     "len > 0", "x = y + 1"), a call with its arguments ("realloc(ios, X)")
#     and a preprocessor directive with its name ("#ifdef FOO"); a dash or a
#     comparison between plain words stays prose ("a - b", "x > y");
#   - the words of a nested unit (a quoted or bracketed piece) in the
#     sentence around it: the unit's own look-up counts them once.
# Counted and covered: a capitalised word that no dictionary holds, inside a
# sentence (not its first word), which the engine reads as a name: it passes
# through in Latin letters and takes the particle of its last sound.  The
# same word at the head of a sentence stays a word without a reading, unless
# it has capitals inside ("GVariant", "OAuth", "GCONTEXT") or Latin letters
# beyond ASCII ("Michał"), stands alone in its sentence or before a comma
# with no English ending ("Bristow", "(Onno, Lee Burton)"), follows an
# initial ("J.T. Conklin"), closes or opens a credit in brackets that a line
# broke ("Spieler]", "[Chr."), or opens a name with a nickname ("John (J5)
# Palmieri").  A word between
# emphasis marks ("*not*", "**only**", "_never_") is read as the word.  So
# are the words of a token that the engine reads as code by its shape
# (lexicon/lookup/code_tokens.h): a hyphenated package name with a part no
# dictionary holds ("libfoo-dev"), a path with one slash ("po/Makevars"), a
# library's name ("libtiff"), small letters with no vowel ("xft"), an acronym
# of two to six capitals ("JSON"), a component label before a colon
# ("iio:", "Xext:"), a list of alternatives in braces ("config.{guess,sub}",
# "{red,green,blue}"), a pattern with stars whose word no dictionary holds
# ("mips*", "*mandir"), a name whose parts two hyphens join
# ("submodule--helper:"); a code verb's past form ("malloc'd": malloc된); and
# a prefix before a hyphen that the engine says with
# a word of its own ("re-" of "re-enable": 다시, "non-" of "non-root": 비).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
evaluate=$root/build/default/tools/evaluate
dict=$root/build/default/data/dict
docs=/usr/share/doc
position=0
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  position=$((position + 1))
  case $position in
    1) evaluate=$1 ;;
    2) dict=$1 ;;
    3) docs=$1 ;;
    *) echo "doc_coverage: too many arguments (options for evaluate go after --)" >&2; exit 2 ;;
  esac
  shift
done
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- --unknown 60

if [ ! -x "$evaluate" ] || [ ! -d "$dict" ] || [ ! -d "$docs" ]; then
  echo "doc_coverage: no evaluate program at $evaluate, dictionary $dict or folder $docs" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/files"

# Every candidate, the uncompressed ones copied as they stand: one folder of
# numbered files, so that names with blanks or odd bytes pass safely.
n=0
find -L "$docs" -type f \( -iname '*.txt' -o -iname '*.txt.gz' -o -iname 'README*' \
  -o -iname 'NEWS*' -o -iname 'changelog*' -o -name copyright \) \
  ! -iname '*.html*' ! -iname '*.md' ! -iname '*.md.gz' ! -iname '*.pdf*' \
  ! -iname '*.bz2' ! -iname '*.xz' 2>/dev/null |
  sort | while IFS= read -r path; do
  n=$((n + 1))
  case "$path" in
    *.gz) zcat -- "$path" > "$work/files/$n" 2>/dev/null || rm -f "$work/files/$n" ;;
    *) cat -- "$path" > "$work/files/$n" ;;
  esac
done

# Text only, and each content once.
find "$work/files" -type f -size +0 -exec md5sum {} + | sort | awk '!seen[$1]++ { print $2 }' |
  xargs -r grep -LaP '\x00' > "$work/list" || true

echo "documentation: $(wc -l < "$work/list") plain text files under $docs"
# The temporary names hold no blank: the list fits one command line.
# shellcheck disable=SC2046
"$evaluate" "$dict" --lookup-only "$@" --text $(cat "$work/list")
