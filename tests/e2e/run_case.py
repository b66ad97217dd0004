#!/usr/bin/env python3
"""Runs the built enroll on one end-to-end case and compares what it did.

A case is a folder:
  program    the program the case runs: enroll (the default) or enroll-csv,
             the converter, given with --enroll-csv
  in/        copied into a fresh working folder, in which enroll runs
  args       the arguments, one per line, UTF-8 (default: courses.txt enrollment.txt report.txt)
  argv0      the program name it sees (default: its name)
  stdout     expected standard output bytes (default: empty)
  stderr     expected standard error bytes (default: empty); a run that succeeds
             may have warning lines there, which are compared like any other
  report     expected bytes of report.txt (or the report= file) afterwards; without
             it, that file must not exist, or must be unchanged when in/ holds one
  status     expected exit status (default: 0)
  stderr.windows  expected standard error on Windows, where it differs
  options    key=value lines:
               stdout=closed|broken-pipe|full   standard output is unusable
               stderr=closed                    standard error is closed at the start
               stdout=>FILE, stdout=>>FILE, stdout=<>FILE
                                                standard output is FILE of the working
                                                folder, opened as the shell's >, >> or
                                                1<> (not emptied) does;
                                                its bytes are compared like any file's
               memory-limit=BYTES               address-space limit for the run
               platform=posix|windows           the case needs such a system
               needs=PATH                       the case needs PATH (a device) to exist
               not-under-wine=REASON            the case is skipped on the Windows leg
               append=FILE:COUNT:CHAR           COUNT copies of CHAR added to FILE,
                                                for inputs too large to keep here
               mkdir=FOLDER                     an empty folder in the working folder
               hardlink=NEW:OLD, symlink=NEW:OLD
                                                a link made before the run
               report=NAME                      the report is the file NAME of the
                                                working folder, not report.txt
               written=replaced|in-place        how the report, there when the run
                                                starts, is written: replaced by a new
                                                file (another identity, and the old
                                                file as it was, unwritten), or written
                                                in place (the same identity; its other
                                                names show the new report too)
               locale=NAME                      the run starts in locale NAME (LC_ALL),
                                                looked up in --locales; Wine takes the
                                                ANSI code page from it
             A key may be given more than once.

Every file of the working folder must be unchanged afterwards but the report,
which is compared with the case's report, and no file may appear.

Standard input is a pipe that is never written nor closed, so a run that
reads it hangs and fails on the timeout.

With --emulator alone the case runs through that command; a case that
chooses argv0 or sets a memory limit is then skipped, unless the emulator is
qemu, whose -0 option names the program and -R limits its address space.
--memcheck=VALGRIND runs it under memcheck the same way, with memcheck's log
in a file of its own (so that descriptors 0 to 2 stay as the case sets them),
printed when it finds an error; a chosen argv0 is then a link of that name to
enroll (valgrind cannot start a program by an empty one), and a case whose
memory limit makes a throwing allocation fail, or valgrind's own, skips:
valgrind aborts the program there instead of letting it say so.

With --windows the same case is checked against a Windows build run through
--emulator (Wine): every line end expected on the console and in the report is
CR LF; the usage line names the program by the Windows path it was started
from, so cases that choose argv0 are skipped; standard input is at its end and
standard output is not a console, so no "pause" may wait and no prompt may
follow the expected output, in standard output or in any file.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

TIMEOUT_SECONDS = 60
SKIPPED = 77  # CTest's SKIP_RETURN_CODE


def read_optional(path, default):
    return path.read_bytes() if path.exists() else default


class Options(dict):
    """key -> the list of its values, in file order."""

    def get(self, key, default=None):
        values = dict.get(self, key)
        return values[-1] if values else default

    def all(self, key):
        return dict.get(self, key, [])


def parse_options(case):
    options = Options()
    path = case / "options"
    if path.exists():
        for line in path.read_text().splitlines():
            if line.strip():
                key, _, value = line.partition("=")
                options.setdefault(key.strip(), []).append(value.strip())
    return options


MEMCHECK_OPTIONS = ["--error-exitcode=99", "--leak-check=full",
                    "--errors-for-leak-kinds=definite,indirect", "--show-leak-kinds=definite,indirect"]


def prepare_folder(work, case, options):
    """Fills the working folder as the case says."""
    if (case / "in").is_dir():
        shutil.copytree(case / "in", work, dirs_exist_ok=True)
    for value in options.all("append"):
        name, count, char = value.split(":")
        with open(work / name, "ab") as out:
            remaining = int(count)
            chunk = char.encode() * (1 << 20)
            while remaining > 0:
                out.write(chunk[:remaining])
                remaining -= len(chunk)
    for name in options.all("mkdir"):
        (work / name).mkdir()
    for value in options.all("hardlink"):
        new, old = value.split(":")
        os.link(work / old, work / new)
    for value in options.all("symlink"):
        new, old = value.split(":")
        os.symlink(old, work / new)


def snapshot(work):
    """The bytes of every file under work (links by their target), by relative path."""
    files = {}
    for path in sorted(work.rglob("*")):
        if path.is_symlink():
            files[str(path.relative_to(work))] = ("link", os.readlink(path))
        elif path.is_file():
            files[str(path.relative_to(work))] = path.read_bytes()
    return files


def show(name, expected, actual):
    print(f"--- {name}: expected\n{expected!r}\n--- {name}: actual\n{actual!r}")




def windows_program_name(path):
    """How a Windows build names itself: Wine hands it the path on drive Z:."""
    if os.name == "nt":
        return str(path)
    return "Z:" + str(path).replace("/", "\\")


def same_file(one, other):
    return (one.st_dev, one.st_ino) == (other.st_dev, other.st_ino)


def check_how_written(written, old_report, old_info, old_bytes, report_path, work):
    """Failures of written=replaced|in-place, and the report's other names (written in place)."""
    failures = []
    now = os.stat(report_path)
    if written == "replaced":
        if same_file(now, old_info):
            failures.append(f"{report_path.name} was written in place, not replaced by a new file")
        old_report.seek(0)
        if old_report.read() != old_bytes or os.fstat(old_report.fileno()).st_mtime_ns != old_info.st_mtime_ns:
            failures.append(f"the old {report_path.name} was written to")
        return failures, set()
    if written != "in-place":
        return [f"written={written}: expected replaced or in-place"], set()
    if not same_file(now, old_info):
        failures.append(f"{report_path.name} was replaced by a new file, not written in place")
    others = {str(path.relative_to(work)) for path in work.rglob("*")
              if path != report_path and not path.is_symlink() and path.is_file()
              and same_file(path.stat(), old_info)}
    return failures, others


def run_case(programs, case, emulator, memcheck, windows, locales):
    options = parse_options(case)
    name = read_optional(case / "program", b"enroll").decode().strip()
    enroll = programs.get(name)
    if enroll is None:
        print(f"FAIL {case.name}: the case runs {name}, which was not given")
        return 1
    wrapped = windows or bool(emulator) or bool(memcheck)  # enroll is started by another program
    if options.get("platform") == "posix" and (windows or os.name != "posix"):
        print("skipped: needs a POSIX system")
        return SKIPPED
    if options.get("platform") == "windows" and not windows:
        print("skipped: needs Windows")
        return SKIPPED
    if windows and os.name != "nt" and options.get("not-under-wine"):
        print(f"skipped under Wine: {options.get('not-under-wine')}")
        return SKIPPED
    for needed in options.all("needs"):
        if not os.path.exists(needed):
            print(f"skipped: this system has no {needed}")
            return SKIPPED
    if (options.all("hardlink") or options.all("symlink")) and (windows or os.name != "posix"):
        print("skipped: links are made with POSIX calls")
        return SKIPPED
    chosen_name = (case / "argv0").exists()
    # qemu's user mode hands the program the name its -0 option gives, and
    # keeps it within the address space its -R option reserves.
    by_qemu = bool(emulator) and not windows and "qemu" in Path(emulator[0]).name
    if chosen_name and memcheck and not read_optional(case / "argv0", b"").strip(b"\n"):
        print("skipped: valgrind cannot start a program by an empty name")
        return SKIPPED
    if chosen_name and wrapped and not memcheck and not by_qemu:
        print("skipped: the program name cannot be chosen through an emulator")
        return SKIPPED
    memory_limit = options.get("memory-limit")
    if memory_limit and wrapped and not by_qemu and not memcheck:
        print("skipped: a memory limit would bind the emulator, not the program")
        return SKIPPED
    if memory_limit and os.environ.get("ENROLL_E2E_NO_MEMORY_LIMIT"):
        print("skipped: memory limits are off in this build (a sanitizer's shadow memory)")
        return SKIPPED

    locale = options.get("locale")
    env = None
    if locale:
        if windows and not (locales and (locales / locale).is_dir()):
            print(f"FAIL {case.name}: the locale {locale} is not built in --locales {locales}")
            return 1
        env = dict(os.environ, LC_ALL=locale)
        if locales:
            env["LOCPATH"] = str(locales)

    args_file = case / "args"
    if args_file.exists():
        args = args_file.read_text(encoding="utf-8").splitlines()
    else:
        args = ["courses.txt", "enrollment.txt", "report.txt"]
    argv0 = read_optional(case / "argv0", name.encode()).decode().rstrip("\n")

    with tempfile.TemporaryDirectory(prefix="enroll-e2e-") as work, \
            tempfile.TemporaryDirectory(prefix="enroll-memcheck-") as logs:
        work = Path(work)
        prepare_folder(work, case, options)
        if memcheck and chosen_name:
            # valgrind hands the program the name it was started by: a link of
            # that name, in the working folder or on the PATH.
            env = dict(env or os.environ)
            if "/" in argv0:
                link = work / argv0
            else:
                link = Path(logs) / argv0
                env["PATH"] = f"{logs}{os.pathsep}{env.get('PATH', '')}"
            link.parent.mkdir(parents=True, exist_ok=True)
            os.symlink(enroll, link)
        before = snapshot(work)
        report_path = work / options.get("report", "report.txt")
        report_before = report_path.read_bytes() if report_path.exists() else None

        stdin_read, stdin_write = os.pipe()
        stdout_mode = options.get("stdout")
        stdout_target = subprocess.PIPE
        closers = []
        if stdout_mode == "broken-pipe":
            out_read, out_write = os.pipe()
            os.close(out_read)
            stdout_target = out_write
            closers.append(lambda: os.close(out_write))
        elif stdout_mode == "full":
            stdout_target = open("/dev/full", "wb")
            closers.append(stdout_target.close)
        elif stdout_mode is not None and stdout_mode.startswith("<>"):
            # Opened for reading and writing, not emptied: the shell's 1<>FILE.
            stdout_target = open(work / stdout_mode[2:], "r+b")
            closers.append(stdout_target.close)
        elif stdout_mode is not None and stdout_mode.startswith(">"):
            append = stdout_mode.startswith(">>")
            stdout_target = open(work / stdout_mode.lstrip(">"), "ab" if append else "wb")
            closers.append(stdout_target.close)

        def prepare_child():
            if stdout_mode == "closed":
                os.close(1)
            if options.get("stderr") == "closed":
                os.close(2)
            if memory_limit and not by_qemu:
                import resource
                limit = int(memory_limit)
                resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

        pass_fds = ()
        log_path = Path(logs) / "memcheck.log"
        if memcheck:
            log_fd = os.open(log_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
            closers.append(lambda: os.close(log_fd))
            pass_fds = (log_fd,)
            started_by = argv0 if chosen_name else str(enroll)
            command = dict(args=[memcheck] + MEMCHECK_OPTIONS + [f"--log-fd={log_fd}", started_by] + args)
        elif by_qemu:
            qemu_options = (["-0", argv0] if chosen_name else []) + (["-R", memory_limit] if memory_limit else [])
            command = dict(args=emulator + qemu_options + [str(enroll)] + args)
        elif wrapped:
            command = dict(args=emulator + [str(enroll)] + args)
        else:
            command = dict(args=[argv0] + args, executable=str(enroll))
        written = options.get("written")
        old_report = None
        if written:
            if not report_path.exists():
                print(f"FAIL {case.name}: written={written} needs a {report_path.name} before the run")
                return 1
            old_report = open(report_path, "rb")
            closers.append(old_report.close)
            old_report_info = os.fstat(old_report.fileno())
            old_report_bytes = old_report.read()
        try:
            result = subprocess.run(
                **command,
                stdin=subprocess.DEVNULL if windows else stdin_read,
                cwd=work,
                stdout=stdout_target,
                stderr=subprocess.PIPE,
                timeout=TIMEOUT_SECONDS,
                preexec_fn=prepare_child if os.name == "posix" else None,
                pass_fds=pass_fds,
                env=env,
            )
        finally:
            os.close(stdin_read)
            os.close(stdin_write)
            written_failures = check_how_written(written, old_report, old_report_info, old_report_bytes,
                                                 report_path, work) if old_report else ([], set())
            for close in closers:
                close()

        def text(data):
            return data.replace(b"\n", b"\r\n") if windows and data is not None else data

        failures, other_names = written_failures
        if memcheck and memory_limit:
            log = log_path.read_text(errors="replace")
            if "cannot throw exceptions" in log or "Valgrind's memory management: out of memory" in log:
                # Under the limit the failed allocation was a throwing new's, or
                # valgrind's own: valgrind ends the run there.
                print("skipped: valgrind aborts a program whose allocation fails instead of letting it say so")
                return SKIPPED
        if memcheck and result.returncode == 99:
            failures.append("memcheck found errors")
            log = log_path.read_text(errors="replace")
            print(log if log.strip() else "(memcheck wrote no log)")
        expected_status = int(read_optional(case / "status", b"0").decode().strip())
        if result.returncode % 256 != expected_status % 256 or result.returncode < 0:
            failures.append(f"exit status {result.returncode}, expected {expected_status}")

        expected_stderr = read_optional(case / "stderr", b"")
        if windows:
            expected_stderr = read_optional(case / "stderr.windows", expected_stderr)
        if wrapped and name == "enroll" and not ((memcheck or by_qemu) and chosen_name):
            # Started by another program, enroll sees the path it was given
            # (enroll-csv's usage names it as enroll-csv).
            shown = windows_program_name(enroll) if windows else str(enroll)
            expected_stderr = expected_stderr.replace(b"Usage: " + argv0.encode() + b" ", b"Usage: " + shown.encode() + b" ")
        expected_stderr = text(expected_stderr)
        if result.stderr != expected_stderr:
            failures.append("standard error differs")
            show("stderr", expected_stderr, result.stderr)

        if stdout_mode is None or stdout_mode.startswith(">"):
            expected_stdout = text(read_optional(case / "stdout", b""))
            actual_stdout = result.stdout if result.stdout is not None else b""
            if actual_stdout != expected_stdout:
                failures.append("standard output differs")
                show("stdout", expected_stdout, actual_stdout)

        # A report that must stay as it was is compared byte for byte.
        expected_report = text((case / "report").read_bytes()) if (case / "report").exists() else report_before
        actual_report = report_path.read_bytes() if report_path.exists() else None
        if actual_report != expected_report:
            failures.append(f"{report_path.name} differs" if expected_report is not None else f"{report_path.name} was written")
            show(report_path.name, expected_report, actual_report)

        # Every other file is as it was, byte for byte, and nothing was added.
        after = snapshot(work)
        for name in sorted(set(before) | set(after)):
            if name == str(report_path.relative_to(work)):
                continue
            if name in other_names:
                if after.get(name) != expected_report:
                    failures.append(f"{name}, another name of {report_path.name}, does not show the report")
                continue
            if name not in after:
                failures.append(f"{name} was removed")
            elif name not in before:
                failures.append(f"{name} was created")
            elif after[name] != before[name]:
                failures.append(f"{name} was changed")

    for failure in failures:
        print(f"FAIL {case.name}: {failure}")
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--enroll", required=True, type=Path, help="the enroll executable")
    parser.add_argument("--enroll-csv", type=Path, help="the enroll-csv executable, for the cases that run it")
    parser.add_argument("--emulator", action="append", default=[], help="a word of the command that runs enroll")
    parser.add_argument("--memcheck", help="run the case under this valgrind's memcheck")
    parser.add_argument("--windows", action="store_true", help="check a Windows build's behaviour")
    parser.add_argument("--locales", type=Path, help="the folder of locales built for locale= cases (LOCPATH)")
    parser.add_argument("cases", nargs="+", type=Path, help="case folders")
    arguments = parser.parse_args()
    programs = {"enroll": arguments.enroll.resolve()}
    if arguments.enroll_csv:
        programs["enroll-csv"] = arguments.enroll_csv.resolve()
    windows = arguments.windows or os.name == "nt"
    locales = arguments.locales.resolve() if arguments.locales else None
    results = [run_case(programs, case, arguments.emulator, arguments.memcheck, windows, locales)
               for case in arguments.cases]
    if any(result == 1 for result in results):
        return 1
    return SKIPPED if all(result == SKIPPED for result in results) else 0


if __name__ == "__main__":
    sys.exit(main())
