#!/usr/bin/env bash
# Shows Clipvane at work on a machine without a display: clipvane-demo (the program's
# own window, driven through its handlers) runs on a virtual display with three
# generated sample clips on its command line, converts them with the first profile
# through the window's Start button, and saves screenshots of the window before, during
# and after the run. CLIPVANE_BUILD names another build directory than build/.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
out="$root/out"
samples="$out/samples"
converted="$out/converted"
mkdir -p "$samples" "$converted"
rm -f "$converted"/* "$out"/clipvane-*.png

# Three short clips of different kinds, a few seconds each.
make_clip() {  # <file> <video source> <seconds> <codec options...>
  local file="$1" source="$2" seconds="$3"
  shift 3
  ffmpeg -nostdin -y -loglevel error \
    -f lavfi -i "$source=duration=$seconds:size=640x360:rate=25" \
    -f lavfi -i "sine=frequency=440:duration=$seconds" \
    -shortest "$@" "$samples/$file"
}
make_clip sample-1.mp4 testsrc2 4 -c:v libx264 -pix_fmt yuv420p -c:a aac
make_clip sample-2.avi smptebars 3 -c:v mpeg4 -q:v 5 -c:a libmp3lame
make_clip sample-3.mov rgbtestsrc 5 -c:v mpeg4 -q:v 5 -c:a aac

# The demonstration drives the window once it is shown (src/demo/DemoDriver.cpp).
timeout 600 xvfb-run -a -s "-screen 0 1280x800x24" \
  "./${CLIPVANE_BUILD:-build}/clipvane-demo" --output "$converted" --shots "$out" \
  "$samples/sample-1.mp4" "$samples/sample-2.avi" "$samples/sample-3.mov"

echo
echo "Sample clips:    $samples"
echo "Converted files: $converted"
for file in "$converted"/*; do
  [ -e "$file" ] || continue
  seconds=$(ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$file" || echo "?")
  echo "  $(basename "$file")  ${seconds} s"
done
echo "Screenshots:"
for shot in "$out"/clipvane-*.png; do
  [ -e "$shot" ] && echo "  $shot"
done
