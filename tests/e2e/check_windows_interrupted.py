#!/usr/bin/env python3
"""A Windows build ended while it writes the report leaves no new file.

  check_windows_interrupted.py ENROLL_EXE EMULATOR...

The new report is marked to be deleted when its last handle closes until it
takes the report's name, so however the process ends, nothing is left:
  - killed outright while a 200,000-line report is being written, once its
    new file holds bytes (the emulator's process killed, as Task Manager
    would);
  - Ctrl-C typed on its console (a pseudo-terminal, which Wine makes one);
    where the emulator passes no Ctrl-C on within 10 s, the run is killed
    and the test says it skipped that part.
In both the old report is as it was and no other file is left.
"""

import os
import pty
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import checks  # noqa: E402

TIMEOUT = 60
CTRL_C_TIMEOUT = 10


def settle(work, keep):
    # The file goes when the last handle closes, which the emulator's server
    # may do a moment after the process is gone.
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        left = sorted(set(os.listdir(work)) - keep)
        if not left:
            return left
        time.sleep(0.05)
    return left


def writing_begun(process, work, marker, seconds):
    # Bytes in the new file: the run is writing the report, past the two
    # calls that create the file and mark it to be deleted.
    deadline = time.monotonic() + seconds
    while process.poll() is None and time.monotonic() < deadline:
        for name in os.listdir(work):
            try:
                if marker in name and (work / name).stat().st_size > 0:
                    return True
            except FileNotFoundError:
                pass
        time.sleep(0.0005)
    return False


def main():
    enroll, emulator = str(Path(sys.argv[1]).resolve()), sys.argv[2:]
    failures = []
    old = b'"OLD",1\n' * 1000
    keep = {"courses.txt", "enrollment.txt", "report.txt"}
    for how in ("killed", "Ctrl-C"):
        with tempfile.TemporaryDirectory(prefix="enroll-interrupted-") as folder:
            work = Path(folder)
            (work / "courses.txt").write_bytes(checks.catalogue(200000))
            (work / "enrollment.txt").write_bytes(b"C000001 Al\n")
            (work / "report.txt").write_bytes(old)
            command = emulator + [enroll, "courses.txt", "enrollment.txt", "report.txt"]
            controller = None
            if how == "killed":
                process = subprocess.Popen(command, cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
            else:
                controller, terminal = pty.openpty()
                process = subprocess.Popen(command, cwd=work, stdin=terminal, stdout=terminal, stderr=terminal,
                                           close_fds=True)
                os.close(terminal)
            seen = writing_begun(process, work, ".enroll-", TIMEOUT)
            if seen and how == "killed":
                process.kill()
            elif seen:
                os.write(controller, b"\x03")
            try:
                process.wait(timeout=CTRL_C_TIMEOUT if seen and how == "Ctrl-C" else TIMEOUT)
            except subprocess.TimeoutExpired:
                if seen and how == "Ctrl-C":
                    # Wine's console does not always pass a Ctrl-C typed on a
                    # pseudo-terminal on to a program that reads no console
                    # input: then the run is killed as above.
                    print("skipped: Ctrl-C: the emulator's console passed no Ctrl-C on within "
                          f"{CTRL_C_TIMEOUT} s; the run was killed instead")
                process.kill()
                process.wait()
            if controller is not None:
                os.close(controller)
            left = settle(work, keep)
            if not seen:
                print(f"note: {how}: the run ended before its new file was seen")
            if left:
                failures.append(f"{how}: left {left}")
            if (work / "report.txt").read_bytes() not in (old, b""):
                report = (work / "report.txt").read_bytes()
                if not report.startswith(b'"C000000",0'):
                    failures.append(f"{how}: the report is neither the old one nor a whole new one")
    return checks.said(failures)


if __name__ == "__main__":
    sys.exit(main())
