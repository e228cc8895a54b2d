"""Two games end while Varnholt runs: both reach ScoreArc.txt, the second only by the close.

This script stands in for Dune 2000: it keeps the five best games in hs.dat, best first, and
writes the whole list in place whenever a game ends, so a game below all five is not kept. The
program runs as its own process, the Linux one or the Windows one under Wine.

    game_writes.py linux PROGRAM
    game_writes.py wine LAUNCHER PREFIX PROGRAM_EXE

The first game ends once the program watches the folder (its journal is there); it must be in
ScoreArc.txt within 12 s, the quiet wait and the erase's 10 s, which frees the fifth slot. The
second game scores below the five the list held before the erase and takes that freed slot; the
program is closed 1 s after it ends, and the close must take it into ScoreArc.txt.
"""
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time

from hs_dat import HOUSE, SCORE, SLOT_SIZE, fifth_slot_erased, file_bytes, slot

HOUSE_CODES = ["Atr", "Har", "Ord"]
FIRST_GAME_LIMIT = 12.0  # seconds from the write to ScoreArc.txt: quiet wait and erase
CLOSE_AFTER = 1.0
LONGEST_START = 60.0
LONGEST_CLOSE = 30.0


def archive_line(score, level, house, rank, name):
    return f"{score:4d}|{level}|{HOUSE_CODES[house]}|{rank:X}|{name}"


def score_of(data):
    return struct.unpack("<h", data[SCORE:SCORE + 2])[0]


def game_ends(path, game):
    """Puts the game among the five best, best first, and writes the list in place."""
    with open(path, "r+b") as file:
        current = file.read(5 * SLOT_SIZE)
        slots = [current[k * SLOT_SIZE:(k + 1) * SLOT_SIZE] for k in range(5)]
        slots.append(slot(*game))
        slots.sort(key=score_of, reverse=True)
        file.seek(0)
        file.write(b"".join(slots[:5]))


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def archived(folder, line):
    return line in file_bytes(os.path.join(folder, "ScoreArc.txt")).decode("latin-1").split("\r\n")


class Program:
    def __init__(self, argv, folder):
        self.mode = argv[1]
        if self.mode == "linux":
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
            self.process = subprocess.Popen([argv[2], folder], env=env)
        else:
            self.wine = argv[2:4]
            windows_folder = "Z:" + folder.replace("/", "\\")
            self.process = subprocess.Popen(self.wine + [argv[4], windows_folder])

    def close(self):
        """Asks the program's windows to close, as the desktop does."""
        if self.mode == "linux":
            self.process.send_signal(signal.SIGTERM)
        else:
            subprocess.run(self.wine + ["taskkill", "/im", "varnholt.exe"], check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self.process.wait(timeout=LONGEST_CLOSE)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        hs_path = os.path.join(folder, "hs.dat")
        five = [(1900, 7, 0, 9, "Ann"), (1700, 6, 1, 8, "Bob"), (1500, 5, 2, 7, "Cy"),
                (1300, 4, 0, 6, "Dee")]
        erased = bytearray(SLOT_SIZE)
        erased[HOUSE] = 3
        with open(hs_path, "wb") as file:
            file.write(b"".join(slot(*game) for game in five) + bytes(erased))
        an_hour_ago = time.time() - 3600
        os.utime(hs_path, (an_hour_ago, an_hour_ago))

        program = Program(sys.argv, folder)
        try:
            started = wait_for(lambda: os.path.exists(os.path.join(folder, "ScoreJournal.csv")),
                               LONGEST_START)
            if not started:
                failures.append("the program never showed its first read")
                return 1
            first = (1400, 4, 1, 6, "Fay")
            game_ends(hs_path, first)
            written = time.monotonic()
            if not wait_for(lambda: archived(folder, archive_line(*first)), FIRST_GAME_LIMIT):
                failures.append("the first game is not in ScoreArc.txt 12 s after its write")
            print(f"first game in ScoreArc.txt {time.monotonic() - written:.1f} s after its write")
            if not wait_for(lambda: fifth_slot_erased(hs_path), 5):
                failures.append("the fifth slot was not erased")
            second = (1100, 3, 2, 5, "Gus")  # below the five before the erase
            game_ends(hs_path, second)
            time.sleep(CLOSE_AFTER)
            code = program.close()
            if code != 0:
                failures.append(f"the program ended with {code}")
            for game in (first, second):
                if not archived(folder, archive_line(*game)):
                    failures.append(f"{archive_line(*game)} is not in ScoreArc.txt")
        finally:
            if program.process.poll() is None:
                program.process.kill()
                program.process.wait()
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
