#!/usr/bin/env bash
# Runs a client on a private session bus that starts vellsrv by its name.
#
#   run_bus_test.sh VELLSRV CLIENT WORK_DIR DICT_DIR [CLIENT ARGUMENTS...]
#
# The bus finds the server through a service file of its own that names the
# built program; nothing outside WORK_DIR is read or written.  Every wait is
# bounded: the whole run by a time-out, and the server, which must end when its
# bus goes away, by a few seconds more.
set -uo pipefail
vellsrv=$1
client=$2
work=$3
dict=$4
shift 4

rm -rf "$work"
mkdir -p "$work/services"
cat >"$work/services/VavOvaZA.Document.k.service" <<SERVICE
[D-BUS Service]
Name=VavOvaZA.Document.k
Exec=$vellsrv --automation --dict-dir $dict
SERVICE
cat >"$work/bus.conf" <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$work/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG

# The output goes to a file, never to a pipe that the server could hold open.
export VELL_TEST_WORK="$work" VELL_VELLSRV="$vellsrv"
timeout -k 5 150 dbus-run-session --config-file="$work/bus.conf" -- "$client" "$@" \
  >"$work/run.log" 2>&1
status=$?

pid=$(cat "$work/server.pid" 2>/dev/null || true)
if [ -n "$pid" ]; then
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "vellsrv ($pid) did not end when its bus went away" >>"$work/run.log"
    kill -9 "$pid" 2>/dev/null
    status=1
  fi
fi
cat "$work/run.log"
if grep -qE "AddressSanitizer|LeakSanitizer|runtime error:|ThreadSanitizer" "$work/run.log"; then
  echo "a sanitizer reported a fault"
  status=1
fi
[ $status -eq 124 ] && echo "the bus test ran out of time"
exit $status
