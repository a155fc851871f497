#!/usr/bin/env bash
# Installs what is needed, builds Release and ASan+UBSan and runs every test in
# both, after a one-minute libFuzzer smoke run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

echo "== fuzz smoke =="
bash fuzz/run.sh 60

for preset in release asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j2
done
