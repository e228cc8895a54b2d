# shellcheck shell=bash
# Sourced by the build scripts: where ccache is installed, compilers run through it, with paths
# taken from the repository's folder on, so that another clone of the repository (CI's) finds
# what this one compiled. Nothing is asked of a machine without it.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
