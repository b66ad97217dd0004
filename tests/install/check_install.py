#!/usr/bin/env python3
"""Installs a build into a fresh prefix and checks what lands there.

The prefix must hold bin/enroll and bin/enroll-csv, which run,
share/man/man1/enroll.1.gz and enroll-csv.1.gz (enroll.1 and enroll-csv.1
where gzip was missing at build time) and the licence as
share/doc/enroll/copyright; each page one which man renders without a
warning. Without man the page is only checked to
be there, and the test says that it skipped the rest.
"""

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def check_page(prefix, name, sections, failures):
    """The page of name is installed, and man renders it with these sections."""
    pages = sorted((prefix / "share" / "man" / "man1").glob(f"{name}.1*"))
    page = pages[0] if pages else prefix / "share" / "man" / "man1" / f"{name}.1.gz"
    if not page.is_file():
        failures.append(f"{page} is missing")
    elif shutil.which("man") is None:
        print(f"skipped the man check of {name}: man is not installed")
    else:
        env = dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="")
        rendered = subprocess.run(["man", "--warnings", "-l", str(page)], capture_output=True, env=env)
        if rendered.returncode != 0 or rendered.stderr:
            failures.append(f"man -l {name} warns or fails: {rendered.stderr.decode(errors='replace')}")
        for section in sections:
            if section not in rendered.stdout:
                failures.append(f"the page of {name} has no {section.decode()} section")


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

        converter = prefix / "bin" / "enroll-csv"
        if not os.access(converter, os.X_OK):
            failures.append(f"{converter} is missing or not executable")
        else:
            help_text = subprocess.run([str(converter), "--help"], capture_output=True, stdin=subprocess.DEVNULL)
            if help_text.returncode != 0 or not help_text.stdout.startswith(b"Usage: enroll-csv "):
                failures.append(f"the installed enroll-csv does not answer --help with its usage: {help_text!r}")

        copyright_file = prefix / "share" / "doc" / "enroll" / "copyright"
        if not copyright_file.is_file():
            failures.append(f"{copyright_file} is missing")
        for name, sections in (("enroll", (b"NAME", b"SYNOPSIS", b"DESCRIPTION", b"FILE FORMATS", b"EXIT STATUS",
                                           b"EXAMPLES")),
                               ("enroll-csv", (b"NAME", b"SYNOPSIS", b"DESCRIPTION", b"OPTIONS", b"EXIT STATUS",
                                               b"EXAMPLES"))):
            check_page(prefix, name, sections, failures)

    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
