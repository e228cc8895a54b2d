#!/usr/bin/env bash
# Installs what building and running Varnholt needs and the machine lacks, builds the program
# alone (without its tests) and starts it with the given arguments: a game folder (the folder
# that holds the game's hs.dat), --find-game, or nothing for the current folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" program
"$root/scripts/build.sh" program -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNHOLT_TESTS=OFF \
  -DVARNHOLT_BENCH=OFF
exec "$root/build/program/varnholt" "$@"
