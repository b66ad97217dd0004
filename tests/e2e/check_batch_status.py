#!/usr/bin/env python3
"""Checks, in Wine's cmd, the README's advice on testing enroll's status in a batch file.

  check_batch_status.py ENROLL_EXE EMULATOR...

A batch file runs enroll.exe three times: with no arguments (status -1), with a
course file that is missing (status 1) and on good files (status 0), and
after each says which of three tests of the status saw a failure.
`if %errorlevel% neq 0` must see both failures and not the good run;
`if errorlevel 1` misses -1 and `if not errorlevel 0` misses 1, as the README
says. No run may wait for a key: standard input and output are not a console.
"""

import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

TIMEOUT_SECONDS = 120

TESTS = [
    ("neq", "if %errorlevel% neq 0"),
    ("errorlevel-1", "if errorlevel 1"),
    ("not-errorlevel-0", "if not errorlevel 0"),
]
RUNS = [("usage", ""), ("missing", " missing.txt e.txt r.txt"), ("good", " c.txt e.txt r.txt")]
EXPECTED = {
    ("usage", "neq"), ("usage", "not-errorlevel-0"),
    ("missing", "neq"), ("missing", "errorlevel-1"),
}


def main():
    enroll, emulator = Path(sys.argv[1]), sys.argv[2:]
    with tempfile.TemporaryDirectory(prefix="enroll-batch-") as work:
        work = Path(work)
        shutil.copy(enroll, work / "enroll.exe")
        (work / "c.txt").write_bytes(b"1\r\nCS101 1\r\n")
        (work / "e.txt").write_bytes(b"CS101 Ada Lovelace\r\n")
        lines = ["@echo off"]
        for run, arguments in RUNS:
            lines.append(f"enroll.exe{arguments} > {run}.txt 2>&1")
            lines += [f"{test} echo {run} {name}" for name, test in TESTS]
        (work / "status.bat").write_bytes(("\r\n".join(lines) + "\r\n").encode())
        result = subprocess.run(emulator + ["cmd", "/c", "status.bat"], cwd=work, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=TIMEOUT_SECONDS)
    seen = {tuple(line.split()) for line in result.stdout.decode(errors="replace").splitlines() if line.strip()}
    if seen != EXPECTED:
        print(f"FAIL the tests saw {sorted(seen)}, expected {sorted(EXPECTED)} (stderr {result.stderr[:500]!r})")
        return 1
    print("if %errorlevel% neq 0 sees -1 and 1; if errorlevel 1 misses -1; if not errorlevel 0 misses 1")
    return 0


if __name__ == "__main__":
    sys.exit(main())
