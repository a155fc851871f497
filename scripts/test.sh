#!/usr/bin/env bash
# Installs what is missing, then builds and tests in two trees:
#   release   clang, Release, every test (ctest --preset release)
#   asan      clang, ASan + UBSan, every test (ctest --preset asan), and the
#             libFuzzer targets, each run over its seeds one by one (timed)
#             and then two seconds of exploring (bash fuzz/run.sh 2), one
#             target per core
# Long fuzz runs are separate: bash fuzz/run.sh 600; so are the benchmarks
# and their smoke tests: the bench preset (see README).
# Both trees are unity builds with precompiled GoogleTest and Qt headers,
# linked with mold (or lld); each test program is one ctest test. See the
# README for what each of these gave.
# Compiles go through ccache when it is installed, so a second run, or a fresh
# clone on the same machine, rebuilds only what changed.
#
# Work that leaves a core idle part of the time runs beside other work: the
# tests' packages install while the release tree compiles, the release tests
# run while the sanitizer tree compiles, and the fuzz smoke runs beside the
# sanitizer tests. Each one's output is printed whole when it ends, with its
# own time; a failure of any of them fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
step() { echo "== $* ($((SECONDS - start)) s) =="; }
mkdir -p build

# beside NAME COMMAND...: starts COMMAND in the background, its output to
# build/NAME.log; `finish NAME` waits for it, prints that output and its time,
# and fails when the command failed.
declare -A beside_pid
beside() {
  local name=$1
  shift
  (
    began=$SECONDS
    status=0
    "$@" >"build/$name.log" 2>&1 || status=$?
    echo "($name: $((SECONDS - began)) s, exit $status)" >>"build/$name.log"
    exit "$status"
  ) &
  beside_pid[$name]=$!
}
finish() {
  local status=0
  wait "${beside_pid[$1]}" || status=$?
  unset "beside_pid[$1]"
  cat "build/$1.log"
  if [ "$status" -ne 0 ]; then
    echo "test.sh: $1 failed" >&2
    exit 1
  fi
}

# A step that fails ends the script; what runs beside it ends first and shows
# its output.
trap 'for name in "${!beside_pid[@]}"; do wait "${beside_pid[$name]}" || true; cat "build/$name.log"; done' EXIT

step "packages"
bash scripts/install-deps.sh build
beside test-packages bash scripts/install-deps.sh test
export QT_QPA_PLATFORM=offscreen

# configure PRESET: a tree configured before with another compiler (both
# trees were gcc once) makes cmake drop its cache and fail once; the retry succeeds.
configure() { cmake --preset "$1" >/dev/null 2>&1 || cmake --preset "$1" >/dev/null; }

step "release: build"
configure release
cmake --build --preset release
finish test-packages

step "asan: build, beside the release tests"
beside release-tests ctest --preset release -j2
configure asan
cmake --build --preset asan
step "release: tests"
finish release-tests

step "asan: tests, beside the fuzz smoke"
beside fuzz-smoke bash fuzz/run.sh 2
asan_status=0
ctest --preset asan -j2 || asan_status=$?
step "fuzz smoke"
finish fuzz-smoke
[ "$asan_status" -eq 0 ] || { echo "test.sh: the asan tests failed" >&2 && exit 1; }
step "done"
