#!/usr/bin/env bash
# Runs the built program on a virtual display and saves a screenshot of its window.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$PWD/out"
mkdir -p "$out"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  ./build/clipvane & pid=$!
  sleep 4
  import -window root "'"$out"'/clipvane.png"
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true'
echo "Screenshot: $out/clipvane.png"
