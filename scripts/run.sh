#!/usr/bin/env bash
# Installs the dependencies, builds, and starts Clipvane. Without a display it shows the
# program's window at work on a virtual display instead (scripts/demo.sh, clipvane-demo)
# and saves screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/clipvane "$@"
fi
exec bash scripts/demo.sh
