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
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
step() { echo "== $* ($((SECONDS - start)) s) =="; }

step "packages"
bash scripts/install-deps.sh build
# What only the tests need installs while the release tree compiles; the
# tests wait for it.
mkdir -p build
bash scripts/install-deps.sh test >build/install-test.log 2>&1 &
test_packages=$!
export QT_QPA_PLATFORM=offscreen

# configure PRESET: a tree configured before with another compiler (both
# trees were gcc once) makes cmake drop its cache and fail once; the retry succeeds.
configure() { cmake --preset "$1" >/dev/null 2>&1 || cmake --preset "$1" >/dev/null; }

step "release: build"
configure release
cmake --build --preset release
if ! wait "$test_packages"; then
  cat build/install-test.log
  echo "test.sh: installing the tests' packages failed" >&2
  exit 1
fi
step "release: test"
ctest --preset release -j2

step "asan: build"
configure asan
cmake --build --preset asan
step "fuzz smoke"
bash fuzz/run.sh 2
step "asan: test"
ctest --preset asan -j2
step "done"

