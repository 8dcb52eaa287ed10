#!/usr/bin/env bash
# Starts vorn on a text under a virtual X server (Xvfb) with the real vellsrv
# on a private session bus, has it translate the whole document, and saves
# the screen: the English sentences beside their Korean.  With a second
# picture named, it also has a user (xdotool's keys) open the list of a
# word's equivalents over a translated document, and saves that screen.
#   scripts/translation-screenshot.sh [build folder] [picture] [list picture]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-build/default}")
picture=$(realpath -m "${2:-$build/translation-screenshot.png}")
list_picture=${3:+$(realpath -m "$3")}
test_program="$build/client/app/integration/vorn_translate_bus_test"
[ -x "$test_program" ] || { echo "build $test_program first" >&2; exit 1; }
work=$(mktemp -d /tmp/translation-screenshot.XXXXXX)
trap 'rm -rf "$work"' EXIT
source "$top/server/integration/private_bus.sh"
mkdir -p "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
write_private_bus "$work" "$build/server/app/vellsrv" "$build/data/dict"
export VELL_TEST_WORK="$work" VELL_VORN="$build/bin/vorn" VELL_SCREENSHOT="$picture"
export VELL_LIST_SCREENSHOT="$list_picture"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_DIRS="$work/etc"
export QT_QPA_PLATFORM=xcb
timeout -k 5 300 xvfb-run -a -s "-screen 0 1200x720x24" \
  dbus-run-session --config-file="$work/bus.conf" -- \
  "$test_program" --gtest_filter='TranslationScreenshot.*'
echo "saved $picture"
[ -z "$list_picture" ] || echo "saved $list_picture"
