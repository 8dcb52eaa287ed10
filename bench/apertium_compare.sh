#!/usr/bin/env bash
# Words per CPU-second of the whole engine and of Apertium's English-Spanish
# pipeline (Debian packages apertium, apertium-eng-spa) on the same text in
# the same run, and their ratio.
#
#   bench/apertium_compare.sh [BUILD_DIR]      (default: build/bench)
#
# VELL_COMPARE_RUNS=N runs each side N times and keeps each side's best run,
# for a machine that other work keeps busy (default 1).
#
# The text is the licence texts of /usr/share/common-licenses (regular files,
# sorted) repeated eight times.  The engine's figure comes from
# engine_bench (Release preset "bench"); Apertium's from the user and system
# CPU time of "apertium eng-spa" over the same file.  Words are counted by
# "wc -w" for both.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
engine_bench="$build/bench/engine_bench"
[ -x "$engine_bench" ] || { echo "no $engine_bench: cmake --preset bench && cmake --build --preset bench" >&2; exit 2; }
command -v apertium >/dev/null || { echo "apertium is not installed (scripts/install-deps.sh)" >&2; exit 2; }

text=$(mktemp)
times=$(mktemp)
trap 'rm -f "$text" "$times"' EXIT
once=$(find /usr/share/common-licenses -maxdepth 1 -type f | sort)
for _ in 1 2 3 4 5 6 7 8; do
  for f in $once; do cat "$f"; printf '\n\n'; done
done > "$text"
words=$(wc -w < "$text")

runs=${VELL_COMPARE_RUNS:-1}
engine_rate=0
apertium_rate=0
for _ in $(seq "$runs"); do
  rate=$(VELL_BENCH_TEXT="$text" "$engine_bench" \
    --benchmark_filter=BM_EngineOverLicenceTexts --benchmark_format=json 2>/dev/null |
    python3 -c 'import json,sys; print("%.0f" % json.load(sys.stdin)["benchmarks"][0]["words_per_cpu_second"])')
  engine_rate=$(python3 -c "print(max($engine_rate, $rate))")

  /usr/bin/time -f '%U %S' -o "$times" apertium eng-spa < "$text" > /dev/null
  read -r u s < "$times"
  rate=$(python3 -c "print('%.0f' % ($words / max($u + $s, 1e-9)))")
  if python3 -c "import sys; sys.exit(0 if $rate > $apertium_rate else 1)"; then
    apertium_rate=$rate
    user=$u
    sys=$s
  fi
done
ratio=$(python3 -c "print('%.2f' % ($engine_rate / max($apertium_rate, 1)))")

echo "text: licence texts x8, $words words (best of $runs runs each)"
echo "engine:   $engine_rate words per CPU-second"
echo "apertium: $apertium_rate words per CPU-second (eng-spa, $user s user + $sys s system)"
echo "ratio engine/apertium: $ratio"
