#!/usr/bin/env bash
# A user's trial of the help with the real programs: vorn and vellsrv on a
# private session bus under a virtual X server (Xvfb), a fresh profile, a
# 1600 x 1000 screen.  F1 and 도움말 > 도움말 목차 ask the desktop's opener
# for the guide; the opener here is a script that writes down the address
# it was given (OUTPUT/work/opened.txt), and Chromium headless draws the
# guide at that address as the browser would show it (OUTPUT/guide.png),
# beside the first window (OUTPUT/first-window.png).
#   scripts/help-trial.sh [build folder] [output folder]
set -uo pipefail
source "$(dirname "$0")/trial_profile.sh"
trial_profile help-trial "${1:-}" "${2:-}"
mkdir -p "$work/bin"
cat >"$work/config/Orvane/Orvane EK.ini" <<INI
[SYSTEM]
DictDir=$build/data/dict
INI
cat >"$work/bin/xdg-open" <<OPEN
#!/bin/sh
echo "\$@" >>"$work/opened.txt"
OPEN
chmod +x "$work/bin/xdg-open"
printf 'The cat sleeps on the bed. I love you.\n' >"$work/a.txt"
cat >"$work/user.sh" <<USER
shot() { xwd \$1 -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/\$2.png"; }
"$build/bin/vorn" "$work/a.txt" >"$work/vorn.log" 2>&1 &
echo \$! >"$work/vorn.pid"
sleep 8
shot -root first-window
main=\$(xdotool search --onlyvisible --name "Orvane" | head -1)
xdotool windowactivate --sync \$main 2>/dev/null; xdotool windowfocus \$main; sleep 1
xdotool key --window \$main F1; sleep 2
xdotool key --window \$main alt+h; sleep 1
xdotool key Return; sleep 2
kill \$(cat "$work/vorn.pid")
USER
run_trial 120 1600x1000x24
echo "opened:"; cat "$work/opened.txt"
# What the user's browser shows: the guide at the section opened first.
url=$(head -1 "$work/opened.txt")
timeout 60 chromium --headless --no-sandbox --disable-gpu --user-data-dir="$work/chromium" \
  --window-size=1000,900 --screenshot="$out/guide.png" "$url" >/dev/null 2>&1
echo "saved $out/first-window.png and $out/guide.png"
