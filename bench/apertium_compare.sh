#!/usr/bin/env bash
# Words per CPU-second of the whole engine and of Apertium's English-Spanish
# pipeline (Debian packages apertium, apertium-eng-spa) on the same text in
# the same run, and their ratio.
#
#   bench/apertium_compare.sh [BUILD_DIR...]      (default: build/bench)
#
# With several build directories (a build of main and one of a change, say)
# every round runs each build's engine and then Apertium, so that all the
# figures are taken while the machine is as busy; each build gets its ratio.
# VELL_COMPARE_RUNS=N makes N rounds and keeps each side's best run, for a
# machine that other work keeps busy (default 1).
#
# The text is the licence texts of /usr/share/common-licenses (regular files,
# sorted) repeated eight times.  The engine's figure comes from
# engine_bench (Release preset "bench"); Apertium's from the user and system
# CPU time of "apertium eng-spa" over the same file.  Words are counted by
# "wc -w" for both.
set -euo pipefail
cd "$(dirname "$0")/.."
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(build/bench)
for build in "${builds[@]}"; do
  [ -x "$build/bench/engine_bench" ] || { echo "no $build/bench/engine_bench: cmake --preset bench && cmake --build --preset bench" >&2; exit 2; }
done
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
declare -A engine_rate
for build in "${builds[@]}"; do engine_rate[$build]=0; done
apertium_rate=0
for _ in $(seq "$runs"); do
  for build in "${builds[@]}"; do
    rate=$(VELL_BENCH_TEXT="$text" "$build/bench/engine_bench" \
      --benchmark_filter=BM_EngineOverLicenceTexts --benchmark_format=json 2>/dev/null |
      python3 -c 'import json,sys; print("%.0f" % json.load(sys.stdin)["benchmarks"][0]["words_per_cpu_second"])')
    engine_rate[$build]=$(python3 -c "print(max(${engine_rate[$build]}, $rate))")
  done

  /usr/bin/time -f '%U %S' -o "$times" apertium eng-spa < "$text" > /dev/null
  read -r u s < "$times"
  rate=$(python3 -c "print('%.0f' % ($words / max($u + $s, 1e-9)))")
  if python3 -c "import sys; sys.exit(0 if $rate > $apertium_rate else 1)"; then
    apertium_rate=$rate
    user=$u
    sys=$s
  fi
done

echo "text: licence texts x8, $words words (best of $runs runs each)"
echo "apertium: $apertium_rate words per CPU-second (eng-spa, $user s user + $sys s system)"
for build in "${builds[@]}"; do
  ratio=$(python3 -c "print('%.2f' % (${engine_rate[$build]} / max($apertium_rate, 1)))")
  echo "engine ($build): ${engine_rate[$build]} words per CPU-second, ratio engine/apertium: $ratio"
done
