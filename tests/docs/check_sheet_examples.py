#!/usr/bin/env python3
"""Runs the README's Quick start from the spreadsheet's side, as written.

  check_sheet_examples.py SOURCE_DIR BUILD_DIR

The Quick start's block that runs enroll-csv is run by the shell in a fresh
folder holding the bundled examples, with build/default/ read as BUILD_DIR;
it must succeed, and the sheets examples/courses.csv and
examples/enrollment.csv must convert to examples/courses.txt and
examples/enrollment.txt, byte for byte, so that the decisions are those the
README shows for the text files. The line the README shows of what was taken
of examples/courses.csv must be the one the run writes.
"""

import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def main():
    source, build = Path(sys.argv[1]), Path(sys.argv[2]).resolve()
    readme = (source / "README.md").read_text()
    section = re.search(r"^## Quick start\n(.*?)(?=^## )", readme, re.S | re.M).group(1)
    blocks = [b for b in re.findall(r"^```\n(.*?)^```$", section, re.S | re.M) if "enroll-csv" in b]
    if len(blocks) != 1:
        print(f"FAIL the Quick start has {len(blocks)} blocks that run enroll-csv, expected 1")
        return 1
    command = blocks[0].replace("build/default/", f"{build}/")
    failures = []
    with tempfile.TemporaryDirectory(prefix="enroll-quick-start-") as work:
        work = Path(work)
        shutil.copytree(source / "examples", work / "examples")
        result = subprocess.run(["sh", "-c", command], cwd=work, capture_output=True)
        if result.returncode != 0:
            failures.append(f"the command failed ({result.returncode}): {result.stderr!r}")
        for made, bundled in (("courses.txt", "courses.txt"), ("enrollment.txt", "enrollment.txt")):
            path = work / made
            if not path.exists() or path.read_bytes() != (source / "examples" / bundled).read_bytes():
                failures.append(f"{made} is not examples/{bundled}")
        converter = re.search(r"^### From a spreadsheet: enroll-csv\n(.*?)(?=^##)", readme, re.S | re.M).group(1)
        shown = [b for b in re.findall(r"^```\n(.*?)^```$", converter, re.S | re.M) if "rows read" in b]
        said = result.stderr.decode().splitlines(keepends=True)
        if len(shown) != 1 or not said or shown[0] != said[0]:
            failures.append(f"the README shows {shown!r} of what was taken; the run said {said[:1]!r}")
        expected = (source / "tests/e2e/cases/bundled-examples/stdout").read_bytes()
        if result.stdout != expected:
            failures.append(f"the decisions differ from the bundled examples': {result.stdout!r}")
    for failure in failures:
        print(f"FAIL {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
