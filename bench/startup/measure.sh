#!/usr/bin/env bash
# Measures the numberpath application against a bare SDL2 program (a window, a renderer, one
# triangle, one present), side by side in one run, both on SDL's dummy video driver with the
# software renderer at 1920 x 1080:
#   - process start to the first presented frame of "MainMenu" (numberpath --exit-after-first-frame
#     quits right after presenting it; the bare program quits after its one present), median of RUNS,
#     on a first start (an empty data folder) and on a later one (the pictures rasterised by an
#     earlier start are read back from the data folder);
#   - peak resident memory of those runs (/usr/bin/time -v "Maximum resident set size"), median;
#   - CPU time over 10 s on a still screen (the two-number addition, tutorials seen, once settled)
#     against 10 s of the same screen animating its tutorial hand (a first run);
#   - what a user installs: the stripped binary plus the asset folder (pictures and the font).
# Usage: bench/startup/measure.sh [build-dir]     (default: build; RUNS=15 SECONDS_ON_SCREEN=10)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
game=$build/app/numberpath
bare=$build/bench/startup/bare_window
assets=$build/assets
runs=${RUNS:-15}
onScreen=${SECONDS_ON_SCREEN:-10}
for f in "$game" "$bare"; do
  [ -x "$f" ] || { echo "missing $f: cmake --build $build --target numberpath bare_window" >&2; exit 1; }
done
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. bench/startup/timing.sh

: >"$work/bare.txt"; : >"$work/game.txt"; : >"$work/warm.txt"
"$game" --exit-after-first-frame --window 1920x1080 --data-dir "$work/kept" >/dev/null 2>&1
for ((i = 0; i < runs; i++)); do
  # Interleaved, so that all three see the same machine load.
  measure "$bare" 1920 1080 >>"$work/bare.txt"
  rm -rf "$work/data"
  measure "$game" --exit-after-first-frame --window 1920x1080 --data-dir "$work/data" >>"$work/game.txt"
  measure "$game" --exit-after-first-frame --window 1920x1080 --data-dir "$work/kept" >>"$work/warm.txt"
done
bareWall=$(cut -d' ' -f1 "$work/bare.txt" | median); gameWall=$(cut -d' ' -f1 "$work/game.txt" | median)
warmWall=$(cut -d' ' -f1 "$work/warm.txt" | median)
bareKb=$(cut -d' ' -f2 "$work/bare.txt" | median); gameKb=$(cut -d' ' -f2 "$work/game.txt" | median)
warmKb=$(cut -d' ' -f2 "$work/warm.txt" | median)

# Still: the two-number addition with every tutorial seen (once its tiles have slid in, nothing
# moves). Animating: the same screen on a first run, its tutorial hand moving the whole time.
# Each is the CPU time of a run of SETTLE + 10 s less that of a run of SETTLE s, so that neither
# the start-up nor the slide-in counts.
settle=3
mkdir -p "$work/seen"
printf 'Music=1\nSound=1\nSelectedIcon=0\naddTutorial=1\nsubTutorial=1\nmultTutorial=1\ndivTutorial=1\ncompTutorial=1\nrythmTutorial=1\n' >"$work/seen/settings.txt"
onScreenCpu() {  # data folder prepared by the caller; prints CPU seconds of onScreen seconds
  local short long
  cp -r "$1" "$work/run"; short=$(measure "$game" --window 1920x1080 --screen Addition_2 --quit-after "$settle" --data-dir "$work/run" | cut -d' ' -f3); rm -rf "$work/run"
  cp -r "$1" "$work/run"; long=$(measure "$game" --window 1920x1080 --screen Addition_2 --quit-after "$((settle + onScreen))" --data-dir "$work/run" | cut -d' ' -f3); rm -rf "$work/run"
  awk -v a="$long" -v b="$short" 'BEGIN {v = a - b; if (v < 0) v = 0; printf "%.2f", v}'
}
mkdir -p "$work/fresh"
still=$(onScreenCpu "$work/seen")
moving=$(onScreenCpu "$work/fresh")

strip --strip-all -o "$work/numberpath.stripped" "$game"
binBytes=$(stat -c %s "$work/numberpath.stripped")
assetBytes=$(find "$assets" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
installed=$((binBytes + assetBytes))

printf '\n%-46s %12s %12s %8s %8s\n' "measure (dummy driver, software, 1920x1080)" "bare SDL2" "numberpath" "ratio" "target"
printf '%-46s %12s %12s %8s %8s\n' "start to first presented frame (s): first start" "$bareWall" "$gameWall" "$(ratio "$gameWall" "$bareWall")" "1.30"
printf '%-46s %12s %12s %8s %8s\n' "  a later start" "$bareWall" "$warmWall" "$(ratio "$warmWall" "$bareWall")" "1.30"
printf '%-46s %12s %12s %8s %8s\n' "peak resident memory (KB): first start" "$bareKb" "$gameKb" "$(ratio "$gameKb" "$bareKb")" "1.25"
printf '%-46s %12s %12s %8s %8s\n' "  a later start" "$bareKb" "$warmKb" "$(ratio "$warmKb" "$bareKb")" "1.25"
printf '%-46s %12s %12s %8s %8s\n' "CPU s over ${onScreen} s: still / animating" "$still" "$moving" "$(ratio "$still" "$moving")" "0.05"
printf '%-46s %12s %12s %8s %8s\n' "installed: stripped binary + assets (bytes)" "$binBytes" "$assetBytes" "$(awk -v b="$installed" 'BEGIN {printf "%.2f MB", b / 1e6}')" "5 MB"
