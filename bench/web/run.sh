#!/usr/bin/env bash
# The browser benchmarks (bench/web/measure.js) against the browser build in build-web/.
# Usage: bench/web/run.sh [--runs N] [--seconds S] [--screens A,B] [--width W --height H]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
NODE_PATH=$("$root/scripts/web/node-deps.sh")
export NODE_PATH NUMBERPATH_WEB_BUILD=$root/build-web
exec node "$root/bench/web/measure.js" "$@"
