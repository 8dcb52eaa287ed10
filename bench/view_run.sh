#!/usr/bin/env bash
# Builds and runs bench/view_run_bench.cc (vorn's own CPU for a document run
# in the view) on a private session bus that starts the build's vellsrv by its
# name (ViewRun/Bus; ViewRun/Fake needs no server): bench/gui_bench.sh.
#
#   bench/view_run.sh [benchmark arguments]
#
# SERVER_CPU, CLIENT_CPU, BUS_CPU and BUILD as for bench/gui_bench.sh.
exec "$(dirname "$0")/gui_bench.sh" view_run_bench 1800 "$@"
