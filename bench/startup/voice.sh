#!/usr/bin/env bash
# The start-up of the main menu with the voice on against off, side by side in one run: process
# start to the first presented frame of "MainMenu" (numberpath --exit-after-first-frame), median of
# RUNS, on a later start (pictures kept by an earlier one), SDL's dummy drivers, software renderer,
# 1920 x 1080; and the peak resident memory of those runs. Then the same for a run that opens the
# two-number addition and stays 2 s (its instruction is synthesised and heard): wall time, CPU time
# and peak memory, voice on against off.
# Usage: bench/startup/voice.sh [build-dir]     (default: build; RUNS=21)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
game=$build/app/numberpath
runs=${RUNS:-21}
[ -x "$game" ] || { echo "missing $game: cmake --build $build --target numberpath" >&2; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. bench/startup/timing.sh

seen='Music=1\nSound=1\nSelectedIcon=0\naddTutorial=1\nsubTutorial=1\nmultTutorial=1\ndivTutorial=1\ncompTutorial=1\nrythmTutorial=1\n'
for voice in 1 0; do
  mkdir -p "$work/v$voice"
  printf "${seen}Voice=$voice\n" >"$work/v$voice/settings.txt"
  "$game" --exit-after-first-frame --window 1920x1080 --data-dir "$work/v$voice" >/dev/null 2>&1
  : >"$work/menu$voice.txt"; : >"$work/screen$voice.txt"
done
for ((i = 0; i < runs; i++)); do
  for voice in 1 0; do  # interleaved: both see the same machine load
    measure "$game" --exit-after-first-frame --window 1920x1080 --data-dir "$work/v$voice" >>"$work/menu$voice.txt"
  done
done
for ((i = 0; i < (runs + 2) / 3; i++)); do
  for voice in 1 0; do
    measure "$game" --window 1920x1080 --screen Addition_2 --quit-after 2 --data-dir "$work/v$voice" >>"$work/screen$voice.txt"
  done
done
col() { cut -d' ' -f"$2" "$work/$1.txt" | median; }
printf '\n%-58s %10s %10s %7s %7s\n' "measure (dummy drivers, software, 1920x1080, later start)" "voice on" "voice off" "ratio" "target"
printf '%-58s %10s %10s %7s %7s\n' "start to first presented MainMenu frame (s), median" "$(col menu1 1)" "$(col menu0 1)" "$(ratio "$(col menu1 1)" "$(col menu0 1)")" "1.10"
printf '%-58s %10s %10s %7s\n' "peak resident memory of that run (KB), median" "$(col menu1 2)" "$(col menu0 2)" "$(ratio "$(col menu1 2)" "$(col menu0 2)")"
printf '%-58s %10s %10s %7s\n' "Addition_2 for 2 s: CPU time (s), median" "$(col screen1 3)" "$(col screen0 3)" "$(ratio "$(col screen1 3)" "$(col screen0 3)")"
printf '%-58s %10s %10s %7s\n' "Addition_2 for 2 s: peak resident memory (KB), median" "$(col screen1 2)" "$(col screen0 2)" "$(ratio "$(col screen1 2)" "$(col screen0 2)")"
echo "runs: $runs (menu), $(( (runs + 2) / 3 )) (Addition_2); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
