#!/usr/bin/env bash
# A packager's configuration: BUILD_TESTING=OFF needs neither GoogleTest nor Google
# Benchmark (they are made unfindable here) and leaves only the game to build.
#   tests_optional_test.sh SOURCE_DIR GENERATOR CXX_COMPILER C_COMPILER
set -euo pipefail
source=$1 generator=$2 cxx=$3 cc=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
configure() {
  local dir=$1
  shift
  cmake -S "$source" -B "$scratch/$dir" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
    "$@" >"$scratch/$dir.log" 2>&1 || { cat "$scratch/$dir.log"; fail "configuring $* failed"; }
  cmake --build "$scratch/$dir" --target help | grep -oE '\b(hitchhaul|(test|bench)_[a-z_]+)\b' | sort -u
}

targets=$(configure off -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
                        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
grep -qx hitchhaul <<<"$targets" || fail "no game target with BUILD_TESTING=OFF"
if grep -qE '^(test|bench)_' <<<"$targets"; then fail "test targets with BUILD_TESTING=OFF: $targets"; fi
[ ! -e "$scratch/off/CTestTestfile.cmake" ] || fail "BUILD_TESTING=OFF still registers tests"

# The default keeps them.
targets=$(configure on)
grep -qx test_app <<<"$targets" || fail "the default has no test targets"
grep -qE '^bench_' <<<"$targets" || fail "the default has no benchmarks"
echo "BUILD_TESTING=OFF builds the game alone: ok"
