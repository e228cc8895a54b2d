"""A game under Program Files, played by a user who may not write its folder.

The game writes hs.dat into the user's VirtualStore; the Windows program under Wine, started as
that user on the game folder, reads the copy, keeps its files beside it with the games of the
game folder's ScoreArc.txt taken in, erases the fifth slot there, closes when asked, and writes
nothing into the game folder. The user is "nobody" when the test runs as root, else the user who
runs it, with the game folder made read-only; Wine runs in a prefix of that user's own, made once
per build folder, on the display of the test.

    program_files_store.py BASE_FOLDER PROGRAM_EXE
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "other_programs"))
from hs_dat import SLOT_SIZE, fifth_slot_erased, file_bytes, slot  # noqa: E402

NOBODY = 65534
GAME = r"Westwood\Dune2000"
OLD_GAMES = [" 850|3|Har|5|Ann", " 700|2|Atr|4|Bob"]
LONGEST_WAIT = 120.0
WINE = shutil.which("wine64", path="/usr/lib/wine:" + os.environ.get("PATH", ""))
WINESERVER = os.path.join(os.path.dirname(WINE), "wineserver")


FIVE = [(1900, 7, 0, 9, "Dee"), (1700, 6, 1, 8, "Eve"), (1500, 5, 2, 7, "Fay"),
        (1300, 4, 0, 6, "Gus"), (1100, 3, 1, 5, "Hal")]
FIFTH_LINE = "1100|3|Har|5|Hal"


class User:
    """Runs Wine as the user who may not write the game folder, in the prefix under `base`. Its
    output goes nowhere through descriptors opened here: the user may not open /dev/null on
    every machine."""

    def __init__(self, base):
        self.root = os.geteuid() == 0
        self.home = os.path.join(base, "home")
        self.prefix = os.path.join(base, "prefix")
        os.makedirs(self.home, exist_ok=True)
        env = {"HOME": self.home, "WINEPREFIX": self.prefix, "WINEDEBUG": "-all",
               "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
               "PATH": os.environ.get("PATH", ""), "DISPLAY": os.environ.get("DISPLAY", "")}
        if self.root:
            os.chown(base, NOBODY, NOBODY)
            os.chown(self.home, NOBODY, NOBODY)
            env.update(USER="nobody", LOGNAME="nobody")
            if os.environ.get("XAUTHORITY"):  # the display's cookie, for the user to read
                env["XAUTHORITY"] = os.path.join(self.home, ".Xauthority")
                shutil.copyfile(os.environ["XAUTHORITY"], env["XAUTHORITY"])
                os.chown(env["XAUTHORITY"], NOBODY, NOBODY)
        self.env = env

    def command(self, *arguments):
        as_nobody = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]
        env = ["env", "-i"] + [f"{name}={value}" for name, value in self.env.items()]
        return (as_nobody if self.root else []) + env + list(arguments)

    def run(self, *arguments):
        return subprocess.run(self.command(*arguments), stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, check=False)

    def start(self, *arguments):
        return subprocess.Popen(self.command(*arguments), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def make_prefix(self):
        if os.path.exists(os.path.join(self.prefix, "system.reg")):
            return
        self.run(WINE, "wineboot", "--init")
        # A crashing program must end, not wait for a click in Wine's crash dialog.
        self.run(WINE, "reg", "add", r"HKCU\Software\Wine\WineDbg", "/v", "ShowCrashDialog",
                 "/t", "REG_DWORD", "/d", "0", "/f")
        self.run(WINESERVER, "-w")

    def windows_variable(self, name):
        """A variable of the user's Windows environment, as C:\\... ."""
        output = self.run(WINE, "cmd", "/c", f"echo %{name}%").stdout
        return output.strip().splitlines()[-1].strip()

    def unix_path(self, windows_path):
        assert windows_path[1:3] == ":\\", windows_path
        return os.path.join(self.prefix, "drive_c", *windows_path[3:].split("\\"))


def lines(path):
    return file_bytes(path).decode("latin-1").split("\r\n")


def run_program(user, program, game_folder, copy):
    """Starts the program on the game folder, waits for the erase and closes it; its exit code."""
    process = user.start(WINE, program, game_folder)
    deadline = time.monotonic() + LONGEST_WAIT
    hs_path = os.path.join(copy, "hs.dat")
    while time.monotonic() < deadline and process.poll() is None:
        if fifth_slot_erased(hs_path):
            break
        time.sleep(0.2)
    user.run(WINE, "taskkill", "/im", "varnholt.exe")
    try:
        return process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        return "none: it did not close"
    finally:
        user.run(WINESERVER, "-k")


def main():
    base, program = sys.argv[1:3]
    os.makedirs(base, exist_ok=True)
    user = User(base)
    user.make_prefix()
    # The user's own program file: the build folder's may lie where the user cannot read.
    own_program = os.path.join(base, "varnholt.exe")
    shutil.copyfile(program, own_program)
    os.chmod(own_program, 0o755)

    local = user.windows_variable("LOCALAPPDATA")
    windows_game = user.windows_variable("ProgramFiles(x86)") + "\\" + GAME
    game = user.unix_path(windows_game)
    copy = user.unix_path(local + "\\VirtualStore\\" + windows_game[3:])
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
    if user.root:
        for folder, _, files in os.walk(user.unix_path(local)):
            os.chown(folder, NOBODY, NOBODY)
            for name in files:
                os.chown(os.path.join(folder, name), NOBODY, NOBODY)
    else:
        os.chmod(game, 0o555)
    before = {name: file_bytes(os.path.join(game, name)) for name in os.listdir(game)}

    code = run_program(user, own_program, windows_game, copy)
    os.chmod(game, 0o755)

    failures = []
    if code != 0:
        failures.append(f"the program did not close cleanly: exit code {code}")
    if not fifth_slot_erased(os.path.join(copy, "hs.dat")):
        failures.append("the fifth slot of the copy's hs.dat was not erased")
    archived = lines(os.path.join(copy, "ScoreArc.txt"))
    for line in OLD_GAMES + [FIFTH_LINE]:
        if line not in archived:
            failures.append(f"{line} is not in the copy's ScoreArc.txt: {archived}")
    for name in ("Scores.txt", "ScoreRanks.txt", "ScoreJournal.csv", ".varnholt.lock"):
        if not any(entry.lower() == name.lower() for entry in os.listdir(copy)):
            failures.append(f"no {name} beside the copy")
    after = {name: file_bytes(os.path.join(game, name)) for name in os.listdir(game)}
    if after != before:
        failures.append(f"the game folder changed: {sorted(before)} -> {sorted(after)}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
