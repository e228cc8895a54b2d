#!/usr/bin/env bash
# Runs a command on a virtual X server of its own and gives its exit code:
#   scripts/virtual-display.sh COMMAND [ARGUMENT...]
# The server takes a free display itself, so that commands started at once never share one; and
# it has ended before this script does, so that the next command never meets a server that is
# still going away on the same display. It never resets when its last client leaves, which
# would turn away a client that comes during the reset. Any local user may draw on it, as a
# test's second user does.
set -euo pipefail
folder=$(mktemp -d)
server=
end() {
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$folder"
}
trap end EXIT
trap 'exit 143' TERM INT
mkfifo "$folder/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$folder/display" 2>"$folder/log" &
server=$!
if ! read -r number <"$folder/display"; then
  cat "$folder/log" >&2
  exit 1
fi
unset XAUTHORITY
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
