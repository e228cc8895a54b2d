#!/usr/bin/env bash
# Start-up to the first read shown, whole process, under Wine: the program with an archive of
# 100 and of 32767 lines against a bare window with one multi-line EDIT control
# (win32_bare_window.exe), in interleaved rounds of the three, and the medians' ratios.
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

# Milliseconds of one whole run of the command.
run_ms() {
  local start end
  start=$(date +%s%N)
  "$wine" "$prefix" "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

runs=("$build/bench/win32_bare_window.exe" "$build/bench/win32_startup_probe.exe program $work/100"
  "$build/bench/win32_startup_probe.exe program $work/32767")
# Each round starts with the next of the three, so that none always follows the same one.
for ((round = 0; round < rounds; round++)); do
  for step in 0 1 2; do
    i=$(((round + step) % 3))
    # shellcheck disable=SC2086
    echo "$i $(run_ms ${runs[$i]})"
  done
done | sort -n -k1,1 -k2,2 | awk -v rounds="$rounds" '
  { times[$1, count[$1]++] = $2 }
  END {
    names[0] = "bare window"; names[1] = "Varnholt, 100 lines"; names[2] = "Varnholt, 32767 lines"
    anchor = times[0, int(rounds / 2)]
    for (i = 0; i < 3; ++i) {
      median = times[i, int(rounds / 2)]
      printf "%-24s %6d ms  %.2f (median of %d; quartiles %d and %d ms)\n", names[i], median,
        median / anchor, rounds, times[i, int(rounds / 4)], times[i, int(3 * rounds / 4)]
    }
  }'
