"""The Windows program under Wine with a window manager (openbox), keys typed through the X server.

Wine does not tell the window manager that the program made its Scores window the active one,
so the manager's close key (Alt+F4) asks the main window to close; the main window hands the
request to the Scores window, which hides. Esc hides it too; Alt+F4 in the main window ends the
program, which saves its files.

    window_manager_test.py WINE_LAUNCHER WINE_PREFIX PROGRAM_EXE

Runs on an X server of its own (scripts/virtual-display.sh), in a Wine prefix of its own without Wine's desktop
window, so that the window manager frames each window.
"""
import os
import subprocess
import sys
import tempfile
import time


def output(*command):
    return subprocess.run(command, capture_output=True, text=True, check=False).stdout


def wait_for(condition, seconds=60):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.2)
    return False


def window(title):
    """The X window shown with that title, or None."""
    found = output("xdotool", "search", "--onlyvisible", "--name", f"^{title}$").split()
    return int(found[0]) if found else None


def viewable(window_id):
    return "IsViewable" in output("xwininfo", "-id", str(window_id))


def key(keys):
    subprocess.run(["xdotool", "key", keys], check=True)


def check_keys(process, folder, failures):
    main = None
    if not wait_for(lambda: window("Varnholt") is not None):
        failures.append("the main window did not show")
        return
    main = window("Varnholt")
    if not wait_for(lambda: output("xprop", "-root", "_NET_ACTIVE_WINDOW").strip()
                    .endswith(hex(main))):
        failures.append("the window manager did not make the main window active")
        return
    key("alt+s")
    if not wait_for(lambda: window("score archive") is not None):
        failures.append("Alt+S did not show the Scores window")
        return
    archive = window("score archive")
    key("alt+F4")
    if not wait_for(lambda: not viewable(archive), 20):
        failures.append("Alt+F4 did not hide the Scores window")
    if process.poll() is not None or not viewable(main):
        failures.append("Alt+F4 in the Scores window closed the main window")
        return
    key("alt+s")
    if not wait_for(lambda: viewable(archive), 20):
        failures.append("Alt+S did not show the Scores window again")
    key("Escape")
    if not wait_for(lambda: not viewable(archive), 20):
        failures.append("Esc did not hide the Scores window")
    key("alt+F4")
    try:
        process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        failures.append("Alt+F4 in the main window did not end the program")
        return
    if not os.path.exists(os.path.join(folder, "ScoreArc.txt")):
        failures.append("the program ended without saving its archive")


def main():
    launcher, prefix, program = sys.argv[1:4]
    # The launcher makes the prefix first, with Wine's desktop window, which goes.
    subprocess.run([launcher, prefix, "reg", "delete", r"HKCU\Software\Wine\Explorer", "/v",
                    "Desktop", "/f"], capture_output=True, check=False)
    manager = subprocess.Popen(["openbox", "--sm-disable"], stderr=subprocess.DEVNULL)
    failures = []
    try:
        with tempfile.TemporaryDirectory() as folder:
            process = subprocess.Popen([launcher, prefix, program,
                                        "Z:" + folder.replace("/", "\\")])
            try:
                check_keys(process, folder, failures)
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
    finally:
        subprocess.run([launcher, prefix, "--stop"], capture_output=True, check=False)
        manager.terminate()
        manager.wait()
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
