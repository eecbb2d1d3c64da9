#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for the given seconds.
#   fuzz/run.sh            60 s a target (the CI budget)
#   fuzz/run.sh 600        the 10-minute run of fuzz/README.md
# Prints executions per second for each target; exits non-zero when a target finds a crash (the
# input is kept under build-fuzz/artifacts/). Env: NUMBERPATH_FUZZ_BUILD (build folder),
# NUMBERPATH_FUZZ_TARGETS (a space-separated subset), NUMBERPATH_FUZZ_SEQUENTIAL=1 (one at a time).
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NUMBERPATH_FUZZ_BUILD:-$root/build-fuzz}"
targets="${NUMBERPATH_FUZZ_TARGETS:-fuzz_settings_text fuzz_settings_file fuzz_command_line fuzz_picture_file}"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else
    echo "fuzz/run.sh: need root (or sudo) to install: $*" >&2; return 1; fi
}

# clang with libFuzzer's runtime; installed from the distribution when missing.
fuzzer_works() {
  command -v clang++ >/dev/null 2>&1 || return 1
  local probe
  probe="$(mktemp -d)"
  printf '#include <cstdint>\n#include <cstddef>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' >"$probe/p.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1
  local ok=$?
  rm -rf "$probe"
  return $ok
}
if ! fuzzer_works; then
  echo "fuzz/run.sh: installing clang and libFuzzer (apt packages clang, libclang-rt-14-dev)"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang libclang-rt-14-dev
  fuzzer_works || { echo "fuzz/run.sh: clang++ -fsanitize=fuzzer still does not link" >&2; exit 1; }
fi
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)

cmake -S "$root/fuzz" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j6 --target $targets >/dev/null

mkdir -p "$build/artifacts" "$build/logs"
run_one() {
  local name="$1" seeds corpus
  seeds="$root/fuzz/corpus/${name#fuzz_}"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  # A settings file is a few hundred bytes; a command line may be longer.
  local maxLen=1024
  [ "$name" = fuzz_command_line ] && maxLen=4096
  [ "$name" = fuzz_picture_file ] && maxLen=20000
  "$build/$name" "$corpus" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    -rss_limit_mb=2048 -max_len="$maxLen" -artifact_prefix="$build/artifacts/$name-" \
    >"$build/logs/$name.log" 2>&1
}

pids=()
status=0
for name in $targets; do
  if [ "${NUMBERPATH_FUZZ_SEQUENTIAL:-0}" = 1 ]; then
    run_one "$name" || status=1
  else
    run_one "$name" & pids+=($!)
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

printf '%-20s %8s %14s %10s %8s\n' target seconds executions exec/s crashes
for name in $targets; do
  log="$build/logs/$name.log"
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
  crashes=0
  if grep -qE '^==[0-9]+==ERROR|^SUMMARY: (Address|UndefinedBehavior)Sanitizer|deadly signal|runtime error:' "$log"; then
    crashes=1
  fi
  printf '%-20s %8s %14s %10s %8s\n' "$name" "$seconds" "${execs:-?}" "${rate:-?}" "$crashes"
  if [ "$crashes" != 0 ] || [ -z "$execs" ]; then
    status=1
    echo "--- $name failed; its log: $log; inputs: $build/artifacts/$name-*" >&2
    tail -30 "$log" >&2
  fi
done
exit $status
