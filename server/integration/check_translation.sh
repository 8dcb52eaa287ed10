#!/usr/bin/env bash
# Run by run_bus_test.sh inside a private session bus: vellsrv-translate, the
# command-line client, translates a sentence through the server that the bus
# starts by its name, and prints Korean.
#
#   check_translation.sh VELLSRV_TRANSLATE
#
# VELL_TEST_WORK names the work folder; the server's process id is written to
# server.pid there so that run_bus_test.sh can wait for the server's end.
set -uo pipefail
translate=$1
english="I love you."
expected="나는 너를 사랑한다."

got=$(timeout 60 "$translate" "$english")
status=$?
pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:VavOvaZA.Document.k 2>/dev/null |
      awk '/uint32/ {print $2}')
[ -n "$pid" ] && echo "$pid" >"$VELL_TEST_WORK/server.pid"
if [ $status -ne 0 ]; then
  echo "vellsrv-translate failed ($status)"
  exit 1
fi
echo "$english -> $got"
if [ "$got" != "$expected" ]; then
  echo "expected: $expected"
  exit 1
fi
# After "--" every argument is text, one that starts with "-" too.
got=$(timeout 60 "$translate" -- "$english")
if [ "$got" != "$expected" ]; then
  echo "after --: $got, expected: $expected"
  exit 1
fi

# Text with characters CP949 lacks is folded, not refused: accents dropped,
# curly apostrophes read as ASCII ones, one sentence kept whole.
fail=0
check() {  # TEXT WANTED-SUBSTRING
  local out
  out=$(timeout 60 "$translate" "$1") || { echo "$1: vellsrv-translate failed"; fail=1; return; }
  echo "$1 -> $out"
  case "$out" in *"$2"*) ;; *) echo "expected it to hold: $2"; fail=1 ;; esac
}
check "Café" "카페"
check "The café opens at nine." "카페는 아홉 시에"
check "He left — quickly." "빨리"
# The text goes as prose, as the workbench sends a document's sentences: a
# program message is read as one (not as a heading); --title still sends a
# title, which the message form does not take.
check "Nothing to do." "할 것이 없다."
titled=$(timeout 60 "$translate" --title "Nothing to do.") || { echo "--title failed"; fail=1; }
echo "--title Nothing to do. -> $titled"
case "$titled" in "" | *"할 것이 없다."*) echo "expected a title's reading"; fail=1 ;; esac
plain=$(timeout 60 "$translate" "I'm fine.")
curly=$(timeout 60 "$translate" "I’m fine.")
echo "I’m fine. -> $curly"
if [ "$curly" != "$plain" ] || [ -z "$curly" ]; then
  echo "expected the same as for I'm fine.: $plain"
  fail=1
fi
exit $fail
