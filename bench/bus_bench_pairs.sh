#!/usr/bin/env bash
# The 13-word TranslateSimple round trip against the engine's own time, in
# pairs (bench/bus_bench_pairs.cc), for one build or several taken in turns.
#
#   bench/bus_bench_pairs.sh BUILD_DIR [BUILD_DIR...]
#
# Each build is a Release build with the Qt programs and the benchmark:
#   cmake -S . -B build/bench-gui -G Ninja -DCMAKE_BUILD_TYPE=Release \
#     -DVELL_BENCH=ON -DVELL_TESTS=OFF -DVELL_GUI=ON
#   cmake --build build/bench-gui -j 3 --target bus_bench_pairs vellsrv
# ROUNDS (default 3) runs every build that many times, in turns (A B A B ...),
# each on a private session bus that starts that build's vellsrv.  The
# server, the benchmark, the engine's thread and the bus daemon are pinned to
# SERVER_CPU, CLIENT_CPU, ENGINE_CPU and BUS_CPU (defaults 5, 6, 4, 7).
# FILTER (a benchmark regex) picks the roads and pauses to run.
# REPLY_LOOK_US sets how long vorn's road looks for each answer before it
# sleeps (PeerRoad::SetReplyLook; 0: no look, as the road was before it).
#
# How to read it.  One line per benchmark, road and pause (/0 back to back,
# /2000 with 2 ms of sleep before each half):
#   ratio      the median over 600 pairs of (round trip / engine alone), where
#              each pair runs the engine in this process and then the same
#              sentence through vellsrv, one right after the other;
#   ratio_q1, ratio_q3  the quartiles of those ratios: half the pairs lie
#              between them;
#   engine_us, trip_us  the medians of the two times in microseconds;
#   server_cpu_us  vellsrv's CPU time per pair, all its threads: what one
#              call costs the server, to set beside engine_us (the engine's
#              own CPU for the sentence);
#   server_cpu_x  server_cpu_us over engine_us;
#   server_faults  vellsrv's page faults per pair.
# The ratio is the figure to compare: the two halves of a pair meet the same
# load.  On a machine whose other cores are busy with builds (a load over the
# number of cores) even the ratio moves from round to round, and the
# quartiles spread far apart: a figure is then only worth what its spread
# says.  Compare builds by their ratios in the same run, round by round, never
# by times from different runs.
# Keep ENGINE_CPU off the server's core (the client's core is right: its
# thread only waits while the engine half runs), so that the two halves of a
# pair do not take turns on one core.  On a machine whose engine_us moves
# from round to round, the rounds with the lowest engine_us are the ones the
# load left alone.
# The round trip is within 1.5 times the engine when the ratio is under 1.5.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || {
  sed -n '2,/^set/p' "$0" | sed '$d' >&2
  exit 2
}
rounds=${ROUNDS:-3}
export SERVER_CPU=${SERVER_CPU:-5} CLIENT_CPU=${CLIENT_CPU:-6}
export ENGINE_CPU=${ENGINE_CPU:-4} BUS_CPU=${BUS_CPU:-7} BENCH=bus_bench_pairs
for ((round = 1; round <= rounds; ++round)); do
  for build in "$@"; do
    echo "== round $round: $build"
    bench/bus_bench.sh "$build" --benchmark_filter="${FILTER:-.}" 2>&1 |
      grep -E '^BM_' | sed -E 's#/iterations:[0-9]+/manual_time##' |
      awk '{ printf "%-32s", $1; for (i = 6; i <= NF; ++i) printf " %s", $i; print "" }'
  done
done
