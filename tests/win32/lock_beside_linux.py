"""The Windows program under Wine and a Linux program on one game folder exclude each other.

Wine's server keeps a Windows program's file lock as the system's record lock, so the lock of
the game folder that the Windows program holds (LockFileEx) is one that the Linux program's
lock (an open file description's lock on the same byte, as the Linux program takes it) cannot
take, and the other way round; a kill of the Windows program frees it. A link at the lock
file's name is never followed: the Windows program holds the folder through its own lock, keeps
a second one out, and the file the link points to stays byte for byte.

    lock_beside_linux.py WINE_LAUNCHER WINE_PREFIX FILE_HOLDER_EXE
"""
import fcntl
import os
import struct
import subprocess
import sys
import tempfile
import time

LOCK_FILE = ".varnholt.lock"
LOCKED_BYTE = 1 << 30  # as the program locks it
LONGEST_RELEASE = 10.0  # seconds


def linux_lock(path):
    """Takes the Linux program's lock on the folder's lock file: its descriptor, or None."""
    fd = os.open(path, os.O_RDWR | os.O_CREAT, 0o644)
    # struct flock: l_type, l_whence, l_start, l_len, l_pid
    lock = struct.pack("hh4xqqi4x", fcntl.F_WRLCK, os.SEEK_SET, LOCKED_BYTE, 1, 0)
    try:
        fcntl.fcntl(fd, fcntl.F_OFD_SETLK, lock)
        return fd
    except OSError:
        os.close(fd)
        return None


def lock_once_free(path):
    """The Linux program's lock, taken once Wine's server has seen the killed Windows process go
    and let its lock go (it does so just after the process ends); None after LONGEST_RELEASE."""
    deadline = time.monotonic() + LONGEST_RELEASE
    while True:
        fd = linux_lock(path)
        if fd is not None or time.monotonic() > deadline:
            return fd
        time.sleep(0.05)


def windows_holder(launcher, prefix, holder, folder):
    """The Windows process that takes the folder's lock; its first line tells what it found."""
    windows_folder = "Z:" + folder.replace("/", "\\")
    process = subprocess.Popen([launcher, prefix, holder, "lock", windows_folder],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    return process, process.stdout.readline().strip()


def link_in_place_of_lock_file(launcher, prefix, holder, folder):
    """The failures of two Windows programs on a folder whose lock file is a link."""
    failures = []
    victim = os.path.join(folder, "victim")
    with open(victim, "wb") as file:
        file.write(b"a file of the user's\n")
    os.symlink(victim, os.path.join(folder, LOCK_FILE))
    first, state = windows_holder(launcher, prefix, holder, folder)
    if state != "held":
        failures.append(f"the Windows program found a folder with a linked lock file {state!r}")
    second, state = windows_holder(launcher, prefix, holder, folder)
    if state != "elsewhere":
        failures.append(f"a second Windows program found a held folder {state!r}")
    for process in (first, second):
        process.stdin.close()
        process.wait(timeout=30)
    with open(victim, "rb") as file:
        if file.read() != b"a file of the user's\n":
            failures.append("the file that the link points to was written")
    if not os.path.islink(os.path.join(folder, LOCK_FILE)):
        failures.append("the link is gone")
    return failures


def main():
    launcher, prefix, holder = sys.argv[1:4]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        lock_path = os.path.join(folder, LOCK_FILE)

        process, state = windows_holder(launcher, prefix, holder, folder)
        if state != "held":
            failures.append(f"the Windows program found the free folder {state!r}")
        taken = linux_lock(lock_path)
        if taken is not None:
            failures.append("the Linux program took a folder that the Windows program holds")
            os.close(taken)
        process.kill()
        process.wait(timeout=30)
        fd = lock_once_free(lock_path)
        if fd is None:
            failures.append("the folder stayed locked after the Windows program was killed")

        process, state = windows_holder(launcher, prefix, holder, folder)
        if state != "elsewhere":
            failures.append(f"the Windows program found a folder that Linux holds {state!r}")
        process.stdin.close()
        process.wait(timeout=30)
        if fd is not None:
            os.close(fd)
    with tempfile.TemporaryDirectory() as folder:
        failures += link_in_place_of_lock_file(launcher, prefix, holder, folder)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
