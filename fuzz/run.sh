#!/usr/bin/env bash
# Runs the libFuzzer targets over their seed corpora and then explores for
# SECONDS each. Usage: fuzz/run.sh SECONDS [target...]
#
# The targets are built in the asan preset's tree (build/asan: clang, ASan,
# UBSan, every library instrumented for coverage), the same build that
# `ctest --preset asan` tests, so scripts/test.sh builds them only once.
#   bash fuzz/run.sh 5      the smoke of scripts/test.sh: the seeds, then 5 s each
#   bash fuzz/run.sh 600    a long run: 10 minutes each
# New inputs found go to build/fuzz/corpus/<target>; crashes to build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS [target...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(shop_run restore lunor_read shop_edit trial_log solver_read shop_check)

# A tree configured before with gcc makes cmake drop its cache and fail once.
cmake --preset asan >/dev/null 2>&1 || cmake --preset asan >/dev/null
cmake --build --preset asan --target "${targets[@]}"

mkdir -p build/fuzz/findings
status=0
for target in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$target
  log=build/fuzz/$target.log
  mkdir -p "$corpus"
  echo "== $target: seeds, then ${seconds}s =="
  if ! ./build/asan/fuzz/"$target" "$corpus" fuzz/seeds/"$target" \
      -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=8192 \
      -artifact_prefix=build/fuzz/findings/"$target"- -print_final_stats=1 2>"$log"; then
    status=1
    tail -40 "$log"
  fi
  { grep -E '^stat::number_of_executed_units|INITED|DONE' "$log" || true; } | tail -3
done
exit $status
