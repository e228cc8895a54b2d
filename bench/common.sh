# shellcheck shell=bash
# What the scripts that run the Linux probes share. Sourced after `set -euo pipefail` as
#   source "$(dirname "$0")/common.sh" PROBE [BUILD_FOLDER]
# it moves to the repository, sets `probe` to the probe PROBE of BUILD_FOLDER (default
# build/release), runs Qt off screen unless told otherwise, and sets `work` to a folder of the
# run's own that is removed at its end and holds the run's settings.
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit
probe=$(realpath "${2:-build/release}/bench/$1")
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program starts as it starts for a player, with settings and data of the run's own.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

# Game folders with archives of 100 and of 32767 lines: $work/100 and $work/32767.
make_game_folders() {
  local lines
  for lines in 100 32767; do
    mkdir "$work/$lines"
    "$probe" folder "$work/$lines" "$lines"
  done
}
