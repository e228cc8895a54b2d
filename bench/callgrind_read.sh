#!/usr/bin/env bash
# Counts the instructions of read requests with the windows under callgrind, at 100 and at
# 32767 archive lines, and prints each count per request and their ratio: for a steady read
# (the same games again) and for a read of five new games.
# Usage: bench/callgrind_read.sh [BUILD_FOLDER]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
probe=${1:-build/release}/bench/read_probe
requests=10

# Instructions per request: callgrind counts only inside ProbedReadRequest.
count() {
  local out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
    --toggle-collect='ProbedReadRequest*' "$probe" "$@" >/dev/null 2>&1
  callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
  rm -f "$out"
}

for kind in steady new; do
  arguments=()
  [ "$kind" = new ] && arguments=(new)
  small=$(($(count 100 "$requests" "${arguments[@]}") / requests))
  full=$(($(count 32767 "$requests" "${arguments[@]}") / requests))
  awk -v kind="$kind" -v small="$small" -v full="$full" 'BEGIN {
    printf "%-6s read request: %12d instructions at 100 lines, %12d at 32767: %.2fx\n",
           kind, small, full, full / small }'
done
