#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Idempotent; run as root or with sudo available.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config \
  qt6-base-dev libgl-dev fontconfig fonts-dejavu-core \
  libgtest-dev libgmock-dev libbenchmark-dev \
  clang libclang-rt-14-dev \
  xvfb xdotool imagemagick x11-utils xauth >/dev/null
