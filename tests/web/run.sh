#!/usr/bin/env bash
# The browser tests: installs Chromium (Debian) and puppeteer-core (npm) when missing, then runs
# every tests/web/*.test.js with node's test runner against the browser build in build-web/.
# Usage: tests/web/run.sh [node --test options]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
"$root/scripts/install-deps.sh" --browser >&2
# The npm packages live beside the build, not in the sources.
modules=$root/build-web/web-tests
mkdir -p "$modules"
if ! cmp -s "$here/package-lock.json" "$modules/package-lock.json" || [ ! -d "$modules/node_modules" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error) >&2
fi
export NODE_PATH=$modules/node_modules NUMBERPATH_WEB_BUILD=$root/build-web
cd "$here"
exec node --test --test-concurrency=1 "$@" ./*.test.js
