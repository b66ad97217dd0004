#!/usr/bin/env python3
"""What the report's new file meets: failures to make it, a refused rename, a name moved.

SHIM is tests/faults/failing_files.cpp, built as a library that is preloaded
into enroll. Each case starts from an old report of 2,000 lines:
  - the new file cannot be made for want of room, inodes, quota or
    descriptors, on a read-only file system, for an I/O error or a name too
    long: status 1, "enroll: report.txt: REASON", the old report as it was,
    no other file;
  - the folder may not be written (EACCES, EPERM): the report is written in
    place, over the same file;
  - the rename is refused as for a file mounted on its own (EBUSY) or one on
    another file system (EXDEV): written in place, over the same file;
  - a file moved onto the report's name while the new report is synced
    (notes, an empty file, a report, a copy of the old report): status 1,
    "changed while the run was under way; the report was not written", the
    file moved there as it was;
  - a second name (a hard link) given to the report while the new report
    is synced: written in place after all, both names show the new report;
  - a report of two names moved there: "changed while ...", both names as
    they were; the same on a file system that can neither exchange two files
    nor refuse to replace one, where a plain rename follows a look at the
    name, and notes moved onto the name of a report that did not exist:
    "changed while ...";
  - the report removed and a file of notes saved under its name while the
    new report is synced, which on most file systems gets the removed
    file's number: "changed while ...", the notes as they were;
  - SIGINT just after the new report was exchanged with a file of notes
    moved onto the report's name just before: the run ends by the signal, the notes as
    they were under the report's name, no other file;
  - SIGKILL at the same point, which no handler sees: the file that had
    the report's name is left under the new file's; the next run removes
    it when it was the old report, and puts it back when it was the notes
    (the new report then removed), which it then finds no report; with the
    report saved anew in between, the notes are left where they are; SIGKILL
    once the new file is named for the exchange, before it: the next run
    removes it;
  - a report of two names, written in place, and a signal that ends the
    run (TERM, PWR, the first real-time signal, BUS sent by another process)
    just after the copy's first write: the run ends by the signal, both
    names show the whole new report;
  - two runs on a report of two names, both written in place: one stopped
    once it reserved room for its copy, before its first write, which leaves
    the old report as it was, size and all; the other started then finds it a report, waits
    for the first (its lock shows in /proc/locks) and, once the first goes
    on, writes its report after it: both names show the second run's
    report, whole;
  - a report name of 250 bytes: replaced whole (a new file), not in place;
  - a rename that fails (EIO) and a new file that cannot then be removed:
    both said, status 1, the old report as it was.
"""

import errno
import os
import signal
import subprocess
import time
import sys
import tempfile
from pathlib import Path

TIMEOUT = 60
COURSES = b"3\nA 1\nB 5\nC 0\n"
REQUESTS = b"A Al\nA Bo\nB Cy\n"
DECISIONS = b"Al has enrolled in A\nBo cannot be enrolled in A\nCy has enrolled in B\n"
REPORT = b'"A",1\n"B",1\n"C",0\n'
OLD = b'"OLD",7\n' * 2000
CHANGED = b"enroll: report.txt: changed while the run was under way; the report was not written\n"


def interrupt_as_in_a_terminal():
    for number in (signal.SIGINT, signal.SIGTERM):
        signal.signal(number, signal.SIG_DFL)


def run(enroll, shim, work, env, report="report.txt"):
    return subprocess.run([str(enroll), "courses.txt", "enrollment.txt", report], cwd=work,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT,
                          env=dict(os.environ, LD_PRELOAD=str(shim), **env), preexec_fn=interrupt_as_in_a_terminal)


def fresh(work, report="report.txt"):
    for name in os.listdir(work):
        os.unlink(work / name)
    (work / "courses.txt").write_bytes(COURSES)
    (work / "enrollment.txt").write_bytes(REQUESTS)
    (work / report).write_bytes(OLD)
    return (work / report).stat().st_ino


def check(failures, what, work, result, status, stderr, report, inode=None, extra=()):
    if (result.returncode, result.stdout, result.stderr) != (status, DECISIONS, stderr):
        failures.append(f"{what}: status {result.returncode}, stderr {result.stderr!r}")
    names = sorted(os.listdir(work))
    wanted = sorted(["courses.txt", "enrollment.txt", "report.txt", *extra])
    if names != wanted:
        failures.append(f"{what}: files {names}")
    elif (work / "report.txt").read_bytes() != report:
        failures.append(f"{what}: the report holds {(work / 'report.txt').read_bytes()[:40]!r}")
    elif inode is not None and (work / "report.txt").stat().st_ino != inode:
        failures.append(f"{what}: not written in place")


def waits_for_a_lock(process):
    """Waits until process ends or waits for a file lock; whether it waits."""
    deadline = time.monotonic() + TIMEOUT
    while process.poll() is None and time.monotonic() < deadline:
        with open("/proc/locks") as locks:
            if any("->" in line and f" {process.pid} " in line for line in locks):
                return True
        time.sleep(0.001)
    return False


def stopped(pid):
    with open(f"/proc/{pid}/stat") as status:
        return status.read().rsplit(")", 1)[1].split()[0] == "T"


def check_two_copies_in_place(enroll, shim, work, failures):
    fresh(work)
    os.link(work / "report.txt", work / "second.txt")
    (work / "big.txt").write_bytes(b"20000\n" + b"".join(b"C%06d 2\n" % k for k in range(20000)))
    first = subprocess.Popen([str(enroll), "big.txt", "enrollment.txt", "report.txt"], cwd=work,
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             env=dict(os.environ, LD_PRELOAD=str(shim),
                                      ENROLL_SIGNAL_BEFORE_PWRITE=str(int(signal.SIGSTOP))))
    deadline = time.monotonic() + TIMEOUT
    while first.poll() is None and not stopped(first.pid) and time.monotonic() < deadline:
        time.sleep(0.001)
    second = subprocess.Popen([str(enroll), "courses.txt", "enrollment.txt", "report.txt"], cwd=work,
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    waited = waits_for_a_lock(second)
    first.send_signal(signal.SIGCONT)
    statuses = (first.wait(timeout=TIMEOUT), second.wait(timeout=TIMEOUT))
    first.stderr.close()
    second.stderr.close()
    shown = {(work / name).read_bytes() for name in ("report.txt", "second.txt")}
    if not waited or statuses != (0, 0) or shown != {REPORT}:
        failures.append(f"two runs in place: waited {waited}, statuses {statuses}, "
                        f"{[report[:24] for report in shown]}")


def check_killed_after_exchange(enroll, shim, work, failures):
    """A run killed around the exchange, which no handler sees; then the next run."""
    not_a_report = b"enroll: report.txt: exists and is not a report; remove it or name another file\n"
    notes = b"my notes\n"
    kill = str(int(signal.SIGKILL))

    def rewrite_report():
        (work / "report.txt").unlink()
        (work / "report.txt").write_bytes(OLD)

    # The signal's moment, a file moved onto the report's name just before
    # the exchange, what is done before the next run, how that run ends,
    # the report then, and what is left beside it.
    for what, signal_at, moved, between, next_end, shown, kept in (
            ("after the exchange with the old report", "EXCHANGE", None, None, (0, DECISIONS, b""), REPORT, None),
            ("after the exchange with notes moved there", "EXCHANGE", notes, None, (1, b"", not_a_report), notes,
             None),
            ("after the exchange with notes, the report then saved anew", "EXCHANGE", notes, rewrite_report,
             (0, DECISIONS, b""), REPORT, notes),
            ("after the new file is named for the exchange", "NAMING", None, None, (0, DECISIONS, b""), REPORT,
             None)):
        what = f"SIGKILL {what}"
        fresh(work)
        env = {f"ENROLL_SIGNAL_AFTER_{signal_at}": kill}
        if moved is not None:
            (work / "notes.txt").write_bytes(moved)
            env["ENROLL_MOVE_AT_EXCHANGE"] = "notes.txt:report.txt"
        killed = run(enroll, shim, work, env)
        left = sorted(set(os.listdir(work)) - {"courses.txt", "enrollment.txt", "report.txt"})
        if killed.returncode != -signal.SIGKILL or len(left) != 1:
            failures.append(f"{what}: status {killed.returncode}, left {left}")
            continue
        # Under the name left is what the exchange put there: the old report
        # or the file moved, or the new report not yet exchanged.
        expected_left = {"EXCHANGE": moved if moved is not None else OLD, "NAMING": REPORT}[signal_at]
        if (work / left[0]).read_bytes() != expected_left:
            failures.append(f"{what}: {left[0]} holds {(work / left[0]).read_bytes()[:40]!r}")
        if between is not None:
            between()
        after = run(enroll, shim, work, {})
        if (after.returncode, after.stdout, after.stderr) != next_end:
            failures.append(f"{what}: the next run gave {after.returncode}, {after.stderr!r}")
        names = sorted(os.listdir(work))
        wanted = ["courses.txt", "enrollment.txt", "report.txt"] + (left if kept is not None else [])
        if names != sorted(wanted) or (work / "report.txt").read_bytes() != shown or \
                (kept is not None and (work / left[0]).read_bytes() != kept):
            failures.append(f"{what}: after the next run, files {names}, the report "
                            f"{(work / 'report.txt').read_bytes()[:40]!r}")


def main():
    enroll, shim = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    failures = []
    with tempfile.TemporaryDirectory(prefix="enroll-file-faults-") as folder:
        work = Path(folder)
        for name in ("ENOSPC", "EDQUOT", "EMFILE", "ENFILE", "EROFS", "EIO", "ENAMETOOLONG"):
            number = getattr(errno, name)
            fresh(work)
            result = run(enroll, shim, work, {"ENROLL_FAIL_CREATE": str(number)})
            check(failures, f"creation fails with {name}", work, result, 1,
                  f"enroll: report.txt: {os.strerror(number)}\n".encode(), OLD)
        for name in ("EACCES", "EPERM"):
            inode = fresh(work)
            result = run(enroll, shim, work, {"ENROLL_FAIL_CREATE": str(getattr(errno, name))})
            check(failures, f"creation fails with {name}", work, result, 0, b"", REPORT, inode)
        for name in ("EBUSY", "EXDEV"):
            inode = fresh(work)
            result = run(enroll, shim, work, {"ENROLL_FAIL_RENAME": str(getattr(errno, name))})
            check(failures, f"rename fails with {name}", work, result, 0, b"", REPORT, inode)

        # Whatever the file moved there holds, it is not the file checked.
        for what, moved in (("notes", b"my notes\n"), ("an empty file", b""), ("a report", b'"OTHER",1\n'),
                            ("the old report's copy", OLD)):
            fresh(work)
            (work / "moved.txt").write_bytes(moved)
            result = run(enroll, shim, work, {"ENROLL_MOVE_AT_SYNC": "moved.txt:report.txt"})
            check(failures, f"{what} moved onto the report's name", work, result, 1, CHANGED, moved)

        inode = fresh(work)
        result = run(enroll, shim, work, {"ENROLL_LINK_AT_SYNC": "report.txt:second.txt"})
        check(failures, "a second name given while the report is written", work, result, 0, b"", REPORT, inode,
              extra=("second.txt",))
        if (work / "second.txt").read_bytes() != REPORT:
            failures.append("a second name given while the report is written: it shows the old report")

        # A report of two names there could not be replaced whole without
        # its other name keeping the old bytes.
        fresh(work)
        (work / "other.txt").write_bytes(b'"OTHER",1\n')
        os.link(work / "other.txt", work / "other-second.txt")
        result = run(enroll, shim, work, {"ENROLL_MOVE_AT_SYNC": "other.txt:report.txt"})
        check(failures, "a report of two names moved onto the report's name", work, result, 1, CHANGED,
              b'"OTHER",1\n', extra=("other-second.txt",))

        # Where the file system can neither exchange two files nor refuse to
        # replace one, the name is looked at just before a plain rename.
        plain = {"ENROLL_NO_RENAME_FLAGS": "1"}
        fresh(work)
        result = run(enroll, shim, work, plain)
        check(failures, "replaced with a plain rename", work, result, 0, b"", REPORT)
        fresh(work)
        (work / "report.txt").unlink()
        result = run(enroll, shim, work, plain)
        check(failures, "made with a plain rename", work, result, 0, b"", REPORT)
        for had_report in (True, False):
            fresh(work)
            if not had_report:
                (work / "report.txt").unlink()
            (work / "notes.txt").write_bytes(b"my notes\n")
            result = run(enroll, shim, work, {**plain, "ENROLL_MOVE_AT_SYNC": "notes.txt:report.txt"})
            check(failures, f"notes moved onto the {'report' if had_report else 'missing report'}'s name, with a "
                  f"plain rename", work, result, 1, CHANGED, b"my notes\n")

        fresh(work)
        result = run(enroll, shim, work, {"ENROLL_REMAKE_AT_SYNC": "report.txt"})
        check(failures, "notes saved over the report's number", work, result, 1, CHANGED, b"my notes\n")
        fresh(work)
        (work / "notes.txt").write_bytes(b"my notes\n")
        result = run(enroll, shim, work, {"ENROLL_MOVE_AT_EXCHANGE": "notes.txt:report.txt",
                                          "ENROLL_SIGNAL_AFTER_EXCHANGE": str(int(signal.SIGINT))})
        check(failures, "SIGINT after the exchange", work, result, -signal.SIGINT, b"", b"my notes\n")

        check_killed_after_exchange(enroll, shim, work, failures)

        for number in (signal.SIGTERM, signal.SIGPWR, signal.SIGRTMIN, signal.SIGBUS):
            fresh(work)
            os.link(work / "report.txt", work / "second.txt")
            result = run(enroll, shim, work, {"ENROLL_SIGNAL_AFTER_PWRITE": str(int(number))})
            check(failures, f"{signal.Signals(number).name} during the copy in place", work, result, -number, b"",
                  REPORT, extra=("second.txt",))
            if (work / "second.txt").read_bytes() != REPORT:
                failures.append(f"{signal.Signals(number).name} during the copy in place: the second name differs")

        check_two_copies_in_place(enroll, shim, work, failures)

        long_name = "r" * 246 + ".txt"
        inode = fresh(work, long_name)
        result = run(enroll, shim, work, {}, long_name)
        if result.returncode != 0 or (work / long_name).read_bytes() != REPORT:
            failures.append(f"a 250-byte report name: status {result.returncode}, {result.stderr!r}")
        elif (work / long_name).stat().st_ino == inode or len(os.listdir(work)) != 3:
            failures.append("a 250-byte report name: written in place, or a file left")
        fresh(work)
        result = run(enroll, shim, work, {"ENROLL_FAIL_RENAME": str(errno.EIO), "ENROLL_FAIL_UNLINK": str(errno.EACCES)})
        lines = result.stderr.decode().splitlines()
        if (result.returncode != 1 or len(lines) != 2 or lines[0] != f"enroll: report.txt: {os.strerror(errno.EIO)}"
                or not lines[1].startswith("enroll: report.txt: the new file .report.txt.enroll-")
                or not lines[1].endswith(f" left beside it cannot be removed: {os.strerror(errno.EACCES)}")
                or (work / "report.txt").read_bytes() != OLD):
            failures.append(f"a new file that cannot be removed: status {result.returncode}, {result.stderr!r}")
    for failure in failures:
        print(f"FAIL {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
