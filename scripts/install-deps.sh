#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need, when missing.
# Usage: scripts/install-deps.sh [--web] [--browser] [extra-package ...]
#   --web      what the browser build needs (scripts/build-web.sh)
#   --browser  what the browser tests need (tests/web/)
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libpixman-1-dev fonts-sil-andika
          librsvg2-bin desktop-file-utils appstream
          libespeak-ng-dev espeak-ng-data libegl1 libegl-mesa0 libgles2 libgl1-mesa-dri)
for arg in "$@"; do
  case $arg in
    # emcc needs node's acorn; dpkg-dev unpacks Debian's source packages; rsvg-convert makes the
    # icons; fonttools' pyftsubset keeps the fonts to the game's letters.
    --web) packages+=(emscripten node-acorn brotli dpkg-dev python3 librsvg2-bin fonttools) ;;
    # node and npm may come from elsewhere than Debian (a newer node bundles its npm).
    --browser) packages+=(chromium)
               command -v node >/dev/null || packages+=(nodejs)
               command -v npm >/dev/null || packages+=(npm) ;;
    *) packages+=("$arg") ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
