# Sourced by the user trials (scripts/*-trial.sh): a fresh profile of a new
# user with the real vellsrv on a private session bus, and the run of the
# trial's user script under a virtual X server (Xvfb).

source "$(dirname "${BASH_SOURCE[0]}")/../server/integration/private_bus.sh"

# trial_profile NAME [BUILD] [OUTPUT] [PROGRAM...]: sets build, out and work
# (OUTPUT/work, made afresh with the profile's folders config/Orvane, data,
# cache and runtime) and writes the private bus of the build's vellsrv and
# dictionary; exits when vorn, vellsrv, a PROGRAM named or a tool of the
# trial is missing.
trial_profile() {
  local name=$1 program
  build="$(realpath "${2:-build/default}")"
  out="$(realpath -m "${3:-$build/$name}")"
  shift $(($# < 3 ? $# : 3))
  for program in "$build/bin/vorn" "$build/server/app/vellsrv" "$@"; do
    [ -x "$program" ] || { echo "missing $program (build it first)" >&2; exit 1; }
  done
  # The pictures are taken with xwd and converted with netpbm.
  for program in xvfb-run xdotool xwd xwdtopnm pnmtopng; do
    command -v "$program" >/dev/null ||
      { echo "missing $program (apt install xvfb xdotool x11-apps netpbm)" >&2; exit 1; }
  done
  work="$out/work"
  rm -rf "$out"
  mkdir -p "$work/config/Orvane" "$work/data" "$work/cache" "$work/runtime"
  chmod 700 "$work/runtime"
  write_private_bus "$work" "$build/server/app/vellsrv" "$build/data/dict"
}

# run_trial SECONDS SCREEN: runs WORK/user.sh on the private bus under Xvfb
# (SCREEN as "1024x768x24") with the profile's folders, at most SECONDS;
# then ends a vorn that its bus's end left behind (WORK/vorn.pid).
run_trial() {
  (
    export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work" \
      XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
    [ -d "$work/bin" ] && export PATH="$work/bin:$PATH"
    timeout -k 5 "$1" xvfb-run -a -s "-screen 0 $2" \
      dbus-run-session --config-file="$work/bus.conf" -- bash "$work/user.sh"
  )
  end_left_behind "$work" "$work/vorn.log" vorn
}
