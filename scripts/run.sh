#!/usr/bin/env bash
# Builds, installs into ./install and starts the workbench vorn, which shows
# its opening screen and has the session bus start the translation server
# vellsrv by its name.
#
#   scripts/run.sh [ARGS...]           vorn, with its arguments
#   scripts/run.sh --server [ARGS...]  the server alone, with its window
#
# The server takes the bus name VavOvaZA.Document.k on the session bus, where
# clients (gdbus, vellsrv-translate, vorn) find it.  With no session bus, a
# private one is started, on which the bus starts the server by its name from
# install/share/dbus-1/services; its address is printed for other shells.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-$(nproc)}

cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
cmake --install build/default --prefix "$root/install" >/dev/null

# The bus finds the service file of the server in <dir>/dbus-1/services of
# each folder in XDG_DATA_DIRS.
export XDG_DATA_DIRS="$root/install/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
export PATH="$root/install/bin:$PATH"

program="$root/install/bin/vorn"
if [ "${1:-}" = "--server" ]; then
  program="$root/install/bin/vellsrv"
  shift
fi

if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] ||
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetId >/dev/null 2>&1; then
  exec "$program" "$@"
fi

echo "No session bus: starting a private one." >&2
exec dbus-run-session -- bash -c '
  echo "export DBUS_SESSION_BUS_ADDRESS=\"$DBUS_SESSION_BUS_ADDRESS\"  # for other shells" >&2
  exec "$0" "$@"' "$program" "$@"
