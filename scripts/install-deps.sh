#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Idempotent; run as root or with sudo available. When every package is
# already installed it asks no package server and returns at once.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev fontconfig fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libgecode-dev
  clang libclang-rt-14-dev lld mold
  xvfb xdotool imagemagick x11-utils xauth
  poppler-utils qt6-translations-l10n
)
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$2 == "installed" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx -- "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0

echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
