"""The windows as a screen reader finds them over AT-SPI, the desktop's accessibility bus.

Starts the program on a game folder with the accessibility bridge on, in a session bus of its
own (run it under dbus-run-session on a display of its own), and reads the program's tree as Orca would:
the application "Varnholt" with its two windows as frames, the main window's text box holding
the read's lines, its two buttons by their names, the archive's summary by what it is, with its
counts as its description, and its list with each game in words; then opens the right-click menu and reads its check items as
checkable, checked where they are marked: "5 min" and "Auto Erase" at the start.

    atspi_roles.py PROGRAM
"""
import os
import subprocess
import sys
import tempfile
import time

import gi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "other_programs"))
from hs_dat import SLOT_SIZE, slot  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

LONGEST_WAIT = 30.0


def game_folder(base):
    """A game folder whose hs.dat holds one game, "Anna" with 1234 points."""
    path = os.path.join(base, "hs.dat")
    with open(path, "wb") as hs:
        hs.write(slot(1234, 0, 0, 0, "Anna") + bytes(4 * SLOT_SIZE))
    hour_ago = time.time() - 3600
    os.utime(path, (hour_ago, hour_ago))  # written by a game that ended: read at once
    return base


def application(name):
    """The accessible application of that name once it shows its windows, or None."""
    deadline = time.monotonic() + LONGEST_WAIT
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            child = desktop.get_child_at_index(i)
            if child is not None and child.get_name() == name and child.get_child_count() >= 2:
                return child
        time.sleep(0.1)
    return None


def descendants(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child
            yield from descendants(child)


def find(node, role, name):
    return next((d for d in descendants(node)
                 if d.get_role_name() == role and d.get_name() == name), None)


def text_of(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def check(app):
    """The failures found in the application's tree; empty when it is as a screen reader needs."""
    frames = {app.get_child_at_index(i).get_name(): app.get_child_at_index(i)
              for i in range(app.get_child_count())
              if app.get_child_at_index(i).get_role_name() == "frame"}
    failures = []
    main, archive = frames.get("Varnholt"), frames.get("score archive")
    if main is None or archive is None:
        return ["frames: " + ", ".join(sorted(frames))]
    for role, name in [("push button", "Read Hs.dat"), ("push button", "Scores")]:
        if find(main, role, name) is None:
            failures.append(f"no {role} {name!r} in the main window")
    memo = find(main, "text", "Varnholt")
    if memo is None:
        failures.append("no text box named 'Varnholt'")
    elif "File Read hs.dat" not in text_of(memo) or "Anna" not in text_of(memo):
        failures.append("the text box does not read out the read: " + text_of(memo)[:200])
    games = find(archive, "list", "score archive")
    if games is None:
        failures.append("no list named 'score archive'")
    elif not any(item.get_name() == "1234 points, mission 0, Atreides, Sand Flea, Anna"
                 for item in descendants(games)):
        failures.append("the archive's list does not say the game in words: " +
                        ", ".join(repr(item.get_name()) for item in descendants(games)))
    if find(archive, "label", "games per house") is None:
        failures.append("no label named 'games per house' in the Scores window")
    return failures


def check_summary(app):
    """The summary's counts, which the Scores window's showing refreshes, as its description."""
    summary = find(app, "label", "games per house")
    if summary is not None:
        summary.clear_cache()  # the bus's copy of the description is the one first read
    if summary is None or " Tot " not in summary.get_description():
        return ["the summary does not tell its counts: " +
                (summary.get_description() if summary else "no summary")]
    return []


def click(title, x, y, button):
    """Clicks the window of that title at (x, y), through the X server as the user clicks."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                           capture_output=True, text=True, check=False).stdout.split()
    for window in found:
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y),
                        "click", str(button)], check=False)


CHECK_ITEMS = {"30 sec": False, "1 min": False, "2 min": False, "5 min": True, "10 min": False,
               "20 min": False, "Auto Erase": True, "Start at log-in": False}
CHECKABLE_ROLES = {"check box", "radio button", "check menu item", "radio menu item"}


class ShownObjects:
    """The objects that the bus tells have shown: a pop-up menu is no child of its application,
    and a screen reader finds it so."""

    def __init__(self):
        self.objects = []
        self.listener = Atspi.EventListener.new(lambda event: self.objects.append(event.source))
        self.listener.register("object:state-changed:showing")

    def menus(self):
        while GLib.MainContext.default().iteration(False):
            pass
        return [shown for shown in self.objects
                if shown is not None and shown.get_role_name() in ("menu", "popup menu")]


def check_menu(shown):
    """The failures of the menu's check items: each checkable, checked where it is marked."""
    items = {d.get_name(): d for menu in shown.menus() for d in descendants(menu)
             if d.get_name() in CHECK_ITEMS}
    if set(items) != set(CHECK_ITEMS):
        return ["menu items not found: " + ", ".join(sorted(set(CHECK_ITEMS) - set(items)))]
    failures = []
    for name, marked in CHECK_ITEMS.items():
        states = items[name].get_state_set()
        checkable = (items[name].get_role_name() in CHECKABLE_ROLES or
                     states.contains(Atspi.StateType.CHECKABLE))
        if not checkable:
            failures.append(f"{name!r} is not checkable: {items[name].get_role_name()}")
        if states.contains(Atspi.StateType.CHECKED) != marked:
            failures.append(f"{name!r} is {'not ' if marked else ''}checked")
    return failures


def until_none(check_once, subject):
    """The failures of `check_once`, asked again until there are none or the wait ends."""
    deadline = time.monotonic() + LONGEST_WAIT
    failures = check_once(subject)
    while failures and time.monotonic() < deadline:
        time.sleep(0.1)  # the start's read, or the menu, may come a little after
        failures = check_once(subject)
    return failures


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as base:
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   HOME=base, XDG_CONFIG_HOME=base)
        folder = game_folder(base)
        process = subprocess.Popen([program, folder], env=env)
        try:
            app = application("Varnholt")
            if app is None:
                failures = ["the program never showed on the bus"]
            else:
                failures = until_none(check, app)
                click("Varnholt", 165, 20, 1)  # Scores: the window shows, its summary refreshed
                failures += until_none(check_summary, app)
                shown = ShownObjects()
                click("Varnholt", 200, 200, 3)  # the right-click menu
                failures += until_none(check_menu, shown)
        finally:
            process.terminate()
            process.wait(timeout=LONGEST_WAIT)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
