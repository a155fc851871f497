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
# The interpreter itself, found once: a version manager's python3 is a shell
# shim that costs a third of a second on every one of the runs below.
python=$(python3 -c 'import sys; print(sys.executable)')
run() { "$python" "$tool" "$@" >"$scratch/out" 2>"$scratch/err"; status=$?; }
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
# One grammar with the window's import: forms that Python would take are
# refused, naming the line.
while IFS='|' read -r label text; do
  printf "$text" >"$scratch/form.txt"
  run "$scratch/form.txt" 500 "$scratch/form"
  check "$label is refused" contains "$status/$(cat "$scratch/err")" "2/jobshop_to_shop: "
  check "... and writes nothing" nothing_in "$scratch/form"
done <<'FORMS'
a sign (+3)|1 1\n0 +3\n
a digit separator (1_0)|1 1\n0 1_0\n
a form feed|1 1\n0 3\f\n
CR-only line ends|1 1\r0 3\r
a third number on the first line|1 1 5\n0 3\n
a job line past the count|1 1\n0 3\n0 4\n
FORMS
run "$scratch/small.txt" 999 "$scratch/none"
check "a due of 999 is refused" contains "$status/$(cat "$scratch/err")" "2/jobshop_to_shop: due 999"
mkfifo "$scratch/fifo.txt"
run "$scratch/fifo.txt" 500 "$scratch/fifo"
check "a FIFO as the instance is refused at once" contains "$status/$(cat "$scratch/err")" "not a regular file"

# Written all or none: a symlinked file stays a link and keeps its mode.
mkdir -p "$scratch/linked" "$scratch/elsewhere"
cp "$scratch/shop/Stroje.txt" "$scratch/elsewhere/machines.txt"
chmod 600 "$scratch/elsewhere/machines.txt"
ln -s "$scratch/elsewhere/machines.txt" "$scratch/linked/Stroje.txt"
run --force "$scratch/small.txt" 140 "$scratch/linked"
check "a shop with a symlinked Stroje.txt is written" is "$status" 0
check "... the link stays a link" test -L "$scratch/linked/Stroje.txt"
check "... its target has the new file" contains "$(cat "$scratch/elsewhere/machines.txt")" "M00       001"
check "... with its mode" is "$(stat -c %a "$scratch/elsewhere/machines.txt")" 600
check "... and nothing is left of the save" is "$(ls -A "$scratch/linked" "$scratch/elsewhere" | grep -c '^\.vestra-save')" 0

run --help
check "--help explains the arguments" contains "$status/$(cat "$scratch/out")" "0/usage: jobshop_to_shop.py"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
