#!/usr/bin/env python3
"""Checks what a Windows build of enroll shows on a console.

  check_console.py ENROLL_EXE EMULATOR...

Runs enroll on a pseudo-terminal, which Wine turns into a Windows console, and
reads what the terminal shows (Wine writes the console's UTF-16 to it as UTF-8):
decision lines whose names are UTF-8 (Greek, CJK) must show as typed, a student name in Latin-1 (not UTF-8) in the ANSI code page
(1252 under LANG=C.UTF-8), and an error line naming a Greek folder as typed.
Bytes written with _write would show in the console's code page instead
(Zoë as ZoÃ«). Wine's terminal shows a character beyond the BMP (an emoji) as
two U+FFFD whatever the program writes, so those are left to the unit test of
the conversion.

The pause waits for a key only there, with standard input and standard output
both on the console: it must show its prompt then, and never when standard
output goes to a file (nothing may be written into it but the decisions), when
it is appended to the enrollment file of a run that fails (the input stays as
it was), or when standard input comes from a file. Those runs must end without
a key.
"""

import os
import pty
import select
import subprocess
import sys
import tempfile
import time
from pathlib import Path

TIMEOUT_SECONDS = 60


def run_on_terminal(command, cwd, stdin=None, stdout=None, answer=True):
    """Runs command with the terminal where stdin and stdout are None; returns its status, what the terminal
    showed, and whether the pause's prompt was answered (only when answer is true)."""
    controller, terminal = pty.openpty()
    process = subprocess.Popen(command, cwd=cwd, stdin=terminal if stdin is None else stdin,
                               stdout=terminal if stdout is None else stdout, stderr=terminal, close_fds=True)
    os.close(terminal)
    shown = b""
    answered = False
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while time.monotonic() < deadline:
        ready, _, _ = select.select([controller], [], [], 1)
        if ready:
            try:
                chunk = os.read(controller, 4096)
            except OSError:  # the terminal closed with the last process on it
                break
            if not chunk:
                break
            shown += chunk
        if answer and b"Press any key" in shown and not answered:
            os.write(controller, b"\r")  # the pause waits for a key
            answered = True
        if process.poll() is not None and not ready:
            break
    process.kill()
    process.wait()
    os.close(controller)
    return process.returncode, shown, answered


def check_pause_only_on_a_console(enroll, emulator, work):
    """The failures of the runs around the pause."""
    failures = []
    (work / "c.txt").write_bytes(b"1\nCS101 1\n")
    (work / "e.txt").write_bytes(b"CS101 Ada Lovelace\n")
    command = emulator + [enroll, "c.txt", "e.txt", "r.txt"]
    status, shown, answered = run_on_terminal(command, work)
    if status != 0 or not answered:
        failures.append(f"on the console: status {status}, the pause {'was' if answered else 'was not'} shown")
    with open(work / "decisions.txt", "wb") as decisions:
        status, shown, _ = run_on_terminal(command, work, stdout=decisions, answer=False)
    written = (work / "decisions.txt").read_bytes()
    if status != 0 or written != b"Ada Lovelace has enrolled in CS101\r\n" or b"Press any key" in shown:
        failures.append(f"output to a file: status {status}, the file holds {written!r}, the console {shown!r}")
    before = (work / "e.txt").read_bytes()
    with open(work / "e.txt", "ab") as appended:
        status, shown, _ = run_on_terminal(emulator + [enroll, "missing.txt", "e.txt", "r.txt"], work, stdout=appended,
                                           answer=False)
    after = (work / "e.txt").read_bytes()
    if status != 1 or after != before or b"Press any key" in shown:
        failures.append(f"output appended to the enrollment file: status {status}, the file went from {before!r} "
                        f"to {after!r}, the console {shown!r}")
    with open(work / "e.txt", "rb") as requests:
        status, shown, _ = run_on_terminal(command, work, stdin=requests, answer=False)
    if status != 0 or b"Press any key" in shown or b"Ada Lovelace has enrolled in CS101" not in shown:
        failures.append(f"input from a file: status {status}, the console {shown!r}")
    return failures


def main():
    enroll, emulator = sys.argv[1], sys.argv[2:]
    with tempfile.TemporaryDirectory(prefix="enroll-console-") as work:
        work = Path(work)
        (work / "courses.txt").write_bytes("2\nΦΥΣ101 5\n数学 5\n".encode())
        (work / "enrollment.txt").write_bytes("ΦΥΣ101 Zoë Ω\n数学 山田 太郎\nΦΥΣ101 ".encode() + b"J\xfcrgen\n")
        (work / "Φάκελος").mkdir()
        _, decided, _ = run_on_terminal(emulator + [enroll, "courses.txt", "enrollment.txt", "Φάκελος/report.txt"],
                                        work)
        # A report in a folder that does not exist is refused before any decision.
        _, refused, _ = run_on_terminal(emulator + [enroll, "courses.txt", "enrollment.txt", "Λείπει/report.txt"],
                                        work)
        shown = decided + refused
        pause_failures = check_pause_only_on_a_console(enroll, emulator, work)
    expected = ["Zoë Ω has enrolled in ΦΥΣ101", "山田 太郎 has enrolled in 数学", "Jürgen has enrolled in ΦΥΣ101",
                "enroll: Λείπει/report.txt: No such file or directory"]
    missing = [line for line in expected if line.encode() not in shown]
    for line in missing:
        print(f"FAIL the console does not show {line!r}")
    if missing:
        print(f"the console showed {shown!r}")
    for failure in pause_failures:
        print(f"FAIL {failure}")
    if missing or pause_failures:
        return 1
    print("the console shows every line as typed, and the pause only there")
    return 0


if __name__ == "__main__":
    sys.exit(main())
