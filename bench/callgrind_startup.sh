#!/usr/bin/env bash
# Start-up to the first read shown, whole process, off screen, against a bare Qt window showing
# one QPlainTextEdit in the same run: the instructions of each (callgrind, which the load of a
# shared machine does not change) and the medians of ROUNDS interleaved timed rounds of the
# three, with their ratios to the bare window. bench/startup.sh gives hyperfine's times and the
# peak memory.
# Usage: bench/callgrind_startup.sh [BUILD_FOLDER] [ROUNDS]   (default build/release, 15)
set -euo pipefail
cd "$(dirname "$0")/.."
probe=$(realpath "${1:-build/release}/bench/startup_probe")
rounds=${2:-15}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for lines in 100 32767; do
  mkdir "$work/$lines"
  "$probe" folder "$work/$lines" "$lines"
done
runs=("bare" "program $work/100" "program $work/32767")
names=("bare Qt window" "Varnholt, 100 lines" "Varnholt, 32767 lines")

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
# Each round starts with the next of the three, so that none always follows the same one.
for ((round = 0; round < rounds; round++)); do
  for step in 0 1 2; do
    i=$(((round + step) % 3))
    echo "$i $(milliseconds "${runs[$i]}")"
  done
done | sort -n -k1,1 -k2,2 |
  awk -v rounds="$rounds" -v counts="${counts[*]}" -v names="${names[0]};${names[1]};${names[2]}" '
    { times[$1, seen[$1]++] = $2 }
    END {
      split(counts, count, " "); split(names, name, ";")
      anchor = times[0, int(rounds / 2)]
      for (i = 0; i < 3; ++i) {
        median = times[i, int(rounds / 2)]
        printf "%-22s %6.1f M instructions %.2f   %6.1f ms %.2f (median of %d)\n", name[i + 1],
               count[i + 1] / 1e6, count[i + 1] / count[1], median / 10, median / anchor, rounds
      }
    }'
