#!/usr/bin/env bash
# The Windows program in a folder whose path is longer than 260 characters, beside the game's
# hs.dat, started without a folder from another folder (as Wine starts it from the shell): it
# reads that hs.dat, so the game's journal row appears in that folder, and writes nothing
# anywhere else.
#   long_path_test.sh PROGRAM EMULATOR...
set -euo pipefail
program=$1
shift
root=$(mktemp -d)
started=
cleanup() {
  [ -n "$started" ] && kill -KILL "$started" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT

folder=$root
for letter in a b c d e f; do folder=$folder/$(printf "$letter%.0s" $(seq 50)); done
mkdir -p "$folder"
cp "$program" "$folder/varnholt.exe"
# One game in the first slot: rank 5, "Paul", House Harkonnen, level 4, 812 points.
{
  head -c 4 /dev/zero; printf '\005'; head -c 3 /dev/zero; printf 'Paul'; head -c 196 /dev/zero
  printf '\001'; head -c 3 /dev/zero; printf '\004'; head -c 3 /dev/zero; printf '\054\003'
  head -c 882 /dev/zero
} >"$folder/hs.dat"

cd "$root"
"$@" "$folder/varnholt.exe" >/dev/null 2>&1 &
started=$!
for _ in $(seq 300); do
  [ -s "$folder/ScoreJournal.csv" ] && break
  sleep 0.1
done
grep -q ',812,4,Harkonnen,5,Paul' "$folder/ScoreJournal.csv" || {
  echo "no journal row in the program's own folder"
  exit 1
}
elsewhere=$(find "$root" -path "$folder" -prune -o -type f -print)
if [ -n "$elsewhere" ]; then
  echo "files outside the program's folder: $elsewhere"
  exit 1
fi
