#!/usr/bin/env python3
"""Fails every allocation of a small run of enroll in turn, and checks the outcome.

PROBE is a copy of enroll linked with failing_allocator.cpp. It first runs
with no failure, which counts the run's allocations; then once for each of
them with only that one failing, and once for each with it and every later
one failing. Every such run must end as the unfailed run does (the same
decisions, report and warnings, status 0), or fail cleanly: status 1, one line
"enroll: PATH: not enough memory..." on standard error for each file it
concerns (both inputs, when neither could be opened), standard output holding whole
decision lines of the unfailed run only, the report as it was (or still
missing), and the inputs unchanged. Never an abort.

Each scenario runs with and without an existing report, in a folder of its own.
"""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

# Names longer than a string keeps inline, so that reading them allocates.
COURSES = b"3\nMATHEMATICS-101-SECTION-A 2\nART-200-DRAWING-AND-PAINTING 1\nCOMPUTER-SCIENCE-101 3\n"
REQUESTS = (b"COMPUTER-SCIENCE-101 Ada Augusta King, Countess of Lovelace\n"
            b"ART-200-DRAWING-AND-PAINTING Grace Brewster Murray Hopper\n"
            b"ART-200-DRAWING-AND-PAINTING Alan Mathison Turing\n"
            b"HISTORY-300-THE-ANCIENT-WORLD Ada Augusta King, Countess of Lovelace\n")
OLD_REPORT = b'"OLD",1\n'
CLEAN_FAILURE = re.compile(rb"enroll: (courses|enrollment|report)\.txt: not enough memory( for \d+ courses)?\n")


def run(probe, work, fail, log):
    env = dict(os.environ, ENROLL_ALLOCATION_LOG=str(log))
    if fail:
        env["ENROLL_FAIL_ALLOCATION"] = fail
    result = subprocess.run([str(probe), "courses.txt", "enrollment.txt", "report.txt"], cwd=work, env=env,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    counted = log.read_text().split() if log.exists() else None
    return result, counted


def check(probe, folder, with_report):
    work = Path(folder)
    (work / "courses.txt").write_bytes(COURSES)
    (work / "enrollment.txt").write_bytes(REQUESTS)
    log = work.parent / (work.name + ".log")
    report = work / "report.txt"

    def reset():
        if with_report:
            report.write_bytes(OLD_REPORT)
        elif report.exists():
            report.unlink()

    reset()
    clean, counted = run(probe, work, None, log)
    if clean.returncode != 0 or counted is None:
        print(f"the unfailed run did not succeed: status {clean.returncode}, {clean.stderr!r}")
        return 1
    clean_report = report.read_bytes()
    total = int(counted[0])
    lines = clean.stdout.splitlines(keepends=True)
    whole_prefixes = {b"".join(lines[:k]) for k in range(len(lines) + 1)}
    problems = []
    for k in range(1, total + 1):
        for fail in (f"{k}", f"{k}+"):
            reset()
            result, counted = run(probe, work, fail, log)
            what = f"allocation {fail} of {total} ({'existing' if with_report else 'no'} report)"
            unchanged = (work / "courses.txt").read_bytes() == COURSES and \
                (work / "enrollment.txt").read_bytes() == REQUESTS
            if not unchanged:
                problems.append(f"{what}: an input was changed")
            if result.returncode == 0:
                if result.stdout != clean.stdout or report.read_bytes() != clean_report or \
                        result.stderr != clean.stderr:
                    problems.append(f"{what}: status 0 but not the unfailed run's output")
                continue
            if result.returncode != 1:
                problems.append(f"{what}: status {result.returncode}, stderr {result.stderr!r}")
                continue
            messages = result.stderr.splitlines(keepends=True)
            files = [m.group(1) for m in map(CLEAN_FAILURE.fullmatch, messages) if m]
            if not messages or len(files) != len(messages) or len(set(files)) != len(files):
                problems.append(f"{what}: standard error {result.stderr!r}")
            if result.stdout not in whole_prefixes:
                problems.append(f"{what}: standard output {result.stdout!r} is not whole decision lines")
            now = report.read_bytes() if report.exists() else None
            if now != (OLD_REPORT if with_report else None):
                problems.append(f"{what}: the report is {now!r}")
    for problem in problems:
        print(problem)
    print(f"{total} allocations, each failed alone and from then on "
          f"({'existing' if with_report else 'no'} report): {len(problems)} problems")
    return 1 if problems else 0


def main():
    probe = Path(sys.argv[1]).resolve()
    failures = 0
    for with_report in (True, False):
        with tempfile.TemporaryDirectory(prefix="enroll-alloc-") as folder:
            failures += check(probe, folder, with_report)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
