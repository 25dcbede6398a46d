#!/usr/bin/env bash
# Builds the Debian package the way a release does and checks it as a
# player's machine would get it: exactly the launcher's files, root-owned with
# the usual modes, dependencies worked out from its shared libraries, a
# launcher that runs from the extracted package, and desktop entry and
# AppStream metadata that their reference checkers accept.
#
#   check-package.sh BUILD_DIR APP_ID VERSION
set -uo pipefail
build=$1
app_id=$2
version=$3
passed=0
failed=0

check() {  # check NAME COMMAND...: runs the command, counts and reports it
  local name=$1
  shift
  local out
  if out=$("$@" 2>&1); then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
    [ -n "$out" ] && printf '%s\n' "$out" | sed 's/^/    /'
  fi
}

arch=$(dpkg --print-architecture)
deb="$build/mirelune-launcher_${version}_${arch}.deb"
rm -f "$deb"
if ! cmake --build "$build" --target package >"$build/package.log" 2>&1; then
  echo "FAILED: cmake --build --target package"
  tail -30 "$build/package.log"
  echo "0 passed, 1 failed"
  exit 1
fi
check "the package file is $deb" test -s "$deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Contents: the launcher's files and the folders that hold them, nothing else.
dpkg-deb -c "$deb" >"$work/contents"
awk '$6 !~ /\/$/ { print $1, $2, $6 }' "$work/contents" | sort >"$work/files"
cat >"$work/expected" <<LIST
-rw-r--r-- root/root ./usr/share/applications/$app_id.desktop
-rw-r--r-- root/root ./usr/share/doc/mirelune-launcher/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/mirelune-launcher/copyright
-rw-r--r-- root/root ./usr/share/man/man1/mirelune-launcher.1.gz
-rw-r--r-- root/root ./usr/share/icons/hicolor/128x128/apps/mirelune-launcher.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/48x48/apps/mirelune-launcher.png
-rw-r--r-- root/root ./usr/share/metainfo/$app_id.metainfo.xml
-rwxr-xr-x root/root ./usr/games/mirelune-launcher
LIST
sort -o "$work/expected" "$work/expected"
check "the package holds exactly the launcher's files" diff "$work/expected" "$work/files"

# Control fields, the dependencies among them.
field() { dpkg-deb -f "$deb" "$1"; }
check "Package" test "$(field Package)" = mirelune-launcher
check "Version" test "$(field Version)" = "$version"
check "Architecture" test "$(field Architecture)" = "$arch"
depends=$(field Depends)
for lib in libc6 libgtk-3-0 libwebkit2gtk-4.1-0 libcurl4 libssl3 libminizip1 \
  libayatana-appindicator3-1 libglib2.0-0 libcairo2 libgdk-pixbuf-2.0-0 libpango-1.0-0; do
  check "Depends names $lib with a version" grep -Eq "(^|, )$lib \(>= [^)]+\)" <<<"$depends"
done
# Debian's X11 library states no version.
check "Depends names libx11-6" grep -Eq "(^|, )libx11-6( |,|$)" <<<"$depends"
check "Depends names no development package" bash -c '! grep -q -- "-dev" <<<"$1"' _ "$depends"

# The extracted package: the launcher runs without a display, its libraries
# resolve, and the metadata passes the reference checkers.
dpkg-deb -x "$deb" "$work/root"
exe="$work/root/usr/games/mirelune-launcher"
check "--version prints the version" test "$(env -u DISPLAY -u WAYLAND_DISPLAY "$exe" --version)" = \
  "mirelune-launcher $version"
check "--help exits 0" env -u DISPLAY -u WAYLAND_DISPLAY "$exe" --help
check "every shared library resolves" bash -c '! ldd "$1" | grep -q "not found"' _ "$exe"
check "the version note survived stripping" bash -c 'readelf -n "$1" | grep -q "Vex"' _ "$exe"
check "the binary is stripped" bash -c '! readelf -S "$1" | grep -q "\.debug_info"' _ "$exe"
check "appstreamcli validate --no-net" appstreamcli validate --no-net \
  "$work/root/usr/share/metainfo/$app_id.metainfo.xml"
check "the metainfo names the desktop entry" grep -q "<launchable type=\"desktop-id\">$app_id.desktop<" \
  "$work/root/usr/share/metainfo/$app_id.metainfo.xml"
check "the metainfo names this version" grep -q "<release version=\"$version\"" \
  "$work/root/usr/share/metainfo/$app_id.metainfo.xml"
desktop="$work/root/usr/share/applications/$app_id.desktop"
check "desktop-file-validate" bash -c 'out=$(desktop-file-validate "$1") && ! grep -Eq "error|warning" <<<"$out" || { echo "$out"; false; }' _ "$desktop"
check "the desktop entry starts the packaged launcher" grep -qx "Exec=mirelune-launcher" "$desktop"
check "the desktop entry names the themed icon" grep -qx "Icon=mirelune-launcher" "$desktop"
for size in 48 128; do
  check "the ${size}px icon is ${size}x${size}" bash -c \
    'file "$1" | grep -q "PNG image data, $2 x $2"' _ \
    "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/mirelune-launcher.png" "$size"
done

# Debian's own checkers: the hardening of dpkg-buildflags with hardening=+all
# is in the program, and lintian reports no tag at all, info tags included,
# but one: spelling-error-in-binary reads the program's string data, where
# the compiler lays unrelated texts end to end ("none nam", "addressess"),
# so it reports words nobody wrote.
# Control-flow protection: every object of the launcher is compiled with it and
# says so in its GNU property note, but Debian 12's C library start-up files
# carry no such note, so the linker leaves the marking off every program
# linked on Debian 12 (a plain "int main" too). hardening-check reads only the
# program's marking; the objects are checked here instead.
check "hardening-check (control flow: see the next check)" hardening-check --nocfprotection "$exe"
check "every object of the launcher is built with control-flow protection" bash -c \
  'for a in "$1"/lib/libmrln_*.a; do
     readelf -n "$a" | awk -v lib="$a" "/^File: /{ if (f && !ibt) { print f; bad=1 } f=\$2; ibt=0 }
       /x86 feature: IBT, SHSTK/{ ibt=1 } END { if (f && !ibt) { print f; bad=1 } exit bad }" || exit 1
   done' _ "$build"
check "the changelog names this version" bash -c \
  'zcat "$1" | head -1 | grep -q "^mirelune-launcher ($2)"' _ \
  "$work/root/usr/share/doc/mirelune-launcher/changelog.gz" "$version"
check "lintian" bash -c 'out=$(lintian --display-info --tag-display-limit 0 --suppress-tags spelling-error-in-binary "$1" 2>&1); \
  if grep -Eq "^[EWI]: " <<<"$out"; then echo "$out"; false; fi' _ "$deb"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
