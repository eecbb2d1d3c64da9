#!/usr/bin/env bash
# The Debian package as a family gets it: built with cpack from a finished build, installed with
# apt-get (which brings what it depends on), started the way its menu entry starts it, then
# removed again. It installs into the system, so it needs root; CI runs it after the test suite.
# Usage: tests/package/debian_package_test.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ "$(id -u)" = 0 ] || fail "installing the package needs root"
if dpkg-query -W -f='${Status}' numberpath 2>/dev/null | grep -q "install ok installed"; then
  fail "numberpath is installed already; this test installs and removes its own"
fi

version=$("$build/app/numberpath" --version | sed -n 's/^numberpath //p')
out="$build/package"
rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$build/cpack.log" 2>&1 || fail "cpack: $(cat "$build/cpack.log")"
deb="$out/numberpath_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$out")"

# What the package says of itself.
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb --field "$deb" Depends)
for needed in fonts-sil-andika libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libpixman-1-0 libespeak-ng1 espeak-ng-data libc6; do
  grep -q "\\b$needed\\b" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done
if dpkg-deb --contents "$deb" | grep -q '\.ttf$'; then fail "the package carries a copy of a font"; fi

work="$(mktemp -d)"
cleanup() {
  dpkg -r numberpath >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 || fail "apt-get install: $(cat "$work/apt.log")"

desktop=$(dpkg -L numberpath | grep '^/usr/share/applications/.*\.desktop$')
metainfo=$(dpkg -L numberpath | grep '^/usr/share/metainfo/.*\.xml$')
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" || fail "appstreamcli: $(cat "$work/appstream.log")"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
command -v "$exec_line" >/dev/null || fail "the menu entry's command '$exec_line' is not on the PATH"

# Started as the menu entry starts it, with a home of its own: a screenshot needs no display...
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache"
"$exec_line" --screenshot "$work/menu.png" --after 1 2>"$work/err" || fail "the installed game exited $?: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "the installed game warned: $(cat "$work/err")"
[ "$(stat -c %s "$work/menu.png")" -gt 10000 ] || fail "the screenshot is (nearly) blank"
# ...and a window with no display is refused at once, with one line.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work" timeout 20 "$exec_line" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "with no display the installed game exited $status: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" = 1 ] || fail "with no display the installed game printed: $(cat "$work/err")"

dpkg -r numberpath >"$work/remove.log" 2>&1 || fail "dpkg -r: $(cat "$work/remove.log")"
[ ! -e /usr/bin/numberpath ] || fail "/usr/bin/numberpath is still there after removal"
[ ! -e "$desktop" ] || fail "$desktop is still there after removal"
echo "debian package: $(basename "$deb") installed, ran from its menu entry's command, and removed"
echo "  Depends: $depends"
