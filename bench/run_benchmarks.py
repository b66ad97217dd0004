#!/usr/bin/env python3
"""Times whole runs of enroll on generated workloads.

For each size: make_workload writes the files, then enroll runs several times
with standard output and the report going to files, under /usr/bin/time -v.
Prints the median wall time, requests per second and peak memory (maximum
resident set size).

  bench/run_benchmarks.py --enroll BUILD/enroll --make-workload BUILD/bench/make_workload
                          [--runs 5] [--large] [--size COURSESxREQUESTS ...]
"""

import argparse
import re
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

STANDARD_SIZES = ["50x300000", "2000x300000"]
LARGE_SIZE = "10000x1000000"


def parse_elapsed(text):
    match = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (?:(\d+):)?(\d+):([\d.]+)", text)
    hours, minutes, seconds = match.groups()
    return int(hours or 0) * 3600 + int(minutes) * 60 + float(seconds)


def parse_peak_kib(text):
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))


def measure(enroll, make_workload, size, runs, seed):
    courses, requests = (int(part) for part in size.split("x"))
    with tempfile.TemporaryDirectory(prefix="enroll-bench-") as work:
        work = Path(work)
        subprocess.run([str(make_workload), "--courses", str(courses), "--requests", str(requests),
                        "--seed", str(seed), str(work)], check=True)
        times, peaks = [], []
        for _ in range(runs):
            with open(work / "stdout.txt", "wb") as out:
                timed = subprocess.run(
                    ["/usr/bin/time", "-v", str(enroll), "courses.txt", "enrollment.txt", "report.txt"],
                    cwd=work, stdout=out, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True, check=True)
            times.append(parse_elapsed(timed.stderr))
            peaks.append(parse_peak_kib(timed.stderr))
        lines = sum(1 for _ in open(work / "stdout.txt", "rb"))
        if lines != requests:
            raise SystemExit(f"{size}: {lines} decision lines for {requests} requests")
    seconds = statistics.median(times)
    rate = requests / seconds if seconds > 0 else None
    return seconds, rate, statistics.median(peaks)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--enroll", required=True, type=Path)
    parser.add_argument("--make-workload", required=True, type=Path)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--large", action="store_true", help=f"also {LARGE_SIZE}")
    parser.add_argument("--size", action="append", help="COURSESxREQUESTS instead of the standard sizes")
    arguments = parser.parse_args()
    sizes = arguments.size or STANDARD_SIZES + ([LARGE_SIZE] if arguments.large else [])

    print(f"{'courses x requests':>20} {'seconds':>9} {'requests/s':>12} {'peak MiB':>9}   (median of {arguments.runs})")
    for size in sizes:
        seconds, rate, peak = measure(arguments.enroll.resolve(), arguments.make_workload.resolve(), size,
                                      arguments.runs, arguments.seed)
        shown_rate = f"{rate:12,.0f}" if rate is not None else f"{'-':>12}"
        print(f"{size:>20} {seconds:9.3f} {shown_rate} {peak / 1024:9.1f}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
