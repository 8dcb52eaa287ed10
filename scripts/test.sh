#!/usr/bin/env bash
# Builds the project and runs its tests.
#
#   scripts/test.sh              the CI stages: asan, fuzz, tsan
#   scripts/test.sh default      only the named stages (any of the four)
#
# asan     one Clang build with AddressSanitizer + UndefinedBehaviorSanitizer
#          and libFuzzer's coverage: every program, every unit and integration
#          test (the quality tests included) and the quality figures
# fuzz     the seed programs of that same build (<folder>_fuzz_seeds) write the
#          seed inputs, then each libFuzzer target runs for a short bounded run
#          (FUZZ_SECONDS, 10 by default), as many at a time as there are jobs;
#          an input over FUZZ_INPUT_TIMEOUT seconds (20 by default) is a hang
# tsan     the threaded server tests under ThreadSanitizer (only what they link)
# default  the plain Debug build (GCC) that scripts/run.sh uses, every test and
#          the quality figures; not a CI stage, the asan stage runs the same
#
# Each stage ends with its time and the CPU time of its programs:
# "=== stage asan: 612 s (CPU 1130 s)".
set -euo pipefail
cd "$(dirname "$0")/.."

stages=("$@")
[ ${#stages[@]} -eq 0 ] && stages=(asan fuzz tsan)
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-10}
# One input may take this long before the fuzzer calls it a hang.
export FUZZ_INPUT_TIMEOUT=${FUZZ_INPUT_TIMEOUT:-20}
export CCACHE_BASEDIR="$PWD"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# Precompiled test headers are cached too.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# ccache finds a file's headers in the compiler's dependency file (Ninja asks
# for one) rather than running the preprocessor first: a file not yet cached,
# every file of a clean machine's build, costs one compile and no more.
export CCACHE_DEPEND="${CCACHE_DEPEND:-true}"

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

run_ctest() {
  # Window tests set QT_QPA_PLATFORM=offscreen themselves (a CTest property).
  # The passed tests' output is kept whole in the log for print_quality.
  ctest --preset "$1" -j "$jobs" --timeout 600 --test-output-size-passed 65536
}

# One fuzz target of build/$1 for its bounded run over its corpus and the
# seeds that the seed programs wrote; its last lines are printed when it ends.
fuzz_one() {
  local dir=$1 target=$2 seconds=$3
  local name corpus seeds log status
  name=$(basename "$target")
  corpus="$dir/corpus/$name"
  seeds="$dir/fuzz-seeds/$name"
  log="$dir/fuzz-logs/$name.log"
  mkdir -p "$corpus" "$dir/fuzz-logs"
  local dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  status=0
  "$target" -max_total_time="$seconds" -timeout="$FUZZ_INPUT_TIMEOUT" \
    -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$dir/" "${dirs[@]}" >"$log" 2>&1 || status=$?
  {
    echo "== fuzzed $name for ${seconds}s"
    tail -n 12 "$log"
    [ $status -eq 0 ] || echo "fuzzer $name found a fault (exit $status, log $log)"
  } | flock "$dir/fuzz-logs" cat
  return $((status == 0 ? 0 : 1))
}
export -f fuzz_one

# Every seed program of build/$1 (<folder>_fuzz_seeds) writes the seed
# inputs of its folder's fuzz targets into build/$1/fuzz-seeds.
write_seeds() {
  local dir=build/$1 program
  for program in $(find "$dir" -type f -executable -name '*_fuzz_seeds' -not -path '*/CMakeFiles/*' | sort); do
    "$program" "$dir/fuzz-seeds" || {
      echo "seed program $program failed" >&2
      return 1
    }
  done
}

run_fuzzers() {
  local dir=build/$1 targets
  targets=$(find "$dir" -type f -executable -name 'fuzz_*' -not -path '*/CMakeFiles/*' | sort)
  if [ -z "$targets" ]; then
    echo "no fuzz targets in $dir" >&2
    return 1
  fi
  echo "$targets" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$@"' _ "$dir" {} "$fuzz_seconds"
}

print_quality() {
  # The translation-quality figures of the development set and the licence
  # texts, as the tests dev_set_floor, tech_set_floor, docs_set_floor,
  # gimp_dev_floor, gimp_heldout_floor and licence_coverage_floor (which hold
  # their floor) wrote them in this run's CTest log.
  echo "=== quality figures"
  awk '
    /^[0-9]+\/[0-9]+ Test: (dev_set_floor|tech_set_floor|docs_set_floor|gimp_dev_floor|gimp_heldout_floor|licence_coverage_floor)$/ { name = $3; next }
    name != "" && $0 == "Output:" { getline; printing = 1; print "== " name; next }
    printing && $0 == "<end of output>" { printing = 0; name = ""; next }
    printing { print }
  ' "build/$1/Testing/Temporary/LastTest.log" | grep . || {
    echo "no quality figures in the test log of build/$1" >&2
    return 1
  }
}

# User and system seconds of this script's finished child processes so far.
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{ printf "%d\n", ($16 + $17) / hz }' "/proc/$$/stat"
}

for stage in "${stages[@]}"; do
  echo "=== stage: $stage"
  start=$SECONDS
  cpu_start=$(cpu_seconds)
  case "$stage" in
    default | asan)
      build "$stage"
      run_ctest "$stage"
      print_quality "$stage"
      ;;
    tsan)
      build "$stage"
      run_ctest "$stage"
      ;;
    fuzz)
      # The fuzz targets are part of the asan build; built here when the
      # asan stage did not run before.
      build asan
      write_seeds asan
      run_fuzzers asan
      ;;
    *)
      echo "unknown stage: $stage" >&2
      exit 2
      ;;
  esac
  echo "=== stage $stage: $((SECONDS - start)) s (CPU $(($(cpu_seconds) - cpu_start)) s)"
done
echo "=== all stages passed: ${stages[*]}"
