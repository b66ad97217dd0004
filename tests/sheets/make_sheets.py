#!/usr/bin/env python3
"""Writes the registrar's sheets and has LibreOffice Calc export them as CSV.

  make_sheets.py OUT_DIR [--soffice PATH]

Each case is a course sheet and a request sheet, written here as flat ODF
spreadsheets (.fods) and exported headless (`soffice --headless
--convert-to csv:...`) with one set of CSV filter options: the separator, the
quoting (every text cell, or only where needed), the encoding. OUT_DIR/CASE
then holds courses.csv, requests.csv and case.json, which says how the case
was exported and how enroll-csv is to be run on it. The committed cases in
tests/sheets/cases were made by this script; the CI leg makes them again and
checks that they still convert to the same files (check_sheets.py
--exports).

LibreOffice 7.4 writes neither a UTF-8 byte order mark nor CR LF line ends:
where a case wants them, the mark is put first and the line ends outside
quoted cells are rewritten after the export, as a Windows program's save
would leave them. (7.6 and later write the mark themselves when asked, the
14th filter option; it is asked for, and never put twice.)
"""

import argparse
import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path
from xml.sax.saxutils import escape

# A cell is a string (a text cell, as typed with a leading apostrophe when it
# looks like a number), an int (a number cell), None (empty), or BLANK_FORMULA:
# a formula that gives the empty text, as a sheet copied down past its data
# holds, which makes LibreOffice export its row as a row of empty cells.
BLANK_FORMULA = object()

COURSES_WIDE = [
    ["Course", "Title", "Capacity", "Room", "Notes"],
    ["MATH-101-01", "Calculus I", 2, "B-12", None],
    ["ÉCON-321-09", "Économie de l'entreprise, niveau 3", "3", 'Aula "Magna"', "Mon, Wed\nroom may change"],
    ["CS-101-01", 'Programming, "the basics"', 2, "Lab 3", None],
    [None, None, None, None, None],
    ["HIST-210-01", "L’histoire d’Œdipe", 1, None, "'Quoted' note, with a comma"],
    ["ART-200-01", "Drawing; studio", 0, None, 'Closed: see "notice"'],
    ["MUS-110-Ü", "Musik für Anfänger", 4, "Saal 2", None],
    ["JPN-101-01", "日本語入門", 2, None, None],
    ["007", "Numbers as text", "5", "0042", None],
    [BLANK_FORMULA, None, None, None, None],
    [BLANK_FORMULA, None, None, None, None],
]

REQUESTS_WIDE = [
    ["ID", "Student", "E-mail", "Course", "Comment"],
    ["00417", "St. John, Chloé", "chloe.stjohn@example.edu", "ÉCON-321-09", None],
    ["00418", 'Robert "Bob" Smith', "bob@example.edu", "CS-101-01", 'Asked twice,\n"urgent"'],
    ["00419", "O'Brien, Seán", "sean@example.edu", "ÉCON-321-09", None],
    ["00420", "D’Angelo, Zoë", "zoe@example.edu", "MATH-101-01", None],
    [None, None, None, None, None],
    ["00421", "Łukasz Żółć", "lukasz@example.edu", "CS-101-01", None],
    ["00422", "Müller; Jürgen", "juergen@example.edu", "CS-101-01", "semicolon in the name"],
    ["00423", "Ada Lovelace", "ada@example.edu", "PHYS-150-01", "no such course"],
    ["00424", "李娜", "li.na@example.edu", "JPN-101-01", None],
    ["00425", "François Lefèvre-Dupont", "francois@example.edu", "ART-200-01", None],
    ["00426", "  Alan Turing ", "alan@example.edu", " MATH-101-01", "blanks around the cells"],
    ["00427", "Ngozi Okonjo-Iweala", "ngozi@example.edu", "ÉCON-321-09", None],
    ["00428", "Grace 'Amazing' Hopper", "grace@example.edu", "ÉCON-321-09", None],
    ["00429", "James Bond", "007@example.edu", "007", None],
    ["00430", "Ada Lovelace", "ada@example.edu", "MUS-110-Ü", None],
    [BLANK_FORMULA, None, None, None, None],
    [BLANK_FORMULA, None, None, None, None],
    [BLANK_FORMULA, None, None, None, None],
]

COURSES_NARROW = [
    ["Course", "Capacity"],
    ["MATH-101-01", 1],
    ["ÉCON-321-09", "2"],
    ["CS-101-01", 2],
    ["ART-200-01", 0],
    [BLANK_FORMULA, None],
    [BLANK_FORMULA, None],
]

REQUESTS_NARROW = [
    ["Course", "Student"],
    ["CS-101-01", "Ada Lovelace"],
    ["ÉCON-321-09", "St. John, Chloé"],
    ["MATH-101-01", 'Robert "Bob" Smith'],
    ["CS-101-01", "O'Brien; Seán"],
    ["MATH-101-01", "Zoë D’Angelo"],
    ["CS-101-01", "Alan Turing"],
    ["ÉCON-321-09", "Grace Hopper"],
    ["ART-200-01", "Edsger W. Dijkstra"],
    ["ÉCON-321-09", "Katherine Johnson"],
    [BLANK_FORMULA, None],
]


def without_header(rows):
    return rows[1:]


def with_row(rows, index, row):
    """rows with row put in place of the one at index."""
    return rows[:index] + [row] + rows[index + 1:]


def fits_windows_1252(row):
    return all(not isinstance(cell, str) or _encodes(cell, "cp1252") for cell in row)


def _encodes(text, codec):
    try:
        text.encode(codec)
        return True
    except UnicodeEncodeError:
        return False


# How a case is exported: LibreOffice's CSV filter options, then what is done
# to the bytes after it, and how enroll-csv is told to read it.
#   separator, quote_all: the 1st and 7th filter options
#   encoding: the Python codec the export is in; "utf-16" is LibreOffice's
#             "Unicode" (UTF-16, little-endian here, with its mark)
#   mark: a UTF-8 byte order mark first
#   line_end: "\n" as LibreOffice writes on this system, or "\r\n" or "\r"
#   header: whether the sheets have a header row
#   columns: the titles of the two columns to take, or None for a sheet of two
#   refused: (sheet, row) for a case that enroll-csv must refuse, the row
#            numbered as the spreadsheet shows it
CASES = {
    "comma-quoted-where-needed-utf-8": dict(
        export="comma-separated, quoted only where needed, UTF-8 without a mark, LF",
        sheets=(COURSES_WIDE, REQUESTS_WIDE), separator=",", quote_all=False, encoding="utf-8",
        columns=(("Course", "Capacity"), ("Course", "Student"))),
    "comma-all-quoted-utf-8-mark-crlf": dict(
        export="comma-separated, every text cell quoted, UTF-8 with a mark, CR LF (a Windows \"CSV UTF-8\" save)",
        sheets=(COURSES_WIDE, REQUESTS_WIDE), separator=",", quote_all=True, encoding="utf-8", mark=True,
        line_end="\r\n", columns=(("Course", "Capacity"), ("Course", "Student"))),
    "semicolon-quoted-where-needed-windows-1252-crlf": dict(
        export="semicolon-separated, quoted only where needed, windows-1252, CR LF (a French or German locale's save)",
        sheets=tuple([r for r in s if fits_windows_1252(r)] for s in (COURSES_WIDE, REQUESTS_WIDE)),
        separator=";", quote_all=False, encoding="cp1252", line_end="\r\n",
        columns=(("Course", "Capacity"), ("Course", "Student"))),
    "semicolon-all-quoted-utf-8": dict(
        export="semicolon-separated, every text cell quoted, UTF-8 without a mark, LF",
        sheets=(COURSES_NARROW, REQUESTS_NARROW), separator=";", quote_all=True, encoding="utf-8"),
    "tab-unicode-text-utf-16": dict(
        export="tab-separated, quoted only where needed, UTF-16 little-endian with its mark (\"Unicode\"), LF",
        sheets=(COURSES_WIDE, REQUESTS_WIDE), separator="\t", quote_all=False, encoding="utf-16",
        columns=(("Course", "Capacity"), ("Course", "Student"))),
    "comma-all-quoted-utf-8-classic-mac": dict(
        export="comma-separated, every text cell quoted, UTF-8 without a mark, CR line ends (classic Mac)",
        sheets=(COURSES_NARROW, REQUESTS_NARROW), separator=",", quote_all=True, encoding="utf-8", line_end="\r"),
    "comma-no-header-row": dict(
        export="comma-separated, quoted only where needed, UTF-8 without a mark, LF, sheets without a header row",
        sheets=(without_header(COURSES_NARROW), without_header(REQUESTS_NARROW)), separator=",", quote_all=False,
        encoding="utf-8", header=False),
    "refused-empty-student-cell": dict(
        export="comma-separated, quoted only where needed, UTF-8 without a mark, LF; one student cell empty",
        sheets=(COURSES_NARROW, with_row(REQUESTS_NARROW, 4, ["CS-101-01", None])), separator=",",
        quote_all=False, encoding="utf-8", refused=("requests", 5)),
    "refused-line-break-in-a-student-cell": dict(
        export="comma-separated, every text cell quoted, UTF-8 with a mark, CR LF; a student cell of two lines "
               "below a comment of two lines",
        sheets=(COURSES_WIDE, with_row(REQUESTS_WIDE, 6, ["00421", "Łukasz\nŻółć", None, "CS-101-01", None])),
        separator=",", quote_all=True, encoding="utf-8", mark=True, line_end="\r\n",
        columns=(("Course", "Capacity"), ("Course", "Student")), refused=("requests", 7)),
    "refused-course-name-with-a-blank": dict(
        export="semicolon-separated, quoted only where needed, UTF-8 without a mark, LF; a course name of two words",
        sheets=(with_row(COURSES_NARROW, 3, ["CS 101-01", 2]), REQUESTS_NARROW), separator=";", quote_all=False,
        encoding="utf-8", refused=("courses", 4)),
}

LIBREOFFICE_ENCODINGS = {"utf-8": 76, "utf-16": 65535, "cp1252": 1}
CONVERTER_ENCODINGS = {"cp1252": "windows-1252"}


def converter_options(case, sheet):
    """The options enroll-csv needs for one sheet of a case (sheet 0 courses, 1 requests)."""
    options = []
    if not case.get("header", True):
        options.append("--no-header")
    if case.get("columns"):
        options.append("--columns=" + ",".join(case["columns"][sheet]))
    if case["encoding"] in CONVERTER_ENCODINGS:
        options.append("--encoding=" + CONVERTER_ENCODINGS[case["encoding"]])
    return options


def describe(case):
    """case.json: what the reference reading and the checks need to know of a case."""
    described = {
        "export": case["export"],
        "encoding": case["encoding"],
        "separator": case["separator"],
        "header": case.get("header", True),
        "courses": {"sheet": "courses.csv", "options": converter_options(case, 0)},
        "requests": {"sheet": "requests.csv", "options": converter_options(case, 1)},
    }
    if case.get("columns"):
        described["courses"]["columns"] = list(case["columns"][0])
        described["requests"]["columns"] = list(case["columns"][1])
    if case.get("refused"):
        sheet, row = case["refused"]
        described[sheet]["refused_at_row"] = row
    return described


def paragraph(text):
    """One line of a text cell as ODF's text:p, with its blanks kept."""
    out = []
    i = 0
    while i < len(text):
        if text[i] == " ":
            j = i
            while j < len(text) and text[j] == " ":
                j += 1
            # ODF collapses blanks: a lone inner blank stays, any other run is spelled out.
            if j - i == 1 and 0 < i and j < len(text):
                out.append(" ")
            else:
                out.append(f'<text:s text:c="{j - i}"/>')
            i = j
        else:
            out.append(escape(text[i]))
            i += 1
    return "<text:p>" + "".join(out) + "</text:p>"


def cell(value):
    if value is None:
        return "<table:table-cell/>"
    if value is BLANK_FORMULA:
        return ('<table:table-cell table:formula="of:=&quot;&quot;" office:value-type="string" '
                'office:string-value=""><text:p/></table:table-cell>')
    if isinstance(value, int):
        return (f'<table:table-cell office:value-type="float" office:value="{value}">'
                f'<text:p>{value}</text:p></table:table-cell>')
    return ('<table:table-cell office:value-type="string">'
            + "".join(paragraph(line) for line in value.split("\n")) + "</table:table-cell>")


def flat_ods(name, rows):
    body = "\n".join("<table:table-row>" + "".join(cell(c) for c in row) + "</table:table-row>" for row in rows)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="{escape(name)}">
{body}
</table:table></office:spreadsheet></office:body></office:document>
"""


def filter_options(case):
    """The CSV export filter's options: separator, quote, encoding, first line, column formats,
    language, quote every text cell, detect special numbers, save as shown, formulas, trim, sheet,
    evaluate formulas, include a byte order mark."""
    tokens = [str(ord(case["separator"])), "34", str(LIBREOFFICE_ENCODINGS[case["encoding"]]), "1", "", "0",
              "true" if case.get("quote_all") else "false", "true", "true", "false", "false", "0", "false",
              "true" if case.get("mark") else "false"]
    return "csv:Text - txt - csv (StarCalc):" + ",".join(tokens)


def with_line_ends(data, line_end, encoding):
    """The export with its line ends outside quoted cells made line_end; a line break inside a
    cell stays as LibreOffice wrote it."""
    if line_end == "\n":
        return data
    text = data.decode(encoding)
    out = []
    quoted = False
    for ch in text:
        if ch == '"':
            quoted = not quoted
        if ch == "\n" and not quoted:
            out.append(line_end)
        else:
            out.append(ch)
    return "".join(out).encode(encoding)


def export_case(soffice, profile, name, case, out):
    folder = out / name
    folder.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="enroll-sheets-") as work:
        work = Path(work)
        sources = []
        for stem, rows in zip(("courses", "requests"), case["sheets"]):
            source = work / f"{stem}.fods"
            source.write_text(flat_ods(stem, rows), encoding="utf-8")
            sources.append(str(source))
        subprocess.run([soffice, f"-env:UserInstallation={profile.as_uri()}", "--headless", "--norestore",
                        "--convert-to", filter_options(case), "--outdir", str(work)] + sources,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        for stem in ("courses", "requests"):
            data = (work / f"{stem}.csv").read_bytes()
            if case.get("mark") and not data.startswith(b"\xef\xbb\xbf"):
                data = b"\xef\xbb\xbf" + data
            if case["encoding"] == "utf-16":
                mark, data = data[:2], data[2:]
                if mark != b"\xff\xfe":
                    raise SystemExit(f"{name}/{stem}: LibreOffice's UTF-16 export begins {mark!r}, not FF FE")
                data = mark + with_line_ends(data, case.get("line_end", "\n"), "utf-16-le")
            else:
                data = with_line_ends(data, case.get("line_end", "\n"), case["encoding"])
            (folder / f"{stem}.csv").write_bytes(data)
    (folder / "case.json").write_text(json.dumps(describe(case), indent=2, ensure_ascii=False) + "\n",
                                      encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out", type=Path)
    parser.add_argument("--soffice", default=shutil.which("soffice") or "soffice")
    parser.add_argument("--only", action="append", help="make only this case (may be repeated)")
    arguments = parser.parse_args()
    if not shutil.which(arguments.soffice):
        print(f"no {arguments.soffice}: install libreoffice-calc-nogui", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory(prefix="enroll-sheets-profile-") as profile:
        for name, case in CASES.items():
            if arguments.only and name not in arguments.only:
                continue
            export_case(arguments.soffice, Path(profile), name, case, arguments.out)
            print(f"made {arguments.out / name}: {case['export']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
