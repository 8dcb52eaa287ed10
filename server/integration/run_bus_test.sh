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

source "$(dirname "$0")/private_bus.sh"
rm -rf "$work"
write_private_bus "$work" "$vellsrv" "$dict"

# The server's direct road is a socket in the runtime folder: this run's own.
# The socket's whole path must stay within the 107 bytes a socket address
# takes, and a folder deep in the build tree can be too long (the client would
# quietly take the bus), so the folder is a short one under /tmp that
# WORK_DIR/runtime leads to.
runtime=$(mktemp -d /tmp/vellsrv-runtime.XXXXXX) || exit 1
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
ln -s "$runtime" "$work/runtime"
# The server starts with the soft limit on descriptors that most sessions
# give (1024) and raises it itself; the flood test relies on that.
hard=$(ulimit -Hn)
if [ "$hard" = unlimited ] || [ "$hard" -ge 1024 ]; then ulimit -Sn 1024; fi
# The output goes to a file, never to a pipe that the server could hold open.
export VELL_TEST_WORK="$work" VELL_VELLSRV="$vellsrv" XDG_RUNTIME_DIR="$runtime"
timeout -k 5 150 dbus-run-session --config-file="$work/bus.conf" -- "$client" "$@" \
  >"$work/run.log" 2>&1
status=$?

end_left_behind "$work" "$work/run.log" server || status=1
cat "$work/run.log"
report_sanitizer_faults "$work/run.log" || status=1
[ $status -eq 124 ] && echo "the bus test ran out of time"
exit $status
