#!/bin/sh
# tools/scowl_coverage.py over two small word lists made here: forms with a
# reading, made-up words without one, a form with an apostrophe (left out),
# an accented form (counted under its plain letter) and a function word that
# passes through alone; by letter; and a floor that holds and one that fails.
#
#   scowl_coverage_test.sh EVALUATE DICT_FOLDER
set -eu
evaluate=$1
dict=$2
here=$(cd "$(dirname "$0")" && pwd)
tool="$here/../scowl_coverage.py"
scowl=$(mktemp -d)
trap 'rm -rf "$scowl"' EXIT INT TERM
printf "house\nwalked\nthe\nzavoquen\ncat's\nbelorfim\n\303\251clavorin\n" > "$scowl/english-words.10"
printf 'table\nmountains\nquiberon\n' > "$scowl/english-words.20"
fail() { echo "scowl_coverage_test: $1" >&2; exit 1; }
coverage() { python3 "$tool" --evaluate "$evaluate" --dict "$dict" --scowl "$scowl" --sizes 10,20 "$@"; }

out=$(coverage --list --alone)
printf '%s\n' "$out"
# Six forms of size 10 (cat's is left out), three of them made up.
printf '%s\n' "$out" | grep -q '^  size 10: 50.00 % without a dictionary reading (3 of 6)$' ||
  fail "size 10 is not 3 of 6"
printf '%s\n' "$out" | grep -q '^  size 20: 33.33 % without a dictionary reading (1 of 3)$' ||
  fail "size 20 is not 1 of 3"
printf '%s\n' "$out" | grep -q '^  sizes 10 and 20: 44.44 % without a dictionary reading (4 of 9)$' ||
  fail "sizes 10 and 20 are not 4 of 9"
for word in "10 zavoquen" "10 belorfim" "20 quiberon"; do
  printf '%s\n' "$out" | grep -q "^missing $word\$" || fail "$word not listed"
done
if printf '%s\n' "$out" | grep -q "^missing.* \\(house\\|walked\\|mountains\\|cat\\)"; then
  fail "a form with a reading, or one with an apostrophe, listed"
fi
# Alone, "the" gives no Korean; it is a function word, counted apart.  The
# accented form is not CP949 text and is left out of the translations.
printf '%s\n' "$out" | grep -q 'translated alone: 60.00 % give no Korean (3 of 5); without the function words that pass through alone (the): 40.00 % (2)' ||
  fail "the is not counted apart"

# Letters a-e: belorfim and the accented form of size 10, nothing of size 20.
out=$(coverage --letters a-e --list)
printf '%s\n' "$out"
printf '%s\n' "$out" | grep -q '^  size 10: 100.00 % without a dictionary reading (2 of 2)$' ||
  fail "letters a-e of size 10 are not 2 of 2"
printf '%s\n' "$out" | grep -q '^missing 10 zavoquen$' && fail "zavoquen is not of a-e"

# Floors: size 10's share with a reading is 50 %, size 20's 66.67 %.
printf 'scowl-10 50\nscowl-20 66\n' > "$scowl/floor.txt"
coverage --floor "$scowl/floor.txt" > /dev/null || fail "floors that hold failed"
printf 'scowl-10 50\nscowl-20 70\n' > "$scowl/floor.txt"
if out=$(coverage --floor "$scowl/floor.txt"); then fail "a floor above the share held"; fi
printf '%s\n' "$out" | grep -q 'floor: scowl-20 66.67 is below its floor 70.00' ||
  fail "the failed floor is not named"
printf 'scowl-10 50\n' > "$scowl/floor.txt"
if coverage --floor "$scowl/floor.txt" > /dev/null; then fail "a size without a floor held"; fi
echo "scowl_coverage_test: held"
