#!/usr/bin/env bash
# A short fuzz of every target from the committed corpus, as a test of the ci
# suite: builds the targets with clang in a folder of the test's own (the fuzz
# preset's settings, with this build's form of the table) and runs each one
# for SECONDS. Skips, saying why, where there is no clang with libFuzzer.
#
#   fuzz/fuzz_briefly.sh SOURCE_DIR WORK_DIR SECONDS [CMAKE_OPTION ...]
set -euo pipefail
source=$(cd "$1" && pwd)
work=$2
seconds=$3
shift 3
if ! command -v clang++ >/dev/null; then
  echo "skipped: no clang++ to build the fuzz targets with"
  exit 77
fi
if ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a" >/dev/null; then
  echo "skipped: clang has no libFuzzer here"
  exit 77
fi
mkdir -p "$work"
cd "$source"
cmake --preset fuzz -B "$work" "$@" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$work" --parallel 2 >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
exec "$source/fuzz/run_fuzzers.sh" "$work" "$seconds"
