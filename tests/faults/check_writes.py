#!/usr/bin/env python3
"""Watches enroll's writes: one a line, and none taken for more than it wrote.

SHIM is tests/faults/watched_writes.cpp, built as a library that is preloaded
into enroll; it notes each write and can cut every write short.
  - A clean run: each decision line leaves in one write of the whole line, in
    file order, a 40,000-byte one too, and so does each line of the report (to the new file that
    replaces it); the decisions are the ones worked out here.
  - An error line whose path is longer than any buffer of the tool's (a
    3,000-byte path), warning lines, and a warning whose path fills the
    message's own buffer about where a number follows it: each is one write
    to standard error.
  - Every write cut to at most a few bytes: the decisions, the report and the
    warnings come out as in the clean run, and the status is the same; the
    log shows that the writes were cut.
  - The first write of each descriptor, or every other one, interrupted by a
    signal (EINTR) before it writes anything, for a report replaced whole and
    for one of two names written in place: the same decisions, warnings,
    report and status as the clean run's.
  - The report's new file cannot be synced to the disk: status 1, "enroll:
    report.txt: Input/output error", the old report as it was, no other file.
  - A file-size limit of 9 bytes under the report, whose lines are longer: the
    first write is cut short and the next fails; the run ends with status 1
    and "enroll: report.txt: File too large", leaving the old report as it was
    (or none), and no other file.
"""

import os
import resource
import signal
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import checks  # noqa: E402

TIMEOUT = 60
SKIPPED = 77

COURSES = [(f"COURSE-NAME-{k:03d}", k % 3) for k in range(30)]


def catalogue():
    return (f"{len(COURSES)}\n" + "".join(f"{name} {capacity}\n" for name, capacity in COURSES)).encode()


def requests():
    lines = []
    for k in range(200):
        course = f"COURSE-NAME-{(k * 7) % 36:03d}"  # some unknown
        student = f"Student {k:03d}" + (" of a long name" * 10 if k % 50 == 0 else "")
        if k == 120:  # a line longer than any buffer of the tool's
            student += " of a longer name" * 2500
        lines.append(f"{course} {student}\n")
    lines.append("COURSE-NAME-001\n")  # no student on its line: a warning
    return "".join(lines).encode()


def expected_run():
    """The decision lines and the report lines, worked out here."""
    capacity = dict(COURSES)
    taken = {name: 0 for name in capacity}
    decisions = []
    lines = requests().decode().split("\n")
    k = 0
    while k < len(lines):
        line = lines[k]
        k += 1
        if not line.strip():
            continue
        course, _, student = line.partition(" ")
        if not student:  # the student is the next line, and there is none
            student = ""
        if course in capacity and taken[course] < capacity[course]:
            taken[course] += 1
            decisions.append(f"{student} has enrolled in {course}\n")
        else:
            decisions.append(f"{student} cannot be enrolled in {course}\n")
    report = [f'"{name}",{taken[name]}\n' for name in sorted(capacity)]
    return [line.encode() for line in decisions], [line.encode() for line in report]


def limited(size):
    def prepare():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # a write beyond the limit fails instead
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return prepare


def run(enroll, shim, work, args, extra_env=None, preexec_fn=None):
    """Runs enroll with the watch; returns the run and its writes."""
    log_read, log_write = os.pipe()
    chunks = []
    reader = threading.Thread(target=lambda: chunks.extend(iter(lambda: os.read(log_read, 65536), b"")))
    reader.start()
    env = dict(os.environ, LD_PRELOAD=str(shim), ENROLL_WRITE_LOG_FD=str(log_write), **(extra_env or {}))
    try:
        result = subprocess.run([str(enroll)] + args, cwd=work, stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=TIMEOUT, env=env, preexec_fn=preexec_fn, pass_fds=(log_write,))
    finally:
        os.close(log_write)
        reader.join(TIMEOUT)
        os.close(log_read)
    writes = []
    for line in b"".join(chunks).decode(errors="replace").splitlines():
        fd, asked, written, name = (line.split(" ", 3) + ["?"])[:4]
        writes.append((int(fd), name, int(asked), int(written)))
    return result, writes


def fresh(work):
    for name in list(work.iterdir()):
        name.unlink()
    (work / "courses.txt").write_bytes(catalogue())
    (work / "enrollment.txt").write_bytes(requests())


INPUTS_AND_REPORT = {"courses.txt", "enrollment.txt", "report.txt"}


# The clean run's warnings, each a line of its own.
WARNINGS = [b"enroll: enrollment.txt: warning: 1 request had no student name on its line\n",
            b"enroll: enrollment.txt: warning: 33 of 201 requests name no course of the catalogue "
            b"(the first on line 6)\n"]
WARNING = b"".join(WARNINGS)


def check_clean_run(enroll, shim, work, failures):
    decisions, report = expected_run()
    fresh(work)
    result, writes = run(enroll, shim, work, ["courses.txt", "enrollment.txt", "report.txt"])
    if result.returncode != 0 or result.stdout != b"".join(decisions) or result.stderr != WARNING:
        failures.append(f"clean run: status {result.returncode}, stderr {result.stderr[:300]!r}, "
                        f"{len(result.stdout.splitlines())} decision lines (expected {len(decisions)})")
        return
    if (work / "report.txt").read_bytes() != b"".join(report):
        failures.append("clean run: the report is not the expected one")
    to_stdout = [asked for fd, _, asked, written in writes if fd == 1]
    if to_stdout != [len(line) for line in decisions]:
        failures.append(f"clean run: {len(to_stdout)} writes to standard output for {len(decisions)} "
                        f"decision lines, or not one whole line each")
    to_report = [asked for fd, name, asked, written in writes if name.startswith(".report.txt.enroll-")]
    if to_report != [len(line) for line in report]:
        failures.append(f"clean run: {len(to_report)} writes to the new report for {len(report)} lines, "
                        f"or not one whole line each")
    to_stderr = [asked for fd, _, asked, written in writes if fd == 2]
    if to_stderr != [len(line) for line in WARNINGS]:
        failures.append(f"clean run: the warnings took writes of {to_stderr} bytes, not one a line "
                        f"of {[len(line) for line in WARNINGS]}")


def check_long_error_line(enroll, shim, work, failures):
    fresh(work)
    (work / "three.txt").write_bytes(b"3\nA 1\n")  # a count the file does not hold: a warning with numbers
    (work / "one.txt").write_bytes(b"A x\n")
    missing = "x/" * 1500 + "courses.txt"  # no folder x: not found
    cases = [("3,000-byte path", [missing, "enrollment.txt", "report.txt"], 1,
              f"enroll: {missing}: No such file or directory\n")]
    # Paths of about the message's buffer (1 KiB), each a little longer, so
    # that one of them fills it just before the count.
    for repeats in range(495, 515):
        path = "./" * repeats + "three.txt"
        cases.append((f"{len(path)}-byte path before a number", [path, "one.txt", "report.txt"], 0,
                      f"enroll: {path}: warning: the count says 3 courses but the file ends after 1\n"))
    for what, args, status, text in cases:
        result, writes = run(enroll, shim, work, args)
        line = text.encode()
        if result.returncode != status or result.stderr != line:
            failures.append(f"{what}: status {result.returncode}, {len(result.stderr)} bytes on standard "
                            f"error, expected the {len(line)}-byte line")
        to_stderr = [asked for fd, _, asked, written in writes if fd == 2]
        if to_stderr != [len(line)]:
            failures.append(f"{what}: the line took writes of {to_stderr} bytes, not one of {len(line)}")


def check_short_writes(enroll, shim, work, failures):
    decisions, report = expected_run()
    for most in (1, 3, 7):
        fresh(work)
        (work / "report.txt").write_bytes(b'"OLD",1\n')
        result, writes = run(enroll, shim, work, ["courses.txt", "enrollment.txt", "report.txt"],
                             {"ENROLL_SHORT_WRITES": str(most)})
        what = f"writes of at most {most} bytes"
        if result.returncode != 0 or result.stderr != WARNING:
            failures.append(f"{what}: status {result.returncode}, {result.stderr[:300]!r}")
        if result.stdout != b"".join(decisions):
            failures.append(f"{what}: the decisions are not whole")
        if (work / "report.txt").read_bytes() != b"".join(report):
            failures.append(f"{what}: the report is not whole")
        if not any(written < asked for _, _, asked, written in writes):
            failures.append(f"{what}: no write was cut (is the library preloaded?)")
        if checks.leftovers(work, INPUTS_AND_REPORT):
            failures.append(f"{what}: left {checks.leftovers(work, INPUTS_AND_REPORT)}")


def check_interrupted_writes(enroll, shim, work, failures):
    decisions, report = expected_run()
    for how in ("once", "alternate"):
        for second_name in (False, True):  # a report replaced whole, or one written in place
            fresh(work)
            (work / "report.txt").write_bytes(b'"OLD",1\n')
            if second_name:
                os.link(work / "report.txt", work / "second-name.txt")
            result, writes = run(enroll, shim, work, ["courses.txt", "enrollment.txt", "report.txt"],
                                 {"ENROLL_INTERRUPT_WRITES": how})
            what = f"writes interrupted {how}{' on a report of two names' if second_name else ''}"
            if result.returncode != 0 or result.stderr != WARNING:
                failures.append(f"{what}: status {result.returncode}, {result.stderr[:300]!r}")
            if result.stdout != b"".join(decisions):
                failures.append(f"{what}: the decisions differ from the run's without interruptions")
            names = ("report.txt", "second-name.txt") if second_name else ("report.txt",)
            if any((work / name).read_bytes() != b"".join(report) for name in names):
                failures.append(f"{what}: the report differs from the run's without interruptions")
            if not any(written < 0 for fd, _, _, written in writes if fd in (1, 2)):
                failures.append(f"{what}: no write was interrupted (is the library preloaded?)")
            if set(checks.leftovers(work, INPUTS_AND_REPORT)) - {"second-name.txt"}:
                failures.append(f"{what}: left {checks.leftovers(work, INPUTS_AND_REPORT)}")


def failed_run(enroll, shim, work, old, what, reason, failures, **how):
    """A run that must fail at the report with reason, leaving old (or no report) and no other file; its writes."""
    fresh(work)
    if old is not None:
        (work / "report.txt").write_bytes(old)
    result, writes = run(enroll, shim, work, ["courses.txt", "enrollment.txt", "report.txt"], **how)
    if result.returncode != 1 or result.stderr != WARNING + b"enroll: report.txt: " + reason + b"\n":
        failures.append(f"{what}: status {result.returncode}, {result.stderr[:300]!r}")
    kept = (work / "report.txt").read_bytes() if (work / "report.txt").exists() else None
    if kept != old:
        failures.append(f"{what}: the report is {kept[:300] if kept else kept!r}, expected {old!r}")
    if checks.leftovers(work, INPUTS_AND_REPORT):
        failures.append(f"{what}: left {checks.leftovers(work, INPUTS_AND_REPORT)}")
    return writes


def check_failed_sync(enroll, shim, work, failures):
    failed_run(enroll, shim, work, b'"OLD",1\n', "a sync to the disk that fails", b"Input/output error", failures,
               extra_env={"ENROLL_FAIL_SYNC": "1"})


def check_limit_inside_a_line(enroll, shim, work, failures):
    for old in (None, b'"OLD",1\n'):
        what = "a 9-byte file-size limit" + (" over an old report" if old else "")
        writes = failed_run(enroll, shim, work, old, what, b"File too large", failures, preexec_fn=limited(9))
        if not any(0 < written < asked for _, name, asked, written in writes if name.startswith(".report.txt.")):
            failures.append(f"{what}: no write to the report was cut short, so this saw nothing")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: check_writes.py ENROLL SHIM")
    if not sys.platform.startswith("linux"):
        print("skipped: the write watch is a library preloaded on Linux")
        return SKIPPED
    enroll, shim = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        work = Path(scratch) / "work"
        work.mkdir()
        check_clean_run(enroll, shim, work, failures)
        check_long_error_line(enroll, shim, work, failures)
        check_short_writes(enroll, shim, work, failures)
        check_interrupted_writes(enroll, shim, work, failures)
        check_failed_sync(enroll, shim, work, failures)
        check_limit_inside_a_line(enroll, shim, work, failures)
    for failure in failures:
        print("FAIL", failure)
    if not failures:
        print("every line was one write, and every cut write was finished or reported")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
