#!/usr/bin/env python3
"""The report is replaced whole, or left as it was, whatever ends the run.

Each scenario runs enroll in a folder of its own and checks the report byte
for byte and that no other file is left behind:
  - each signal that ends a process and can be caught (TERM, INT, HUP,
    QUIT, USR1, USR2, ALRM, VTALRM, PROF, XCPU, ABRT, the crashes BUS, SEGV,
    FPE, ILL, TRAP, SYS sent by another process, PWR, IO, STKFLT, the first
    and last real-time signal) while a 200,000-line
    report is being written: the old report as it was, no new file left, and
    the run ended by the signal; a signal ignored when the run starts
    stays ignored, and the run writes the whole new report: SIGHUP under
    nohup, SIGINT and SIGQUIT in a background job of sh; the same signal
    while the report goes to a file of two names: either name shows the old
    report or the whole new one;
  - a run killed outright (SIGKILL) leaves its new file, which the next run
    on that report removes, but not a file of the user's named only like
    one, nor (as root) another user's file of its very form; a run stopped (SIGSTOP) while it writes keeps
    its new file through another run's, and when continued finds the report
    it checked replaced: "changed while the run was under way", nothing
    changed, its new file removed;
  - two runs started together on one report path, ten times: the report is
    one run's, whole, of a run that succeeded; the other succeeds too, or,
    when the first replaced the report after the other checked it, fails
    with "changed while the run was under way" and changes nothing;
  - a file-size limit the new report does not fit in, with SIGXFSZ as the
    shell leaves it: status 1, "File too large", the old report as it was,
    for a report replaced whole and for one of two names, written in place;
    the same limit on standard output's file: status 1, "enroll: standard
    output: File too large", and the report still written in full;
  - a descriptor limit that leaves no room for the new file and its lock
    (ulimit -n 6 and 7 for an old report, 6 for none), or a file-size limit
    of 0: status 1, the reason, no decision shown, nothing changed or
    created; one descriptor more and the run succeeds; a FIFO as the report
    with no descriptor left for it: the same, no reader waited for;
  - a FIFO as the report: the run waits for its reader, who gets the report;
  - standard output a pipe set not to block, whose reader is slow to start:
    the run waits for it, and every decision line comes, status 0;
  - a new report's mode is 0666 less the umask, under two umasks; the
    permission bits of the old report are those of the new one, and a
    report with a second name (a hard link) is written in place, so that
    both names show it.
"""

import errno
import os
import resource
import select
import signal
import stat
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import checks  # noqa: E402

TIMEOUT = 60


def report_of(count, prefix="C", taken=0):
    return b"".join(f'"{prefix}{k:06d}",{taken if k < 10 else 0}\n'.encode() for k in range(count))


def requests(prefix="C", times=1):
    return "".join(f"{prefix}{k:06d} Student {n}\n" for k in range(10) for n in range(times)).encode()


FATAL = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2,
         signal.SIGALRM, signal.SIGVTALRM, signal.SIGPROF, signal.SIGXCPU, signal.SIGABRT, signal.SIGBUS,
         signal.SIGSEGV, signal.SIGFPE, signal.SIGILL, signal.SIGTRAP, signal.SIGSYS, signal.SIGPWR, signal.SIGIO,
         signal.SIGRTMIN, signal.SIGRTMAX) + tuple(getattr(signal, name) for name in ("SIGSTKFLT",)
                                                   if hasattr(signal, name))


def default_signals():
    for number in FATAL + (signal.SIGXFSZ,):
        signal.signal(number, signal.SIG_DFL)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # SIGQUIT, SIGABRT, SIGXCPU: no core


def check_signals(enroll, work, failures):
    old = report_of(20000, "OLD")
    for number in FATAL:
        (work / "courses.txt").write_bytes(checks.catalogue(200000))
        (work / "enrollment.txt").write_bytes(requests())
        (work / "report.txt").write_bytes(old)
        process = subprocess.Popen([str(enroll), "courses.txt", "enrollment.txt", "report.txt"], cwd=work,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   preexec_fn=default_signals)
        if checks.new_file_appears(process, work):
            process.send_signal(number)
        try:
            process.communicate(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
        what = f"{signal.Signals(number).name} while the report is written"
        if process.returncode != -number:
            failures.append(f"{what}: exit status {process.returncode}, expected the signal")
        if (work / "report.txt").read_bytes() != old:
            failures.append(f"{what}: the old report was changed")
        left = checks.leftovers(work, {"courses.txt", "enrollment.txt", "report.txt"})
        if left:
            failures.append(f"{what}: left {left}")


# How a caller leaves a signal ignored for the run, and the signals so left:
# nohup ignores SIGHUP; a shell that is not interactive starts a background
# job with SIGINT and SIGQUIT ignored. The command prints the run's process ID.
IGNORED_BY_CALLER = (
    ("nohup", ["sh", "-c", 'nohup "$0" "$@" >/dev/null & echo $!; wait $!'], (signal.SIGHUP,)),
    ("a background job of sh", ["sh", "-c", '"$0" "$@" >/dev/null & echo $!; wait $!'],
     (signal.SIGINT, signal.SIGQUIT)),
)


def check_ignored_signal_and_two_names(enroll, work, failures):
    old = report_of(20000, "OLD")
    new = report_of(200000, taken=1)
    (work / "courses.txt").write_bytes(checks.catalogue(200000))
    (work / "enrollment.txt").write_bytes(requests())
    for caller, command, ignored in IGNORED_BY_CALLER:
        (work / "report.txt").write_bytes(old)
        shell = subprocess.Popen(command + [str(enroll), "courses.txt", "enrollment.txt", "report.txt"], cwd=work,
                                 stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 preexec_fn=default_signals)
        run = int(shell.stdout.readline())
        if checks.new_file_appears(shell, work):
            for number in ignored:
                os.kill(run, number)
        shell.communicate(timeout=TIMEOUT)
        names = "+".join(signal.Signals(number).name for number in ignored)
        if shell.returncode != 0 or (work / "report.txt").read_bytes() != new:
            failures.append(f"{names} ignored by {caller}, sent while the report is written: status "
                            f"{shell.returncode}, or not the new report")
        left = checks.leftovers(work, {"courses.txt", "enrollment.txt", "report.txt"})
        if left:
            failures.append(f"{names} ignored by {caller}: left {left}")

    (work / "report.txt").write_bytes(old)
    os.link(work / "report.txt", work / "second-name.txt")
    process = subprocess.Popen([str(enroll), "courses.txt", "enrollment.txt", "report.txt"], cwd=work,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               preexec_fn=default_signals)
    process.stdout.read()  # every decision is out: the report is on its way
    process.send_signal(signal.SIGTERM)
    process.communicate(timeout=TIMEOUT)
    shown = {(work / name).read_bytes() for name in ("report.txt", "second-name.txt")}
    if process.returncode not in (0, -signal.SIGTERM) or len(shown) != 1 or shown - {old, new}:
        failures.append(f"SIGTERM on a report of two names: status {process.returncode}, a report neither old "
                        f"nor new, or two reports")
    (work / "second-name.txt").unlink()


def check_leftovers(enroll, work, failures):
    (work / "courses.txt").write_bytes(checks.catalogue(200000))
    (work / "enrollment.txt").write_bytes(requests())
    (work / "report.txt").write_bytes(b"")
    keep = {"courses.txt", "enrollment.txt", "report.txt"}
    args = [str(enroll), "courses.txt", "enrollment.txt", "report.txt"]
    killed = subprocess.Popen(args, cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    if checks.new_file_appears(killed, work):
        killed.kill()
    killed.wait(timeout=TIMEOUT)
    left = checks.leftovers(work, keep)
    # Beside it, files a run must not take for a leftover: one of the user's
    # own whose name only begins like one, and, where the test may give a
    # file away, another user's of a leftover's very form.
    strangers = []
    if left:
        dead = left[0].rsplit("-", 1)[0]
        strangers.append(f"{dead}-notes.txt")
        (work / strangers[-1]).write_bytes(b"my notes\n")
        if os.geteuid() == 0:
            strangers.append(f"{dead}-OTHERS")
            (work / strangers[-1]).write_bytes(b"")
            os.chown(work / strangers[-1], 65534, 65534)
    keep |= set(strangers)
    stopped = subprocess.Popen(args, cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    deadline = time.monotonic() + TIMEOUT
    while stopped.poll() is None and not set(checks.leftovers(work, keep)) - set(left) and time.monotonic() < deadline:
        time.sleep(0.0005)
    stopped.send_signal(signal.SIGSTOP)
    alive = sorted(set(checks.leftovers(work, keep)) - set(left))
    try:
        result = subprocess.run(args, cwd=work, stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
        after = checks.leftovers(work, keep)
    finally:
        stopped.send_signal(signal.SIGCONT)
    stopped_err = stopped.communicate(timeout=TIMEOUT)[1]
    if not left or not alive:
        failures.append(f"leftovers: the killed run left {left}, the stopped one had {alive}")
    if result.returncode != 0 or after != alive:
        failures.append(f"leftovers: another run gave status {result.returncode} and left {after}, expected only "
                        f"the stopped run's {alive}")
    # The other run replaced the report the stopped one checked.
    changed = b"enroll: report.txt: changed while the run was under way; the report was not written\n"
    if (stopped.returncode, stopped_err) != (1, changed) or checks.leftovers(work, keep) or \
            (work / "report.txt").read_bytes() != report_of(200000, taken=1):
        failures.append(f"leftovers: the stopped run, continued, gave status {stopped.returncode}, "
                        f"{stopped_err!r}, left {checks.leftovers(work, keep)}")
    gone = [name for name in strangers if not (work / name).exists()]
    if gone:
        failures.append(f"leftovers: {gone}, no leftover of the user's, removed")


def check_two_runs(enroll, work, failures):
    (work / "a.txt").write_bytes(checks.catalogue(20000, "A"))
    (work / "b.txt").write_bytes(checks.catalogue(20000, "B"))
    (work / "ea.txt").write_bytes(requests("A"))
    (work / "eb.txt").write_bytes(requests("B"))
    reports = [report_of(20000, "A", 1), report_of(20000, "B", 1)]
    changed = b"enroll: report.txt: changed while the run was under way; the report was not written\n"
    for trial in range(10):
        (work / "report.txt").write_bytes(b'"OLD",1\n')
        runs = [subprocess.Popen([str(enroll), courses, requests_file, "report.txt"], cwd=work,
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                for courses, requests_file in (("a.txt", "ea.txt"), ("b.txt", "eb.txt"))]
        ends = [(run.wait(timeout=TIMEOUT), run.stderr.read()) for run in runs]
        for run in runs:
            run.stderr.close()
        if any(end not in ((0, b""), (1, changed)) for end in ends) or ends[0] == ends[1] == (1, changed):
            failures.append(f"two runs at once, trial {trial}: ends {ends}")
        shown = (work / "report.txt").read_bytes()
        if shown not in reports or ends[reports.index(shown)][0] != 0:
            failures.append(f"two runs at once, trial {trial}: the report is no successful run's")
        left = checks.leftovers(work, {"a.txt", "b.txt", "ea.txt", "eb.txt", "report.txt"})
        if left:
            failures.append(f"two runs at once, trial {trial}: left {left}")
    for name in ("a.txt", "b.txt", "ea.txt", "eb.txt", "report.txt"):
        (work / name).unlink()


def limited(size):
    def prepare():
        default_signals()  # the tool itself makes a write beyond the limit fail
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return prepare


def check_file_size_limits(enroll, work, failures):
    old = report_of(20000, "OLD")
    (work / "courses.txt").write_bytes(checks.catalogue(21000, "NEW-COURSE-"))  # longer than the old
    (work / "enrollment.txt").write_bytes(requests())
    (work / "report.txt").write_bytes(old)
    result = subprocess.run([str(enroll), "courses.txt", "enrollment.txt", "report.txt"], cwd=work,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT,
                            preexec_fn=limited(len(old) + 100))
    what = "a report beyond the file-size limit"
    # The requests name none of these courses: a warning before the failure.
    if result.returncode != 1 or not result.stderr.endswith(b"\nenroll: report.txt: File too large\n") or \
            b"warning: none of the" not in result.stderr:
        failures.append(f"{what}: status {result.returncode}, {result.stderr!r}")
    if (work / "report.txt").read_bytes() != old:
        failures.append(f"{what}: the old report was changed")
    left = checks.leftovers(work, {"courses.txt", "enrollment.txt", "report.txt"})
    if left:
        failures.append(f"{what}: left {left}")

    os.link(work / "report.txt", work / "second-name.txt")
    result = subprocess.run([str(enroll), "courses.txt", "enrollment.txt", "report.txt"], cwd=work,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT,
                            preexec_fn=limited(len(old) + 100))
    what = "a report of two names beyond the file-size limit"
    if result.returncode != 1 or not result.stderr.endswith(b"\nenroll: report.txt: File too large\n"):
        failures.append(f"{what}: status {result.returncode}, {result.stderr!r}")
    if (work / "report.txt").read_bytes() != old or (work / "second-name.txt").read_bytes() != old:
        failures.append(f"{what}: the old report was changed")
    (work / "second-name.txt").unlink()

    (work / "courses.txt").write_bytes(checks.catalogue(50))
    (work / "enrollment.txt").write_bytes(requests(times=300))
    (work / "report.txt").unlink()
    with open(work / "decisions.txt", "wb") as decisions:
        result = subprocess.run([str(enroll), "courses.txt", "enrollment.txt", "report.txt"], cwd=work,
                                stdin=subprocess.DEVNULL, stdout=decisions, stderr=subprocess.PIPE,
                                timeout=TIMEOUT, preexec_fn=limited(64 * 1024))
    what = "decisions beyond the file-size limit"
    if result.returncode != 1 or result.stderr != b"enroll: standard output: File too large\n":
        failures.append(f"{what}: status {result.returncode}, {result.stderr!r}")
    if not (work / "report.txt").exists() or (work / "report.txt").read_bytes() != report_of(50, taken=2):
        failures.append(f"{what}: the report is not whole")
    (work / "decisions.txt").unlink()
    (work / "report.txt").unlink(missing_ok=True)


def check_limits_refused_early(enroll, work, failures):
    """Limits under which no new report can be made refuse it before any decision."""
    sanitized = "--sanitized" in sys.argv[2:]
    if sanitized:
        print("note: a sanitizer's runtime uses descriptors of its own, so descriptor limits are not checked")
    (work / "courses.txt").write_bytes(checks.catalogue(50))
    (work / "enrollment.txt").write_bytes(requests())
    old = report_of(50, "OLD")
    decided = report_of(50, taken=1)
    descriptors, size = resource.RLIMIT_NOFILE, resource.RLIMIT_FSIZE
    # After the three standard descriptors: the inputs and the report's
    # folder, then the old report, if there is one, and the new file.
    for limit, value, existing, reason in ((descriptors, 6, True, errno.EMFILE), (descriptors, 7, True, errno.EMFILE),
                                           (descriptors, 8, True, None), (descriptors, 6, False, errno.EMFILE),
                                           (descriptors, 7, False, None), (size, 0, True, errno.EFBIG),
                                           (size, 0, False, errno.EFBIG)):
        if sanitized and limit == descriptors:
            continue
        what = f"{'an old' if existing else 'no'} report, limit {limit} at {value}"
        if existing:
            (work / "report.txt").write_bytes(old)

        def prepare():
            default_signals()
            resource.setrlimit(limit, (value, value))
        result = subprocess.run([str(enroll), "courses.txt", "enrollment.txt", "report.txt"], cwd=work,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT,
                                preexec_fn=prepare)
        shown = (work / "report.txt").read_bytes() if (work / "report.txt").exists() else None
        if reason is None:
            if result.returncode != 0 or shown != decided:
                failures.append(f"{what}: status {result.returncode}, {result.stderr!r}")
        elif (result.returncode, result.stdout, result.stderr, shown) != \
                (1, b"", f"enroll: report.txt: {os.strerror(reason)}\n".encode(), old if existing else None):
            failures.append(f"{what}: status {result.returncode}, {result.stdout[:40]!r}, {result.stderr!r}, "
                            f"the report {'changed' if shown != (old if existing else None) else 'kept'}")
        left = checks.leftovers(work, {"courses.txt", "enrollment.txt", "report.txt"})
        if left:
            failures.append(f"{what}: left {left}")
        (work / "report.txt").unlink(missing_ok=True)
    # A FIFO is opened only once every request is decided: no descriptor
    # for it fails the run before, and no reader is waited for.
    if not sanitized:
        os.mkfifo(work / "report.fifo")

        def no_room():
            default_signals()
            resource.setrlimit(descriptors, (6, 6))
        result = subprocess.run([str(enroll), "courses.txt", "enrollment.txt", "report.fifo"], cwd=work,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT, preexec_fn=no_room)
        if (result.returncode, result.stdout, result.stderr) != \
                (1, b"", f"enroll: report.fifo: {os.strerror(errno.EMFILE)}\n".encode()):
            failures.append(f"a FIFO report, no descriptor left: status {result.returncode}, {result.stderr!r}")
        (work / "report.fifo").unlink()
    for name in ("courses.txt", "enrollment.txt"):
        (work / name).unlink()


def check_fifo_report(enroll, work, failures):
    (work / "courses.txt").write_bytes(checks.catalogue(50))
    (work / "enrollment.txt").write_bytes(requests())
    os.mkfifo(work / "report.fifo")
    process = subprocess.Popen([str(enroll), "courses.txt", "enrollment.txt", "report.fifo"], cwd=work,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    time.sleep(0.5)
    # Opened without waiting, and read with a deadline: a run that did not
    # wait for its reader has gone, and nothing would ever come.
    reader = os.open(work / "report.fifo", os.O_RDONLY | os.O_NONBLOCK)
    received = b""
    deadline = time.monotonic() + 5
    try:
        while time.monotonic() < deadline:
            ready, _, _ = select.select([reader], [], [], 0.1)
            if ready:
                chunk = os.read(reader, 65536)
                if not chunk and process.poll() is not None:
                    break
                received += chunk
            elif process.poll() is not None and received:
                break
    finally:
        os.close(reader)
    try:
        _, stderr = process.communicate(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        process.kill()
        _, stderr = process.communicate()
    if process.returncode != 0 or stderr:
        failures.append(f"a FIFO report: status {process.returncode}, {stderr!r}")
    if received != report_of(50, taken=1):
        failures.append(f"a FIFO report read late: {len(received)} bytes")
    (work / "report.fifo").unlink()


def check_output_that_does_not_block(enroll, work, failures):
    (work / "courses.txt").write_bytes(checks.catalogue(50))
    (work / "enrollment.txt").write_bytes(requests(times=10000))
    reader, writer = os.pipe()
    os.set_blocking(writer, False)
    process = subprocess.Popen([str(enroll), "courses.txt", "enrollment.txt", "report.txt"], cwd=work,
                               stdin=subprocess.DEVNULL, stdout=writer, stderr=subprocess.PIPE)
    os.close(writer)
    time.sleep(0.2)  # the pipe fills meanwhile
    with os.fdopen(reader, "rb") as decisions:
        lines = decisions.read().count(b"\n")
    _, stderr = process.communicate(timeout=TIMEOUT)
    if process.returncode != 0 or stderr or lines != 100000:
        failures.append(f"standard output that does not block: status {process.returncode}, {stderr!r}, "
                        f"{lines} of 100,000 lines")
    (work / "report.txt").unlink(missing_ok=True)


def check_names_and_permissions(enroll, work, failures):
    (work / "courses.txt").write_bytes(checks.catalogue(50))
    (work / "enrollment.txt").write_bytes(requests())
    # A new report's mode is 0666 less the umask of the run.
    for umask in (0o022, 0o007):
        (work / "report.txt").unlink(missing_ok=True)
        result = subprocess.run([str(enroll), "courses.txt", "enrollment.txt", "report.txt"], cwd=work,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT,
                                preexec_fn=lambda: os.umask(umask))
        mode = stat.S_IMODE(os.stat(work / "report.txt").st_mode)
        if result.returncode != 0 or mode != 0o666 & ~umask:
            failures.append(f"a new report under umask {umask:03o}: status {result.returncode}, mode {mode:o}")
    (work / "report.txt").write_bytes(b'"OLD",1\n')
    os.chmod(work / "report.txt", 0o640)
    result = subprocess.run([str(enroll), "courses.txt", "enrollment.txt", "report.txt"], cwd=work,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
    mode = stat.S_IMODE(os.stat(work / "report.txt").st_mode)
    if result.returncode != 0 or mode != 0o640:
        failures.append(f"a report of mode 640: status {result.returncode}, mode now {mode:o}")
    os.link(work / "report.txt", work / "second-name.txt")
    (work / "enrollment.txt").write_bytes(b"")
    result = subprocess.run([str(enroll), "courses.txt", "enrollment.txt", "report.txt"], cwd=work,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
    if result.returncode != 0 or (work / "second-name.txt").read_bytes() != report_of(50):
        failures.append("a report with a second name: the other name does not show the new report")


def main():
    if os.name != "posix":
        print("skipped: needs POSIX signals, FIFOs and limits")
        return 77
    enroll = Path(sys.argv[1]).resolve()
    return checks.run_checks(enroll, (check_signals, check_ignored_signal_and_two_names, check_leftovers,
                                      check_two_runs, check_file_size_limits, check_limits_refused_early,
                                      check_fifo_report, check_output_that_does_not_block,
                                      check_names_and_permissions),
                             "enroll-replace-")


if __name__ == "__main__":
    sys.exit(main())
