#!/usr/bin/env bash
# Measures the numberpath application against bare SDL2 programs, side by side in one run, under
# Xvfb with Mesa (no GPU: Mesa's GL is llvmpipe), 1920 x 1080:
#   - process start to the first presented frame of "MainMenu" (numberpath --exit-after-first-frame
#     quits right after presenting it; a bare program quits after its one present), median of RUNS,
#     on a first start (an empty cache folder) and on a later one (the pictures read back), for
#     each renderer against its bare program: `--renderer gpu` (textures) against `bare_window
#     renderer`, `--renderer software` (the compositor) against `bare_window surface`;
#   - peak resident memory of those runs (/usr/bin/time "Maximum resident set size"), median;
#   - CPU seconds over 10 s paced at 60 Hz of an animating exercise (the two-number addition on a
#     first run: its tutorial hand moves the whole time) and of the same screen still (tutorials
#     seen, once its pieces have slid in), on each renderer;
#   - what a user installs: the stripped binary plus the asset folder.
# Usage: bench/startup/measure.sh [build-dir]   (default: build; RUNS=11 SECONDS_ON_SCREEN=10 CPU_RUNS=3)
# Needs the Debian packages xvfb and libgl1-mesa-dri (installed when missing).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
game=$build/app/numberpath
bare=$build/bench/startup/bare_window
assets=$build/assets
runs=${RUNS:-11}
onScreen=${SECONDS_ON_SCREEN:-10}
for f in "$game" "$bare"; do
  [ -x "$f" ] || { echo "missing $f: cmake --build $build --target numberpath bare_window" >&2; exit 1; }
done
command -v Xvfb >/dev/null || scripts/install-deps.sh xvfb libgl1-mesa-dri
work=$(mktemp -d)
. bench/startup/timing.sh
startXvfb

# The game with its pictures kept in the cache folder $1, drawn by the renderer $2.
gameIn() { echo env XDG_CACHE_HOME="$1" "$game" --window 1920x1080 --data-dir "$work/data" --renderer "${@:2}"; }

printf '\n%-58s %10s %10s %7s %7s\n' "measure (Xvfb, Mesa llvmpipe, 1920x1080)" "bare SDL2" "numberpath" "ratio" "goal"
for pair in "gpu renderer" "software surface"; do
  set -- $pair
  renderer=$1 yardstick=$2
  : >"$work/bare.txt"; : >"$work/first.txt"; : >"$work/later.txt"
  rm -rf "$work/kept"; $(gameIn "$work/kept" "$renderer" --exit-after-first-frame) >/dev/null 2>&1
  for ((i = 0; i < runs; i++)); do
    # Interleaved, so that all three see the same machine load.
    measure "$bare" "$yardstick" 1920 1080 >>"$work/bare.txt"
    rm -rf "$work/fresh"
    measure $(gameIn "$work/fresh" "$renderer" --exit-after-first-frame) >>"$work/first.txt"
    measure $(gameIn "$work/kept" "$renderer" --exit-after-first-frame) >>"$work/later.txt"
  done
  b=$(cut -d' ' -f1 "$work/bare.txt" | median); f=$(cut -d' ' -f1 "$work/first.txt" | median); l=$(cut -d' ' -f1 "$work/later.txt" | median)
  bk=$(cut -d' ' -f2 "$work/bare.txt" | median); fk=$(cut -d' ' -f2 "$work/first.txt" | median); lk=$(cut -d' ' -f2 "$work/later.txt" | median)
  printf '%-58s %10s %10s %7s %7s\n' "--renderer $renderer: later start to first frame (s)" "$b" "$l" "$(ratio "$l" "$b")" "1.30"
  printf '%-58s %10s %10s %7s %7s\n' "  first start to first frame (s)" "$b" "$f" "$(ratio "$f" "$b")" "1.30"
  printf '%-58s %10s %10s %7s %7s\n' "  peak memory, later start (KB)" "$bk" "$lk" "$(ratio "$lk" "$bk")" "1.25"
  printf '%-58s %10s %10s %7s %7s\n' "  peak memory, first start (KB)" "$bk" "$fk" "$(ratio "$fk" "$bk")" "1.25"
done

# CPU of 10 s on screen: one run, the CPU time of each of its threads (the kernel's own count,
# /proc/PID/task/*/schedstat, in nanoseconds) read once the screen has settled and again 10 s
# later, so that neither the start-up nor the slide-in counts. Printed as the whole process, and
# the game's loop (the main thread) apart from SDL's audio thread, which mixes the music.
settle=3
mkdir -p "$work/seen"
printf 'Music=1\nSound=1\nSelectedIcon=0\naddTutorial=1\nsubTutorial=1\nmultTutorial=1\ndivTutorial=1\ncompTutorial=1\nrythmTutorial=1\n' >"$work/seen/settings.txt"
threadCpu() {  # pid; prints "main all" CPU seconds so far
  local main all
  main=$(awk '{printf "%.6f", $1 / 1e9}' "/proc/$1/task/$1/schedstat")
  all=$(cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.6f", s / 1e9}')
  echo "$main $all"
}
onScreenCpuOnce() {  # settings folder, renderer; prints "main all" CPU seconds of onScreen seconds
  local pid a b
  rm -rf "$work/run"; cp -r "$1" "$work/run"
  env XDG_CACHE_HOME="$work/kept" "$game" --window 1920x1080 --renderer "$2" --screen Addition_2 \
    --quit-after "$((settle + onScreen + 2))" --data-dir "$work/run" >/dev/null 2>&1 &
  pid=$!
  sleep "$settle"; a=$(threadCpu "$pid")
  sleep "$onScreen"; b=$(threadCpu "$pid")
  wait "$pid"
  awk -v a="$a" -v b="$b" 'BEGIN {split(a, x, " "); split(b, y, " "); printf "%.4f %.4f\n", y[1] - x[1], y[2] - x[2]}'
}
# The medians of CPU_RUNS (default 3) runs.
onScreenCpu() {
  local runs
  runs=$(for ((k = 0; k < ${CPU_RUNS:-3}; k++)); do onScreenCpuOnce "$@"; done)
  echo "$(echo "$runs" | cut -d' ' -f1 | median) $(echo "$runs" | cut -d' ' -f2 | median)"
}
mkdir -p "$work/first-run"
share() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.3f", a / b; else print "n/a"}'; }
for renderer in software gpu; do
  read -r movingMain moving <<<"$(onScreenCpu "$work/first-run" "$renderer")"
  read -r stillMain still <<<"$(onScreenCpu "$work/seen" "$renderer")"
  printf '%-58s %10s %10s %7s %7s\n' "--renderer $renderer: CPU s over ${onScreen} s, animating / still" "$moving" "$still" "$(share "$still" "$moving")" "0.05"
  printf '%-58s %10s %10s %7s %7s\n' "  the game's loop alone (main thread)" "$movingMain" "$stillMain" "$(share "$stillMain" "$movingMain")" "0.05"
done

strip --strip-all -o "$work/numberpath.stripped" "$game"
binBytes=$(stat -c %s "$work/numberpath.stripped")
assetBytes=$(find "$assets" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
printf '%-58s %10s %10s %7s %7s\n' "installed: stripped binary + assets (bytes)" "$binBytes" "$assetBytes" "$(awk -v b="$((binBytes + assetBytes))" 'BEGIN {printf "%.2f MB", b / 1e6}')" "5 MB"
