#!/usr/bin/env bash
# The installed program: `cmake --install` into a temporary prefix, the files a desktop
# needs (checked by the real validators), the links in bin, --help and --version, the
# window started by the owner of the prefix (root, as `sudo clipvane` is) leaving its
# program directory unchanged byte for byte, the batch command run through its link, and
# the window started from a read-only prefix, keeping its preferences and profiles in the
# user's folders. Then the .deb: its files and its dependencies.
#   install_test.sh BUILD_DIR
set -uo pipefail
build="$1"
work="$(mktemp -d)"
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
passed=0
failed=0
check() {  # check "what" command...
  local what="$1"; shift
  if "$@" >"$work/last.log" 2>&1; then
    passed=$((passed + 1)); echo "ok: $what"
  else
    failed=$((failed + 1)); echo "FAILED: $what"; sed 's/^/    /' "$work/last.log" | tail -20
  fi
}

prefix="$work/prefix"
check "cmake --install" cmake --install "$build" --prefix "$prefix"
app=org.clipvane.Clipvane
for f in lib/clipvane/clipvane lib/clipvane/clipvane-batch lib/clipvane/vencore.dll \
         "lib/clipvane/Profiles/MP4 - H.264 + AAC.vcp" lib/clipvane/Clipvane.html \
         share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
         share/icons/hicolor/scalable/apps/$app.svg share/icons/hicolor/48x48/apps/$app.png \
         share/icons/hicolor/256x256/apps/$app.png share/doc/clipvane/COPYING; do
  check "installed $f" test -s "$prefix/$f"
done
# The demonstration program and the test programs stay in the build tree.
check "only the programs are installed" \
  sh -c "test -z \"\$(find '$prefix' -name 'clipvane-demo*' -o -name 'fake_encoder*' | head -1)\""
check "bin/clipvane links to the program directory" \
  test "$(readlink -f "$prefix/bin/clipvane")" = "$(readlink -f "$prefix/lib/clipvane/clipvane")"
check "bin/clipvane-batch links to the program directory" \
  test "$(readlink -f "$prefix/bin/clipvane-batch")" = "$(readlink -f "$prefix/lib/clipvane/clipvane-batch")"
check "desktop entry is valid" desktop-file-validate "$prefix/share/applications/$app.desktop"
check "desktop entry starts clipvane with files" grep -qx 'Exec=clipvane %F' "$prefix/share/applications/$app.desktop"
check "desktop entry lists video types" grep -q '^MimeType=.*video/webm' "$prefix/share/applications/$app.desktop"
check "AppStream data is valid" appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml"
check "48 pixel icon" sh -c "file '$prefix/share/icons/hicolor/48x48/apps/$app.png' | grep -q '48 x 48'"
check "256 pixel icon" sh -c "file '$prefix/share/icons/hicolor/256x256/apps/$app.png' | grep -q '256 x 256'"

version="$(sed -n 's/^project(Clipvane VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")"
check "installed is marked as installed" test -s "$prefix/lib/clipvane/.installed"
check "clipvane --version prints and ends without a display" \
  sh -c "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb '$prefix/bin/clipvane' --version | grep -qx 'clipvane $version'"
check "clipvane --help prints and ends without a display" \
  sh -c "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb '$prefix/bin/clipvane' --help | grep -q '^Usage: clipvane '"

# The window started by whoever may write the program directory (root for a package):
# preferences and profiles go to that user's folders, not beside the program.
listing() {  # every entry of the program directory, with a checksum for each file
  (cd "$prefix/lib/clipvane" && find . -printf '%y %m %p\n' | LC_ALL=C sort &&
     find . -type f -exec sha256sum {} + | LC_ALL=C sort -k2)
}
owner="$work/owner"
mkdir -p "$owner"
listing >"$work/before.txt"
env HOME="$owner" XDG_CONFIG_HOME="$owner/.config" XDG_DATA_HOME="$owner/.local/share" XDG_RUNTIME_DIR="$work" \
  timeout 8 xvfb-run -a "$prefix/bin/clipvane" >"$work/owner-window.log" 2>&1
listing >"$work/after.txt"
check "the owner's start kept Preferences.ini in the owner's folder" test -e "$owner/.config/clipvane/Preferences.ini"
check "the owner's start left the program directory unchanged" diff "$work/before.txt" "$work/after.txt"
# Preferences are written at a close, and timeout ends the window without one; the videos
# folder is made at the start as the default output folder.
check "the default output folder is the owner's videos folder" test -d "$owner/Videos"

# Read-only from here on, as an installed program's directory is: a read-only bind
# mount in a mount namespace of its own (root may write through permission bits).
home="$work/home"
mkdir -p "$home"
run_readonly() {
  unshare -m --propagation private sh -c '
    mount --bind "$0" "$0" && mount -o remount,ro,bind "$0" && exec "$@"' "$prefix" "$@"
}
if ! run_readonly true 2>/dev/null; then
  echo "skipped: read-only checks (no mount namespace here)"
else
  cannot_write() { ! run_readonly touch "$prefix/lib/clipvane/probe" 2>/dev/null; }
  check "the prefix is read-only" cannot_write
  check "clipvane-batch lists the profiles through its link" \
    run_readonly env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
      sh -c "'$prefix/bin/clipvane-batch' --list-profiles | grep -q 'MP4 - H.264 + AAC'"
  check "clipvane-batch reports the project's version" \
    sh -c "'$prefix/bin/clipvane-batch' --version | grep -qx 'clipvane-batch $version'"
  # The window, started through its link with no display of ours but Xvfb's: it comes up
  # whole and keeps Preferences.ini and the profiles in the user's folders.
  run_readonly env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_RUNTIME_DIR="$work" \
    timeout 8 xvfb-run -a "$prefix/bin/clipvane" >"$work/window.log" 2>&1
  check "Preferences.ini in the user's config folder" test -e "$home/.config/clipvane/Preferences.ini"
  check "profiles seeded in the user's data folder" test -s "$home/.local/share/clipvane/Profiles/MP4 - H.264 + AAC.vcp"
  check "no message about a read-only file system" sh -c "! grep -q 'Read-only file system' '$work/window.log'"
fi

# The package.
if (cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1); then
  deb="$(ls "$build"/clipvane_*.deb | head -1)"
  check "the package holds the program directory" sh -c "dpkg -c '$deb' | grep -q './usr/lib/clipvane/vencore.dll'"
  check "the package holds the link in bin" sh -c "dpkg -c '$deb' | grep -q './usr/bin/clipvane -> ../lib/clipvane/clipvane'"
  check "the package marks its program directory" sh -c "dpkg -c '$deb' | grep -q './usr/lib/clipvane/.installed'"
  check "the package holds the menu entry" sh -c "dpkg -c '$deb' | grep -q './usr/share/applications/$app.desktop'"
  for dep in ffmpeg libqt6widgets6 libqt6svg6 gstreamer1.0-plugins-good gstreamer1.0-libav qt6-qpa-plugins; do
    check "the package depends on $dep" sh -c "dpkg -f '$deb' Depends | grep -q '$dep'"
  done
else
  failed=$((failed + 1)); echo "FAILED: cpack -G DEB"; tail -20 "$work/cpack.log"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
