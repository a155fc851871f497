#!/usr/bin/env bash
# tools/jobshop_to_shop.py as a user runs it: a good instance gives a shop that
# vestra --check finds sound; a value that does not fit its field, or shop
# files already in the folder without --force, end it before anything is
# written.
#
# usage: jobshop_to_shop_test.sh REPO VESTRA
set -u
tool="$1/tools/jobshop_to_shop.py"
vestra=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0
check() {
  local name=$1
  shift
  if "$@"; then passed=$((passed + 1)) && echo "ok   $name"; else failed=$((failed + 1)) && echo "FAIL $name"; fi
}
run() { python3 "$tool" "$@" >"$scratch/out" 2>"$scratch/err"; status=$?; }
is() { [ "$1" = "$2" ] || { echo "     got: $(printf %q "$1")" && false; }; }
contains() { [[ "$1" == *"$2"* ]] || { echo "     missing: $2 in $(printf %q "$1")" && false; }; }
nothing_in() { [ ! -e "$1" ] || { echo "     exists: $1" && false; }; }

# 11 operations in one job: the numbers go on past 9 as the shop counts them.
{
  echo "# three jobs"
  echo "3 2"
  echo "0 5 1 7 0 3 1 2 0 1 1 1 0 1 1 1 0 1 1 1 0 1"
  echo "1 4 0 6"
  echo "0 9"
} >"$scratch/small.txt"
run "$scratch/small.txt" 120 "$scratch/shop"
check "a good instance exits 0" is "$status/$(cat "$scratch/err")" "0/"
check "it says what it wrote" contains "$(cat "$scratch/out")" "$scratch/shop/Operace.txt: 14 operations"
check "the tenth operation is numbered ':'" contains "$(cat "$scratch/shop/Operace.txt")" "D01 : M01 01"
check "the eleventh operation is numbered ';'" contains "$(cat "$scratch/shop/Operace.txt")" "D01 ; M00 01"
"$vestra" --check "$scratch/shop" >"$scratch/check" 2>&1
check "vestra --check finds nothing in what it wrote" is "$?/$(cat "$scratch/check")" "0/Dílna: bez nálezů"

run "$scratch/small.txt" 130 "$scratch/shop"
check "shop files in the folder are kept without --force" is "$status" 2
check "... and named" contains "$(cat "$scratch/err")" "already holds Dily.txt"
check "... and left as they were" contains "$(cat "$scratch/shop/Dily.txt")" "D01 120 1"
run --force "$scratch/small.txt" 130 "$scratch/shop"
check "--force replaces them" contains "$status/$(cat "$scratch/shop/Dily.txt")" "0/"$'/Dl Ter N\r\nD01 130 1'

run "$scratch/small.txt" 1200 "$scratch/due"
check "a due of 1200 is refused before anything is written" is "$status" 2
check "... with its reason" contains "$(cat "$scratch/err")" "due 1200"
check "... and no folder" nothing_in "$scratch/due"
printf '2 2\n0 130 1 5\n1 3 0 4\n' >"$scratch/long.txt"
run "$scratch/long.txt" 500 "$scratch/long"
check "a duration of 130 is refused with its line" contains "$status/$(cat "$scratch/err")" "2/"
check "... naming line and value" contains "$(cat "$scratch/err")" "long.txt:2: job 0 has a duration of 130"
check "... and writes nothing" nothing_in "$scratch/long"
printf '11 1\n' >"$scratch/many.txt"
for _ in $(seq 11); do echo "0 1" >>"$scratch/many.txt"; done
run "$scratch/many.txt" 500 "$scratch/many"
check "11 jobs are refused" contains "$status/$(cat "$scratch/err")" "2/jobshop_to_shop: 11 jobs"
run --help
check "--help explains the arguments" contains "$status/$(cat "$scratch/out")" "0/usage: jobshop_to_shop.py"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
