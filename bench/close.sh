#!/usr/bin/env bash
# The close's peak memory against the running program's, whole process, over a journal of
# 1,000,000 rows (or ROWS), in the same run: peak memory from /usr/bin/time, five runs of each,
# and the wall time of what each does once the journal's steps are done (close_probe).
# Usage: bench/close.sh [BUILD_FOLDER] [ROWS]   (default build/release, 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
probe=$(realpath "${1:-build/release}/bench/close_probe")
rows=${2:-1000000}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$probe" folder "$work" "$rows"
for mode in running close whole; do
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f "$mode: %M KiB peak, %e s" "$probe" "$mode" "$work" 2>&1 >/dev/null |
      paste -sd ' '
  done
done
