#!/usr/bin/env bash
# Installs what is missing, builds the game, its tests and benchmarks, and runs the test suite;
# where the browser build is there (scripts/build-web.sh made build-web/), it is brought up to date
# and its tests run in Chromium too (not with --sanitize).
# Usage: scripts/run-tests.sh [--sanitize]   (the sanitizer build lives in build-sanitize/)
# JOBS=N limits the build and the test run to N at a time (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build; flags=(-DNUMBERPATH_TESTS=ON -DNUMBERPATH_WINDOW=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-sanitize; flags+=(-DNUMBERPATH_SANITIZE=ON -DNUMBERPATH_BENCH=OFF)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
[ -n "${CI:-}" ] && flags+=(-DNUMBERPATH_WERROR=ON)
# No display and no sound card on build machines: SDL runs on its dummy drivers.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}"
cmake --build "$build" -j"${JOBS:-$(nproc)}"
ctest --test-dir "$build" -j"${JOBS:-$(nproc)}" --output-on-failure
if [ "$build" = build ] && [ -f build-web/CMakeCache.txt ]; then
  NODE_PATH=${NODE_PATH:-/usr/share/nodejs} cmake --build build-web -j"${JOBS:-$(nproc)}"
  tests/web/run.sh
fi
