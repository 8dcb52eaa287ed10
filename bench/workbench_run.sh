#!/usr/bin/env bash
# Builds and runs bench/workbench_run_bench.cc (the document run and the page
# road through vorn's side against the engine alone) on a private session bus
# that starts the build's vellsrv by its name: bench/gui_bench.sh.
#
#   bench/workbench_run.sh [benchmark arguments]
#
# SERVER_CPU, CLIENT_CPU, BUS_CPU and BUILD as for bench/gui_bench.sh.
exec "$(dirname "$0")/gui_bench.sh" workbench_run_bench 1200 "$@"
