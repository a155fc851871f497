#!/usr/bin/env bash
# Runs the libFuzzer targets over their seed corpora, each seed alone and
# timed, and then explores for SECONDS each (0: the seeds only).
# Usage: fuzz/run.sh SECONDS [target...]
#
# The targets are built in the asan preset's tree (build/asan: clang, ASan,
# UBSan, every library instrumented for coverage), the same build that
# `ctest --preset asan` tests, so scripts/test.sh builds them only once.
#   bash fuzz/run.sh 2      the smoke of scripts/test.sh: the seeds, then 2 s each
#   bash fuzz/run.sh 600    a long run: 10 minutes each
# An input that runs longer than $timeout seconds is a finding; the slowest
# seed takes under 2 s on an idle machine (ASan), so a busy machine does not
# make a seed one. The targets run side by side, one per core.
# New inputs found go to build/fuzz/corpus/<target>; crashes to build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS [target...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(shop_run restore lunor_read shop_edit trial_log solver_read shop_check)

# A tree configured before with gcc makes cmake drop its cache and fail once.
# A configured tree is not configured again: scripts/test.sh runs this beside
# ctest in the same tree.
if [ ! -f build/asan/build.ninja ]; then
  cmake --preset asan >/dev/null 2>&1 || cmake --preset asan >/dev/null
fi
cmake --build --preset asan --target "${targets[@]}"

timeout=30
flags=(-timeout="$timeout" -rss_limit_mb=2048 -max_len=8192)
mkdir -p build/fuzz/findings

# fuzz TARGET: its seeds one by one, timed, then $seconds of exploring; the
# report goes to build/fuzz/TARGET.out, a failure leaves build/fuzz/TARGET.failed.
fuzz() {
  local target=$1 corpus=build/fuzz/corpus/$1 log=build/fuzz/$1.log seed began ms
  mkdir -p "$corpus"
  rm -f build/fuzz/"$target".failed
  echo "== $target: seeds, then ${seconds}s =="
  for seed in fuzz/seeds/"$target"/*; do
    began=$(date +%s%N)
    if ! ./build/asan/fuzz/"$target" "${flags[@]}" \
        -artifact_prefix=build/fuzz/findings/"$target"- "$seed" >"$log" 2>&1; then
      touch build/fuzz/"$target".failed
      tail -40 "$log"
    fi
    ms=$((($(date +%s%N) - began) / 1000000))
    printf '  %-12s %d.%03d s\n' "$(basename "$seed")" $((ms / 1000)) $((ms % 1000))
  done
  [ "$seconds" -gt 0 ] || return 0
  if ! ./build/asan/fuzz/"$target" "$corpus" fuzz/seeds/"$target" \
      -max_total_time="$seconds" "${flags[@]}" \
      -artifact_prefix=build/fuzz/findings/"$target"- -print_final_stats=1 2>"$log"; then
    touch build/fuzz/"$target".failed
    tail -40 "$log"
  fi
  { grep -E '^stat::number_of_executed_units|INITED|DONE' "$log" || true; } | tail -3
}

# One target per core at a time (each target is one process at a time); the
# reports are printed in the targets' order.
jobs=$(nproc 2>/dev/null || echo 1)
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz "$target" >build/fuzz/"$target".out 2>&1 &
  running=$((running + 1))
done
wait
status=0
for target in "${targets[@]}"; do
  cat build/fuzz/"$target".out
  [ ! -e build/fuzz/"$target".failed ] || status=1
done
exit $status
