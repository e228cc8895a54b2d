#!/usr/bin/env bash
# Installs what is missing, builds Varnholt and starts it in the given game folder (the folder
# that holds the game's hs.dat), or in the current folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNHOLT_BENCH=OFF
exec "$root/build/release/varnholt" "$@"
