# Sourced by the bus tests: a private session bus of their own.
#
#   write_private_bus WORK_DIR VELLSRV DICT_DIR
#
# writes WORK_DIR/bus.conf, the configuration of a session bus that listens
# in /tmp, lets every connection own names and see every message, and starts
# the server by its name from WORK_DIR/services, where the service file names
# VELLSRV --automation on DICT_DIR.  Nothing outside WORK_DIR is written.
write_private_bus() {
  local work=$1 vellsrv=$2 dict=$3
  mkdir -p "$work/services"
  cat >"$work/services/VavOvaZA.Document.k.service" <<SERVICE
[D-BUS Service]
Name=VavOvaZA.Document.k
Exec=$vellsrv --automation --dict-dir $dict
SERVICE
  cat >"$work/bus.conf" <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$work/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG
}

# Waits a few seconds for each process whose id WORK_DIR/NAME.pid holds to
# end now that its bus is gone; one that does not is reported to LOG, killed,
# and makes the function fail.
end_left_behind() {
  local work=$1 log=$2 failed=0 name pid
  shift 2
  for name in "$@"; do
    pid=$(cat "$work/$name.pid" 2>/dev/null || true)
    [ -n "$pid" ] || continue
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "$name ($pid) did not end when its bus went away" >>"$log"
      kill -9 "$pid" 2>/dev/null
      failed=1
    fi
  done
  return $failed
}

# Fails when LOG holds a sanitizer's report, and then prints the reports'
# first lines again after the whole log, where a shortened CI log still
# shows them.
report_sanitizer_faults() {
  local log=$1
  grep -qE "AddressSanitizer|LeakSanitizer|runtime error:|ThreadSanitizer" "$log" || return 0
  echo "a sanitizer reported a fault:"
  grep -m 4 -A 30 -E "ERROR: (Address|Leak|Thread)Sanitizer|WARNING: ThreadSanitizer|runtime error:" \
    "$log" | head -n 120
  return 1
}
