#!/usr/bin/env python3
"""What tools/check_layers passes and what it fails: the real tree, and a
scratch tree under the real block of layers, each case with one fault added."""

import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CHECK = ROOT / "tools" / "check_layers"
DOCUMENT = "doc/DEVELOPING.md"

# One header in each folder of the block, and what is not production or is
# allowed: none of it may fail the scratch tree.
BASE = {
    "driver/main.cpp": '#include "catalogue/x.h"\n#include "x.h"\n#include <vector>\n',
    "catalogue/x_test.cpp": '#include "driver/x.h"\n',
    "tests/support/y.h": '#include "driver/x.h"\n',
    "fuzz/f.cpp": '#include "driver/x.h"\n',
    "bench/b.cpp": '#include "driver/x.h"\n',
    "platform/posix/p.cpp": '#include "platform/x.h"\n',
}

# (what the case shows, files added, the block's line replaced, what the check
# must say; None: it must pass). A case whose text names a source tarball is
# run on a tree that is no git checkout, as the unpacked source is.
CASES = [
    ("tests, fuzzers, benchmarks and *_test.cpp are not production", {}, None, None),
    ("a folder including one above it", {"files/guard.cpp": '#include "driver/x.h"\n'}, None,
     "files/guard.cpp:1: includes driver/x.h: files -> driver is not an arrow"),
    ("the bottom folder including any other, the include spaced", {"text/t.h": '// t\n\n#  include "platform/x.h"\n'},
     None, "text/t.h:3: includes platform/x.h: text -> platform is not an arrow"),
    ("a subfolder is a folder of its own", {"platform/q.cpp": '#include "platform/posix/x.h"\n'}, None,
     "platform -> platform/posix is not an arrow"),
    ("a production folder with no line", {"extra/e.cpp": "// e\n"}, None, "extra/: a production folder with no line"),
    ("a folder of the block that the tree does not hold", {}, ("text ->", "text ->\ngone -> text"), "name gone/"),
    ("an arrow to a folder with no line", {}, ("text ->", "text -> gone"), "text -> gone: gone/ has no line"),
    ("a circle", {}, ("text ->", "text -> files"), "circle: platform -> text -> files -> platform"),
    ("a source tarball: its files read without git", {"files/guard.cpp": '#include "driver/x.h"\n'}, None,
     "files/guard.cpp:1: includes driver/x.h: files -> driver is not an arrow"),
    ("a source tarball: what is built in it left out", {"build/g.cpp": '#include "driver/x.h"\n'}, None, None),
]


def run(root):
    result = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
    return result.returncode, result.stderr


def scratch_tree(where, document, added, replaced, checkout):
    if replaced:
        old, new = replaced
        block = re.search(r"^```layers\n.*?^```$", document, re.M | re.S).group(0)
        document = document.replace(block, block.replace(f"\n{old}\n", f"\n{new}\n"))
    block = re.search(r"^```layers\n(.*?)^```$", document, re.M | re.S).group(1)
    files = {DOCUMENT: document, **BASE, **added}
    for line in block.split("\n"):
        if "->" in line and not line.startswith("#"):
            files.setdefault(f"{line.split('->')[0].strip()}/x.h", "// x\n")
    files.pop("gone/x.h", None)  # the case of a folder that is not there
    for name, text in files.items():
        (where / name).parent.mkdir(parents=True, exist_ok=True)
        (where / name).write_text(text)
    if checkout:
        subprocess.run(["git", "init", "-q"], cwd=where, check=True)
        subprocess.run(["git", "add", "-A"], cwd=where, check=True)


def main():
    failures = []
    status, said = run(ROOT)
    if status != 0:
        failures.append(f"the real tree: exit {status}\n{said}")
    document = (ROOT / DOCUMENT).read_text(encoding="utf-8")
    for shows, added, replaced, expected in CASES:
        with tempfile.TemporaryDirectory() as scratch:
            scratch_tree(Path(scratch), document, added, replaced, "source tarball" not in shows)
            status, said = run(scratch)
        if expected is None and status != 0:
            failures.append(f"{shows}: exit {status}\n{said}")
        if expected is not None and (status != 1 or expected not in said):
            failures.append(f"{shows}: exit {status}, expected 1 and {expected!r}\n{said}")
    for failure in failures:
        print(f"FAIL {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
