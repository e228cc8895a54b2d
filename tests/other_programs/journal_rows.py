"""Reads a game journal as a spreadsheet would, with Python's csv module, and prints each row's
fields joined by the unit separator (1Fh), one row a line; a row of another number of fields
than six is printed after its number of fields in brackets, as "(12) ". Fails unless the header
comes first and every row has its six fields."""
import csv
import sys

HEADER = ["first_seen", "score", "level", "house", "rank", "player"]

with open(sys.argv[1], newline="", encoding="utf-8-sig") as journal:
    rows = list(csv.reader(journal))
if rows[0] != HEADER:
    sys.exit(f"header is {rows[0]!r}")
for row in rows[1:]:
    fields = "" if len(row) == len(HEADER) else f"({len(row)}) "
    sys.stdout.buffer.write((fields + "\x1f".join(row) + "\n").encode("utf-8"))
sys.exit(any(len(row) != len(HEADER) for row in rows[1:]))
