#!/usr/bin/env bash
# What the browser tests and benchmarks run on: Debian's Chromium, and puppeteer-core and pngjs
# from npm (tests/web/package-lock.json), installed beside the build in build-web/web-tests/.
# Prints the node_modules folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/install-deps.sh" --browser >&2
modules=$root/build-web/web-tests
mkdir -p "$modules"
if ! cmp -s "$root/tests/web/package-lock.json" "$modules/package-lock.json" || [ ! -d "$modules/node_modules" ]; then
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error) >&2
fi
echo "$modules/node_modules"
