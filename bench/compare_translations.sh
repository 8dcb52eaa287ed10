#!/usr/bin/env bash
# Shows that a change leaves the translations as they were: the translation
# of every sentence of the three development sets and of the licence texts of
# /usr/share/common-licenses by two builds, compared line by line.
#
#   bench/compare_translations.sh BEFORE_BUILD AFTER_BUILD
#
# Each build directory is a bench build (cmake --preset bench) with the target
# translation_dump built; BEFORE_BUILD is usually a build of main.  Prints the
# differing lines, if any, and exits 1 when there are some.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 2 ] || { echo "usage: $0 BEFORE_BUILD AFTER_BUILD" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
licences=$(find /usr/share/common-licenses -maxdepth 1 -type f | sort)
status=0
for side in before after; do
  build=$1
  [ "$side" = after ] && build=$2
  dump="$build/bench/translation_dump"
  [ -x "$dump" ] || { echo "no $dump" >&2; exit 2; }
  "$dump" "$build/data/dict" --dev data/testset/dev.tsv >"$work/dev-$side"
  "$dump" "$build/data/dict" --dev data/testset/tech.tsv >"$work/tech-$side"
  "$dump" "$build/data/dict" --dev data/testset/docs.tsv >"$work/docs-$side"
  # shellcheck disable=SC2086
  "$dump" "$build/data/dict" --text $licences >"$work/licences-$side"
done
for set in dev tech docs licences; do
  lines=$(wc -l <"$work/$set-after")
  if diff "$work/$set-before" "$work/$set-after" >"$work/$set-diff"; then
    echo "$set: $lines translations, all the same"
  else
    echo "$set: $(grep -c '^>' "$work/$set-diff" || true) of $lines translations differ:"
    cat "$work/$set-diff"
    status=1
  fi
done
exit $status
