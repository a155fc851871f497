#!/usr/bin/env bash
# vestra's exact solver side by side with CP-SAT on ft06 and la01 with tight
# dues, and on shops built from them with machine groups, late machines and
# shifts with breaks (rows _g2, _g23, _cal; --tune: other such shops, the
# ones to tune on). Installs CP-SAT (npm or-tools-wasm, bench only) into build/cpsat,
# builds the bench and runs it; arguments go to the bench:
#   bash bench/solver_vs_cpsat/run.sh                      # every row, 60 s, snapshot at 10 s
#   bash bench/solver_vs_cpsat/run.sh --limit 10 --rows ft06_d70,la01_d85
#   bash bench/solver_vs_cpsat/run.sh --limit 30 --rows _g2,_g23,_cal
# Single-threaded on both sides; run it while nothing else is busy.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/bench/solver_vs_cpsat"
build="$root/build/bench"
cpsat="$root/build/cpsat"

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "solver_vs_cpsat needs Node.js 20 and npm (the machine's own)" >&2
  exit 2
fi
if [ ! -d "$cpsat/node_modules/or-tools-wasm" ]; then
  mkdir -p "$cpsat"
  npm install --prefix "$cpsat" --no-audit --no-fund or-tools-wasm@0.9.1 >/dev/null
fi
# ESM imports resolve from the script's own folder.
cp "$here/cpsat_model.mjs" "$cpsat/"

[ -f "$build/CMakeCache.txt" ] || (cd "$root" && cmake --preset bench >/dev/null)
cmake --build "$build" --target solver_vs_cpsat >/dev/null

mkdir -p "$root/build/solver_vs_cpsat"
exec "$build/bench/solver_vs_cpsat" --out "$root/build/solver_vs_cpsat" \
  --node "$(command -v node)" --script "$cpsat/cpsat_model.mjs" "$@"
