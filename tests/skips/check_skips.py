#!/usr/bin/env python3
"""Names every test a suite skipped, with its reason, and fails on a skip that is not allowed.

    check_skips.py BUILD_FOLDER [ALLOWED]

Reads the results ctest wrote in BUILD_FOLDER/Testing/results.xml (the test
presets ask for them) and finds each skip: a test that ended as skipped, a
GoogleTest test skipped inside a test that ran a whole test program (the
cross builds' `unit`, named unit/SUITE.TEST here), and a part of a test that
says it skipped what it could not do. A test's reason is the line it printed:
"skipped: REASON" (or "skipped REASON"), or GoogleTest's message.

The leg is the build folder's name (ci, asan, windows, linux-aarch64, ...).
A skip is allowed when a line of ALLOWED (default: allowed.txt beside this
script) matches it:
    LEGS | TESTS | REASON
LEGS and TESTS are blank-separated glob patterns, REASON one glob pattern;
blank lines and lines from # on are comments. Every other skip fails the
check, and so does a skipped test that gave no reason, and a test whose
output ctest cut short (the presets let 4 MiB of it through).
"""

import fnmatch
import re
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

GTEST_SKIP_AT = re.compile(r"^.*:\d+: Skipped$")
GTEST_SKIPPED = re.compile(r"^\[  SKIPPED \] (\S+) \(\d+ ms\)$")
SAID_SKIPPED = re.compile(r"^skipped:? (.+)$", re.IGNORECASE)
NO_REASON = "(no reason given)"
CUT = "(ctest cut the output short: the skips in it cannot be seen)"


def read_allowed(path):
    allowed = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        fields = [field.strip() for field in line.split("|")]
        if len(fields) != 3 or not all(fields):
            sys.exit(f"{path}:{number}: expected LEGS | TESTS | REASON")
        allowed.append((fields[0].split(), fields[1].split(), fields[2]))
    return allowed


def skips_in_output(name, output):
    """(test, reason) for each skip the output of test name tells of."""
    found = []
    lines = output.splitlines()
    reason = []
    in_gtest_skip = False
    for line in lines:
        gtest = GTEST_SKIPPED.match(line)
        if gtest:
            test = gtest.group(1)
            found.append((name if test == name else f"{name}/{test}", " ".join(reason) or NO_REASON))
            reason, in_gtest_skip = [], False
        elif GTEST_SKIP_AT.match(line):
            reason, in_gtest_skip = [], True
        elif in_gtest_skip:
            if line.startswith("["):
                in_gtest_skip = False
            elif line.strip():
                reason.append(line.strip())
        else:
            said = SAID_SKIPPED.match(line.strip())
            if said:
                found.append((name, said.group(1).strip()))
    return found


def skips_of(results):
    skips = []
    for case in ElementTree.parse(results).getroot().iter("testcase"):
        name = case.get("name")
        output = "".join(part.text or "" for part in case.iter("system-out"))
        found = skips_in_output(name, output)
        if re.search(r"output was removed since it exceeds the threshold", output):
            found.append((name, CUT))
        if case.get("status") == "notrun" and case.find("skipped") is not None and not any(
                test == name for test, _ in found):
            found.append((name, NO_REASON))
        skips.extend(found)
    return skips


def is_allowed(leg, test, reason, allowed):
    return reason not in (NO_REASON, CUT) and any(
        any(fnmatch.fnmatchcase(leg, pattern) for pattern in legs) and
        any(fnmatch.fnmatchcase(test, pattern) for pattern in tests) and
        fnmatch.fnmatchcase(reason, why)
        for legs, tests, why in allowed)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = Path(sys.argv[1])
    allowed_path = Path(sys.argv[2]) if len(sys.argv) == 3 else Path(__file__).with_name("allowed.txt")
    results = build / "Testing" / "results.xml"
    if not results.is_file():
        sys.exit(f"check_skips: {results}: no test results (did ctest run with the preset's output?)")
    leg = build.resolve().name
    allowed = read_allowed(allowed_path)
    skips = skips_of(results)
    refused = [(test, reason) for test, reason in skips if not is_allowed(leg, test, reason, allowed)]
    print(f"== skips of the {leg} suite: {len(skips)}, {len(refused)} not allowed")
    for test, reason in skips:
        mark = "NOT ALLOWED" if (test, reason) in refused else "allowed"
        print(f"  {test}: {reason} [{mark}]")
    if refused:
        print(f"check_skips: a test skipped for a reason {allowed_path} does not allow: "
              "make it run here, or add the skip there with why it must stay")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
