#!/usr/bin/env bash
# The reliability suite: settings under fire, seeded monkey play, input edge cases and memory
# (tests/robustness, built with AddressSanitizer + UndefinedBehaviorSanitizer), then the fuzzers.
#
#   scripts/robustness.sh          the CI budget: the robustness tests as they stand (2 seeds x
#                                  5,000 events of monkey play per variant, 1,000 kills, every
#                                  call of 10 saves killed) and 60 s of each fuzzer
#   scripts/robustness.sh --full   the full budget: 20 seeds x 50,000 events per variant, every
#                                  call of 30 saves killed and 10 minutes of each fuzzer (hours)
#
# Env: NUMBERPATH_ROBUST_BUILD (build folder, default build-robust), NUMBERPATH_ROBUST_JOBS (tests
# run at once, default 6), NUMBERPATH_ROBUST_SKIP_FUZZ=1 (tests only). The knobs of each part
# (NUMBERPATH_MONKEY_*, NUMBERPATH_FIRE_*) are listed in tests/robustness/README.md.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NUMBERPATH_ROBUST_BUILD:-$root/build-robust}"
jobs="${NUMBERPATH_ROBUST_JOBS:-6}"
full=0
[ "${1:-}" = "--full" ] && full=1

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUMBERPATH_SANITIZE=ON >/dev/null
cmake --build "$build" -j6 --target robustness_tests settings_writer syscall_kill_shim

binary="$build/tests/robustness_tests"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
if [ "$full" = 1 ]; then
  export NUMBERPATH_MONKEY_SEEDS="${NUMBERPATH_MONKEY_SEEDS:-20}"
  export NUMBERPATH_MONKEY_EVENTS="${NUMBERPATH_MONKEY_EVENTS:-50000}"
  export NUMBERPATH_FIRE_KILLS="${NUMBERPATH_FIRE_KILLS:-1000}"
  export NUMBERPATH_FIRE_SYSCALL_SAVES="${NUMBERPATH_FIRE_SYSCALL_SAVES:-30}"
  # Too long for ctest's time limit: every test is run straight from the binary, in parallel.
  "$binary" --gtest_list_tests | awk '/^[^ ]/ {suite=$1} /^  / {print suite $1}' |
    xargs -P "$jobs" -I{} sh -c 'log="$2/robustness-$(echo "$1" | tr "/" "_").log"
      "$0" --gtest_filter="$1" >"$log" 2>&1 || { echo "FAILED: $1 (log: $log)"; exit 1; }' \
      "$binary" {} "$build" || status=1
  grep -h -E '^(monkey|settings under fire|damaged settings|two copies|memory|sdl input)' "$build"/robustness-*.log || true
else
  # Every test in its own process, as ctest runs them.
  suites="$("$binary" --gtest_list_tests | awk '/^[^ ]/ {sub(/\.$/, "", $1); print $1}' | paste -sd'|')"
  ctest --test-dir "$build" -R "^(${suites})\\." -j "$jobs" --output-on-failure || status=1
fi

if [ "${NUMBERPATH_ROBUST_SKIP_FUZZ:-0}" != 1 ]; then
  if [ "$full" = 1 ]; then "$root/fuzz/run.sh" 600 || status=1; else "$root/fuzz/run.sh" 60 || status=1; fi
fi

if [ "$status" = 0 ]; then
  echo "robustness: all passed$([ "$full" = 1 ] && echo " (full budget)")"
  [ "$full" = 0 ] && echo "robustness: the full budget is scripts/robustness.sh --full"
fi
exit $status
