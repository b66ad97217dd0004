#!/usr/bin/env python3
"""Checks the release packages as a user would use them.

  check_packages.py --deb enroll_V_amd64.deb     lintian reports no error and no
                    warning; unpacked, its enroll run on the bundled examples
                    gives the expected bytes, and man shows its page
  check_packages.py --tgz enroll-V-linux-x86_64.tar.gz   the same run
  check_packages.py --zip enroll-V-win64.zip --wine-prefix DIR
                    its enroll.exe, run under Wine, gives the expected CR LF
                    bytes and no pause prompt (its output is not a console)
  check_packages.py --source enroll-V.tar.gz --repository DIR
                    it holds exactly the tracked files of DIR's HEAD and,
                    unpacked in an empty folder, passes the package workflow
                    as a packager runs it: the .deb and the binary tarball
                    built there pass the checks above, and the source tarball
                    is skipped with a note

Options may be combined; every check named runs.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
EXAMPLE_CASE = ROOT / "tests" / "e2e" / "cases" / "bundled-examples"


def run_examples(command, env=None, windows=False):
    """Runs command on copies of the examples; returns a list of failures."""
    failures = []
    with tempfile.TemporaryDirectory(prefix="enroll-package-run-") as work:
        work = Path(work)
        for name in ("courses.txt", "enrollment.txt"):
            shutil.copyfile(ROOT / "examples" / name, work / name)
        result = subprocess.run(command + ["courses.txt", "enrollment.txt", "report.txt"], cwd=work,
                                capture_output=True, stdin=subprocess.DEVNULL, env=env, timeout=120)
        expected_stdout = (EXAMPLE_CASE / "stdout").read_bytes()
        expected_report = (EXAMPLE_CASE / "report").read_bytes()
        stdout = result.stdout
        if windows:
            expected_stdout = expected_stdout.replace(b"\n", b"\r\n")
            expected_report = expected_report.replace(b"\n", b"\r\n")
        if result.returncode != 0:
            failures.append(f"exit status {result.returncode}: {result.stderr!r}")
        if stdout != expected_stdout:
            failures.append(f"standard output differs: {result.stdout!r}")
        report = (work / "report.txt").read_bytes() if (work / "report.txt").exists() else None
        if report != expected_report:
            failures.append(f"report.txt differs: {report!r}")
    return failures


def check_deb(deb):
    failures = []
    lintian = subprocess.run(["lintian", "--no-tag-display-limit", str(deb)], capture_output=True, text=True)
    complaints = [line for line in lintian.stdout.splitlines() if re.match(r"[EW]: ", line)]
    if lintian.returncode not in (0, 1) or complaints:
        failures.append("lintian: " + ("\n".join(complaints) or lintian.stderr))
    with tempfile.TemporaryDirectory(prefix="enroll-deb-") as root:
        root = Path(root)
        subprocess.run(["dpkg-deb", "-x", str(deb), str(root)], check=True)
        failures += [f"unpacked .deb: {f}" for f in run_examples([str(root / "usr" / "bin" / "enroll")])]
        for needed in ("usr/share/doc/enroll/copyright", "usr/share/doc/enroll/changelog.gz",
                       "usr/share/man/man1/enroll.1.gz"):
            if not (root / needed).is_file():
                failures.append(f".deb holds no {needed}")
        page = root / "usr" / "share" / "man" / "man1" / "enroll.1.gz"
        if page.is_file() and shutil.which("man"):
            env = dict(os.environ, MANWIDTH="80")
            shown = subprocess.run(["man", "--warnings", "-l", str(page)], capture_output=True, env=env)
            if shown.returncode != 0 or shown.stderr or b"SYNOPSIS" not in shown.stdout:
                failures.append(f"man -l on the packaged page: {shown.stderr!r}")
    return failures


def check_tgz(tgz):
    with tempfile.TemporaryDirectory(prefix="enroll-tgz-") as root:
        with tarfile.open(tgz) as archive:
            archive.extractall(root)
        programs = list(Path(root).glob("*/bin/enroll"))
        if len(programs) != 1:
            return [f"{tgz.name} holds no single */bin/enroll"]
        failures = [f"unpacked .tar.gz: {f}" for f in run_examples([str(programs[0])])]
        for name in ("copyright", "README.md"):
            if not list(Path(root).glob(f"*/share/doc/enroll/{name}")):
                failures.append(f"{tgz.name} holds no share/doc/enroll/{name}")
        return failures


def check_zip(path, wine_prefix):
    with tempfile.TemporaryDirectory(prefix="enroll-zip-") as root:
        with zipfile.ZipFile(path) as archive:
            archive.extractall(root)
        found = {p.name: p for p in Path(root).rglob("*") if p.is_file()}
        failures = [f"{path.name} holds no {name}" for name in ("enroll.exe", "LICENSE", "README.md") if name not in found]
        if "enroll.exe" in found:
            env = dict(os.environ, WINEPREFIX=str(wine_prefix.resolve()), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                       DISPLAY="")
            failures += [f"enroll.exe under Wine: {f}" for f in run_examples(["wine", str(found["enroll.exe"])], env,
                                                                            windows=True)]
            subprocess.run(["wineserver", "--wait"], env=env)
        return failures


def check_source(tarball, repository):
    listed = subprocess.run(["git", "-C", str(repository), "ls-files", "-z"], capture_output=True, check=True).stdout
    tracked = [os.fsdecode(name) for name in listed.split(b"\0") if name]
    with tarfile.open(tarball) as archive:
        names = [m.name.split("/", 1)[1] for m in archive.getmembers() if not m.isdir() and "/" in m.name]
        with tempfile.TemporaryDirectory(prefix="enroll-source-") as root:
            archive.extractall(root)
            folders = list(Path(root).iterdir())
            if sorted(names) != sorted(tracked):
                extra = sorted(set(names) - set(tracked))
                missing = sorted(set(tracked) - set(names))
                return [f"the source tarball differs from the tracked files: extra {extra}, missing {missing}"]
            # Not from the repository's environment: a packager has no .git.
            env = {k: v for k, v in os.environ.items() if not k.startswith("GIT_")}
            built = subprocess.run(["cmake", "--workflow", "--preset", "package"], cwd=folders[0],
                                   capture_output=True, text=True, env=env)
            if built.returncode != 0:
                return ["the unpacked source does not pass the package workflow:\n" + built.stdout[-4000:] + built.stderr]
            failures = []
            if "Skipped the source tarball" not in built.stdout:
                failures.append("the package workflow in the unpacked source says nothing of the source tarball")
            packages = folders[0] / "build" / "package"
            debs = sorted(packages.glob("enroll_*.deb"))
            tgzs = list(packages.glob("enroll-*-linux-*.tar.gz"))
            if not debs or not tgzs:
                return failures + [f"the unpacked source built no .deb or binary tarball: {sorted(p.name for p in packages.glob('*'))}"]
            failures += [f"built from the source tarball: {f}" for f in check_deb(debs[0]) + check_tgz(tgzs[0])]
            if list(packages.glob(f"{tarball.name}")):
                failures.append("the unpacked source made a source tarball")
            return failures
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--deb", type=Path)
    parser.add_argument("--tgz", type=Path)
    parser.add_argument("--zip", type=Path)
    parser.add_argument("--wine-prefix", type=Path)
    parser.add_argument("--source", type=Path)
    parser.add_argument("--repository", type=Path, default=ROOT)
    arguments = parser.parse_args()
    failures = []
    if arguments.deb:
        failures += check_deb(arguments.deb)
    if arguments.tgz:
        failures += check_tgz(arguments.tgz)
    if arguments.zip:
        failures += check_zip(arguments.zip, arguments.wine_prefix or Path(tempfile.mkdtemp(prefix="enroll-wine-")))
    if arguments.source:
        failures += check_source(arguments.source, arguments.repository)
    for failure in failures:
        print("FAIL", failure)
    if not failures:
        print("packages checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
