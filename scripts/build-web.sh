#!/usr/bin/env bash
# Builds the game for the browser: installs what is missing, builds SDL2, SDL2_image, SDL2_ttf and
# FreeType from Debian's source packages once (kept in ~/.cache/numberpath-web, by version), then
# the game with emcmake into build-web/site/ (serve it with scripts/serve-web.sh). Also builds the
# bare SDL2 page of the browser benchmarks and tests (build-web/bench-site/).
# Usage: scripts/build-web.sh      JOBS=N: compile jobs at once (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc finds acorn there
prefix=$(scripts/web/build-deps.sh | tail -n 1)
[ -f "$prefix/.complete" ] || { echo "build-web: the libraries were not built" >&2; exit 1; }

flags=(-DCMAKE_BUILD_TYPE=Release -DNUMBERPATH_TESTS=OFF -DNUMBERPATH_BENCH=OFF -DNUMBERPATH_WINDOW=ON
       -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix")
[ -n "${CI:-}" ] && flags+=(-DNUMBERPATH_WERROR=ON)
# Only the prefix's pkg-config files, never the desktop's.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
emcmake cmake -S . -B build-web -G Ninja "${flags[@]}" >build-web.configure.log 2>&1 \
  || { cat build-web.configure.log >&2; exit 1; }
rm -f build-web.configure.log
cmake --build build-web -j"${JOBS:-$(nproc)}"
if [ -f build-web/site/index.html ]; then
  echo "build-web: the game is in build-web/site/ (scripts/serve-web.sh serves it)"
else
  echo "build-web: the game's libraries and the bare pages are built; the game's site is not"
fi
