"""What the checking scripts of tests/ share: generated inputs, waits with a
deadline on a running enroll, what a run left in its folder, and the loop that
runs each check in a folder of its own and prints its failures.

A script in a folder of tests/ imports it with

    sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
    import checks
"""

import os
import select
import tempfile
import time
from pathlib import Path


def catalogue(count, prefix="C", order=list):
    """A course file of count courses PREFIX000000, PREFIX000001, ..., each of
    capacity 2, listed in order (list, or reversed for descending)."""
    return (f"{count}\n" + "".join(f"{prefix}{k:06d} 2\n" for k in order(range(count)))).encode()


def line_within(stream, seconds):
    """The first line of stream (a pipe or a terminal), or what came of it
    when seconds have passed or the stream ended."""
    deadline = time.monotonic() + seconds
    line = b""
    while not line.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            break
        byte = os.read(stream.fileno(), 1)
        if not byte:
            break
        line += byte
    return line


def new_file_appears(process, work, marker=".report.txt.enroll-", seconds=60):
    """Waits, while process runs, until a file whose name holds marker is in
    work: the run has begun its new report. Whether it did in time."""
    deadline = time.monotonic() + seconds
    while process.poll() is None and time.monotonic() < deadline:
        if any(marker in name for name in os.listdir(work)):
            return True
        time.sleep(0.0005)
    return False


def leftovers(work, keep):
    """The names in work other than those of keep, sorted: what a run left."""
    return sorted(name for name in os.listdir(work) if name not in keep)


def run_checks(enroll, checks, prefix):
    """Runs each check(enroll, work, failures) in a fresh folder of its own,
    prints each failure, and returns the script's exit status."""
    failures = []
    for check in checks:
        with tempfile.TemporaryDirectory(prefix=prefix) as work:
            check(enroll, Path(work), failures)
    return said(failures)


def said(failures):
    """Prints each failure; the exit status of a script that found them."""
    for failure in failures:
        print(f"FAIL {failure}")
    return 1 if failures else 0
