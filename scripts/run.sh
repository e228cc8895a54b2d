#!/usr/bin/env bash
# Installs what building and running Varnholt needs and the machine lacks, builds the program
# alone (without its tests) and starts it with the given arguments: a game folder (the folder
# that holds the game's hs.dat), --find-game, or nothing for the current folder.
# Run it as yourself: only installing what is missing asks for root, through sudo. Started
# through sudo, it builds and starts the program as the user who ran sudo, so that the files it
# writes into the game folder stay that user's; as root without sudo (a container, a build
# machine) it works as root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/program

# The command prefix that runs a command as the player: nothing when this is the player.
player=()
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  uid=$(id -u "$SUDO_USER")
  player=(setpriv "--reuid=$uid" "--regid=$(id -g "$SUDO_USER")" --init-groups env
          "HOME=$(getent passwd "$SUDO_USER" | cut -d: -f6)" "USER=$SUDO_USER"
          "LOGNAME=$SUDO_USER")
  if [ -d "/run/user/$uid" ]; then
    player+=("XDG_RUNTIME_DIR=/run/user/$uid"
             "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/$uid/bus")
  fi
fi

"$root/scripts/setup.sh" program

# A build that an earlier run made as root cannot be built on by the player.
if [ -d "$build" ] && [ "$(stat -c %u "$build")" != "$("${player[@]}" id -u)" ]; then
  if [ ${#player[@]} -eq 0 ]; then
    echo "$build belongs to another user (an earlier run as root?): remove it with" >&2
    echo "  sudo rm -rf '$build'" >&2
    exit 1
  fi
  echo "Removing $build, built as another user by an earlier run"
  rm -rf "$build"
fi
"${player[@]}" "$root/scripts/build.sh" program -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNHOLT_TESTS=OFF -DVARNHOLT_BENCH=OFF
exec "${player[@]}" "$build/varnholt" "$@"
