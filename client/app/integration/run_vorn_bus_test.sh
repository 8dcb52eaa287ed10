#!/usr/bin/env bash
# Runs the vorn bus test on a private session bus that starts vellsrv by its
# name, with vorn's settings, data and runtime folders under WORK_DIR and no
# screen (Qt's offscreen platform).
#
#   run_vorn_bus_test.sh VELLSRV VORN CLIENT WORK_DIR DICT_DIR
#
# Every wait is bounded: the whole run by a time-out; a server or a vorn left
# behind when the bus goes away is reported and ended.
set -uo pipefail
vellsrv=$1
vorn=$2
client=$3
work=$4
dict=$5

rm -rf "$work"
mkdir -p "$work/services" "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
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

export VELL_TEST_WORK="$work" VELL_VORN="$vorn" VELL_DICT="$dict"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_DIRS="$work/etc"
export QT_QPA_PLATFORM=offscreen
# The output goes to a file, never to a pipe that a program could hold open.
timeout -k 5 240 dbus-run-session --config-file="$work/bus.conf" -- "$client" \
  >"$work/run.log" 2>&1
status=$?

for name in server.pid vorn.pid; do
  pid=$(cat "$work/$name" 2>/dev/null || true)
  [ -n "$pid" ] || continue
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "${name%.pid} ($pid) did not end when its bus went away" >>"$work/run.log"
    kill -9 "$pid" 2>/dev/null
    status=1
  fi
done
cat "$work/run.log"
if grep -qE "AddressSanitizer|LeakSanitizer|runtime error:" "$work/run.log"; then
  echo "a sanitizer reported a fault"
  status=1
fi
[ $status -eq 124 ] && echo "the vorn bus test ran out of time"
exit $status
