#!/usr/bin/env bash
# Draws every page of the setup sheet on a virtual X server (Xvfb) and saves
# one picture per page, setup-0.png (번역) to setup-5.png (고도 설정).
#   scripts/setup-screenshot.sh [build folder] [picture folder]
set -euo pipefail
build="${1:-build/default}"
folder="${2:-$build/setup-screenshots}"
test_program="$build/client/app/setup/vorn_setup_tests"
[ -x "$test_program" ] || { echo "build $test_program first" >&2; exit 1; }
mkdir -p "$folder"
VELL_SCREENSHOT_DIR="$(realpath -m "$folder")" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1024x768x24" \
  "$test_program" --gtest_filter='SetupSheetTest.EveryPageOnTheScreen'
echo "saved $folder/setup-*.png"
