#!/usr/bin/env bash
# Writes the seed inputs of the fuzz targets to tests/fuzz/corpus/TARGET/, replacing those there:
# a few files per target with the shapes that matter to its reader. Run it again after changing
# it, and commit what it writes.
set -euo pipefail
export LC_ALL=C  # lengths and escapes count bytes
corpus="$(dirname "$0")/../tests/fuzz/corpus"
mkdir -p "$corpus"
cd "$corpus"

byte() { printf "\\x$(printf %02x $(($1 & 255)))"; }
zeros() { head -c "$1" /dev/zero; }

# One 220-byte slot of "hs.dat": slot RANK HOUSE LEVEL SCORE NAME (the name at most 200 bytes).
slot() {
  local rank=$1 house=$2 level=$3 score=$4 name=$5
  zeros 4; byte "$rank"; zeros 3
  printf '%s' "$name"; zeros $((200 - ${#name}))
  byte "$house"; zeros 3; byte "$level"; zeros 3
  byte "$score"; byte $((score >> 8)); zeros 2
}

# The games of a read after the text of "Scores.txt": games RANK SCORE [RANK SCORE...].
games() {
  local count=0
  while [ $# -gt 0 ]; do
    byte "$1"; byte "$2"; byte $(($2 >> 8))
    shift 2; count=$((count + 1))
  done
  byte "$count"
}

rm -rf hs_slots rank_table score_archive mission_report
mkdir hs_slots rank_table score_archive mission_report

# hs.dat: the usual games with an erased fifth slot, the extremes of each field, names with
# control and 8-bit characters, a slot without a zero byte, and a file cut short.
{
  slot 5 1 3 850 Ann
  slot 10 2 9 10000 ABCDEFGHIJKLMNOPQRSTUVWXY
  slot 0 0 -1 -1 x
  slot 11 0 1 -32768 Twenty-characters-xy
  slot 0 3 0 0 ''
} >hs_slots/games.bin
{
  slot 255 4 127 32767 $'Line\rbreak\nand\x1a'
  slot 16 255 -128 -999 $'\xc4\xd6\xdc \x7f\x01\t'
  printf 'A%.0s' {1..220}
  slot 3 1 2 9999 "|Har|Ord|"
  zeros 220
} >hs_slots/odd_bytes.bin
slot 1 2 4 1200 Short >hs_slots/short.bin

# Scores.txt, each file followed by the games of one read.
{
  printf '0  350 120\r\n3  900 410\r\n3  960 390\r\n11  990 875\r\n7  0 0\r\n3  800 450\r\n'
  games 3 990 0 0 1 75 0 100 11 980
} >rank_table/merged.bin
{
  printf '0  350 100\r\n1  75 75\r\n2  0 0\r\n3  990 390\r\n4  0 0\r\n5  0 0\r\n'
  printf '6  0 0\r\n7  0 0\r\n8  0 0\r\n9  0 0\r\n10  0 0\r\n11  1500 875\r\n'
  games 2 -5 4 -32768 9 32767
} >rank_table/saved.bin
{
  printf '1\t200\t 150 extra 99\r2  300\r\n 250 words\r\n4 500 -7\n5 600 60\r\n\r\n  \r\n'
  games 12 500 255 100
} >rank_table/line_ends.bin
{
  printf '$B $5DC $ff\r\n65547 40000 -1\r\n+3 -0 $FFFFFFFF\r\n\x1a9 999 9\r\n'
  games
} >rank_table/hex_and_wide.bin
{
  printf '1 2 3\r\n4 x5 6\r\n7 8 9\r\n'
  games 6 300
} >rank_table/bad_number.bin
{
  printf '2 %s 3\r\n99999999999 1 1\r\n- 5 5' "$(printf '1%.0s' {1..40})"
  games
} >rank_table/long_numbers.bin

# Scorearc.txt, for the archive and the report alike.
for target in score_archive mission_report; do
  printf ' 612|3|Har|4|Alpha\r\n 750|3|Atr|5|Bravo\r\n 835|3|Har|6|Cobalt\r\n 990|9|Ord|7|Delta\r\n' \
    >$target/report_example.txt
  printf '1200|4|Atr|5|Ben\r\n1200|4|Atr|5|BEN\r\n1200|4|Atr|5|Ben\r\n1500|9|Atr|B|Kell Arno \r\n' \
    >$target/repeats.txt
  printf '  -7|2|Ord|3|Neg\n   0|2|Ord|3|Zero\r$1F|3|Atr|1|Hex\r\n\r\n10000|9|Ord|A|Big\r\n' \
    >$target/line_ends_and_numbers.txt
  printf ' 100|0|Smg|0|\r\nabc|x|Har|1|Bad\r\n 300|12|Atr|2|Two digits\r\n 400|-1|Har|3|\x1aafter\r\n' \
    >$target/bad_fields_and_ctrl_z.txt
  {
    printf ' 500|5|Atr|5|%s\r\n' "$(printf 'L%.0s' {1..100})"
    printf ' 600|6|Har|6|\xe9t\xe9|Atr|Ord|\r\n 700|7|Ord|7|last line without an end'
  } >$target/long_and_8bit.txt
  : >$target/empty.txt
done
