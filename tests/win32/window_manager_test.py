"""The Windows program under Wine with a window manager (openbox), keys typed through the X server.

Wine does not tell the window manager that the program made its Scores window the active one,
so the manager's close key (Alt+F4) asks the main window to close; the main window hands the
request to the Scores window, which hides, as with Esc. A close request for the main window from
elsewhere (a taskbar's "Close", wmctrl -c) while the Scores window is active ends the program,
which saves its files. A program installed into a game folder, started to find the game, works
there without asking, although the prefix holds another game in C:\\Westwood\\Dune2000.

    window_manager_test.py WINE_LAUNCHER WINE_PREFIX PROGRAM_EXE

Runs on an X server of its own (scripts/virtual-display.sh), in a Wine prefix of its own without Wine's desktop
window, so that the window manager frames each window.
"""
import ctypes
import ctypes.util
import os
import shutil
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


def active_window():
    return int(output("xprop", "-root", "_NET_ACTIVE_WINDOW").split()[-1], 16)


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]


def close_request(window_id):
    """Asks the window manager to close the window, as a taskbar or wmctrl -c does
    (_NET_CLOSE_WINDOW, from a pager)."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = window_id
    event.client.message_type = x11.XInternAtom(display, b"_NET_CLOSE_WINDOW", 0)
    event.client.format = 32
    event.client.data[1] = 2  # from a pager
    redirect_and_notify = (1 << 20) | (1 << 19)
    x11.XSendEvent(display, x11.XDefaultRootWindow(display), 0, redirect_and_notify,
                   ctypes.byref(event))
    x11.XCloseDisplay(display)


def show_scores(failures, what):
    """Alt+S in the main window: the Scores window shows, and the program makes it the active
    window. The Scores window's X window; None on failure."""
    key("alt+s")
    if not wait_for(lambda: window("score archive") is not None and
                    viewable(window("score archive")), 20):
        failures.append(f"Alt+S did not show the Scores window {what}")
        return None
    return window("score archive")


def check_keys(process, folder, failures):
    if not wait_for(lambda: window("Varnholt") is not None):
        failures.append("the main window did not show")
        return
    main = window("Varnholt")
    if not wait_for(lambda: active_window() == main):
        failures.append("the window manager did not make the main window active")
        return
    archive = show_scores(failures, "at first")
    if archive is None:
        return
    key("alt+F4")
    if not wait_for(lambda: not viewable(archive), 20):
        failures.append("Alt+F4 did not hide the Scores window")
    if process.poll() is not None or not viewable(main):
        failures.append("Alt+F4 in the Scores window closed the main window")
        return
    if show_scores(failures, "again") is None:
        return
    key("Escape")
    if not wait_for(lambda: not viewable(archive), 20):
        failures.append("Esc did not hide the Scores window")
    if show_scores(failures, "a third time") is None:
        return
    close_request(main)
    try:
        process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        failures.append("a close request for the main window while the Scores window was "
                        "active did not end the program")
        return
    if not os.path.exists(os.path.join(folder, "ScoreArc.txt")):
        failures.append("the program ended without saving its archive")


def check_installed(launcher, prefix, program, failures):
    """The program installed beside hs.dat and started to find the game takes its own folder,
    with another game in C:\\Westwood\\Dune2000 and nothing remembered."""
    westwood = os.path.join(prefix, "drive_c", "Westwood")
    if os.path.exists(westwood):
        failures.append(f"{westwood} is there before the test")
        return
    other = os.path.join(westwood, "Dune2000")
    os.makedirs(other)
    try:
        with open(os.path.join(other, "hs.dat"), "wb") as hs:
            hs.write(bytes(1100))
        subprocess.run([launcher, prefix, "reg", "delete", r"HKCU\Software\Varnholt", "/f"],
                       capture_output=True, check=False)
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "hs.dat"), "wb") as hs:
                hs.write(bytes(1100))
            installed = os.path.join(folder, "varnholt.exe")
            shutil.copyfile(program, installed)
            process = subprocess.Popen([launcher, prefix, installed, "--find-game"])
            try:
                if not wait_for(lambda: window("Varnholt") is not None):
                    failures.append("the installed program did not show its window: "
                                    + output("xdotool", "search", "--onlyvisible", "--name", "."))
                elif not os.path.exists(os.path.join(folder, ".varnholt.lock")):
                    failures.append("the installed program works on another folder")
                else:
                    close_request(window("Varnholt"))
                    process.wait(timeout=60)
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
    finally:
        shutil.rmtree(westwood)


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
        check_installed(launcher, prefix, program, failures)
    finally:
        subprocess.run([launcher, prefix, "--stop"], capture_output=True, check=False)
        manager.terminate()
        manager.wait()
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
