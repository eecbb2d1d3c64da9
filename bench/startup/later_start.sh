#!/usr/bin/env bash
# Two builds' later start on the compositor side by side: `bare_window surface`, then the game of
# each build (`--renderer software --exit-after-first-frame`, its pictures read back from a cache
# folder of its own, filled by one start first), interleaved ROUNDS times so that all three see
# the same load; medians of the wall-clock time and of the CPU time (all threads), and their
# ratios to the bare program's. For telling a change of a few
# milliseconds from the machine's noise, which measure.sh's few runs of each cannot.
# Usage: bench/startup/later_start.sh BEFORE_BUILD AFTER_BUILD   (ROUNDS=41)
# Needs the Debian package xvfb.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ $# -eq 2 ] || { echo "usage: $0 BEFORE_BUILD AFTER_BUILD" >&2; exit 2; }
rounds=${ROUNDS:-41}
builds=("$1" "$2")
for b in "${builds[@]}"; do
  [ -x "$b/app/numberpath" ] || { echo "missing $b/app/numberpath" >&2; exit 1; }
done
bare=$2/bench/startup/bare_window
[ -x "$bare" ] || { echo "missing $bare: cmake --build $2 --target bare_window" >&2; exit 1; }
command -v Xvfb >/dev/null || scripts/install-deps.sh xvfb
work=$(mktemp -d)
. bench/startup/timing.sh
startXvfb

# The game of build number $1 with its own cache folder and data folder.
gameOf() { echo env XDG_CACHE_HOME="$work/kept$1" "${builds[$1]}/app/numberpath" --window 1920x1080 --data-dir "$work/data$1" --renderer software --exit-after-first-frame; }
for i in 0 1; do $(gameOf "$i") >/dev/null 2>&1; done
for ((r = 0; r < rounds; r++)); do
  measure "$bare" surface 1920 1080 >>"$work/bare.txt"
  for i in 0 1; do measure $(gameOf "$i") >>"$work/game$i.txt"; done
done
b=$(cut -d' ' -f1 "$work/bare.txt" | median)
bc=$(cut -d' ' -f3 "$work/bare.txt" | median)
printf '%-40s %10s %7s %10s %7s\n' "later start, compositor ($rounds rounds)" "wall s" "ratio" "CPU s" "ratio"
printf '%-40s %10s %7s %10s %7s\n' "bare_window surface" "$b" "1.00" "$bc" "1.00"
for i in 0 1; do
  g=$(cut -d' ' -f1 "$work/game$i.txt" | median)
  gc=$(cut -d' ' -f3 "$work/game$i.txt" | median)
  printf '%-40s %10s %7s %10s %7s\n' "${builds[$i]}" "$g" "$(ratio "$g" "$b")" "$gc" "$(ratio "$gc" "$bc")"
done
