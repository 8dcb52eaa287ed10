#!/bin/sh
# tools/doc_coverage.sh over a small documentation folder made here: a plain
# text file, the same file installed twice, a gzip one, a file holding a NUL
# byte and a Markdown file.  The plain ones count once each; the words of the
# binary and Markdown files and the non-words of the text are not counted.
#
#   doc_coverage_test.sh EVALUATE DICT_FOLDER
set -eu
evaluate=$1
dict=$2
here=$(cd "$(dirname "$0")" && pwd)
docs=$(mktemp -d)
trap 'rm -rf "$docs"' EXIT INT TERM
mkdir -p "$docs/one" "$docs/two" "$docs/three"
printf 'The program reads the file.\nSee https://example.org/zzqx for more.\n' > "$docs/one/README"
cp "$docs/one/README" "$docs/two/README"
printf 'The manual explains the qazvorp option.\n' | gzip > "$docs/three/changelog.gz"
printf 'Binary\000 data with xxqzz words.\n' > "$docs/three/NEWS"
printf 'Markdown with zzmark words.\n' > "$docs/three/README.md"
out=$("$here/../doc_coverage.sh" "$evaluate" "$dict" "$docs" -- --unknown 10)
printf '%s\n' "$out"
fail() { echo "doc_coverage_test: $1" >&2; exit 1; }
printf '%s\n' "$out" | grep -q '^documentation: 2 plain text files' || fail "not two files"
# README: 5 + 3 words (the URL is not one); changelog: 6 words, qazvorp unknown.
printf '%s\n' "$out" | grep -q 'words without a dictionary reading: .*(1 of 14)' ||
  fail "not 1 of 14 words"
printf '%s\n' "$out" | grep -q ' 1 qazvorp$' || fail "qazvorp not listed"
if printf '%s\n' "$out" | grep -q 'xxqzz\|zzmark\|zzqx'; then fail "a left-out word counted"; fi
echo "doc_coverage_test: held"
