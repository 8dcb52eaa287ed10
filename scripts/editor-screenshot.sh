#!/usr/bin/env bash
# Draws the edit window with an English and Korean document on a virtual X
# server (Xvfb) and saves the picture, to see that both scripts are drawn.
#   scripts/editor-screenshot.sh [build folder] [picture]
set -euo pipefail
build="${1:-build/default}"
picture="${2:-$build/editor-screenshot.png}"
test_program="$build/client/editor/widget/client_editor_widget_tests"
[ -x "$test_program" ] || { echo "build $test_program first" >&2; exit 1; }
VELL_SCREENSHOT="$(realpath -m "$picture")" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1024x768x24" \
  "$test_program" --gtest_filter='NEditTest.TheEditFontDrawsHangulAndLatin'
echo "saved $picture"
