#!/usr/bin/env bash
# Builds the Debian package of Varnholt, build/release/varnholt_VERSION-1_amd64.deb: the program,
# its menu entry, icon, manual page and AppStream metadata. Install it with
#   apt install ./build/release/varnholt_VERSION-1_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build/release && cpack >/dev/null)
ls -1 "$PWD"/build/release/varnholt_*.deb
