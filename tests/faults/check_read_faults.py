#!/usr/bin/env python3
"""Fails the reads of each file of a run in turn, and checks that the run stops at the fault.

SHIM is tests/faults/failing_reads.cpp, built as a library that is preloaded
into enroll. A clean run first counts the reads of each file and how many
bytes each returned; then, for each read K of each file (the course file, the
enrollment file and the existing report, which is read to check it), one run
fails only the K-th read with EIO and one fails it and every later read. Each
such run must:
  - end with status 1 and the one line "enroll: FILE: Input/output error";
  - decide exactly the requests whose lines were read whole before the fault,
    as the clean run decided them, and nothing after it (a fault in the
    course file, or in the check of the report, decides nothing);
  - leave the report as it was (or not create it), and leave no other file.
The enrollment file has CR LF line ends, with a CR as the last byte of its
first block, so that one read is the one-byte look at what follows that CR.
Then each file is read a few bytes at a time, and the reads are interrupted
by a signal (EINTR: the first of each file, or every other one), which must
change nothing.
Each scenario runs with the report existing and, where it is not the file
that fails, missing.
"""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

BLOCK = 16384


def catalogue():
    names = [f"C{k:03d}" for k in range(400)]
    return ("400\n" + "".join(f"{name} {k % 4}\n" for k, name in enumerate(names))).encode()


def requests():
    lines = []
    position = 0
    placed = False
    k = 0
    while position < 3 * BLOCK:
        line = f"C{(k * 7) % 450:03d} Student {k:05d}"
        if not placed and position + len(line) + 2 + 30 > BLOCK - 1:
            line += "x" * (BLOCK - 1 - position - len(line))  # its CR at byte BLOCK - 1
            placed = True
        lines.append(line + "\r\n")
        position += len(line) + 2
        k += 1
    return "".join(lines).encode()


COURSES = catalogue()
REQUESTS = requests()
OLD_REPORT = b"".join(b'"OLD%04d",1\n' % k for k in range(700))  # a few blocks of the check


def run(enroll, shim, work, env_extra, report_exists, second_name=False):
    for name in list(work.iterdir()):
        name.unlink()
    (work / "courses.txt").write_bytes(COURSES)
    (work / "enrollment.txt").write_bytes(REQUESTS)
    if report_exists:
        (work / "report.txt").write_bytes(OLD_REPORT)
    if second_name:
        os.link(work / "report.txt", work / "second-name.txt")
    env = dict(os.environ, LD_PRELOAD=str(shim), **env_extra)
    result = subprocess.run([str(enroll), "courses.txt", "enrollment.txt", "report.txt"], cwd=work, env=env,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    files = sorted(path.name for path in work.iterdir())
    report = (work / "report.txt").read_bytes() if (work / "report.txt").exists() else None
    return result, files, report


def reads_of(enroll, shim, work, name, report_exists, log):
    run(enroll, shim, work, {"ENROLL_SHORT_READS": f"{name}:0", "ENROLL_READ_LOG": str(log)}, report_exists)
    return [int(line) for line in log.read_text().split()]


def main():
    if not sys.platform.startswith("linux"):
        print("skipped: the fault shim needs Linux")
        return 77
    enroll = Path(sys.argv[1]).resolve()
    shim = Path(sys.argv[2]).resolve()
    failures = []
    with tempfile.TemporaryDirectory(prefix="enroll-read-faults-") as work, \
            tempfile.TemporaryDirectory(prefix="enroll-read-log-") as logs:
        work = Path(work)
        log = Path(logs) / "reads"
        clean, _, clean_report = run(enroll, shim, work, {}, True)
        # The requests name a few courses the catalogue does not hold: one warning.
        if clean.returncode != 0 or not re.fullmatch(rb"enroll: enrollment\.txt: warning: [^\n]* name no course[^\n]*\n",
                                                      clean.stderr):
            print(f"FAIL the clean run: status {clean.returncode}, {clean.stderr!r}")
            return 1
        decisions = clean.stdout.splitlines(keepends=True)
        for name in ("courses.txt", "enrollment.txt", "report.txt"):
            for report_exists in (True, False) if name != "report.txt" else (True,):
                sizes = reads_of(enroll, shim, work, name, report_exists, log)
                if name == "enrollment.txt" and 1 not in sizes:
                    failures.append("the enrollment file was never read one byte ahead")
                for k in range(1, len(sizes) + 1):
                    for later in (False, True):
                        what = f"{name}, read {k} of {len(sizes)}{' and later' if later else ''}, " \
                               f"report {'existing' if report_exists else 'missing'}"
                        env = {"ENROLL_FAIL_READS": f"{name}:{k}{'+' if later else ''}"}
                        result, files, report = run(enroll, shim, work, env, report_exists)
                        expected_files = sorted(["courses.txt", "enrollment.txt"] + (["report.txt"] if report_exists else []))
                        if name == "enrollment.txt":
                            # Every request whose line feed came before the fault.
                            before = sum(size for size in sizes[:k - 1] if size > 0)
                            decided = decisions[:REQUESTS[:before].count(b"\n")]
                        elif name == "report.txt" and result.stdout:
                            decided = decisions  # the check again, on the file opened to write it
                        else:
                            decided = []
                        if result.returncode != 1:
                            failures.append(f"{what}: status {result.returncode}")
                        # Requests decided before the report failed are warned about as in the clean run.
                        warned = clean.stderr if decided and name == "report.txt" else b""
                        if result.stderr != warned + f"enroll: {name}: Input/output error\n".encode():
                            failures.append(f"{what}: standard error {result.stderr!r}")
                        if result.stdout != b"".join(decided):
                            failures.append(f"{what}: {len(result.stdout.splitlines())} decision lines, "
                                            f"expected {len(decided)}")
                        if report != (OLD_REPORT if report_exists else None):
                            failures.append(f"{what}: the report was written")
                        if files != expected_files:
                            failures.append(f"{what}: the folder holds {files}")
        for name, most in (("courses.txt", 1), ("enrollment.txt", 1), ("enrollment.txt", 5), ("report.txt", 3)):
            result, files, report = run(enroll, shim, work, {"ENROLL_SHORT_READS": f"{name}:{most}"}, True)
            if (result.returncode, result.stderr, result.stdout, report) != (0, clean.stderr, clean.stdout, clean_report):
                failures.append(f"{name} read {most} bytes at a time: status {result.returncode}, "
                                f"{result.stderr!r}, the output {'differs' if result.stdout != clean.stdout else 'is the same'}")
        # Reads interrupted by a signal before any byte came (EINTR), the
        # first of each file or every other one, of one file or of all
        # (and of the new report copied over one of two names): as the clean run.
        for name, second_name in (("courses.txt", False), ("enrollment.txt", False), ("report.txt", False),
                                  ("*", False), ("*", True)):
            for how in ("once", "alternate"):
                result, files, report = run(enroll, shim, work, {"ENROLL_INTERRUPT_READS": f"{name}:{how}"}, True,
                                            second_name)
                what = f"reads of {name} interrupted {how}{' with the report of two names' if second_name else ''}"
                if (result.returncode, result.stderr, result.stdout) != (0, clean.stderr, clean.stdout):
                    failures.append(f"{what}: status {result.returncode}, {result.stderr!r}, the output "
                                    f"{'differs' if result.stdout != clean.stdout else 'is the same'}")
                shown = [report] + ([(work / "second-name.txt").read_bytes()] if second_name else [])
                if any(bytes_ != clean_report for bytes_ in shown):
                    failures.append(f"{what}: the report differs from the clean run's")
    for failure in failures[:40]:
        print(f"FAIL {failure}")
    if len(failures) > 40:
        print(f"... and {len(failures) - 40} more")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
