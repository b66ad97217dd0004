#!/usr/bin/env python3
"""What check_skips.py takes for a skip, and which skips its allow-list lets through."""

import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_skips  # noqa: E402

RESULTS = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite>
  <testcase name="e2e.plain" status="run"><system-out>all well
</system-out></testcase>
  <testcase name="e2e.windows-only" status="notrun"><skipped message="SKIP_RETURN_CODE=77"/>
    <system-out>skipped: needs Windows
</system-out></testcase>
  <testcase name="e2e.silent" status="notrun"><skipped message="SKIP_RETURN_CODE=77"/><system-out></system-out></testcase>
  <testcase name="install" status="run"><system-out>skipped the man check: man is not installed
</system-out></testcase>
  <testcase name="Suite.Alone" status="notrun"><skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
    <system-out>[ RUN      ] Suite.Alone
/src/a_test.cpp:12: Skipped
the host lacks
what it needs
[  SKIPPED ] Suite.Alone (0 ms)
[  SKIPPED ] 1 test, listed below:
[  SKIPPED ] Suite.Alone
</system-out></testcase>
  <testcase name="unit" status="run"><system-out>[ RUN      ] Suite.Ran
[       OK ] Suite.Ran (0 ms)
[ RUN      ] Suite.Skipped
/src/b_test.cpp:7: Skipped
no /dev/full
[  SKIPPED ] Suite.Skipped (1 ms)
[ RUN      ] Suite.ByteOrderMarkIsSkippedAtTheStart
[       OK ] Suite.ByteOrderMarkIsSkippedAtTheStart (0 ms)
[  SKIPPED ] 1 test, listed below:
[  SKIPPED ] Suite.Skipped
</system-out></testcase>
  <testcase name="long" status="run"><system-out>[ RUN      ] Suite.First
...
[This part of the test output was removed since it exceeds the threshold of 1024 bytes.]
</system-out></testcase>
</testsuite>
"""

ALLOWED = """# comment
* | e2e.* | needs Windows
windows | unit/Suite.* | no /dev/*
ci | e2e.silent | *   # no reason given is never allowed
"""

EXPECTED_SKIPS = [
    ("e2e.windows-only", "needs Windows"),
    ("e2e.silent", check_skips.NO_REASON),
    ("install", "the man check: man is not installed"),
    ("Suite.Alone", "the host lacks what it needs"),
    ("unit/Suite.Skipped", "no /dev/full"),
    ("long", check_skips.CUT),
]

# (leg, test, reason, allowed)
VERDICTS = [
    ("ci", "e2e.windows-only", "needs Windows", True),  # any leg
    ("ci", "memcheck.windows-only", "needs Windows", False),  # not those tests
    ("windows", "unit/Suite.Skipped", "no /dev/full", True),
    ("ci", "unit/Suite.Skipped", "no /dev/full", False),  # not that leg
    ("windows", "unit/Suite.Skipped", "no terminal", False),  # not that reason
    ("ci", "e2e.silent", check_skips.NO_REASON, False),
    ("ci", "long", check_skips.CUT, False),
    ("ci", "install", "the man check: man is not installed", False),
]


def main():
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        results = Path(scratch) / "results.xml"
        results.write_text(RESULTS)
        allowed_path = Path(scratch) / "allowed.txt"
        allowed_path.write_text(ALLOWED)
        found = check_skips.skips_of(results)
        if found != EXPECTED_SKIPS:
            failures.append(f"skips found: {found}\n  expected: {EXPECTED_SKIPS}")
        allowed = check_skips.read_allowed(allowed_path)
        for leg, test, reason, expected in VERDICTS:
            if check_skips.is_allowed(leg, test, reason, allowed) != expected:
                failures.append(f"{leg} {test} ({reason}): {'refused' if expected else 'allowed'}")
        # The committed list itself reads.
        check_skips.read_allowed(Path(check_skips.__file__).with_name("allowed.txt"))
    for failure in failures:
        print(f"FAIL {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
