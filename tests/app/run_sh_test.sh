#!/usr/bin/env bash
# scripts/run.sh in a scratch copy of the repository (its scripts and
# examples), with the package install, cmake and vestra replaced by stand-ins
# that only record how they were called. run.sh must copy a sample into
# scratch/ once, keep everything an earlier session left there, work on a
# user's own folder in place, and reject a folder that does not exist.
#
# usage: run_sh_test.sh SOURCE_DIR
set -u
source_dir=$(realpath "$1")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
repo=$scratch/repo
mkdir -p "$repo/build/release/app/vestra" "$scratch/bin" "$scratch/user"
cp -R "$source_dir/scripts" "$source_dir/examples" "$repo/"

# Stand-ins. Each appends one line to calls.log.
log=$scratch/calls.log
printf '#!/bin/sh\necho install-deps >>"%s"\n' "$log" >"$repo/scripts/install-deps.sh"
printf '#!/bin/sh\necho "cmake $*" >>"%s"\n' "$log" >"$scratch/bin/cmake"
printf '#!/bin/sh\necho "vestra $*" >>"%s"\n' "$log" >"$repo/build/release/app/vestra/vestra"
chmod +x "$scratch/bin/cmake" "$repo/build/release/app/vestra/vestra"
export PATH=$scratch/bin:$PATH
export DISPLAY=:99

passed=0
failed=0
check() {  # check NAME COMMAND...
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok   $name"
  else
    failed=$((failed + 1))
    echo "FAIL $name"
  fi
}
# run_sh DIR ARGS...: bash scripts/run.sh ARGS started in DIR; keeps status, output, calls.
run_sh() {
  local dir=$1
  shift
  : >"$log"
  out=$(cd "$dir" && bash "$repo/scripts/run.sh" "$@" 2>&1 </dev/null)
  status=$?
  calls=$(cat "$log")
}
is() { [ "$1" = "$2" ] || { echo "     got:      $(printf %q "$1")" && echo "     expected: $(printf %q "$2")" && false; }; }
contains() { [[ "$1" == *"$2"* ]] || { echo "     missing: $2" && echo "$1" | sed 's/^/     | /' && false; }; }
# tree DIR: every file under DIR with its checksum, for before/after comparisons.
tree() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 md5sum); }
built_then() { printf 'install-deps\ncmake --preset release\ncmake --build --preset release --target vestra\nvestra %s' "$1"; }

# First session: the sample shop is copied into scratch/shop.
run_sh "$repo"
check "first run exits 0" is "$status" 0
check "first run starts vestra on scratch/shop" is "$calls" "$(built_then "$repo/scratch/shop")"
check "first run copies the sample" diff -r "$repo/examples/shop" "$repo/scratch/shop"
check "first run says where vestra works" contains "$out" "vestra works in scratch/shop"
check "first run says how to start from a clean sample" contains "$out" "rm -rf scratch/shop"

# What a session leaves behind, and a shop file the user edited.
printf 'D01 1 SOU 09 023 001 010 04\r\n' >"$repo/scratch/shop/Operace.opt"
printf 'Rozvrh\r\n======\r\nline of the session\r\n' >"$repo/scratch/shop/rozvrh.prn"
printf '1 10 8\r\n' >"$repo/scratch/shop/vysl/OptPrub001.txt"
printf '/edited by the user\r\n' >>"$repo/scratch/shop/Dily.txt"
before=$(tree "$repo/scratch/shop")

run_sh "$repo"
check "second run exits 0" is "$status" 0
check "second run starts vestra on the same folder" is "$calls" "$(built_then "$repo/scratch/shop")"
check "second run keeps every file of the first session" is "$(tree "$repo/scratch/shop")" "$before"
check "second run says the folder was kept" contains "$out" "kept from an earlier session"

# The sample named by its path, from another folder: still the copy, still kept.
run_sh "$scratch/user" "$repo/examples/shop"
check "run.sh examples/shop works on scratch/shop, not on the sample" \
  is "$calls" "$(built_then "$repo/scratch/shop")"
check "run.sh examples/shop keeps the session's files" is "$(tree "$repo/scratch/shop")" "$before"
check "the sample itself is untouched" diff -r "$source_dir/examples/shop" "$repo/examples/shop"

# Every other sample by name: copied into scratch/NAME on first use.
for sample_dir in "$repo"/examples/*/; do
  name=$(basename "$sample_dir")
  [ "$name" != shop ] && [ -f "$sample_dir/Dily.txt" ] || continue
  run_sh "$scratch/user" "$name"
  check "run.sh $name starts vestra on scratch/$name" is "$calls" "$(built_then "$repo/scratch/$name")"
  check "run.sh $name copies the sample" diff -r -x vysl "$repo/examples/$name" "$repo/scratch/$name"
done

# The user's own folder, given relative to where run.sh is started: used in place.
mkdir -p "$scratch/user/myshop"
cp "$repo"/examples/shop/*.txt "$scratch/user/myshop/"
printf 'mine\r\n' >"$scratch/user/myshop/Operace.opt"
scratch_before=$(ls "$repo/scratch")
run_sh "$scratch/user" myshop
check "run.sh FOLDER exits 0" is "$status" 0
check "run.sh FOLDER starts vestra on that folder" is "$calls" "$(built_then "$scratch/user/myshop")"
check "run.sh FOLDER keeps the user's files" is "$(cat "$scratch/user/myshop/Operace.opt")" $'mine\r'
check "run.sh FOLDER makes vysl/ for the trial logs" test -d "$scratch/user/myshop/vysl"
check "run.sh FOLDER copies nothing into scratch/" is "$(ls "$repo/scratch")" "$scratch_before"

# A folder with no shop files: a warning, vestra starts anyway (it reports the missing file).
mkdir -p "$scratch/user/empty"
run_sh "$scratch/user" empty
check "run.sh on a folder without shop files warns" contains "$out" "has no Dily.txt Operace.txt Stroje.txt Kapacity.txt"

# A folder that does not exist: nothing is built or started.
run_sh "$scratch/user" nosuchfolder
check "run.sh with a missing folder exits 2" is "$status" 2
check "run.sh with a missing folder names it" contains "$out" "no folder 'nosuchfolder'"
check "run.sh with a missing folder builds and starts nothing" is "$calls" ""
run_sh "$scratch/user" "$repo/examples/shop/Dily.txt"
check "run.sh with a file for a folder exits 2" is "$status/$calls" "2/"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
