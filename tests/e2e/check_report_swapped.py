#!/usr/bin/env python3
"""A report path that is changed under the run: the file replaced is the file checked.

The enrollment file is a FIFO, so that the run waits, under way, for its
requests: the first request is decided (the check made before the run has
passed), then the report's name is changed, and only then are the last
requests sent. In every case the decisions are all shown and no file but the
report's is changed:
  - report.txt replaced by a hard link to courses.txt: the opened file is
    the course file (status 1, "is the course file");
  - report.txt replaced by a symbolic link to courses.txt: the name checked
    now leads elsewhere (status 1, "changed while the run was under way; the
    report was not written");
  - report.txt a link to mine.txt when the run starts, then re-pointed to
    victim.txt: the link was followed once, so mine.txt gets the report
    (status 0) and victim.txt, an empty file, stays as it was.
"""

import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import checks  # noqa: E402

COURSES = b"2\nA 1\nB 5\n"
# enroll reads its inputs in blocks of 16 KiB: the blank lines make the first
# request a whole block, so that it is decided while the next block is awaited.
FIRST = b"A Al\n" + b"\n" * (1 << 15)
REST = b"A Bo\nB Cy\n"
DECISIONS = b"Al has enrolled in A\nBo cannot be enrolled in A\nCy has enrolled in B\n"


def swapped_run(enroll, work, case):
    name, prepare, swap, status, stderr_expected, kept = case
    (work / "courses.txt").write_bytes(COURSES)
    prepare(work)
    fifo = work / "enrollment.fifo"
    os.mkfifo(fifo)
    process = subprocess.Popen([str(enroll), "courses.txt", "enrollment.fifo", "report.txt"], cwd=work,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        with open(fifo, "wb", buffering=0) as requests:
            requests.write(FIRST)
            # The run is under way once its first decision is out; a line
            # that is not flushed never comes, and that fails, not hangs.
            first_line = checks.line_within(process.stdout, 30)
            if not first_line.endswith(b"\n"):
                return [f"the first decision line did not come within 30 s (came: {first_line!r})"]
            swap(work)
            requests.write(REST)
        stdout, stderr = process.communicate(timeout=60)
    finally:
        if process.poll() is None:
            process.kill()
    failures = []
    if process.returncode != status:
        failures.append(f"exit status {process.returncode}, expected {status}")
    if stderr != stderr_expected:
        failures.append(f"standard error {stderr!r}")
    if first_line + stdout != DECISIONS:
        failures.append(f"standard output {first_line + stdout!r}")
    for file, contents in dict(kept, **{"courses.txt": COURSES}).items():
        if (work / file).read_bytes() != contents:
            failures.append(f"{file} is now {(work / file).read_bytes()!r}")
    return failures


def old_report(work):
    (work / "report.txt").write_bytes(b'"OLD",1\n')


def relinked(target):
    def swap(work):
        (work / "report.txt").unlink()
        if target == "hard":
            os.link(work / "courses.txt", work / "report.txt")
        else:
            os.symlink(target, work / "report.txt")
    return swap


def link_to_mine(work):
    (work / "mine.txt").write_bytes(b"")
    (work / "victim.txt").write_bytes(b"")
    os.symlink("mine.txt", work / "report.txt")


CASES = [
    ("hard link to the course file", old_report, relinked("hard"), 1, b"enroll: report.txt: is the course file\n", {}),
    ("symbolic link to the course file", old_report, relinked("courses.txt"), 1,
     b"enroll: report.txt: changed while the run was under way; the report was not written\n", {}),
    ("link re-pointed to another file", link_to_mine, relinked("victim.txt"), 0, b"",
     {"mine.txt": b'"A",1\n"B",1\n', "victim.txt": b""}),
]


def main():
    if os.name != "posix":
        print("skipped: needs FIFOs and links")
        return 77
    enroll = Path(sys.argv[1]).resolve()
    failed = False
    for case in CASES:
        with tempfile.TemporaryDirectory(prefix="enroll-swap-") as work:
            for failure in swapped_run(enroll, Path(work), case):
                print(f"FAIL {case[0]}: {failure}")
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
