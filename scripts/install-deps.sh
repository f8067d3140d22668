#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tavro needs.
set -euo pipefail
PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev libgl1-mesa-dev
  qt6-qpa-plugins
  qt6-translations-l10n adwaita-icon-theme
  libsqlite3-dev sqlite3
  libgtest-dev googletest
  fonts-noto-cjk
  python3 python3-xlrd
  xvfb xauth imagemagick poppler-utils
  clang libclang-rt-14-dev llvm
  time
  libminizip-dev zlib1g-dev libfreexl-dev libxlsxwriter-dev
  dpkg-dev desktop-file-utils
)
# real package names only: a virtual one never shows as installed and would send every run to apt
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
