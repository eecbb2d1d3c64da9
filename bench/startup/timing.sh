# What the start-up measurements share: medians, ratios, and one timed run of a command.
# Sourced by measure.sh and voice.sh, which set $work (a scratch folder) first.

median() { sort -g | awk '{v[NR]=$1} END {if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "n/a"}'; }

# One run: wall seconds, peak KB and CPU seconds of a command, as "wall kb cpu".
measure() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f "%M %U %S" -o "$work/time.txt" "$@" >/dev/null 2>"$work/err.txt" || {
    echo "failed: $*" >&2; cat "$work/err.txt" >&2; exit 1; }
  end=$(date +%s%N)
  read -r kb user sys <"$work/time.txt"
  awk -v s="$start" -v e="$end" -v kb="$kb" -v u="$user" -v y="$sys" 'BEGIN {printf "%.4f %d %.2f\n", (e-s)/1e9, kb, u+y}'
}
