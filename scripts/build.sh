#!/usr/bin/env bash
# Configures and builds one build of Varnholt: build.sh NAME [cmake options...] builds in
# build/NAME.
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1
# shellcheck source=scripts/compiler_cache.sh
source scripts/compiler_cache.sh
shift
cmake -S . -B "build/$name" -G Ninja "$@" >/dev/null
cmake --build "build/$name"
