#!/usr/bin/env bash
# Start-up to the first read shown, whole process, as the program starts (its own start over its
# Qt host), off screen, against two anchors in the same run: a bare Qt window showing one
# QPlainTextEdit with one line, and the same window showing the first read's 21 lines in the
# program's fixed-pitch font. The instructions of each (callgrind, which the load of a shared
# machine does not change) and the medians of ROUNDS interleaved timed rounds, with their ratios
# to both anchors. bench/startup.sh gives hyperfine's times and the
# peak memory.
# Usage: bench/callgrind_startup.sh [BUILD_FOLDER] [ROUNDS]   (default build/release, 15)
set -euo pipefail
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh" startup_probe "${1:-}"
rounds=${2:-15}

make_game_folders
runs=("bare" "shown $work/100" "program $work/100" "program $work/32767")
names=("bare Qt window" "bare, the read's lines" "Varnholt, 100 lines" "Varnholt, 32767 lines")
kinds=${#runs[@]}

instructions() {
  # shellcheck disable=SC2086
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$probe" $1 2>&1 |
    awk '/Collected/ { print $4 }'
}

milliseconds() {
  local start end
  start=$(date +%s%N)
  # shellcheck disable=SC2086
  "$probe" $1 >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 100000))  # tenths of a millisecond
}

counts=()
for run in "${runs[@]}"; do counts+=("$(instructions "$run")"); done
# Each round starts with the next run, so that none always follows the same one.
for ((round = 0; round < rounds; round++)); do
  for ((step = 0; step < kinds; step++)); do
    i=$(((round + step) % kinds))
    echo "$i $(milliseconds "${runs[$i]}")"
  done
done | sort -n -k1,1 -k2,2 |
  awk -v rounds="$rounds" -v counts="${counts[*]}" -v names="$(IFS=';'; echo "${names[*]}")" '
    { times[$1, seen[$1]++] = $2 }
    END {
      n = split(counts, count, " "); split(names, name, ";")
      bare = times[0, int(rounds / 2)]; shown = times[1, int(rounds / 2)]
      print "                        instructions and ratios to the bare window, to the bare one showing the read; medians of " rounds " rounds"
      for (i = 0; i < n; ++i) {
        median = times[i, int(rounds / 2)]
        printf "%-24s %6.1f M %.2f %.2f   %6.1f ms %.2f %.2f\n", name[i + 1], count[i + 1] / 1e6,
               count[i + 1] / count[1], count[i + 1] / count[2], median / 10, median / bare,
               median / shown
      }
    }'
