#!/usr/bin/env python3
"""Times enroll-csv converting a sheet of requests against enroll deciding them.

make_workload writes a catalogue and its requests; the requests become a
sheet as a spreadsheet saves it ("CSV UTF-8": a header row, CR LF, a third
of the names holding a comma and so quoted). Then, in turn, enroll-csv
converts the sheet and enroll decides what it wrote, each under
/usr/bin/time -v; the ratio of their wall times is taken pair by pair and
its median printed, with each one's median time and peak memory. With
--memory-sizes the converter's peak memory is printed at each size, for
requests and for courses, to show that it does not grow with the sheet.

  bench/sheet_bench.py --enroll BUILD/enroll --enroll-csv BUILD/enroll-csv
                       --make-workload BUILD/bench/make_workload
                       [--requests 100000] [--courses 2000] [--pairs 9]
                       [--memory-sizes 100000,1000000]
"""

import argparse
import csv
import re
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path


def timed(command, cwd):
    """Wall seconds and peak KiB of one run, its output thrown away."""
    run = subprocess.run(["/usr/bin/time", "-v"] + command, cwd=cwd, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True)
    if run.returncode != 0:
        raise SystemExit(f"{command[0]} failed: {run.stderr}")
    match = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (?:(\d+):)?(\d+):([\d.]+)", run.stderr)
    hours, minutes, seconds = match.groups()
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr).group(1))
    return int(hours or 0) * 3600 + int(minutes) * 60 + float(seconds), peak


def make_sheets(make_workload, work, courses, requests):
    subprocess.run([str(make_workload), "--courses", str(courses), "--requests", str(requests), "--seed", "7",
                    str(work)], check=True, stdout=subprocess.DEVNULL)
    # The requests as the sheet holds them, and as enroll-csv must write them.
    with open(work / "enrollment.txt", encoding="utf-8") as lines, \
            open(work / "requests.csv", "w", encoding="utf-8", newline="") as sheet, \
            open(work / "expected.txt", "w", encoding="utf-8", newline="") as expected:
        writer = csv.writer(sheet, lineterminator="\r\n")
        writer.writerow(["Course", "Student"])
        for number, line in enumerate(lines):
            course, _, student = line.rstrip("\n").partition(" ")
            if number % 3 == 0:
                student = student.replace(" ", ", ", 1)
            writer.writerow([course, student])
            expected.write(f"{course} {student}\n")
    with open(work / "courses.txt", encoding="utf-8") as lines, \
            open(work / "courses.csv", "w", encoding="utf-8", newline="") as sheet:
        writer = csv.writer(sheet, lineterminator="\r\n")
        writer.writerow(["Course", "Capacity"])
        words = lines.read().split()[1:]
        for name, capacity in zip(words[0::2], words[1::2]):
            writer.writerow([name, capacity])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--enroll", required=True, type=Path)
    parser.add_argument("--enroll-csv", required=True, type=Path)
    parser.add_argument("--make-workload", required=True, type=Path)
    parser.add_argument("--requests", type=int, default=100000)
    parser.add_argument("--courses", type=int, default=2000)
    parser.add_argument("--pairs", type=int, default=9)
    parser.add_argument("--memory-sizes", default="")
    arguments = parser.parse_args()
    enroll, converter = str(arguments.enroll.resolve()), str(arguments.enroll_csv.resolve())

    with tempfile.TemporaryDirectory(prefix="enroll-sheet-bench-") as work:
        work = Path(work)
        make_sheets(arguments.make_workload, work, arguments.courses, arguments.requests)
        ratios, converted, decided = [], [], []
        for _ in range(arguments.pairs):
            a = timed([converter, "requests", "requests.csv", "converted.txt"], work)
            b = timed([enroll, "courses.txt", "converted.txt", "report.txt"], work)
            converted.append(a)
            decided.append(b)
            ratios.append(a[0] / b[0] if b[0] > 0 else 1.0)
        if (work / "converted.txt").read_bytes() != (work / "expected.txt").read_bytes():
            raise SystemExit("the converted requests are not the workload's")
        print(f"{arguments.requests} requests: enroll-csv {statistics.median(t for t, _ in converted):.3f} s "
              f"({statistics.median(p for _, p in converted)} KiB), enroll {statistics.median(t for t, _ in decided):.3f} s "
              f"({statistics.median(p for _, p in decided)} KiB), ratio (median of {arguments.pairs} pairs) "
              f"{statistics.median(ratios):.2f}")

    for size in filter(None, arguments.memory_sizes.split(",")):
        with tempfile.TemporaryDirectory(prefix="enroll-sheet-bench-") as work:
            work = Path(work)
            make_sheets(arguments.make_workload, work, int(size), int(size))
            _, requests_peak = timed([converter, "requests", "requests.csv", "converted.txt"], work)
            _, courses_peak = timed([converter, "courses", "courses.csv", "converted-courses.txt"], work)
            if (work / "converted-courses.txt").read_bytes() != (work / "courses.txt").read_bytes():
                raise SystemExit("the converted courses are not the workload's")
            print(f"{size} rows: peak {requests_peak} KiB converting requests, {courses_peak} KiB converting courses")
    return 0


if __name__ == "__main__":
    sys.exit(main())
