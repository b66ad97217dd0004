#!/usr/bin/env python3
"""A long load of the catalogue shows its progress on a terminal, and only there.

The catalogue of 20,000 courses comes through a FIFO, a few hundred records
every tenth of a second, so that its load takes about two seconds however
fast the machine is:
  - with standard error a pseudo-terminal, one line "enroll: courses.txt: N of
    20,000 courses read" (N grouped in threes) appears, rewritten in place,
    and is erased when the load ends: the terminal's last line is blank; the
    decisions and the report are as always;
  - with standard error a file, nothing is written there;
  - a catalogue of 10,000 courses in name order, read from a file in a small
    part of a second, shows nothing on the terminal, nor one of 20,000 that
    the FIFO gives over 0.4 seconds.
"""

import os
import pty
import re
import select
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import checks  # noqa: E402

COUNT = 20000
DEADLINE = 120
FEED_SECONDS = 2.0
SHORT_FEED_SECONDS = 0.4


def feed(path, data, seconds):
    """Writes data to the FIFO path in pieces spread over seconds, from a thread of its own."""
    def write():
        pieces = 20
        size = -(-len(data) // pieces)
        with open(path, "wb", buffering=0) as fifo:
            for k in range(0, len(data), size):
                fifo.write(data[k:k + size])
                time.sleep(seconds / pieces)
    thread = threading.Thread(target=write, daemon=True)
    thread.start()
    return thread


def slow_catalogue(work, order=reversed, seconds=FEED_SECONDS):
    """courses.txt as a FIFO that a thread feeds over seconds."""
    path = work / "courses.txt"
    if path.exists():
        path.unlink()
    os.mkfifo(path)
    return feed(path, checks.catalogue(COUNT, order=order), seconds)


def screen_line(data):
    """What the terminal's last line shows after data: CR goes back to its start."""
    line = []
    column = 0
    for char in data.decode(errors="replace").split("\n")[-1]:
        if char == "\r":
            column = 0
        else:
            if column < len(line):
                line[column] = char
            else:
                line.append(char)
            column += 1
    return "".join(line)


def run_on_terminal(enroll, work):
    master, slave = pty.openpty()
    process = subprocess.Popen([str(enroll), "courses.txt", "enrollment.txt", "report.txt"], cwd=work,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=slave)
    os.close(slave)
    shown = b""
    end = time.monotonic() + DEADLINE
    try:
        while time.monotonic() < end:
            ready, _, _ = select.select([master], [], [], 0.1)
            if ready:
                try:
                    chunk = os.read(master, 65536)
                except OSError:  # the other end is gone
                    break
                if not chunk:
                    break
                shown += chunk
            elif process.poll() is not None:
                break
        stdout = process.stdout.read()
        process.wait(timeout=DEADLINE)
    finally:
        if process.poll() is None:
            process.kill()
        os.close(master)
        process.stdout.close()
    return process.returncode, shown, stdout


def main():
    if os.name != "posix":
        print("skipped: needs pseudo-terminals")
        return 77
    enroll = Path(sys.argv[1]).resolve()
    failures = []
    with tempfile.TemporaryDirectory(prefix="enroll-progress-") as work:
        work = Path(work)
        (work / "enrollment.txt").write_bytes(b"C000001 Ada\n")
        feeder = slow_catalogue(work)
        status, shown, stdout = run_on_terminal(enroll, work)
        feeder.join(DEADLINE)
        if status != 0 or stdout != b"Ada has enrolled in C000001\n":
            failures.append(f"a long load on a terminal: status {status}, standard output {stdout!r}")
        counts = re.findall(rb"\renroll: courses\.txt: ([0-9,]+) of 20,000 courses read", shown)
        if not counts:
            failures.append(f"a long load on a terminal showed no progress line: {shown[:200]!r}")
        elif not all(re.fullmatch(rb"(0|[1-9][0-9]{0,2}(,[0-9]{3})*)", count) for count in counts):
            failures.append(f"the progress line's counts are not grouped in threes: {counts[:5]!r}")
        if screen_line(shown).strip():
            failures.append(f"the progress line was not erased: {screen_line(shown)!r}")
        feeder = slow_catalogue(work)
        with open(work / "stderr.txt", "wb") as errors:
            result = subprocess.run([str(enroll), "courses.txt", "enrollment.txt", "report.txt"], cwd=work,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=errors,
                                    timeout=DEADLINE)
        feeder.join(DEADLINE)
        if result.returncode != 0 or (work / "stderr.txt").read_bytes():
            failures.append(f"a long load with standard error a file wrote {(work / 'stderr.txt').read_bytes()[:80]!r}")
        (work / "courses.txt").unlink()
        (work / "courses.txt").write_bytes(checks.catalogue(10000))
        (work / "enrollment.txt").write_bytes(b"C000001 Ada\n")
        status, shown, _ = run_on_terminal(enroll, work)
        if status != 0 or shown:
            failures.append(f"a short load on a terminal showed {shown!r}")
        # A load of well under a second that the watcher hears of on the way.
        feeder = slow_catalogue(work, order=list, seconds=SHORT_FEED_SECONDS)
        status, shown, _ = run_on_terminal(enroll, work)
        feeder.join(DEADLINE)
        if status != 0 or shown:
            failures.append(f"a load of {SHORT_FEED_SECONDS} s on a terminal showed {shown!r}")
    return checks.said(failures)


if __name__ == "__main__":
    sys.exit(main())
