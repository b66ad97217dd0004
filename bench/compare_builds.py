#!/usr/bin/env python3
"""Compares whole runs of two enroll builds, the floor, and a hash-table awk script.

For each workload, make_workload writes the files; the programs are checked
to give the same decisions and report; then they run in turn, A, B, floor,
awk, A, B, floor, null, awk, ..., with the decisions going to a file. The
floor (bench/floor.cpp) reads A's decision lines with one read and writes
them one write(2) a line: what the writes alone cost. "null" is the same
floor writing to /dev/null: what a write costs when the system keeps
nothing. Each round gives the ratios A/B, A/floor, A/null and A/awk of wall
times; the median of the rounds is printed, with each program's median
seconds and peak memory (A's peak minus B's, in KiB).

  bench/compare_builds.py --enroll A --baseline B --make-workload MAKE_WORKLOAD
                          [--floor FLOOR] [--awk bench/hash_enroll.awk] [--rounds 9]
                          [--workload NAME ...] [--scale 1.0]

B is typically the same code built with -DENROLL_PLAIN_SCAN=ON (the plain
name comparison), or an earlier commit's build.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent

# name: (courses, requests, further make_workload options)
WORKLOADS = {
    "2000x8": (2000, 300000, []),
    "10000x8": (10000, 300000, []),
    "2000-term": (2000, 300000, ["--departments", "40"]),
    "50x8": (50, 300000, []),
    "20000x8": (20000, 300000, []),
    "50000x8": (50000, 300000, []),
    "load20000-random": (20000, 0, ["--order", "random"]),
    "load20000-descending": (20000, 0, ["--order", "descending"]),
    "load20000-sorted": (20000, 0, ["--order", "sorted"]),
    # Term-coded sections (2026FA-MATH0042-SECTION-00042): names that agree
    # in far more than their first 16 bytes.
    "term-load20000": (20000, 0, ["--departments", "20", "--sections", "1-10", "--section-word"]),
    "term-20000x30000": (20000, 30000, ["--departments", "20", "--sections", "1-10", "--section-word"]),
    "two-terms-10000x30000": (10000, 30000, ["--departments", "20", "--terms", "2", "--sections", "1-10",
                                             "--section-word"]),
    "term-sections-2000": (2000, 300000, ["--departments", "20", "--sections", "3-6"]),
}


def timed(command, cwd, stdout_path):
    """Runs command; returns wall seconds and peak memory in KiB."""
    with open(stdout_path, "wb") as out:
        start = time.perf_counter()
        process = subprocess.Popen(command, cwd=cwd, stdout=out, stdin=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise SystemExit(f"{command[0]} failed with status {process.returncode}")
    return elapsed, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--enroll", required=True, type=Path, help="A: the build measured")
    parser.add_argument("--baseline", required=True, type=Path, help="B: the build compared with")
    parser.add_argument("--make-workload", required=True, type=Path)
    parser.add_argument("--floor", type=Path, help="the floor program, bench/floor.cpp")
    parser.add_argument("--awk", type=Path, default=HERE / "hash_enroll.awk")
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--workload", action="append", choices=sorted(WORKLOADS))
    parser.add_argument("--scale", type=float, default=1.0, help="multiplies every size (0.01 for a smoke run)")
    arguments = parser.parse_args()

    print(f"{'workload':>22} {'A s':>8} {'B s':>8} {'awk s':>8} {'A/B':>6} {'A/floor':>7} {'A/null':>6} {'A/awk':>6} "
          f"{'A-B KiB':>8}   (median of {arguments.rounds} rounds)")
    for name in arguments.workload or list(WORKLOADS):
        courses, requests, extra = WORKLOADS[name]
        courses = max(1, int(courses * arguments.scale))
        requests = int(requests * arguments.scale)
        with tempfile.TemporaryDirectory(prefix="enroll-compare-") as work:
            work = Path(work)
            subprocess.run([str(arguments.make_workload), "--courses", str(courses), "--requests", str(requests)]
                           + extra + [str(work)], check=True)
            programs = {
                "A": [str(arguments.enroll.resolve()), "courses.txt", "enrollment.txt", "report-A.txt"],
                "B": [str(arguments.baseline.resolve()), "courses.txt", "enrollment.txt", "report-B.txt"],
                "awk": ["awk", "-v", "report=report-awk.txt", "-f", str(arguments.awk.resolve()), "courses.txt",
                        "enrollment.txt"],
            }
            # The floor writes what A writes: A's decisions, made once first.
            timed(programs["A"], work, work / "decisions-expected.txt")
            if arguments.floor:
                programs["floor"] = [str(arguments.floor.resolve()), "decisions-expected.txt"]
                programs["null"] = programs["floor"]
            results = {key: [] for key in programs}
            for _ in range(arguments.rounds):
                for key, command in programs.items():
                    decisions = Path(os.devnull) if key == "null" else work / f"decisions-{key}.txt"
                    results[key].append(timed(command, work, decisions))
            for key in ("B", "awk", "floor"):
                for kind in ("decisions", "report") if key != "floor" else ("decisions",):
                    if key in programs and (work / f"{kind}-A.txt").read_bytes() != (work / f"{kind}-{key}.txt").read_bytes():
                        raise SystemExit(f"{name}: the {kind} of A and {key} differ")
            seconds = {key: statistics.median(t for t, _ in runs) for key, runs in results.items()}
            a_over_b = statistics.median(a[0] / b[0] for a, b in zip(results["A"], results["B"]))
            a_over_awk = statistics.median(a[0] / w[0] for a, w in zip(results["A"], results["awk"]))
            a_over_floor, a_over_null = (
                statistics.median(a[0] / f[0] for a, f in zip(results["A"], results[key])) if key in results
                else float("nan") for key in ("floor", "null"))
            extra_kib = statistics.median(p for _, p in results["A"]) - statistics.median(p for _, p in results["B"])
            print(f"{name:>22} {seconds['A']:8.3f} {seconds['B']:8.3f} {seconds['awk']:8.3f} {a_over_b:6.2f} "
                  f"{a_over_floor:7.2f} {a_over_null:6.2f} {a_over_awk:6.2f} {extra_kib:8.0f}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
