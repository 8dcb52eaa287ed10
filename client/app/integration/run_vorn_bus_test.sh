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

source "$(dirname "$0")/../../../server/integration/private_bus.sh"
rm -rf "$work"
mkdir -p "$work/config" "$work/data" "$work/cache"
# The runtime folder holds the server's direct road, a Unix socket, whose
# whole path must stay within the 107 bytes a socket address takes: a folder
# deep in the build tree is too long, and vorn would quietly take the bus.
# WORK_DIR/runtime leads to it, for the tests that look into it.
runtime=$(mktemp -d /tmp/vorn-runtime.XXXXXX) || exit 1
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
ln -s "$runtime" "$work/runtime"
write_private_bus "$work" "$vellsrv" "$dict"

export VELL_TEST_WORK="$work" VELL_VORN="$vorn" VELL_DICT="$dict"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_DIRS="$work/etc"
export QT_QPA_PLATFORM=offscreen
# The output goes to a file, never to a pipe that a program could hold open.
timeout -k 5 240 dbus-run-session --config-file="$work/bus.conf" -- "$client" \
  >"$work/run.log" 2>&1
status=$?

end_left_behind "$work" "$work/run.log" server vorn || status=1
cat "$work/run.log"
report_sanitizer_faults "$work/run.log" || status=1
[ $status -eq 124 ] && echo "the vorn bus test ran out of time"
exit $status
