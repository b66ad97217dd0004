#!/usr/bin/env python3
"""The reference reading of a sheet case: what enroll-csv must write and enroll must decide.

  reference.py CASE_DIR...        writes CASE_DIR/expected/ from the case's sheets

A reading of its own, with Python's codecs and csv module, and the decisions
worked out here from their rules, not from the tools': the sheet is decoded
in the encoding its case.json names (a UTF-8 mark, a UTF-16 one, skipped),
split into rows as RFC 4180 says, the two columns taken by their titles (or
the first two), blanks around a cell trimmed, rows with nothing in them
skipped. A course name must be one word and a capacity a whole number that
fits in 32 bits; a course or a student cell must not be empty or hold a line
break. The first row that breaks one of these is the one enroll-csv must
refuse, numbered as the spreadsheet numbers its rows.

Then, as enroll decides: the catalogue in byte order of the names (a name
listed twice in file order), each request in file order accepted while the
first course of its name has a seat left, refused otherwise; one line per
request, and the report's line per course.

expected/ holds courses.txt and enrollment.txt (what enroll-csv writes),
decisions.txt and report.txt (enroll's standard output and report), and,
for a case that must be refused, refused: the sheet and the row.
"""

import codecs
import csv
import io
import json
import re
import sys
from pathlib import Path

BLANKS = " \t"
# What ends a token for enroll, and what a line break in a cell is.
WHITESPACE = set(" \t\n\v\f\r")
LINE_BREAKS = set("\n\r")
WHOLE_NUMBER = re.compile(r"[+-]?[0-9]+")


class Refused(Exception):
    def __init__(self, sheet, row, reason):
        super().__init__(f"{sheet}: row {row}: {reason}")
        self.sheet = sheet
        self.row = row


def decode(data, encoding):
    if encoding == "utf-8":
        return data.decode("utf-8-sig")
    if encoding == "utf-16":
        if data[:2] not in (codecs.BOM_UTF16_LE, codecs.BOM_UTF16_BE):
            raise ValueError("a UTF-16 sheet without its mark")
        return data.decode("utf-16")
    return data.decode(encoding)


def rows_of(path, encoding, separator):
    """The sheet's rows, each a list of cells, numbered from 1 as the spreadsheet numbers them."""
    text = decode(path.read_bytes(), encoding)
    reader = csv.reader(io.StringIO(text, newline=""), delimiter=separator, quotechar='"', doublequote=True,
                        strict=True)
    return list(enumerate(reader, start=1))


def pairs_of(sheet, rows, described, case, kind):
    """The (first, second) cells of the chosen columns of a sheet's numbered rows, for every row
    that is not blank. Raises Refused for a row that has a cell missing."""
    rows = list(rows)
    first, second = 0, 1
    if case["header"]:
        _, titles = rows.pop(0)
        titles = [title.strip(BLANKS) for title in titles]
        if described.get("columns"):
            first, second = (titles.index(title) for title in described["columns"])
    pairs = []
    for number, row in rows:
        cells = [c.strip(BLANKS) for c in row]
        if not any(cells):
            continue
        course = cells[first] if first < len(cells) else ""
        value = cells[second] if second < len(cells) else ""
        what = "capacity" if kind == "courses" else "student"
        if not course:
            raise Refused(sheet, number, "the course cell is empty")
        if not value:
            raise Refused(sheet, number, f"the {what} cell is empty")
        if WHITESPACE & set(course):
            raise Refused(sheet, number, f"course {course!r} is not one word")
        pairs.append((number, course, value))
    return pairs


def catalogue_of(sheet, rows, described, case):
    courses = []
    for number, name, capacity in pairs_of(sheet, rows, described, case, "courses"):
        if not WHOLE_NUMBER.fullmatch(capacity) or not -2**31 <= int(capacity) < 2**31:
            raise Refused(sheet, number, f"capacity {capacity!r} is not a whole number of 32 bits")
        courses.append((name, int(capacity)))
    return courses


def requests_of(sheet, rows, described, case):
    requests = []
    for number, course, student in pairs_of(sheet, rows, described, case, "requests"):
        if LINE_BREAKS & set(student):
            raise Refused(sheet, number, "the student cell holds a line break")
        requests.append((course, student))
    return requests


def decide(courses, requests):
    """enroll's standard output and report for the catalogue and the requests."""
    table = sorted(courses, key=lambda course: course[0].encode("utf-8"))
    enrolled = [0] * len(table)
    first_of = {}
    for index, (name, _) in enumerate(table):
        first_of.setdefault(name, index)
    decisions = []
    for course, student in requests:
        index = first_of.get(course)
        if index is not None and enrolled[index] < table[index][1]:
            enrolled[index] += 1
            decisions.append(f"{student} has enrolled in {course}\n")
        else:
            decisions.append(f"{student} cannot be enrolled in {course}\n")
    report = "".join(f'"{name}",{count}\n' for (name, _), count in zip(table, enrolled))
    return "".join(decisions), report


def case_of(case_dir):
    return json.loads((Path(case_dir) / "case.json").read_text(encoding="utf-8"))


def expected_of(case_dir, sheets_dir=None):
    """The expected files of a case, name to bytes, from the exports in sheets_dir (the case's own by default)."""
    case = case_of(case_dir)
    sheets_dir = Path(sheets_dir or case_dir)
    rows = {kind: rows_of(sheets_dir / case[kind]["sheet"], case["encoding"], case["separator"])
            for kind in ("courses", "requests")}
    return expected_from_rows(case, rows["courses"], rows["requests"])


def expected_from_rows(case, course_rows, request_rows):
    """The expected files of a case, name to bytes, from the numbered rows of its two sheets."""
    files = {}
    refusals = []
    courses = requests = None
    try:
        courses = catalogue_of(case["courses"]["sheet"], course_rows, case["courses"], case)
        files["courses.txt"] = f"{len(courses)}\n" + "".join(f"{name} {capacity}\n" for name, capacity in courses)
    except Refused as refusal:
        refusals.append(refusal)
    try:
        requests = requests_of(case["requests"]["sheet"], request_rows, case["requests"], case)
        files["enrollment.txt"] = "".join(f"{course} {student}\n" for course, student in requests)
    except Refused as refusal:
        refusals.append(refusal)
    if refusals:
        files["refused"] = "".join(f"{refusal.sheet} row {refusal.row}\n" for refusal in refusals)
    else:
        files["decisions.txt"], files["report.txt"] = decide(courses, requests)
    return {name: text.encode("utf-8") for name, text in files.items()}


def main():
    for case_dir in map(Path, sys.argv[1:]):
        expected = case_dir / "expected"
        expected.mkdir(exist_ok=True)
        for old in expected.iterdir():
            old.unlink()
        for name, data in expected_of(case_dir).items():
            (expected / name).write_bytes(data)
        print(f"wrote {expected}: {', '.join(sorted(p.name for p in expected.iterdir()))}")


if __name__ == "__main__":
    main()
