#!/usr/bin/env bash
# vestra --check on shop files that are no regular files or too long: a
# FIFO, /dev/zero and a file one byte over the cap end it with exit code 2
# at once (the ctest TIMEOUT guards against a hang); an interrupted save is
# a finding (exit 1) and --check writes nothing.
#
# usage: check_unreadable_kinds.sh VESTRA EXAMPLES
set -u
vestra=$(realpath "$1")
examples=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0
check() {
  local name=$1
  shift
  if "$@"; then passed=$((passed + 1)) && echo "ok   $name"; else failed=$((failed + 1)) && echo "FAIL $name"; fi
}
contains() { [[ "$1" == *"$2"* ]] || { echo "     missing: $2 in $(printf %q "$1")" && false; }; }

for kind in fifo zero big; do
  rm -rf "$scratch/shop" && cp -r "$examples/shop" "$scratch/shop"
  rm "$scratch/shop/Operace.txt"
  case $kind in
    fifo) mkfifo "$scratch/shop/Operace.txt" ;;
    zero) ln -s /dev/zero "$scratch/shop/Operace.txt" ;;
    big) head -c 1048577 /dev/zero | tr '\0' '/' >"$scratch/shop/Operace.txt" ;;
  esac
  out=$(timeout 5 "$vestra" --check "$scratch/shop" 2>&1)
  check "--check on a $kind Operace.txt exits 2" contains "$?/$out" "2/vestra: Operace.txt: "
done
check "... naming the size and the cap" contains "$out" "1048577 bajtů, víc než mez 1048576 bajtů"

rm -rf "$scratch/shop" && cp -r "$examples/shop" "$scratch/shop"
mkdir "$scratch/shop/.vestra-save-abc123"
before=$(ls -laR "$scratch/shop" | md5sum)
out=$("$vestra" --check "$scratch/shop" 2>&1)
check "an interrupted save is a finding" contains "$?/$out" "1/.vestra-save-abc123/: přerušené ukládání"
check "... and --check writes nothing" test "$before" = "$(ls -laR "$scratch/shop" | md5sum)"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
