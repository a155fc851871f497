#!/usr/bin/env bash
# Installs what is needed, builds in Release and starts vestra on the sample
# shop, copied into scratch/shop so the repository stays clean.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target vestra
rm -rf scratch/shop
mkdir -p scratch
cp -r examples/shop scratch/shop
cd scratch/shop
exec ../../build/release/app/vestra/vestra
