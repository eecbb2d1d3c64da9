#!/usr/bin/env bash
# Serves the browser build (build-web/site/, made by scripts/build-web.sh) on this machine only.
# Usage: scripts/serve-web.sh [PORT] [FOLDER]     (default 8765, build-web/site)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8765}
folder=${2:-build-web/site}
[ -f "$folder/index.html" ] || { echo "serve-web: no $folder/index.html; run scripts/build-web.sh first" >&2; exit 1; }
echo "Number Path: http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$folder"
