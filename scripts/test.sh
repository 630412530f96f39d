#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in the
# release build (all tests, including those labelled slow) and in the
# ASan+UBSan build (all but the slow ones).
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
scripts/build.sh release
(cd build/release && ctest --output-on-failure -j"$jobs" --timeout 1500)
scripts/build.sh asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build/asan && ctest --output-on-failure -j"$jobs" -LE slow --timeout 1500)
