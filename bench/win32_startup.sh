#!/usr/bin/env bash
# Start-up to the first read shown, under Wine: from the start of the command to the moment the
# process prints as it paints the read (its end is not counted). The program with an archive of
# 100 and of 32767 lines against two anchors (win32_bare_window.exe): a bare window with one
# multi-line EDIT control showing one line, and the same window showing the first read's lines
# in the program's fixed-pitch font; in interleaved rounds of the four, and the medians' ratios.
# Needs a display: scripts/virtual-display.sh bench/win32_startup.sh [BUILD] [ROUNDS]
# (default build/windows, built with -DVARNHOLT_BENCH=ON, and 25 rounds).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/windows}")
rounds=${2:-25}
wine=scripts/wine.sh
prefix=$build/wine
work=$(mktemp -d)
trap '"$wine" "$prefix" --stop; rm -rf "$work"' EXIT

"$wine" "$prefix" --start
export WINEPREFIX=$prefix WINEDEBUG=-all
for lines in 100 32767; do
  mkdir "$work/$lines"
  "$wine" "$prefix" "$build/bench/win32_startup_probe.exe" folder "$work/$lines" "$lines"
done

# Milliseconds from the command's start to its first read shown.
run_ms() {
  local start shown
  start=$(date +%s%N)
  shown=$("$wine" "$prefix" "$@" 2>/dev/null | tr -d '\r')
  echo $(((shown - start) / 1000000))
}

runs=("$build/bench/win32_bare_window.exe" "$build/bench/win32_bare_window.exe $work/100/shown.txt"
  "$build/bench/win32_startup_probe.exe program $work/100"
  "$build/bench/win32_startup_probe.exe program $work/32767")
# Each round starts with the next of the four, so that none always follows the same one.
for ((round = 0; round < rounds; round++)); do
  for step in 0 1 2 3; do
    i=$(((round + step) % 4))
    # shellcheck disable=SC2086
    echo "$i $(run_ms ${runs[$i]})"
  done
done | sort -n -k1,1 -k2,2 | awk -v rounds="$rounds" '
  { times[$1, count[$1]++] = $2 }
  END {
    names[0] = "bare window, one line"; names[1] = "bare, showing the read"
    names[2] = "Varnholt, 100 lines"; names[3] = "Varnholt, 32767 lines"
    bare = times[0, int(rounds / 2)]; shown = times[1, int(rounds / 2)]
    printf "%-24s %7s  %6s  %6s  (medians of %d; quartiles)\n", "", "", "/ bare", "/ lines", rounds
    for (i = 0; i < 4; ++i) {
      median = times[i, int(rounds / 2)]
      printf "%-24s %4d ms  %6.2f  %6.2f  (%d and %d ms)\n", names[i], median, median / bare,
        median / shown, times[i, int(rounds / 4)], times[i, int(3 * rounds / 4)]
    }
  }'
