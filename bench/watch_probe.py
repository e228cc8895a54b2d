"""What the watch of hs.dat costs and gives, measured on the program itself (Linux, off screen):

    watch_probe.py PROGRAM

- CPU time and voluntary context switches (wake-ups) of the whole process over a quiet minute,
  with the watch and without it. Without it, strace makes the program's inotify_add_watch fail
  with ENOSPC (the system's limit of watches), so it reads on its timers only.
- The time from the game's write of hs.dat to the read's save of the rank table, which comes
  right after the read is shown: the quiet wait and the read, for ten games.
"""
import os
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

SLOT_SIZE = 220
QUIET_SECONDS = 60
GAMES = 10
# Both runs under strace, which stops the process only at inotify_add_watch (seccomp); without
# the watch, the call fails with ENOSPC.
STRACE = ["strace", "-f", "--seccomp-bpf", "-qq", "-o", "/dev/null", "-e", "trace=inotify_add_watch"]
NO_WATCH = ["-e", "inject=inotify_add_watch:error=ENOSPC"]


def hs_file(score):
    """Five games, the first of rank 11 with `score`: a new low changes the rank table."""
    data = bytearray(5 * SLOT_SIZE)
    for k in range(5):
        at = k * SLOT_SIZE
        data[at + 4] = 11 - k
        data[at + 8:at + 11] = b"Ann"
        data[at + 212] = 9
        data[at + 216:at + 218] = struct.pack("<h", score - 10 * k)
    return bytes(data)


def wait_for(condition, seconds=60.0, pause=0.002):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(pause)
    return False


def cpu_and_wakeups(pid):
    """CPU seconds (user and system) and voluntary context switches of every thread."""
    with open(f"/proc/{pid}/stat") as file:
        fields = file.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    switches = 0
    for thread in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{thread}/status") as file:
            for line in file:
                if line.startswith("voluntary_ctxt_switches"):
                    switches += int(line.split()[1])
    return cpu, switches


def program_pid(process, program):
    """The program's own process: under strace, the child that runs it."""
    found = []

    def look():
        for pid in [process.pid] + open(f"/proc/{process.pid}/task/{process.pid}/children").read().split():
            try:
                if os.readlink(f"/proc/{pid}/exe") == program:
                    found.append(int(pid))
            except OSError:
                pass
        return found

    wait_for(look)
    return found[0]


def run(program, watched):
    with tempfile.TemporaryDirectory() as folder:
        hs_path = os.path.join(folder, "hs.dat")
        with open(hs_path, "wb") as file:
            file.write(hs_file(1400))
        os.utime(hs_path, (time.time() - 3600,) * 2)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        command = STRACE + ([] if watched else NO_WATCH) + [program, folder]
        process = subprocess.Popen(command, env=env, stderr=subprocess.DEVNULL)
        pid = program_pid(process, os.path.realpath(program))
        try:
            wait_for(lambda: os.path.exists(os.path.join(folder, "ScoreJournal.csv")))
            time.sleep(12)  # past the erase timer's first tick
            cpu, wakeups = cpu_and_wakeups(pid)
            time.sleep(QUIET_SECONDS)
            cpu_after, wakeups_after = cpu_and_wakeups(pid)
            latencies = []
            scores = os.path.join(folder, "scores.txt")
            for game in range(GAMES if watched else 0):
                before = os.stat(scores).st_mtime_ns if os.path.exists(scores) else 0
                with open(hs_path, "r+b") as file:
                    file.write(hs_file(1300 - 10 * game))
                written = time.monotonic()
                wait_for(lambda: os.path.exists(scores) and os.stat(scores).st_mtime_ns != before,
                         10)
                latencies.append(time.monotonic() - written)
                time.sleep(1)
            return cpu_after - cpu, wakeups_after - wakeups, latencies
        finally:
            os.kill(pid, signal.SIGTERM)  # the program, which strace then follows out
            process.wait()


def main():
    program = sys.argv[1]
    for watched in (True, False):
        cpu, wakeups, latencies = run(program, watched)
        print(f"watch {'on ' if watched else 'off'}: quiet minute {cpu * 1000:.0f} ms CPU, "
              f"{wakeups} wake-ups")
        if latencies:
            print(f"  write to read shown: median {statistics.median(latencies) * 1000:.0f} ms, "
                  f"min {min(latencies) * 1000:.0f} ms, max {max(latencies) * 1000:.0f} ms "
                  f"({len(latencies)} games)")


if __name__ == "__main__":
    main()
