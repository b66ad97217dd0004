#!/usr/bin/env python3
"""Checks that the README's sample files and runs are the bundled examples'.

  check_readme_examples.py SOURCE_DIR

The first block of the README's "Course file" section must be
examples/courses.txt, the first of "Enrollment file" examples/enrollment.txt,
the second there the decisions of the run on them, and the block of "Report
file" its report (both as the bundled-examples end-to-end case expects them),
so that what a reader copies from the README is what the tool does.
"""

import re
import sys
from pathlib import Path


def blocks_of(readme, heading):
    """The fenced blocks of the section under heading, in order."""
    section = re.search(rf"^### {re.escape(heading)}\n(.*?)(?=^##)", readme, re.S | re.M)
    if not section:
        return []
    return re.findall(r"^```\n(.*?)^```$", section.group(1), re.S | re.M)


def main():
    source = Path(sys.argv[1])
    readme = (source / "README.md").read_text()
    case = source / "tests/e2e/cases/bundled-examples"
    expected = [
        ("Course file", 0, (source / "examples/courses.txt").read_text()),
        ("Enrollment file", 0, (source / "examples/enrollment.txt").read_text()),
        ("Enrollment file", 1, (case / "stdout").read_text()),
        ("Report file", 0, (case / "report").read_text()),
    ]
    failures = []
    for heading, index, text in expected:
        blocks = blocks_of(readme, heading)
        if len(blocks) <= index:
            failures.append(f"the section {heading!r} has no block {index + 1}")
        elif blocks[index] != text:
            failures.append(f"block {index + 1} of {heading!r} is {blocks[index]!r}, expected {text!r}")
    for failure in failures:
        print(f"FAIL {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
