#!/usr/bin/env bash
# The close's peak memory against the running program's, whole process, over a journal of
# 1,000,000 rows (or ROWS), in the same run: peak memory from /usr/bin/time, five runs of each,
# and the wall time of what each does once the journal's steps are done (close_probe).
# Usage: bench/close.sh [BUILD_FOLDER] [ROWS]   (default build/release, 1000000)
set -euo pipefail
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh" close_probe "${1:-}"
rows=${2:-1000000}

"$probe" folder "$work" "$rows"
for mode in running close whole; do
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f "$mode: %M KiB peak, %e s" "$probe" "$mode" "$work" 2>&1 >/dev/null |
      paste -sd ' '
  done
done
