#!/usr/bin/env bash
# Draws the dictionary browser showing "run" from the built English-Korean
# dictionary on a virtual X server (Xvfb) and saves the picture.
#   scripts/dictionary-screenshot.sh [build folder] [picture]
set -euo pipefail
build="${1:-build/default}"
picture="${2:-$build/dictionary-screenshot.png}"
test_program="$build/client/dictionary/dialogs/client_dictionary_dialog_tests"
[ -x "$test_program" ] || { echo "build $test_program first" >&2; exit 1; }
VELL_SCREENSHOT="$(realpath -m "$picture")" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1024x768x24" \
  "$test_program" --gtest_filter='BrowseDlgTest.FindsRunWithItsSensesAndStepsToTheWordsAroundIt'
echo "saved $picture"
