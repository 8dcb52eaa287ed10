#!/usr/bin/env bash
# A user's trial of the word registration with the real programs: vorn and
# vellsrv on a private session bus under a virtual X server (Xvfb), driven by
# xdotool.  vorn opens "They frobnicated the data." with a writable user
# dictionary set; 사전 > 사전 등록 registers frobnicate as a verb, 조작하다;
# the sentence is translated.  The pictures of the filled dialog and of the
# translated document are saved in OUTPUT.
#   scripts/user-dictionary-trial.sh [build folder] [output folder]
set -uo pipefail
source "$(dirname "$0")/trial_profile.sh"
trial_profile user-dictionary-trial "${1:-}" "${2:-}"
cat >"$work/config/Orvane/Orvane EK.ini" <<INI
[SYSTEM]
DictDir=$build/data/dict
[DICT]
KIND0=1
PATH0=base
KIND1=2
PATH1=$work/mywords
KIND2=0
INI
printf 'They frobnicated the data.\n' >"$work/a.txt"
cat >"$work/user.sh" <<USER
shot() { xwd \$1 -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/\$2.png"; }
"$build/bin/vorn" "$work/a.txt" >"$work/vorn.log" 2>&1 &
echo \$! >"$work/vorn.pid"
sleep 8
# "Create the user dictionary?": yes, its default button.
ask=\$(xdotool search --onlyvisible --name "Orvane" | head -1)
xdotool windowactivate --sync \$ask 2>/dev/null; xdotool key Return; sleep 3
main=\$(xdotool search --onlyvisible --name "Orvane" | head -1)
xdotool windowactivate --sync \$main 2>/dev/null; xdotool windowfocus \$main; sleep 1
xdotool key --window \$main alt+d; sleep 1; xdotool key w; sleep 3
dialog=\$(xdotool search --onlyvisible --name "사전 등록" | head -1)
xdotool key --window \$dialog ctrl+a; xdotool type --window \$dialog "frobnicate"
xdotool key --window \$dialog Tab; sleep 0.5
xdotool type --window \$dialog "조작하다"; sleep 0.5
xdotool key --window \$dialog Tab; sleep 0.3; xdotool key --window \$dialog Down; sleep 1
shot "-id \$dialog" registration-dialog
xdotool key --window \$dialog alt+w; sleep 2
# The tool bar's 한 문장 번역 (its place in the window).
xdotool windowactivate --sync \$main 2>/dev/null
xdotool mousemove --window \$main 185 37 click 1; sleep 6
shot -root translated
kill \$(cat "$work/vorn.pid")
USER
run_trial 120 1024x768x24
echo "saved $out/registration-dialog.png and $out/translated.png"
