#!/usr/bin/env bash
# The build installed into a fresh prefix whose path has spaces in it:
# - the menu entry, the metainfo and the icons are there and valid;
# - the installed game prints its version and draws a screen from there;
# - it writes only into the user's own folders, and nothing into the installed tree;
# - it still does after the tree has been moved;
# - without its pictures it stops with one line that names where it looked.
# Usage: tests/package/installed_tree_test.sh SOURCE_DIR BUILD_DIR VERSION DESKTOP_ID
set -euo pipefail
source=$1 build=$2 version=$3 id=$4

work="$(mktemp -d "${TMPDIR:-/tmp}/numberpath install test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# "WIDTHxHEIGHT" of a PNG, read from its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}
# The game as a user starts it, with a home of its own, so that every file it writes can be seen.
home="$work/home"
run_game() {
  env -u XDG_DATA_DIRS HOME="$home" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_CONFIG_HOME="$home/config" "$@"
}
# A screenshot from the installed binary: written, of the asked size, not blank, and no warning.
screenshot_from() {
  local binary=$1 png="$work/shot $2.png"
  run_game "$binary" --screenshot "$png" --window 640x360 --after 0.5 2>"$work/err" ||
    fail "$binary --screenshot exited $?: $(cat "$work/err")"
  [ ! -s "$work/err" ] || fail "the installed game warned: $(cat "$work/err")"
  [ "$(png_size "$png")" = 640x360 ] || fail "the screenshot is $(png_size "$png"), not 640x360"
  [ "$(stat -c %s "$png")" -gt 10000 ] || fail "the screenshot is (nearly) blank"
}

prefix="$work/a prefix/with spaces"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
share="$prefix/share"

# What the tree holds.
[ -x "$prefix/bin/numberpath" ] || fail "no bin/numberpath"
built=$(find "$build/assets" -name '*.svg' | wc -l)
installed=$(find "$share/numberpath" -name '*.svg' | wc -l)
[ "$installed" -gt 0 ] && [ "$installed" = "$built" ] || fail "$installed pictures installed of $built"
for doc in LICENSE copyright; do
  [ -s "$share/doc/numberpath/$doc" ] || fail "no share/doc/numberpath/$doc"
done
desktop="$share/applications/$id.desktop"
metainfo="$share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" || fail "appstreamcli: $(cat "$work/appstream.log")"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo does not list release $version"
grep -qx "Icon=$id" "$desktop" || fail "the menu entry does not name the icon $id"
# Every screenshot the metainfo shows is one of the project's, of the size it gives.
shots=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/\([^/<]*\)</image>.*|\3 \1x\2|p' "$metainfo")
[ -n "$shots" ] || fail "the metainfo shows no screenshot"
while read -r name size; do
  shot="$source/packaging/screenshots/$name"
  [ -f "$shot" ] || fail "the metainfo shows $name, which packaging/screenshots lacks"
  [ "$(png_size "$shot")" = "$size" ] || fail "$name is $(png_size "$shot"), the metainfo says $size"
done <<<"$shots"
[ -s "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256 512; do
  png="$share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  [ "$(png_size "$png")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(png_size "$png")"
done

# The installed game, run as the menu entry runs it.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = numberpath ] || fail "the menu entry runs '$exec_line'"
[ "$(run_game "$prefix/bin/numberpath" --version)" = "numberpath $version" ] || fail "--version does not print $version"
find "$prefix" -printf '%P %s\n' | sort >"$work/tree-before"
screenshot_from "$prefix/bin/numberpath" installed
find "$prefix" -printf '%P %s\n' | sort >"$work/tree-after"
cmp -s "$work/tree-before" "$work/tree-after" || fail "the game wrote into its installed tree"
stray=$(find "$home" -type f ! -path "$home/data/NumberPath/*" ! -path "$home/cache/*")
[ -z "$stray" ] || fail "the game wrote outside the user's preferences and cache folders: $stray"
[ -s "$home/data/NumberPath/NumberPath/settings.txt" ] || fail "no settings file in the user's preferences folder"

# The same tree, moved to another prefix.
mv "$work/a prefix" "$work/moved prefix"
prefix="$work/moved prefix/with spaces"
screenshot_from "$prefix/bin/numberpath" moved

# The tree without its pictures.
mv "$prefix/share/numberpath" "$work/pictures"
status=0
run_game "$prefix/bin/numberpath" --screenshot "$work/none.png" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "without its pictures the game exited $status"
[ "$(wc -l <"$work/err")" = 1 ] || fail "without its pictures the game printed: $(cat "$work/err")"
grep -qF "$prefix/share/numberpath" "$work/err" || fail "the error does not name share/numberpath: $(cat "$work/err")"
echo "installed tree: valid; runs from '$prefix' and refuses to run without its pictures"
