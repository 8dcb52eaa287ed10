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
expected="나는 당신을 사랑한다."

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
