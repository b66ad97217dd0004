#!/usr/bin/env python3
"""The Quick start's runs on the bundled examples, as an installed copy does them.

  quick_start.py expect EXAMPLES_DIR OUT_DIR
      writes OUT_DIR/courses.txt, enrollment.txt, decisions.txt and report.txt:
      what enroll-csv must make of EXAMPLES_DIR's two sheets and what enroll
      must then decide (the reference reading of tests/sheets/reference.py)
  quick_start.py installed CMAKE BUILD_DIR HAS_CONVERTER
      installs BUILD_DIR into a fresh prefix and runs the Quick start there,
      on PREFIX/share/doc/enroll/examples with PREFIX/bin/enroll and, when
      HAS_CONVERTER is 1 (the build has enroll-csv), PREFIX/bin/enroll-csv

As a module, run_quick_start() runs, in a folder of its own holding a copy of
an examples folder as examples/:
  enroll examples/courses.txt examples/enrollment.txt report.txt
and, given the converter,
  enroll-csv courses examples/courses.csv courses.txt
  enroll-csv requests examples/enrollment.csv enrollment.txt
  enroll courses.txt enrollment.txt report.txt
and returns what differs from the expected bytes.
"""

import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True
ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "sheets"))
import reference  # noqa: E402

EXAMPLE_CASE = ROOT / "tests" / "e2e" / "cases" / "bundled-examples"
EXAMPLES = ("courses.txt", "enrollment.txt", "courses.csv", "enrollment.csv")
# The bundled sheets: comma-separated UTF-8 with a header row of two titles.
SHEET_CASE = {"encoding": "utf-8", "separator": ",", "header": True,
              "courses": {"sheet": "courses.csv"}, "requests": {"sheet": "enrollment.csv"}}


def expected_of_sheets(examples):
    """What enroll-csv must write for the two example sheets, and enroll then decide, name to bytes."""
    rows = [reference.rows_of(Path(examples) / name, "utf-8", ",") for name in ("courses.csv", "enrollment.csv")]
    return reference.expected_from_rows(SHEET_CASE, rows[0], rows[1])


def _with_crlf(data, windows):
    return data.replace(b"\n", b"\r\n") if windows else data


def _read(path):
    return path.read_bytes() if path.exists() else None


def run_quick_start(examples, enroll, enroll_csv=None, env=None, windows=False):
    """Runs the Quick start's commands on a copy of the folder examples; returns a list of failures.
    enroll and enroll_csv are commands (lists); windows expects enroll's CR LF line ends, and allows
    them in a converted file."""
    failures = []
    examples = Path(examples)
    for name in EXAMPLES:
        if not (examples / name).is_file():
            failures.append(f"{examples} holds no {name}")
        elif (examples / name).read_bytes() != (ROOT / "examples" / name).read_bytes():
            failures.append(f"{examples / name} is not examples/{name}")
    if failures:
        return failures

    def run(work, command):
        return subprocess.run(command, cwd=work, capture_output=True, stdin=subprocess.DEVNULL, env=env, timeout=120)

    with tempfile.TemporaryDirectory(prefix="enroll-quick-start-") as work:
        work = Path(work)
        shutil.copytree(examples, work / "examples")
        result = run(work, enroll + ["examples/courses.txt", "examples/enrollment.txt", "report.txt"])
        if result.returncode != 0:
            failures.append(f"enroll on the examples: exit status {result.returncode}: {result.stderr!r}")
        if result.stdout != _with_crlf((EXAMPLE_CASE / "stdout").read_bytes(), windows):
            failures.append(f"enroll on the examples: standard output differs: {result.stdout!r}")
        if _read(work / "report.txt") != _with_crlf((EXAMPLE_CASE / "report").read_bytes(), windows):
            failures.append(f"enroll on the examples: report.txt differs: {_read(work / 'report.txt')!r}")
        if enroll_csv is None:
            return failures

        expected = expected_of_sheets(examples)
        if "refused" in expected:
            return failures + [f"the example sheets break a rule of the sheets: {expected['refused']!r}"]
        for kind, sheet, output in (("courses", "courses.csv", "courses.txt"),
                                    ("requests", "enrollment.csv", "enrollment.txt")):
            shown = f"enroll-csv {kind} examples/{sheet} {output}"
            result = run(work, enroll_csv + [kind, f"examples/{sheet}", output])
            got = _read(work / output)
            if result.returncode != 0:
                failures.append(f"{shown}: exit status {result.returncode}: {result.stderr!r}")
            elif got != expected[output] and got != _with_crlf(expected[output], windows):
                failures.append(f"{shown}: {output} is {got!r}, expected {expected[output]!r}")
        if failures:
            return failures
        (work / "report.txt").unlink()
        result = run(work, enroll + ["courses.txt", "enrollment.txt", "report.txt"])
        if result.returncode != 0:
            failures.append(f"enroll on the converted sheets: exit status {result.returncode}: {result.stderr!r}")
        if result.stdout != _with_crlf(expected["decisions.txt"], windows):
            failures.append(f"enroll on the converted sheets: standard output differs: {result.stdout!r}")
        if _read(work / "report.txt") != _with_crlf(expected["report.txt"], windows):
            failures.append(f"enroll on the converted sheets: report.txt differs: {_read(work / 'report.txt')!r}")
    return failures


def run_installed(cmake, build, has_converter):
    with tempfile.TemporaryDirectory(prefix="enroll-quick-start-install-") as prefix:
        prefix = Path(prefix)
        subprocess.run([cmake, "--install", build, "--prefix", str(prefix)], check=True, stdout=subprocess.DEVNULL)
        return run_quick_start(prefix / "share" / "doc" / "enroll" / "examples", [str(prefix / "bin" / "enroll")],
                               [str(prefix / "bin" / "enroll-csv")] if has_converter else None)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "expect":
        out = Path(sys.argv[3])
        out.mkdir(parents=True, exist_ok=True)
        for name, data in expected_of_sheets(sys.argv[2]).items():
            (out / name).write_bytes(data)
        return 0
    if len(sys.argv) == 5 and sys.argv[1] == "installed":
        failures = run_installed(sys.argv[2], sys.argv[3], sys.argv[4] == "1")
        for failure in failures:
            print(f"FAIL {failure}")
        if sys.argv[4] != "1":
            print("the build has no enroll-csv: only enroll was run on the installed examples")
        return 1 if failures else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
