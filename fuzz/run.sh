#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan, UBSan) and runs each for SECONDS
# over its seed corpus. Usage: fuzz/run.sh SECONDS [target...]
# New inputs found go to build/fuzz/corpus/<target>; crashes to build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS [target...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(shop_run restore lunor_read)

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVESTRA_FUZZ=ON -DVESTRA_TESTS=OFF -DVESTRA_BENCH=OFF >/dev/null
cmake --build build/fuzz --target "${targets[@]}"

mkdir -p build/fuzz/findings
status=0
for target in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus"
  echo "== $target: ${seconds}s =="
  if ! ./build/fuzz/fuzz/"$target" "$corpus" fuzz/seeds/"$target" \
      -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=8192 \
      -artifact_prefix=build/fuzz/findings/"$target"- -print_final_stats=1 2>build/fuzz/"$target".log; then
    status=1
    tail -40 build/fuzz/"$target".log
  fi
  { grep -E '^stat::number_of_executed_units|cov:' build/fuzz/"$target".log || true; } | tail -2
done
exit $status
