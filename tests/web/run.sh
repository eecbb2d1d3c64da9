#!/usr/bin/env bash
# The browser tests: every tests/web/*.test.js, with node's test runner, against the browser build
# in build-web/ (scripts/build-web.sh). Chromium and the npm packages are installed when missing.
# Usage: tests/web/run.sh [node --test options, e.g. --test-name-pattern=offline]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
NODE_PATH=$("$root/scripts/web/node-deps.sh")
export NODE_PATH NUMBERPATH_WEB_BUILD=$root/build-web
cd "$here"
exec node --test --test-concurrency=1 "$@" ./*.test.js
