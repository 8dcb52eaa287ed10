#!/usr/bin/env bash
# Builds, installs into ./install and starts the translation server vellsrv
# with its window.
#
# The server takes the bus name VavOvaZA.Document.k on the session bus, where
# clients (gdbus, vellsrv-translate, vorn) find it.  With no session bus, a
# private one is started for it, on which the bus can also start the server
# by its name from install/share/dbus-1/services; its address is printed for
# other shells.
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

if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] ||
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetId >/dev/null 2>&1; then
  exec "$root/install/bin/vellsrv" "$@"
fi

echo "No session bus: starting a private one for vellsrv." >&2
exec dbus-run-session -- bash -c '
  echo "export DBUS_SESSION_BUS_ADDRESS=\"$DBUS_SESSION_BUS_ADDRESS\"  # for other shells" >&2
  exec "$0" "$@"' "$root/install/bin/vellsrv" "$@"
