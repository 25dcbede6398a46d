#!/usr/bin/env bash
# Installs every Debian 12 package the launcher, its tests and its tools need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config googletest libgtest-dev libgmock-dev
  libbenchmark-dev clang-format
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev libjson-glib-dev libglib2.0-dev-bin
  libcurl4-openssl-dev libssl-dev zlib1g-dev libminizip-dev libx11-dev libayatana-appindicator3-dev
  libegl-dev libgles-dev
  bubblewrap xdg-dbus-proxy openssl
  xvfb openbox tint2 xdotool imagemagick xcompmgr x11-utils
  fonts-wqy-zenhei fonts-liberation fonts-dejavu-core dbus-x11 dbus-daemon dbus-session-bus-common at-spi2-core
  python3 python3-pil curl zip unzip binutils strace clang-14 libclang-rt-14-dev
  dpkg-dev file desktop-file-utils appstream libsecret-1-dev gnome-keyring lintian devscripts
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
