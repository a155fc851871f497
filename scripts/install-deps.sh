#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
#
#   bash scripts/install-deps.sh          all of them
#   bash scripts/install-deps.sh build    what compiling and linking need
#   bash scripts/install-deps.sh test     what only the tests and the run need
#                                         (X display, xdotool, screenshots,
#                                         pdftotext, Qt's Czech texts, fonts)
#
# scripts/test.sh installs the second group while the first tree compiles.
# Idempotent; run as root or with sudo available. When every package of the
# group is already installed it asks no package server and returns at once.
set -euo pipefail
build=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgecode-dev
  clang libclang-rt-14-dev lld mold
)
test=(
  fontconfig fonts-dejavu-core qt6-translations-l10n
  xvfb xdotool imagemagick x11-utils xauth poppler-utils
)
case "${1:-all}" in
  build) packages=("${build[@]}") ;;
  test) packages=("${test[@]}") ;;
  all) packages=("${build[@]}" "${test[@]}") ;;
  *) echo "usage: install-deps.sh [build|test|all]" >&2 && exit 2 ;;
esac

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
