"""scripts/run.sh as players start it: as themselves, and as root through sudo.

Runs the real run.sh and setup.sh in a copy of the scripts folder, where build.sh stands in for
the build (it notes who builds and puts the built program in place) and `sudo` and `apt-get` on
the PATH note what they are asked and do nothing. Started as a user, run.sh asks sudo to install
exactly what is missing, and builds and starts the program as that user; started as root with
SUDO_USER, it builds and starts it as that user, and never asks sudo; as root alone, it works as
root. The program runs on a game folder off screen until it has read hs.dat and started its
journal; SIGTERM then runs its close sequence, and the owner of the files it wrote (the journal,
the archive) is checked. "nobody" is the user when the test runs as root, else the user who runs
it, and the root cases are skipped.

    run_script.py SOURCE_FOLDER PROGRAM
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "other_programs"))
from hs_dat import SLOT_SIZE, slot  # noqa: E402

NOBODY = 65534
LONGEST_WAIT = 60.0
MISSING = "fonts-dejavu-core"  # the package that the stand-in dpkg-query calls missing

BUILD = """#!/bin/sh
# Stands in for the build: notes who builds, and puts the program in place.
tree=$(cd "$(dirname "$0")/.." && pwd)
id -u >"$tree/built-by"
mkdir -p "$tree/build/program"
cp "$tree/program" "$tree/build/program/varnholt"
"""
NOTE = """#!/bin/sh
# Notes what it is asked, and does nothing.
echo "$(basename "$0") $*" >>"{log}"
"""
DPKG_QUERY = """#!/bin/sh
# Calls one package missing; asks the real dpkg-query for the others.
case "$*" in *{missing}*) exit 1 ;; esac
exec /usr/bin/dpkg-query "$@"
"""


def script(path, text):
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)
    os.chmod(path, 0o755)


def scripts_tree(base, source, program):
    """A copy of the scripts with the build standing in, and the stand-ins on a PATH folder."""
    tree = os.path.join(base, "tree")
    os.makedirs(os.path.join(tree, "scripts"))
    for name in ("run.sh", "setup.sh"):
        shutil.copy(os.path.join(source, "scripts", name), os.path.join(tree, "scripts", name))
    script(os.path.join(tree, "scripts", "build.sh"), BUILD)
    shutil.copy(program, os.path.join(tree, "program"))
    stand_ins = os.path.join(base, "bin")
    os.makedirs(stand_ins)
    log = os.path.join(base, "asked")
    for name in ("sudo", "apt-get"):
        script(os.path.join(stand_ins, name), NOTE.format(log=log))
    return tree, stand_ins, log


def game_folder(base, name):
    folder = os.path.join(base, name)
    os.makedirs(folder)
    with open(os.path.join(folder, "hs.dat"), "wb") as hs:
        hs.write(slot(1234, 3, 0, 5, "Anna") + bytes(4 * SLOT_SIZE))
    hour_ago = time.time() - 3600
    os.utime(os.path.join(folder, "hs.dat"), (hour_ago, hour_ago))
    return folder


def run(command, env, folder):
    """Runs run.sh on the game folder until the program has read hs.dat, then ends it with
    SIGTERM; run.sh's output and exit code."""
    process = subprocess.Popen(command + [folder], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    deadline = time.monotonic() + LONGEST_WAIT
    while time.monotonic() < deadline and process.poll() is None:
        if os.path.exists(os.path.join(folder, "ScoreJournal.csv")):
            break
        time.sleep(0.1)
    process.send_signal(signal.SIGTERM)
    output, _ = process.communicate(timeout=LONGEST_WAIT)
    return output, process.returncode


def owners(tree, folder):
    """Who built, and who owns the files that the program wrote."""
    with open(os.path.join(tree, "built-by"), encoding="utf-8") as file:
        built_by = int(file.read())
    paths = {name: os.path.join(folder, name) for name in ("ScoreJournal.csv", "ScoreArc.txt")}
    files = {name: os.stat(path).st_uid for name, path in paths.items() if os.path.exists(path)}
    return built_by, files


def asked(log):
    if not os.path.exists(log):
        return []
    with open(log, encoding="utf-8") as file:
        lines = file.read().splitlines()
    os.remove(log)
    return lines


def check_case(failures, case, result, tree, folder, user, log, expected_asked):
    output, code = result
    if code != 0:
        failures.append(f"{case}: exit code {code}: {output}")
    built_by, files = owners(tree, folder)
    if built_by != user:
        failures.append(f"{case}: built by {built_by}, not {user}")
    if set(files) != {"ScoreJournal.csv", "ScoreArc.txt"} or set(files.values()) != {user}:
        failures.append(f"{case}: the program's files and their owners: {files}, not {user}")
    if asked(log) != expected_asked:
        failures.append(f"{case}: sudo and apt-get were asked something else")
    if expected_asked and f"Installing: {MISSING}" not in output:
        failures.append(f"{case}: it did not say what it installs: {output}")
    shutil.rmtree(os.path.join(tree, "build"))


def main():
    source, program = sys.argv[1:3]
    root = os.geteuid() == 0
    user = NOBODY if root else os.geteuid()
    failures = []
    with tempfile.TemporaryDirectory() as base:
        tree, stand_ins, log = scripts_tree(base, source, program)
        home = os.path.join(base, "home")
        os.makedirs(home)
        env = {"PATH": stand_ins + ":" + os.environ["PATH"], "HOME": home,
               "QT_QPA_PLATFORM": "offscreen", "LANG": "C.UTF-8"}
        # The user's own stand-in: one package missing.
        script(os.path.join(stand_ins, "dpkg-query"), DPKG_QUERY.format(missing=MISSING))
        folder = game_folder(base, "as-user")
        as_user = []
        if root:
            for path in (base, tree, home, folder, os.path.join(folder, "hs.dat")):
                os.chown(path, NOBODY, NOBODY)
            as_user = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]
        run_sh = [os.path.join(tree, "scripts", "run.sh")]
        result = run(as_user + ["env", "-i"] + [f"{k}={v}" for k, v in env.items()] + run_sh,
                     None, folder)
        check_case(failures, "as a user", result, tree, folder, user, log,
                   ["sudo apt-get update", "sudo env DEBIAN_FRONTEND=noninteractive apt-get "
                    f"install -y --no-install-recommends {MISSING}"])
        if root:
            os.remove(os.path.join(stand_ins, "dpkg-query"))  # as root, nothing to install
            folder = game_folder(base, "through-sudo")
            os.chown(folder, NOBODY, NOBODY)
            os.chown(os.path.join(folder, "hs.dat"), NOBODY, NOBODY)
            result = run(run_sh, dict(env, SUDO_USER="nobody"), folder)
            check_case(failures, "through sudo", result, tree, folder, NOBODY, log, [])
            folder = game_folder(base, "as-root")
            result = run(run_sh, env, folder)
            check_case(failures, "as root", result, tree, folder, 0, log, [])
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
