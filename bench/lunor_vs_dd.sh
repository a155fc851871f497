#!/usr/bin/env bash
# lunor against the speed of the disk: times lunor on a 10-task file (a report
# of 3,628,801 blocks, about 2.87 GB) and dd writing the same number of bytes
# from /dev/zero into the same folder, alternating three times, and prints
# each pair and the median ratio lunor/dd.
#
# Usage: bench/lunor_vs_dd.sh [path/to/lunor]
#   default binary: build/release/app/lunor/lunor
#   scratch folder: a new folder under $LUNOR_BENCH_DIR (default /tmp),
#   removed at the end; it needs about 3 GB free.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
lunor=${1:-$root/build/release/app/lunor/lunor}
if [ ! -x "$lunor" ]; then
  echo "no lunor at $lunor; build it first:" >&2
  echo "  cmake --preset release && cmake --build --preset release --target lunor" >&2
  exit 1
fi
lunor=$(realpath "$lunor")

scratch=$(mktemp -d "${LUNOR_BENCH_DIR:-/tmp}/lunor_bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
need_kib=$((3200 * 1024))
avail_kib=$(df -Pk "$scratch" | awk 'NR == 2 { print $4 }')
if [ "$avail_kib" -lt "$need_kib" ]; then
  echo "only $((avail_kib / 1024)) MiB free in $scratch; the bench needs about 3200 MiB" >&2
  exit 1
fi
cd "$scratch"
printf '10\r\nA 7 12\r\nB 3 9\r\nC 11 30\r\nD 5 14\r\nE 9 40\r\nF 2 6\r\nG 8 25\r\nH 6 33\r\nI 4 20\r\nJ 10 45\r\n' \
  >lunor.txt

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

# Each run starts with the previous output deleted and the disk synced, so
# neither program pays for the other's leftovers. They set t_lunor and bytes,
# and t_dd.
run_lunor() {
  rm -f lunor.prn
  sync
  local t0 t1
  t0=$(now)
  "$lunor"
  t1=$(now)
  bytes=$(stat -c %s lunor.prn)
  rm -f lunor.prn
  t_lunor=$(seconds "$t0" "$t1")
}
run_dd() {
  rm -f zero.bin
  sync
  local t0 t1
  t0=$(now)
  dd if=/dev/zero of=zero.bin bs=1M count="$bytes" iflag=count_bytes status=none
  t1=$(now)
  rm -f zero.bin
  t_dd=$(seconds "$t0" "$t1")
}

echo "folder: $scratch"
echo "lunor:  $lunor"
ratios=()
for round in 1 2 3; do
  run_lunor
  run_dd
  ratio=$(awk -v l="$t_lunor" -v d="$t_dd" 'BEGIN { printf "%.2f", l / d }')
  ratios+=("$ratio")
  echo "round $round: lunor ${t_lunor} s, dd ${t_dd} s, ${bytes} bytes, ratio ${ratio}"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -g | sed -n 2p)
echo "median ratio lunor/dd: ${median}"
