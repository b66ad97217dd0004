#!/usr/bin/env python3
"""A report path that becomes a link to the course file while enroll runs.

The enrollment file is a FIFO, so that the run waits, under way, for its
requests: the first request is decided (the check made before the run has
passed), then report.txt is replaced by a symbolic link, or a hard link, to
courses.txt, and only then are the last requests sent. enroll must see, on
the file it opens to write the report, that it is the course file: status 1,
"enroll: report.txt: is the course file", the decisions shown, and
courses.txt byte for byte as it was.
"""

import os
import select
import subprocess
import sys
import tempfile
import time
from pathlib import Path

COURSES = b"2\nA 1\nB 5\n"
# enroll reads its inputs in blocks of 16 KiB: the blank lines make the first
# request a whole block, so that it is decided while the next block is awaited.
FIRST = b"A Al\n" + b"\n" * (1 << 15)
REST = b"A Bo\nB Cy\n"
DECISIONS = b"Al has enrolled in A\nBo cannot be enrolled in A\nCy has enrolled in B\n"


def line_within(stream, seconds):
    """The first line of stream, or what came of it when seconds have passed."""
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


def swapped_run(enroll, work, swap):
    (work / "courses.txt").write_bytes(COURSES)
    (work / "report.txt").write_bytes(b'"OLD",1\n')
    fifo = work / "enrollment.fifo"
    os.mkfifo(fifo)
    process = subprocess.Popen([str(enroll), "courses.txt", "enrollment.fifo", "report.txt"], cwd=work,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        with open(fifo, "wb", buffering=0) as requests:
            requests.write(FIRST)
            # The run is under way once its first decision is out; a line
            # that is not flushed never comes, and that fails, not hangs.
            first_line = line_within(process.stdout, 30)
            if not first_line.endswith(b"\n"):
                return [f"the first decision line did not come within 30 s (came: {first_line!r})"]
            (work / "report.txt").unlink()
            swap(work / "courses.txt", work / "report.txt")
            requests.write(REST)
        stdout, stderr = process.communicate(timeout=60)
    finally:
        if process.poll() is None:
            process.kill()
    failures = []
    if process.returncode != 1:
        failures.append(f"exit status {process.returncode}, expected 1")
    if stderr != b"enroll: report.txt: is the course file\n":
        failures.append(f"standard error {stderr!r}")
    if first_line + stdout != DECISIONS:
        failures.append(f"standard output {first_line + stdout!r}")
    if (work / "courses.txt").read_bytes() != COURSES:
        failures.append(f"courses.txt is now {(work / 'courses.txt').read_bytes()!r}")
    return failures


def main():
    if os.name != "posix":
        print("skipped: needs FIFOs and links")
        return 77
    enroll = Path(sys.argv[1]).resolve()
    swaps = {
        "symbolic link": lambda target, link: os.symlink(target.name, link),
        "hard link": os.link,
    }
    failed = False
    for name, swap in swaps.items():
        with tempfile.TemporaryDirectory(prefix="enroll-swap-") as work:
            for failure in swapped_run(enroll, Path(work), swap):
                print(f"FAIL report swapped for a {name}: {failure}")
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
