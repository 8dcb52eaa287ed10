#!/usr/bin/env bash
# A user's trial of the word registration with the real programs: vorn and
# vellsrv on a private session bus under a virtual X server (Xvfb), driven by
# xdotool.  vorn opens "They frobnicated the data." with a writable user
# dictionary set; 사전 > 사전 등록 registers frobnicate as a verb, 조작하다;
# the sentence is translated.  The pictures of the filled dialog and of the
# translated document are saved in OUTPUT.
#   scripts/user-dictionary-trial.sh [build folder] [output folder]
set -uo pipefail
build="$(realpath "${1:-build/default}")"
out="$(realpath -m "${2:-$build/user-dictionary-trial}")"
for p in "$build/bin/vorn" "$build/server/app/vellsrv"; do
  [ -x "$p" ] || { echo "build $p first" >&2; exit 1; }
done
work="$out/work"
rm -rf "$out"
mkdir -p "$work/config/Orvane" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
source "$(dirname "$0")/../server/integration/private_bus.sh"
write_private_bus "$work" "$build/server/app/vellsrv" "$build/data/dict"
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
# "Create the user dictionary?": yes.
xdotool mousemove 383 196 click 1; sleep 3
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
xdotool windowactivate \$main 2>/dev/null; xdotool mousemove 143 87 click 1; sleep 6
shot -root translated
kill \$(cat "$work/vorn.pid")
USER
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
timeout -k 5 120 xvfb-run -a -s "-screen 0 1024x768x24" \
  dbus-run-session --config-file="$work/bus.conf" -- bash "$work/user.sh"
end_left_behind "$work" "$work/vorn.log" vorn
echo "saved $out/registration-dialog.png and $out/translated.png"
