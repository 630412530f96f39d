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

# Fuzz targets: built with clang and libFuzzer, each run briefly on its seeds
# (VORN_FUZZ_SECONDS per target, 20 by default).
fuzz_seconds=${VORN_FUZZ_SECONDS:-20}
if ls fuzz/fuzz_*.cpp >/dev/null 2>&1; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORN_FUZZ=ON -DVORN_TESTS=OFF -DVORN_BENCH=OFF >/dev/null
  cmake --build build/fuzz -- -j"$jobs"
  for f in fuzz/fuzz_*.cpp; do
    name=$(basename "$f" .cpp)
    seeds="tests/data/fuzz/${name#fuzz_}"
    # absolute: some targets work in a directory of their own
    corpus="$PWD/build/fuzz/corpus-$name"
    mkdir -p "$corpus"
    [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/ 2>/dev/null || true
    echo "== fuzzing $name for $fuzz_seconds s"
    build/fuzz/fuzz/"$name" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 -close_fd_mask=3 \
      -artifact_prefix="$PWD/build/fuzz/$name-" \
      "$corpus" >"build/fuzz/$name.log" 2>&1 \
      || { tail -n 60 "build/fuzz/$name.log"; exit 1; }
  done
fi
