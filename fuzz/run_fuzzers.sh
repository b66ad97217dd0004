#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time, each on a copy of its
# seed corpus (fuzz/corpus/NAME feeds NAME_fuzz). Inputs that fail are kept in
# the build folder as crash-*, leak-* or timeout-* files.
#
#   fuzz/run_fuzzers.sh [BUILD_DIR] [SECONDS]     (defaults: build/fuzz, 30)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build/fuzz}" && pwd)
seconds=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for corpus in "$here"/corpus/*/; do
  name=$(basename "$corpus")
  target="$build/fuzz/${name}_fuzz"
  mkdir "$work/$name"
  cp "$corpus"* "$work/$name/"
  echo "== ${name}_fuzz for ${seconds} s"
  status=0
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -artifact_prefix="$build/" "$work/$name" >"$work/$name.log" 2>&1 || status=$?
  grep -E '^(Done|==[0-9]+==|SUMMARY)' "$work/$name.log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$work/$name.log" >&2
    echo "${name}_fuzz found a fault (status $status); the input is in $build" >&2
    exit 1
  fi
done
