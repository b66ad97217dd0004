#!/usr/bin/env python3
"""Installs a build into a fresh prefix and checks what lands there.

The prefix must hold bin/enroll, which runs, share/man/man1/enroll.1.gz
(enroll.1 where gzip was missing at build time) and the licence as
share/doc/enroll/copyright; the page
which man renders without a warning. Without man the page is only checked to
be there, and the test says that it skipped the rest.
"""

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def main():
    cmake, build = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory(prefix="enroll-install-") as prefix:
        prefix = Path(prefix)
        subprocess.run([cmake, "--install", build, "--prefix", str(prefix)], check=True, stdout=subprocess.DEVNULL)

        program = prefix / "bin" / "enroll"
        if not os.access(program, os.X_OK):
            failures.append(f"{program} is missing or not executable")
        else:
            usage = subprocess.run([str(program)], capture_output=True, stdin=subprocess.DEVNULL)
            if usage.returncode != 255 or not usage.stderr.startswith(b"Usage: "):
                failures.append(f"the installed enroll does not answer with its usage line: {usage!r}")

        copyright_file = prefix / "share" / "doc" / "enroll" / "copyright"
        if not copyright_file.is_file():
            failures.append(f"{copyright_file} is missing")
        pages = sorted((prefix / "share" / "man" / "man1").glob("enroll.1*"))
        page = pages[0] if pages else prefix / "share" / "man" / "man1" / "enroll.1.gz"
        if not page.is_file():
            failures.append(f"{page} is missing")
        elif shutil.which("man") is None:
            print("skipped the man check: man is not installed")
        else:
            env = dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="")
            rendered = subprocess.run(["man", "--warnings", "-l", str(page)], capture_output=True, env=env)
            if rendered.returncode != 0 or rendered.stderr:
                failures.append(f"man -l warns or fails: {rendered.stderr.decode(errors='replace')}")
            for section in (b"NAME", b"SYNOPSIS", b"DESCRIPTION", b"FILE FORMATS", b"EXIT STATUS", b"EXAMPLES"):
                if section not in rendered.stdout:
                    failures.append(f"the page has no {section.decode()} section")

    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
