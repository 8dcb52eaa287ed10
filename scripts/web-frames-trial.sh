#!/usr/bin/env bash
# A user's trial of web translation against a hostile frameset: vorn and
# vellsrv on a private session bus under a virtual X server, Chromium as
# vorn's browser, a page served on 127.0.0.1 whose frameset names a frame of
# its own, /etc/passwd, /dev/zero and a FIFO; its own frame holds an inline
# frame of /etc/passwd, an image and a background of local files (one
# disguised by a character reference) and an image of its own given by a relative address,
# which the translated copy (a local file) must still take from the server.  The user opens the page in the
# browser and presses 웹 > 페이지 번역 (xdotool's keys); the pictures of the
# English and the translated page are saved in OUTPUT, and the cache is
# searched for the password file's text and for local addresses.
#   scripts/web-frames-trial.sh [build folder] [output folder]
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/trial_profile.sh"
trial_profile web-frames-trial "${1:-}" "${2:-}" /usr/bin/chromium
mkdir -p "$work/site"
mkfifo "$work/fifo"
cat >"$work/chromium.sh" <<SH
#!/bin/sh
exec /usr/bin/chromium --no-sandbox --window-size=1000,700 --window-position=0,0 "\$@"
SH
chmod +x "$work/chromium.sh"
cat >"$work/config/Orvane/Orvane EK.ini" <<INI
[SYSTEM]
DictDir=$build/data/dict
[BROWSER]
TYPE=0
NSPATH=$work/chromium.sh
NewBrws=0
INI
cat >"$work/site/index.html" <<HTML
<html><head><title>Frames</title></head>
<frameset rows="55%,15%,15%,15%">
<frame src="left.html">
<frame src="file:///etc/passwd">
<frame src="file:///dev/zero">
<frame src="file://$work/fifo">
</frameset></html>
HTML
cat >"$work/site/left.html" <<HTML
<html><body><h1>My Garden</h1><p>I love you. The boy reads a book.</p>
<img src="garden.png" alt="garden"> <img src="file:///usr/share/pixmaps/debian-logo.png" alt="local">
<img src='fi&#x6c;e:///usr/share/pixmaps/chromium.png' alt=disguised>
<iframe src=file:///etc/passwd width=500 height=60></iframe>
<div style="width:200px;height:60px;border:1px solid;background:url('file:///usr/share/pixmaps/debian-logo.png')">local background</div>
</body></html>
HTML
convert -size 120x40 xc:green "$work/site/garden.png"
(cd "$work/site" && exec python3 -m http.server 8765 --bind 127.0.0.1 >"$work/http.log" 2>&1) &
http_pid=$!
cat >"$work/user.sh" <<USER
shot() { xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/\$1.png"; }
"$build/bin/vorn" >"$work/vorn.log" 2>&1 &
echo \$! >"$work/vorn.pid"
sleep 10
main=\$(xdotool search --onlyvisible --name "Orvane" | head -1)
echo "main=\$main"
xdotool windowactivate --sync \$main 2>/dev/null; xdotool windowfocus \$main; sleep 1
# 웹 > 페이지 번역: the first press starts the browser.
xdotool key --window \$main alt+w; sleep 1; xdotool key p; sleep 12
shot browser-started
# vorn's word on what to do next (open a page, then 페이지 번역 again): OK.
for w in \$(xdotool search --onlyvisible --name "Orvane"); do
  [ "\$w" = "\$main" ] || { xdotool windowactivate --sync \$w 2>/dev/null; xdotool key Return; }
done; sleep 1
chrome=\$(xdotool search --onlyvisible --class chromium | tail -1)
echo "chrome=\$chrome"
xdotool windowactivate --sync \$chrome 2>/dev/null; sleep 1
xdotool key --window \$chrome ctrl+l; sleep 0.5
xdotool type --delay 20 "http://127.0.0.1:8765/index.html"; xdotool key Return; sleep 5
shot english
xdotool windowactivate --sync \$main 2>/dev/null; xdotool windowfocus \$main; sleep 1
xdotool key --window \$main alt+w; sleep 1; xdotool key p; sleep 25
shot translated
ps -o rss=,stat= -p \$(cat "$work/vorn.pid") >"$work/vorn.ps"
kill \$(cat "$work/vorn.pid"); sleep 5
USER
run_trial 200 1280x800x24
kill $http_pid
echo "cache:"; ls -la "$work/cache/Orvane/Orvane EK" 2>/dev/null || find "$work/cache" -type f
grep -l "root:" -r "$work/cache" && echo "PASSWD LEAKED" || echo "no passwd text in the cache"
echo "local addresses loaded by the cached pages (none but the translated frames):"
grep -o -i -E '(src|href|data)="[^"]*"' -r "$work/cache" | grep -i -v -E '"(https?:|about:blank)' || true
cat "$work/vorn.ps"; cat "$work/http.log"
