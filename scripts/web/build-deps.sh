#!/usr/bin/env bash
# Builds SDL2, SDL2_image (SVG only), SDL2_ttf and FreeType for the browser from Debian's own
# source packages, into a prefix kept between builds and named after their versions, and prints
# that prefix's path as its last line. A prefix that is there and complete is used as it is.
#
# Usage: scripts/web/build-deps.sh
#   NUMBERPATH_WEB_CACHE  where the sources and the prefixes are kept (default ~/.cache/numberpath-web)
#   JOBS                  compile jobs at once (default: every core)
# The machine's apt configuration is left alone: the source lists live in the cache folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${NUMBERPATH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/numberpath-web}
jobs=${JOBS:-$(nproc)}
packages=(freetype libsdl2 libsdl2-image libsdl2-ttf)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

say() { echo "build-deps: $*" >&2; }
die() { say "$*"; exit 1; }

mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9  # another build on this machine may be filling the same cache

apt_dir=$cache/apt
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/parts"
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
          -o APT::Sandbox::User="$(id -un)" -qq)

# The source lists, fetched again when they are a day old or the machine's mirrors changed.
refresh_source_lists() {
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local sources=$apt_dir/parts/debian-src.sources
  python3 "$here/debian-sources.py" >"$sources.new"
  if cmp -s "$sources.new" "$sources" && [ -n "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mtime -1)" ]; then
    rm "$sources.new"
    return
  fi
  mv "$sources.new" "$sources"
  say "reading Debian's source lists"
  apt-get "${apt_opts[@]}" update >&2 || die "apt-get update of the source lists failed"
}

# The .dsc file that `apt-get source` fetches for a package (its name carries the version).
dsc_of() {
  apt-get "${apt_opts[@]}" source --download-only --print-uris "$1" | awk '{print $2}' | grep '\.dsc$' \
    || die "no source package '$1' in Debian's lists"
}

# Unpacks a source package (with Debian's patches) into $cache/src/, fetching it first if needed.
unpack() {
  local dsc=$1 dir=$cache/src/${1%.dsc}
  [ -f "$dir/.unpacked" ] && { echo "$dir"; return; }
  mkdir -p "$cache/downloads"
  if [ ! -f "$cache/downloads/$dsc" ]; then
    say "fetching ${dsc%.dsc}"
    (cd "$cache/downloads" && apt-get "${apt_opts[@]}" source --download-only "${dsc%%_*}" >&2) \
      || die "apt-get source ${dsc%%_*} failed"
  fi
  rm -rf "$dir"; mkdir -p "$cache/src"
  # apt-get checked every file against the archive's signed index as it fetched it.
  dpkg-source --no-check -x "$cache/downloads/$dsc" "$dir" >/dev/null || die "cannot unpack $dsc"
  find "$cache/src" -maxdepth 1 -type f -delete  # dpkg-source leaves copies of the tarballs beside
  touch "$dir/.unpacked"
  echo "$dir"
}

# Configures, builds and installs one library into the prefix being made.
build_one() {
  local name=$1 src=$2; shift 2
  local work=$cache/work/$name
  say "building $name"
  rm -rf "$work"
  emcmake cmake -S "$src" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$work.log" 2>&1 \
    && cmake --build "$work" -j"$jobs" >>"$work.log" 2>&1 \
    && cmake --install "$work" >>"$work.log" 2>&1 \
    || { tail -30 "$work.log" >&2; die "$name failed to build (log: $work.log)"; }
  rm -rf "$work" "$work.log"
}

refresh_source_lists
dscs=()
for p in "${packages[@]}"; do dscs+=("$(dsc_of "$p")"); done
# The prefix is named by the packages' versions, the compiler's and this script's own lines (its
# comments aside).
emcc_version=$(emcc -dumpversion)
recipe=$(grep -v '^ *#' "$0" | sha256sum | cut -c1-8)
prefix=$cache/deps-$(printf '%s\n' "${dscs[@]%.dsc}" | sed 's/^[^_]*_//' | paste -sd_ -)-emcc$emcc_version-$recipe
if [ -f "$prefix/.complete" ]; then
  touch "$prefix"
  echo "$prefix"
  exit 0
fi

srcs=()
for dsc in "${dscs[@]}"; do srcs+=("$(unpack "$dsc")"); done
# Installed straight into the prefix (its files name their own path); complete once .complete is there.
rm -rf "$prefix"
mkdir -p "$prefix" "$cache/work"
build_one freetype "${srcs[0]}" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_one sdl2 "${srcs[1]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF
image_formats=()
for f in AVIF BMP GIF JPG JXL LBM PCX PNG PNM QOI TGA TIF WEBP XCF XPM XV; do image_formats+=(-DSDL2IMAGE_$f=OFF); done
build_one sdl2-image "${srcs[2]}" -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_SVG=ON "${image_formats[@]}"
build_one sdl2-ttf "${srcs[3]}" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_SAMPLES=OFF
printf '%s\n' "${dscs[@]}" >"$prefix/.complete"
# Prefixes unused for a month are what older versions left behind (other branches may use others).
find "$cache" -maxdepth 1 -name 'deps-*' ! -path "$prefix" -mtime +30 -exec rm -rf {} +
echo "$prefix"
