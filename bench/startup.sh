#!/usr/bin/env bash
# Start-up to the first read shown, whole process, with an archive of 32767 lines and its journal
# (and of 100), against a bare Qt window showing one QPlainTextEdit, in the same run: times from
# hyperfine, peak memory from /usr/bin/time, also once the journal is completed ("settled").
# Usage: bench/startup.sh [BUILD_FOLDER]   (default build/release)
set -euo pipefail
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh" startup_probe "${1:-}"

# Each run starts from the same files: the program saves nothing before its close.
make_game_folders
hyperfine --warmup 3 --runs 30 -N \
  "$probe bare" "$probe program $work/100" "$probe program $work/32767"

peak() {
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
}
for run in "bare" "program $work/100" "program $work/32767" "settled $work/32767"; do
  total=0
  for _ in 1 2 3 4 5; do total=$((total + $(peak "$probe" $run))); done
  echo "peak memory, $run: $((total / 5)) KiB"
done
