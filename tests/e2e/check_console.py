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


def run_on_terminal(command, cwd):
    controller, terminal = pty.openpty()
    process = subprocess.Popen(command, cwd=cwd, stdin=terminal, stdout=terminal, stderr=terminal, close_fds=True)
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
        if b"Press any key" in shown and not answered:
            os.write(controller, b"\r")  # the pause waits for a key
            answered = True
        if process.poll() is not None and not ready:
            break
    process.kill()
    process.wait()
    os.close(controller)
    return process.returncode, shown


def main():
    enroll, emulator = sys.argv[1], sys.argv[2:]
    with tempfile.TemporaryDirectory(prefix="enroll-console-") as work:
        work = Path(work)
        (work / "courses.txt").write_bytes("2\nΦΥΣ101 5\n数学 5\n".encode())
        (work / "enrollment.txt").write_bytes("ΦΥΣ101 Zoë Ω\n数学 山田 太郎\nΦΥΣ101 ".encode() + b"J\xfcrgen\n")
        (work / "Φάκελος").mkdir()
        _, decided = run_on_terminal(emulator + [enroll, "courses.txt", "enrollment.txt", "Φάκελος/report.txt"],
                                     work)
        # A report in a folder that does not exist is refused before any decision.
        _, refused = run_on_terminal(emulator + [enroll, "courses.txt", "enrollment.txt", "Λείπει/report.txt"],
                                     work)
        shown = decided + refused
    expected = ["Zoë Ω has enrolled in ΦΥΣ101", "山田 太郎 has enrolled in 数学", "Jürgen has enrolled in ΦΥΣ101",
                "enroll: Λείπει/report.txt: No such file or directory"]
    missing = [line for line in expected if line.encode() not in shown]
    for line in missing:
        print(f"FAIL the console does not show {line!r}")
    if missing:
        print(f"the console showed {shown!r}")
        return 1
    print("the console shows every line as typed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
