# What the start-up measurements share: medians, ratios, one timed run of a command, an X server.
# Sourced by measure.sh, later_start.sh and voice.sh, which set $work (a scratch folder) first.

median() { sort -g | awk '{v[NR]=$1} END {if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "n/a"}'; }

# One run: wall seconds, peak KB and CPU seconds of a command, as "wall kb cpu". The CPU time is
# the kernel's own count for the process (wait4's rusage, to the microsecond), so that a screen at
# rest, which costs milliseconds over ten seconds, reads as more than zero.
measure() {
  python3 - "$work/err.txt" "$@" <<'PY' || { echo "failed: ${*}" >&2; cat "$work/err.txt" >&2; exit 1; }
import os, subprocess, sys, time
err = open(sys.argv[1], "w")
start = time.monotonic()
child = subprocess.Popen(sys.argv[2:], stdout=subprocess.DEVNULL, stderr=err)
_, status, usage = os.wait4(child.pid, 0)
wall = time.monotonic() - start
if os.waitstatus_to_exitcode(status) != 0:
    sys.exit(1)
print("%.4f %d %.4f" % (wall, usage.ru_maxrss, usage.ru_utime + usage.ru_stime))
PY
}

# Starts Xvfb, 1920 x 1080 x 24, on a free display and points SDL at it (no sound device); at
# exit it is stopped and $work removed.
startXvfb() {
  local n
  display=""
  for n in $(seq 90 120); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }; done
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  export DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
}
