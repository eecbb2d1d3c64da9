#!/usr/bin/env bash
# Instructions per frame of every screen, at rest and busy, counted by callgrind: a figure that
# does not drift with the machine's load, so a change that makes a frame dearer shows as a number.
# Runs bench/game_instructions once under valgrind (only GameHarness::RunFrames is collected: the
# frame's logic plus its draw list), one profile per screen and state, and writes the table to
# bench/callgrind/instructions.txt (or OUT=file), with the five dearest functions of each busy
# screen (self cost, inlined code counted where it was written).
# Usage: bench/callgrind/measure.sh [build-dir] [screen-filter]     (default: build-bench)
#   build first: cmake --build build-bench --target game_instructions
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
build=${1:-build-bench}
filter=${2:-}
exe=$root/$build/bench/game_instructions
out=${OUT:-$root/bench/callgrind/instructions.txt}
[ -x "$exe" ] || { echo "missing $exe: cmake --build $build --target game_instructions" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && valgrind --tool=callgrind --collect-atstart=no "--toggle-collect=GameHarness::RunFrames(int)" \
   --callgrind-out-file="$work/cg.out" "$exe" $filter >"$work/driver.txt" 2>"$work/valgrind.txt") || {
  echo "the driver failed:" >&2; cat "$work/driver.txt" "$work/valgrind.txt" >&2; exit 1; }

# "<screen> <state>: <frames> frames" lines from the driver, in dump order.
mapfile -t segments <"$work/driver.txt"
{
  echo "# Instructions per frame (callgrind Ir; GameHarness::RunFrames: World::Tick + BuildDrawList)"
  echo "# commit $(git rev-parse --short HEAD)$(git diff --quiet -- platform widgets exercises screens shell presentation testing || echo ' + uncommitted changes'), $(date -u +%Y-%m-%dT%H:%MZ)"
  echo "# command: bench/callgrind/measure.sh $build $filter"
  echo "# rest: every tutorial seen, 4 s settled, 300 frames; busy: the state of game_frame_bench, 480 frames"
  echo
  printf '%-22s %14s %14s   %s\n' "screen" "rest Ir/frame" "busy Ir/frame" "what the last busy frame drew"
  declare -A perFrame
  n=0
  for seg in "${segments[@]}"; do
    n=$((n + 1))
    name=${seg%%:*}
    frames=$(echo "$seg" | sed -E 's/.*: ([0-9]+) frames.*/\1/')
    ir=$(grep -m1 '^summary:' "$work/cg.out.$n" | awk '{print $2}')
    perFrame[$name]=$((ir / frames))
  done
  for seg in "${segments[@]}"; do
    name=${seg%%:*}
    screen=${name% *}
    [ "${name##* }" = rest ] || continue
    drew=$(grep -F "$screen busy:" "$work/driver.txt" | sed -E 's/.*frames, //')
    printf '%-22s %14s %14s   %s\n' "$screen" "${perFrame[$screen rest]}" "${perFrame[$screen busy]:-n/a}" "$drew"
  done
  echo
  set +o pipefail  # head closes the pipe early
  echo "# the five dearest functions of each busy screen (self Ir over the 480 frames)"
  n=0
  for seg in "${segments[@]}"; do
    n=$((n + 1))
    name=${seg%%:*}
    [ "${name##* }" = busy ] || continue
    echo "## $name"
    callgrind_annotate --auto=no --threshold=100 "$work/cg.out.$n" 2>/dev/null |
      grep -E '^ *[0-9,]+ \([ 0-9.]+%\) ' | grep -v -E 'libc-start|below main|\?\?\?:0x|PROGRAM TOTALS|game_instructions.cpp:main' | head -5 |
      sed -E 's/ \[[^]]*\]$//; s#/work/main/##; s#/usr/include/c\+\+/[0-9]+/##' | cut -c1-150 || true
  done
} >"$out"
cat "$out"
