#!/usr/bin/env python3
"""Requests are decided as they arrive, from a terminal, a FIFO or a pipe.

  - The enrollment file is a pseudo-terminal: each request typed gets its
    decision line at once, and one Ctrl-D at the start of a line ends the
    input (the report is then written). After text on a line it takes two:
    the first hands the text over without a line end, and the request is
    decided only at the second, which ends the input.
  - The enrollment file is a FIFO whose writer stays open: three requests
    written get their three decision lines while it is still open.
  - The course file is a FIFO whose writer stays open after the catalogue:
    the run decides the requests and ends all the same.
  - A run whose report is refused (a file of notes) on a terminal of
    requests: it ends at once, before anything is typed, and what is typed
    after is left for the terminal's next reader.
Each wait has a deadline, so that a run that holds on is a failure, not a
hang.
"""

import os
import pty
import select
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import checks  # noqa: E402

COURSES = b"2\nCS101 2\nART200 1\n"
DEADLINE = 10


def finish(process):
    try:
        process.wait(timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None
    return process.returncode


def check_terminal(enroll, work, failures):
    (work / "courses.txt").write_bytes(COURSES)
    master, slave = pty.openpty()
    terminal = os.ttyname(slave)
    process = subprocess.Popen([str(enroll), "courses.txt", terminal, "report.txt"], cwd=work,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        for typed, decision in ((b"CS101 Ada Lovelace\n", b"Ada Lovelace has enrolled in CS101\n"),
                                (b"ART200 Grace Hopper\n", b"Grace Hopper has enrolled in ART200\n")):
            os.write(master, typed)
            line = checks.line_within(process.stdout, DEADLINE)
            if line != decision:
                failures.append(f"a terminal: after {typed!r} the run showed {line!r}")
        os.write(master, b"\x04")  # Ctrl-D, once
        status = finish(process)
        if status != 0:
            failures.append(f"a terminal: one Ctrl-D did not end the run (status {status})")
        elif (work / "report.txt").read_bytes() != b'"ART200",1\n"CS101",1\n':
            failures.append("a terminal: the report is wrong")
    finally:
        if process.poll() is None:
            process.kill()
        os.close(master)
        os.close(slave)
        process.stdout.close()
        process.stderr.close()


def check_terminal_mid_line(enroll, work, failures):
    (work / "courses.txt").write_bytes(COURSES)
    master, slave = pty.openpty()
    terminal = os.ttyname(slave)
    process = subprocess.Popen([str(enroll), "courses.txt", terminal, "report.txt"], cwd=work,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        os.write(master, b"CS101 Ada Lovelace\x04")  # Ctrl-D after text: the text goes, the line stays open
        # Nothing can tell that the name is over: no decision may come, and the run goes on.
        line = checks.line_within(process.stdout, 0.5)
        if line or process.poll() is not None:
            failures.append(f"a terminal, Ctrl-D mid-line: once, the run showed {line!r} (status {process.poll()})")
        os.write(master, b"\x04")
        line = checks.line_within(process.stdout, DEADLINE)
        status = finish(process)
        if line != b"Ada Lovelace has enrolled in CS101\n" or status != 0:
            failures.append(f"a terminal, Ctrl-D mid-line: twice, the run showed {line!r} and ended with {status}")
        elif (work / "report.txt").read_bytes() != b'"ART200",0\n"CS101",1\n':
            failures.append("a terminal, Ctrl-D mid-line: the report is wrong")
    finally:
        if process.poll() is None:
            process.kill()
        os.close(master)
        os.close(slave)
        process.stdout.close()
        process.stderr.close()


def check_refused_on_a_terminal(enroll, work, failures):
    (work / "courses.txt").write_bytes(COURSES)
    (work / "notes.txt").write_bytes(b"my notes\n")
    master, slave = pty.openpty()
    process = subprocess.Popen([str(enroll), "courses.txt", os.ttyname(slave), "notes.txt"], cwd=work,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        status = finish(process)  # nothing is typed
        if status != 1 or process.stderr.read() != (b"enroll: notes.txt: exists and is not a report; remove it or "
                                                    b"name another file\n"):
            failures.append(f"a refused run on a terminal: did not end before anything was typed (status {status})")
        os.write(master, b"CS101 Ada\n")
        ready, _, _ = select.select([slave], [], [], DEADLINE)
        if not ready or os.read(slave, 100) != b"CS101 Ada\n":
            failures.append("a refused run on a terminal: what was typed after it was not left for the next reader")
    finally:
        if process.poll() is None:
            process.kill()
        os.close(master)
        os.close(slave)
        process.stdout.close()
        process.stderr.close()


def check_fifo_requests(enroll, work, failures):
    (work / "courses.txt").write_bytes(COURSES)
    os.mkfifo(work / "requests.fifo")
    process = subprocess.Popen([str(enroll), "courses.txt", "requests.fifo", "report.txt"], cwd=work,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    writer = os.open(work / "requests.fifo", os.O_WRONLY)
    try:
        os.write(writer, b"CS101 Al\nCS101 Bo\nCS101 Cy\n")
        lines = [checks.line_within(process.stdout, DEADLINE) for _ in range(3)]
        expected = [b"Al has enrolled in CS101\n", b"Bo has enrolled in CS101\n", b"Cy cannot be enrolled in CS101\n"]
        if lines != expected:
            failures.append(f"a FIFO of requests held open: the run showed {lines!r}")
    finally:
        os.close(writer)
    if finish(process) != 0:
        failures.append("a FIFO of requests: the run did not end when its writer did")
    process.stdout.close()
    process.stderr.close()


def check_fifo_catalogue(enroll, work, failures):
    (work / "requests.txt").write_bytes(b"CS101 Al\nART200 Bo\n")
    os.mkfifo(work / "courses.fifo")
    process = subprocess.Popen([str(enroll), "courses.fifo", "requests.txt", "report.txt"], cwd=work,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    writer = os.open(work / "courses.fifo", os.O_WRONLY)
    try:
        os.write(writer, COURSES)
        status = finish(process)  # the writer is still open
        if status != 0:
            failures.append(f"a FIFO catalogue held open: the run did not end (status {status})")
        elif process.stdout.read() != b"Al has enrolled in CS101\nBo has enrolled in ART200\n":
            failures.append("a FIFO catalogue held open: wrong decisions")
    finally:
        os.close(writer)
        if process.poll() is None:
            process.kill()
        process.stdout.close()
        process.stderr.close()


def main():
    if os.name != "posix":
        print("skipped: needs pseudo-terminals and FIFOs")
        return 77
    enroll = Path(sys.argv[1]).resolve()
    return checks.run_checks(enroll, (check_terminal, check_terminal_mid_line, check_refused_on_a_terminal,
                                      check_fifo_requests, check_fifo_catalogue), "enroll-live-")


if __name__ == "__main__":
    sys.exit(main())
