#!/usr/bin/env python3
"""Checks the spreadsheet cases from the sheet to the decisions.

  check_sheets.py CASES_DIR [--exports DIR] [--enroll-csv PATH --enroll PATH]
                  [--emulator WORD]... [--windows]
  check_sheets.py --no-converter REASON

For every case folder in CASES_DIR (tests/sheets/cases):
- the reference reading (reference.py) of its exports, the committed ones or
  DIR/CASE as make_sheets.py made them again, is the reading of the sheet as
  make_sheets.py writes it, so the export lost or garbled nothing, and is the
  case's committed expected/ files (a new export whose bytes differ from the
  committed one is noted, not failed);
- with --enroll-csv, enroll-csv converts each export, with the options
  case.json names, to exactly the expected course file and enrollment file,
  or refuses it, status 1, with one line `enroll-csv: SHEET: row N: ...` for
  the expected row, and writes nothing; then enroll, run on the two files,
  exits 0, prints exactly the expected decisions and writes exactly the
  expected report.
--emulator runs the programs under it (repeat for each word); --windows
expects what a Windows build writes: enroll's decisions and report end
their lines in CR LF, and a converted file may too.
--no-converter says why the conversion cannot be checked in this build and
exits 77, which the suite counts as skipped.
"""

import argparse
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_sheets  # noqa: E402
import reference  # noqa: E402

KINDS = (("courses", "courses.txt"), ("requests", "enrollment.txt"))


def as_text(cell):
    if cell is None or cell is make_sheets.BLANK_FORMULA:
        return ""
    return str(cell)


def source_expected(name, case):
    """The expected files as the sheet itself holds them, before any export."""
    sheets = make_sheets.CASES[name]["sheets"]
    rows = [list(enumerate(([as_text(c) for c in row] for row in sheet), start=1)) for sheet in sheets]
    return reference.expected_from_rows(case, rows[0], rows[1])


def committed_expected(case_dir):
    return {p.name: p.read_bytes() for p in (case_dir / "expected").iterdir()}


def differences(what, got, expected):
    if got == expected:
        return []
    return [f"{what} differ:\n  got      {got!r}\n  expected {expected!r}"]


def check_reading(name, case_dir, sheets_dir):
    case = reference.case_of(case_dir)
    failures = []
    if sheets_dir != case_dir:
        if reference.case_of(sheets_dir) != case:
            failures.append("the case.json made again differs from the committed one")
        # Not a failure: another LibreOffice may write the same cells with other bytes.
        for kind, _ in KINDS:
            sheet = case[kind]["sheet"]
            if (sheets_dir / sheet).read_bytes() != (case_dir / sheet).read_bytes():
                print(f"note {name}: the new export of {sheet} differs in its bytes from the committed one")
    try:
        read = reference.expected_of(case_dir, sheets_dir)
    except (ValueError, UnicodeDecodeError) as error:
        return [f"the exports cannot be read: {error}"]
    failures += differences("the reference reading of the exports and the sheet's own cells",
                            read, source_expected(name, case))
    failures += differences("the reference reading and the committed expected files", read,
                            committed_expected(case_dir))
    refused = {line.split(" row ")[0]: int(line.split(" row ")[1])
               for line in read.get("refused", b"").decode().splitlines()}
    declared = {case[kind]["sheet"]: case[kind]["refused_at_row"] for kind, _ in KINDS
                if "refused_at_row" in case[kind]}
    if refused != declared:
        failures.append(f"the reading refuses {refused}, the case was made to be refused at {declared}")
    return failures


def run(command, work):
    return subprocess.run(command, cwd=work, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)


def same_file(got, expected, windows):
    return got == expected or (windows and got == expected.replace(b"\n", b"\r\n"))


def check_conversion(case_dir, sheets_dir, arguments):
    case = reference.case_of(case_dir)
    expected = committed_expected(case_dir)
    refused = {line.split(" row ")[0]: int(line.split(" row ")[1])
               for line in expected.get("refused", b"").decode().splitlines()}
    failures = []
    with tempfile.TemporaryDirectory(prefix="enroll-sheets-") as work:
        work = Path(work)
        for kind, output in KINDS:
            sheet = case[kind]["sheet"]
            shutil.copyfile(sheets_dir / sheet, work / sheet)
            command = arguments.emulator + [arguments.enroll_csv] + case[kind]["options"] + [kind, sheet, output]
            result = run(command, work)
            shown = f"enroll-csv {' '.join(case[kind]['options'] + [kind, sheet, output])}"
            if sheet in refused:
                prefix = f"enroll-csv: {sheet}: row {refused[sheet]}: ".encode()
                lines = result.stderr.splitlines()
                if result.returncode != 1 or len(lines) != 1 or not lines[0].startswith(prefix):
                    failures.append(f"{shown}: expected status 1 and one line {prefix.decode()}..., "
                                    f"got {result.returncode} {result.stderr!r}")
                if (work / output).exists():
                    failures.append(f"{shown} refused the sheet but wrote {output}")
                continue
            if result.returncode != 0:
                failures.append(f"{shown}: status {result.returncode}: {result.stderr!r}")
                continue
            got = (work / output).read_bytes() if (work / output).exists() else None
            if got is None or not same_file(got, expected[output], arguments.windows):
                failures += differences(f"{shown}: the written {output} and the expected one",
                                        got, expected[output])
        if refused or failures:
            return failures
        result = run(arguments.emulator + [arguments.enroll, "courses.txt", "enrollment.txt", "report.txt"], work)
        if result.returncode != 0:
            return failures + [f"enroll: status {result.returncode}: {result.stderr!r}"]
        decisions, report = expected["decisions.txt"], expected["report.txt"]
        if arguments.windows:
            decisions, report = decisions.replace(b"\n", b"\r\n"), report.replace(b"\n", b"\r\n")
        failures += differences("enroll's decisions and the expected ones", result.stdout, decisions)
        got = (work / "report.txt").read_bytes() if (work / "report.txt").exists() else None
        failures += differences("enroll's report and the expected one", got, report)
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("cases", type=Path, nargs="?")
    parser.add_argument("--exports", type=Path)
    parser.add_argument("--enroll-csv")
    parser.add_argument("--enroll")
    parser.add_argument("--emulator", action="append", default=[])
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("--no-converter")
    arguments = parser.parse_args()
    if arguments.no_converter:
        print(f"skipped: {arguments.no_converter}")
        return 77
    if bool(arguments.enroll_csv) != bool(arguments.enroll):
        parser.error("--enroll-csv and --enroll go together")
    # The programs run in a folder of each case's own.
    for program in ("enroll_csv", "enroll"):
        if getattr(arguments, program) and "/" in getattr(arguments, program):
            setattr(arguments, program, str(Path(getattr(arguments, program)).resolve()))
    names = sorted(p.name for p in arguments.cases.iterdir() if (p / "case.json").is_file())
    if sorted(names) != sorted(make_sheets.CASES):
        print(f"FAIL the cases in {arguments.cases} are {names}, make_sheets.py makes {sorted(make_sheets.CASES)}")
        return 1
    def check(name):
        case_dir = arguments.cases / name
        sheets_dir = arguments.exports / name if arguments.exports else case_dir
        failures = check_reading(name, case_dir, sheets_dir)
        if arguments.enroll_csv and not failures:
            failures = check_conversion(case_dir, sheets_dir, arguments)
        return failures

    # The cases are independent; under an emulator, whose start is slow, they run side by side.
    with ThreadPoolExecutor(max_workers=4 if arguments.emulator else 1) as pool:
        results = list(pool.map(check, names))
    failed = False
    for name, failures in zip(names, results):
        for failure in failures:
            print(f"FAIL {name}: {failure}")
        if not failures:
            print(f"ok {name}: {reference.case_of(arguments.cases / name)['export']}")
        failed = failed or bool(failures)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
