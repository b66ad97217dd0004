#!/usr/bin/env python3
"""Installs a build into a fresh prefix and checks what lands there.

  check_install.py CMAKE BUILD_DIR HAS_CONVERTER

The prefix must hold bin/enroll, which runs, share/man/man1/enroll.1.gz
(enroll.1 where gzip was missing at build time) and the licence as
share/doc/enroll/copyright; the page
which man renders without a warning. Without man the page is only checked to
be there, and the test says that it skipped the rest. The bundled examples
are in share/doc/enroll/examples, and the Quick start's run of enroll on them
gives the expected decisions and report. When HAS_CONVERTER is 1 (the build
has enroll-csv), bin/enroll-csv is there too, with its page,
share/man/man1/enroll-csv.1.gz, which man renders without a warning, and the
Quick start's runs of enroll-csv on the two example sheets, then of enroll
on what it wrote, give what the sheets hold.
"""

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "package"))
from quick_start import run_quick_start  # noqa: E402


def main():
    cmake, build, has_converter = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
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
        converter = prefix / "bin" / "enroll-csv"
        if has_converter and not os.access(converter, os.X_OK):
            failures.append(f"{converter} is missing or not executable")
        failures += [f"the installed examples: {f}" for f in run_quick_start(
            prefix / "share" / "doc" / "enroll" / "examples", [str(program)],
            [str(converter)] if has_converter else None)]

        for name, sections in (("enroll", (b"NAME", b"SYNOPSIS", b"DESCRIPTION", b"FILE FORMATS", b"EXIT STATUS",
                                           b"EXAMPLES")),
                               ("enroll-csv", (b"NAME", b"SYNOPSIS"))):
            if name == "enroll-csv" and not has_converter:
                continue
            pages = sorted((prefix / "share" / "man" / "man1").glob(f"{name}.1*"))
            page = pages[0] if pages else prefix / "share" / "man" / "man1" / f"{name}.1.gz"
            if not page.is_file():
                failures.append(f"{page} is missing")
            elif shutil.which("man") is None:
                print(f"skipped the man check of {page.name}: man is not installed")
            else:
                env = dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="")
                rendered = subprocess.run(["man", "--warnings", "-l", str(page)], capture_output=True, env=env)
                if rendered.returncode != 0 or rendered.stderr:
                    failures.append(f"man -l {page.name} warns or fails: {rendered.stderr.decode(errors='replace')}")
                for section in sections:
                    if section not in rendered.stdout:
                        failures.append(f"{page.name} has no {section.decode()} section")

    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
