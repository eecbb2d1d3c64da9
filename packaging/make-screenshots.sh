#!/usr/bin/env bash
# Takes the screenshots that the metainfo shows (packaging/screenshots/) with the game's own
# --screenshot, at 1280 x 720, with the defaults of a first run and a fixed seed. Run it again
# whenever the look of these screens changes.
# Usage: packaging/make-screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="${1:-$root/build}/app/numberpath"
out="$root/packaging/screenshots"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
shot() {  # name screen culture seconds
  rm -rf "$data/settings"
  "$binary" --screenshot "$out/$1.png" --screen "$2" --culture "$3" --after "$4" --window 1280x720 --seed 7 \
    --data-dir "$data/settings"
}
shot main-menu MainMenu en-US 2
shot addition Addition_2 en-US 6
shot comparison Comparison en-US 5
shot division-tr Division tr-TR 5
ls -l "$out"
