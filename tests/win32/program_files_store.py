"""A game under Program Files, played by a user who may not write its folder.

The game writes hs.dat into the user's VirtualStore; the Windows program under Wine, started as
that user on the game folder, reads the copy, keeps its files beside it with the games of the
game folder's ScoreArc.txt taken in, erases the fifth slot there, closes when asked, and writes
nothing into the game folder. The user is "nobody" when the test runs as root (Wine then runs in
a prefix of that user's own, made once per build folder), else the user who runs it, with the
game folder made read-only.

    program_files_store.py WINE_LAUNCHER BASE_FOLDER PROGRAM_EXE
"""
import os
import shutil
import struct
import subprocess
import sys
import time

SLOT_SIZE = 220
RANK, NAME, HOUSE, LEVEL, SCORE = 4, 8, 208, 212, 216
ERASE_MARK_AT = 4 * SLOT_SIZE + HOUSE
NOBODY = 65534
GAME = r"Westwood\Dune2000"
OLD_GAMES = [" 850|3|Har|5|Ann", " 700|2|Atr|4|Bob"]
LONGEST_WAIT = 120.0


def slot(score, level, house, rank, name):
    data = bytearray(SLOT_SIZE)
    data[RANK] = rank
    data[NAME:NAME + len(name)] = name.encode("ascii")
    data[HOUSE] = house
    data[LEVEL] = level
    data[SCORE:SCORE + 2] = struct.pack("<h", score)
    return bytes(data)


FIVE = [(1900, 7, 0, 9, "Dee"), (1700, 6, 1, 8, "Eve"), (1500, 5, 2, 7, "Fay"),
        (1300, 4, 0, 6, "Gus"), (1100, 3, 1, 5, "Hal")]
FIFTH_LINE = "1100|3|Har|5|Hal"


def as_user(command, home):
    """The command as the user who may not write the game folder."""
    env = ["env", f"HOME={home}", "USER=nobody", "LOGNAME=nobody"]
    if os.geteuid() != 0:
        return command
    return ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"] + env + command


def windows_variable(launcher, prefix, home, name):
    """A variable of the user's Windows environment, as C:\\... ."""
    output = subprocess.run(as_user([launcher, prefix, "cmd", "/c", f"echo %{name}%"], home),
                            check=True, capture_output=True, text=True).stdout
    return output.strip().splitlines()[-1].strip()


def unix_path(prefix, windows_path):
    assert windows_path[1:3] == ":\\", windows_path
    return os.path.join(prefix, "drive_c", *windows_path[3:].split("\\"))


def read(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except OSError:
        return b""


def lines(path):
    return read(path).decode("latin-1").split("\r\n")


def run_program(launcher, prefix, program, game_folder, copy):
    """As the user, on a display of its own: starts the program, waits for the erase, closes it;
    prints the program's exit code."""
    process = subprocess.Popen([launcher, prefix, program, game_folder])
    deadline = time.monotonic() + LONGEST_WAIT
    hs_path = os.path.join(copy, "hs.dat")
    while time.monotonic() < deadline and process.poll() is None:
        if read(hs_path)[ERASE_MARK_AT:ERASE_MARK_AT + 1] == b"\x03":
            break
        time.sleep(0.2)
    subprocess.run([launcher, prefix, "taskkill", "/im", "varnholt.exe"], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        code = process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        code = "none: it did not close"
    subprocess.run([launcher, prefix, "--stop"], check=False)
    print(f"exit code {code}")


def main():
    if sys.argv[1] == "--run":
        run_program(*sys.argv[2:7])
        return 0
    launcher, base, program = sys.argv[1:4]
    os.makedirs(base, exist_ok=True)
    home = os.path.join(base, "home")
    os.makedirs(home, exist_ok=True)
    if os.geteuid() == 0:
        for path in (base, home):
            os.chown(path, NOBODY, NOBODY)
    prefix = os.path.join(base, "prefix")
    # The user's own program file: the build folder's may lie where the user cannot read.
    own_program = os.path.join(base, "varnholt.exe")
    shutil.copyfile(program, own_program)
    os.chmod(own_program, 0o755)

    local = windows_variable(launcher, prefix, home, "LOCALAPPDATA")
    program_files = windows_variable(launcher, prefix, home, "ProgramFiles(x86)")
    windows_game = program_files + "\\" + GAME
    game = unix_path(prefix, windows_game)
    copy = unix_path(prefix, local + "\\VirtualStore\\" + windows_game[3:])
    for folder in (game, copy):
        if os.path.exists(folder):
            os.chmod(folder, 0o755)
            shutil.rmtree(folder)
    os.makedirs(game)
    os.makedirs(copy)
    with open(os.path.join(game, "hs.dat"), "wb") as file:
        file.write(b"".join(slot(*game_slot) for game_slot in FIVE[:4]) + bytes(SLOT_SIZE))
    with open(os.path.join(game, "ScoreArc.txt"), "wb") as file:
        file.write("".join(line + "\r\n" for line in OLD_GAMES).encode("ascii"))
    an_hour_ago = time.time() - 3600
    os.utime(os.path.join(game, "hs.dat"), (an_hour_ago, an_hour_ago))
    with open(os.path.join(copy, "hs.dat"), "wb") as file:
        file.write(b"".join(slot(*game_slot) for game_slot in FIVE))
    if os.geteuid() == 0:
        store = unix_path(prefix, local)
        for folder, _, _ in os.walk(store):
            os.chown(folder, NOBODY, NOBODY)
        os.chown(os.path.join(copy, "hs.dat"), NOBODY, NOBODY)
    else:
        os.chmod(game, 0o555)
    before = {name: read(os.path.join(game, name)) for name in os.listdir(game)}

    xvfb = ["xvfb-run", "-a", "-s", "-screen 0 1024x768x24"]
    result = subprocess.run(
        as_user(xvfb + [sys.executable, os.path.abspath(__file__), "--run", launcher, prefix,
                        own_program, windows_game, copy], home),
        capture_output=True, text=True, check=False)
    os.chmod(game, 0o755)

    failures = []
    if "exit code 0" not in result.stdout:
        failures.append(f"the program did not close cleanly: {result.stdout!r} {result.stderr!r}")
    if read(os.path.join(copy, "hs.dat"))[ERASE_MARK_AT:ERASE_MARK_AT + 1] != b"\x03":
        failures.append("the fifth slot of the copy's hs.dat was not erased")
    archived = lines(os.path.join(copy, "ScoreArc.txt"))
    for line in OLD_GAMES + [FIFTH_LINE]:
        if line not in archived:
            failures.append(f"{line} is not in the copy's ScoreArc.txt: {archived}")
    for name in ("Scores.txt", "ScoreRanks.txt", "ScoreJournal.csv", ".varnholt.lock"):
        if not any(entry.lower() == name.lower() for entry in os.listdir(copy)):
            failures.append(f"no {name} beside the copy")
    after = {name: read(os.path.join(game, name)) for name in os.listdir(game)}
    if after != before:
        failures.append(f"the game folder changed: {sorted(before)} -> {sorted(after)}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
