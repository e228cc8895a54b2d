#!/usr/bin/env bash
# Notes the modes, owners and kinds of the machine's shared places, then compares them after a run:
#   machine-unchanged.sh note FILE     writes what they are now into FILE
#   machine-unchanged.sh check FILE    fails, naming each one, if any differs from FILE
# The tests run as root: a test that set a mode or an owner through a link of its own would set it
# on these for every user of the machine.
set -euo pipefail
places=(/dev/null /dev/zero /dev/full /dev/random /dev/urandom /dev/tty /tmp /var/tmp /dev/shm
  /etc/passwd /etc/hosts "$HOME")
now() { stat -c '%n %F %a %U %G' "${places[@]}" 2>/dev/null || true; }
case $1 in
  note) now >"$2" ;;
  check)
    if ! diff <(cat "$2") <(now) >&2; then
      echo "The tests changed the machine outside their folders (before < > after)." >&2
      exit 1
    fi
    ;;
esac
