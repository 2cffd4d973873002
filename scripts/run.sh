#!/usr/bin/env bash
# Installs the dependencies, builds, and starts Clipvane. Without a display it runs
# the program on a virtual display and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/clipvane "$@"
fi
exec bash scripts/demo.sh
