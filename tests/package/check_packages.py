#!/usr/bin/env python3
"""Checks the release packages as a user would use them.

  check_packages.py --deb enroll_V_amd64.deb     lintian reports no error and no
                    warning; unpacked, it holds enroll, enroll-csv and the
                    examples (share/doc/enroll/examples); the Quick start's
                    runs on its examples (enroll on the two files; enroll-csv
                    on the two sheets, then enroll on what it wrote) give the
                    expected bytes, and man shows both pages
  check_packages.py --tgz enroll-V-linux-x86_64.tar.gz   the same runs
  check_packages.py --zip enroll-V-win64.zip --wine-prefix DIR
                    it holds enroll.exe, enroll-csv.exe and examples\; the same
                    runs, under Wine, give the expected CR LF bytes and no
                    pause prompt (their output is not a console)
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

sys.dont_write_bytecode = True
ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(Path(__file__).resolve().parent))
from quick_start import run_quick_start  # noqa: E402

MAN_PAGES = ("enroll.1.gz", "enroll-csv.1.gz")


def check_pages(folder, where):
    """man shows each page of folder without a warning."""
    failures = []
    for name in MAN_PAGES:
        page = folder / name
        if not page.is_file():
            failures.append(f"{where} holds no {name}")
        elif shutil.which("man"):
            env = dict(os.environ, MANWIDTH="80")
            shown = subprocess.run(["man", "--warnings", "-l", str(page)], capture_output=True, env=env)
            if shown.returncode != 0 or shown.stderr or b"SYNOPSIS" not in shown.stdout:
                failures.append(f"man -l on the packaged {name}: {shown.stderr!r}")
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
        for needed in ("usr/bin/enroll", "usr/bin/enroll-csv", "usr/share/doc/enroll/copyright",
                       "usr/share/doc/enroll/changelog.gz"):
            if not (root / needed).is_file():
                failures.append(f".deb holds no {needed}")
        if not failures:
            failures += [f"unpacked .deb: {f}" for f in run_quick_start(
                root / "usr" / "share" / "doc" / "enroll" / "examples", [str(root / "usr" / "bin" / "enroll")],
                [str(root / "usr" / "bin" / "enroll-csv")])]
        failures += check_pages(root / "usr" / "share" / "man" / "man1", ".deb's usr/share/man/man1")
    return failures


def check_tgz(tgz):
    with tempfile.TemporaryDirectory(prefix="enroll-tgz-") as root:
        with tarfile.open(tgz) as archive:
            archive.extractall(root)
        tops = list(Path(root).iterdir())
        bin_folder = tops[0] / "bin" if len(tops) == 1 else None
        if not bin_folder or not (bin_folder / "enroll").is_file() or not (bin_folder / "enroll-csv").is_file():
            return [f"{tgz.name} holds no single folder with bin/enroll and bin/enroll-csv"]
        top = tops[0]
        failures = [f"unpacked .tar.gz: {f}" for f in run_quick_start(
            top / "share" / "doc" / "enroll" / "examples", [str(bin_folder / "enroll")], [str(bin_folder / "enroll-csv")])]
        for name in ("copyright", "README.md"):
            if not (top / "share" / "doc" / "enroll" / name).is_file():
                failures.append(f"{tgz.name} holds no share/doc/enroll/{name}")
        return failures + check_pages(top / "share" / "man" / "man1", f"{tgz.name}'s share/man/man1")


def check_zip(path, wine_prefix):
    with tempfile.TemporaryDirectory(prefix="enroll-zip-") as root:
        with zipfile.ZipFile(path) as archive:
            archive.extractall(root)
        tops = list(Path(root).iterdir())
        if len(tops) != 1:
            return [f"{path.name} holds no single folder"]
        top = tops[0]
        failures = [f"{path.name} holds no {name}" for name in ("enroll.exe", "enroll-csv.exe", "LICENSE", "README.md")
                    if not (top / name).is_file()]
        if not failures:
            env = dict(os.environ, WINEPREFIX=str(wine_prefix.resolve()), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                       DISPLAY="")
            failures += [f"under Wine: {f}" for f in run_quick_start(
                top / "examples", ["wine", str(top / "enroll.exe")], ["wine", str(top / "enroll-csv.exe")], env,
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
