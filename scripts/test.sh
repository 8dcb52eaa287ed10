#!/usr/bin/env bash
# Builds the project and runs its tests.
#
#   scripts/test.sh              every stage: default, asan, tsan, fuzz
#   scripts/test.sh asan fuzz    only the named stages
#
# default  Debug build, every unit and integration test
# asan     the same under AddressSanitizer + UndefinedBehaviorSanitizer
# tsan     the threaded server tests under ThreadSanitizer
# fuzz     each libFuzzer target for a short bounded run (FUZZ_SECONDS, 10 by default;
#          an input over FUZZ_INPUT_TIMEOUT seconds, 20 by default, is a hang)
set -euo pipefail
cd "$(dirname "$0")/.."

stages=("$@")
[ ${#stages[@]} -eq 0 ] && stages=(default asan tsan fuzz)
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-10}
# One input may take this long before the fuzzer calls it a hang.
fuzz_input_timeout=${FUZZ_INPUT_TIMEOUT:-20}
export CCACHE_BASEDIR="$PWD"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# Precompiled test headers are cached too.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

run_ctest() {
  # Window tests set QT_QPA_PLATFORM=offscreen themselves (a CTest property).
  ctest --preset "$1" -j "$jobs" --timeout 600
}

run_fuzzers() {
  local found=0
  while IFS= read -r target; do
    found=1
    local name corpus seeds
    name=$(basename "$target")
    corpus="build/fuzz/corpus/$name"
    seeds="build/default/fuzz-seeds/$name"
    mkdir -p "$corpus"
    echo "== fuzzing $name for ${fuzz_seconds}s"
    local dirs=("$corpus")
    [ -d "$seeds" ] && dirs+=("$seeds")
    "$target" -max_total_time="$fuzz_seconds" -timeout="$fuzz_input_timeout" \
      -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/" "${dirs[@]}" 2>&1 | tail -n 12
    [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "fuzzer $name found a fault"; return 1; }
  done < <(find build/fuzz -type f -executable -name 'fuzz_*' | sort)
  [ $found -eq 1 ] || echo "no fuzz targets"
}

print_quality() {
  # The translation-quality figures of the development set and the licence
  # texts (the test dev_set_floor holds their floor).
  echo "=== quality figures"
  build/default/tools/evaluate build/default/data/dict --dev data/testset/dev.tsv
  build/default/tools/evaluate build/default/data/dict --no-spell \
    --text $(find /usr/share/common-licenses -maxdepth 1 -type f | sort)
}

for stage in "${stages[@]}"; do
  echo "=== stage: $stage"
  case "$stage" in
    default) build "$stage"; run_ctest "$stage"; print_quality ;;
    asan|tsan) build "$stage"; run_ctest "$stage" ;;
    fuzz) build fuzz; run_fuzzers ;;
    *) echo "unknown stage: $stage" >&2; exit 2 ;;
  esac
done
echo "=== all stages passed: ${stages[*]}"
