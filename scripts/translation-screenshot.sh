#!/usr/bin/env bash
# Starts vorn on a text under a virtual X server (Xvfb) with the real vellsrv
# on a private session bus, has it translate the whole document, and saves
# the screen: the English sentences beside their Korean.
#   scripts/translation-screenshot.sh [build folder] [picture]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-build/default}")
picture=$(realpath -m "${2:-$build/translation-screenshot.png}")
test_program="$build/client/app/integration/vorn_translate_bus_test"
[ -x "$test_program" ] || { echo "build $test_program first" >&2; exit 1; }
work=$(mktemp -d /tmp/translation-screenshot.XXXXXX)
trap 'rm -rf "$work"' EXIT
source "$top/server/integration/private_bus.sh"
mkdir -p "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
write_private_bus "$work" "$build/server/app/vellsrv" "$build/data/dict"
export VELL_TEST_WORK="$work" VELL_VORN="$build/bin/vorn" VELL_SCREENSHOT="$picture"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_DIRS="$work/etc"
export QT_QPA_PLATFORM=xcb
timeout -k 5 300 xvfb-run -a -s "-screen 0 1200x720x24" \
  dbus-run-session --config-file="$work/bus.conf" -- \
  "$test_program" --gtest_filter='TranslationScreenshot.*'
echo "saved $picture"
