#!/usr/bin/env python3
"""The report among other users' files: links they plant, files they own.

Needs root, to act as a second user (nobody) and to hand files to one; skips,
saying so, otherwise. Each case runs in a folder of its own:
  - in a sticky folder that all may write, a link another user planted at
    the report's name (to an empty file of the runner's, or to a file that
    does not exist yet), or as a folder on the report's way (in its path, or
    in the target of a link of the runner's): refused before anything is
    decided, "is a link another user owns in a shared folder; it is not
    followed", status 1, the link's target unchanged or still missing; a
    link of the runner's own there is followed;
  - in such a folder, a file or a FIFO the other user owns at the report's
    name: refused before anything is decided, "is a file another user owns
    in a shared folder; it is not written", status 1, the file as it was
    and the FIFO never opened; the same file planted there while the
    decisions are shown, there or in a folder that all may write but not
    sticky (the report's name held nothing when checked): "changed while the
    run was under way", the file as it was;
  - a file of the other user's in such a folder, named as a killed run
    names the file it moved aside and naming the runner's report as that
    run's new report: left alone, and the report replaced as any other;
  - the other user's report (0640, a user.comment attribute and an ACL that
    lets the runner's second user write it), replaced by root's run: the new
    report is the other user's still, with its group, bits, attribute and
    ACL; made 6755, it is the other user's still with those bits;
  - the other user's own set-user-ID and set-group-ID report (6755), in
    the other user's folder, replaced by the other user's run, who may not
    keep those bits through a write: the bits kept;
  - a report of 0660 with no ACL, in a folder whose default ACL grants
    another user writing, replaced: no ACL added, the bits as they were; a
    new report there, made under a umask of 077: the ACL and bits a plain
    creation asking for 0666 gets (the default ACL's, no umask);
  - root's group-writable report in a sticky folder, written by the other
    user, who cannot give a new file root's owner: written in place, so it
    is root's still, same file, whole;
  - a report that is a file bind-mounted on its own (as a container's
    volume), whose rename the system refuses: written in place, status 0;
  - a report of two names (written in place) on a small file system that
    has no room for the longer new report: status 1, "No space left on
    device", and both names show the old report: its room is reserved
    before a byte of it changes;
  - a file system with no file (inode), or no block, left: the report,
    which would be a new file, refused before anything is decided, "No
    space left on device", the old report as it was;
  - the other user's own read-only report (0444) in its own folder:
    replaced, still 0444; the same report with a second name, which could
    only be written in place: "Permission denied" before anything is
    decided; a report marked immutable or append-only (chattr +i, +a):
    "Operation not permitted" before anything is decided, unchanged;
  - the other user's run on a report in a folder it may not write, where
    the report does not exist yet: "Permission denied" before anything is
    decided, status 1; where the report exists and it may write it: written
    in place (status 0).
"""

import errno
import os
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

TIMEOUT = 60
SKIPPED = 77
NOBODY = 65534

COURSES = b"2\nA 1\nB 5\n"
REQUESTS = b"A Al\nA Bo\nB Cy\n"
DECISIONS = b"Al has enrolled in A\nBo cannot be enrolled in A\nCy has enrolled in B\n"
REPORT = b'"A",1\n"B",1\n'
UNTRUSTED = b"enroll: shared/report.txt: is a link another user owns in a shared folder; it is not followed\n"


def as_nobody():
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)


def run(enroll, work, report, user=None):
    return subprocess.run([str(enroll), "courses.txt", "enrollment.txt", report], cwd=work,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT,
                          preexec_fn=as_nobody if user == "nobody" else None)


def expect(failures, name, result, status, stdout, stderr):
    if (result.returncode, result.stdout, result.stderr) != (status, stdout, stderr):
        failures.append(f"{name}: status {result.returncode}, stdout {result.stdout[:80]!r}, "
                        f"stderr {result.stderr!r}")


def inputs(work):
    for name, data in (("courses.txt", COURSES), ("enrollment.txt", REQUESTS)):
        (work / name).write_bytes(data)
        os.chmod(work / name, 0o644)
    os.chmod(work, 0o755)


def check_planted_links(enroll, work, failures):
    inputs(work)
    shared = work / "shared"
    shared.mkdir()
    os.chmod(shared, 0o1777)
    (work / "mine.txt").write_bytes(b"")
    for name, target in (("planted link to an empty file", work / "mine.txt"),
                         ("planted link to nothing", work / "profile")):
        link = shared / "report.txt"
        os.symlink(target, link)
        os.lchown(link, NOBODY, NOBODY)
        expect(failures, name, run(enroll, work, "shared/report.txt"), 1, b"", UNTRUSTED)
        if (work / "mine.txt").read_bytes() != b"" or (work / "profile").exists():
            failures.append(f"{name}: the link's target was written")
        link.unlink()
    os.symlink(work / "mine.txt", shared / "report.txt")  # root's own link
    expect(failures, "the runner's own link", run(enroll, work, "shared/report.txt"), 0, DECISIONS, b"")
    if (work / "mine.txt").read_bytes() != REPORT:
        failures.append("the runner's own link: its target is not the report")
    # A link on the way, to a folder of the runner's, as a folder of the
    # report's path or inside a link's target.
    (work / "private").mkdir()
    (work / "private" / "report.txt").write_bytes(b'"OLD",1\n')
    os.symlink(work / "private", shared / "folder")
    os.lchown(shared / "folder", NOBODY, NOBODY)
    os.symlink("shared/folder/report.txt", work / "through.txt")
    for name, path in (("a planted link as a folder", "shared/folder/report.txt"),
                       ("a planted link as a folder in a link's target", "through.txt")):
        expect(failures, name, run(enroll, work, path), 1, b"", UNTRUSTED.replace(b"shared/report.txt", path.encode()))
    if (work / "private" / "report.txt").read_bytes() != b'"OLD",1\n':
        failures.append("a planted link as a folder: the report behind it was written")
    os.lchown(shared / "folder", 0, 0)
    expect(failures, "the runner's own link as a folder", run(enroll, work, "through.txt"), 0, DECISIONS, b"")
    if (work / "private" / "report.txt").read_bytes() != REPORT:
        failures.append("the runner's own link as a folder: the report behind it is not the report")


def check_planted_files(enroll, work, failures):
    inputs(work)
    shared = work / "shared"
    shared.mkdir()
    os.chmod(shared, 0o1777)
    planted = shared / "report.txt"
    others = UNTRUSTED.replace(b"a link", b"a file").replace(b"followed", b"written")
    for name, make in (("a planted file", lambda: planted.write_bytes(b"")),
                       ("a planted FIFO", lambda: os.mkfifo(planted))):
        make()
        os.chown(planted, NOBODY, NOBODY)
        os.chmod(planted, 0o666)
        expect(failures, name, run(enroll, work, "shared/report.txt"), 1, b"", others)
        if planted.is_file() and planted.read_bytes() != b"":
            failures.append(f"{name}: written")
        planted.unlink()
    # More decisions than a pipe holds: the run waits in them, before the
    # report, until they are read.
    (work / "enrollment.txt").write_bytes(b"B Cy\n" * 20000)
    (work / "open").mkdir()
    os.chmod(work / "open", 0o777)
    for folder in ("shared", "open"):
        planted = work / folder / "report.txt"
        process = subprocess.Popen([str(enroll), "courses.txt", "enrollment.txt", f"{folder}/report.txt"], cwd=work,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        process.stdout.readline()
        planted.write_bytes(b"")
        os.chown(planted, NOBODY, NOBODY)
        os.chmod(planted, 0o666)
        _, stderr = process.communicate(timeout=TIMEOUT)
        changed = f"enroll: {folder}/report.txt: changed while the run was under way; the report was not written\n"
        # The warnings of the requests (second seats) come before it.
        if process.returncode != 1 or not stderr.endswith(changed.encode()) or planted.read_bytes() != b"":
            failures.append(f"a file planted during the run in {folder}: status {process.returncode}, {stderr!r}, "
                            f"{planted.read_bytes()[:40]!r}")


def check_planted_leftover(enroll, work, failures):
    """A file named as a killed run leaves the file it moved aside, planted by another user."""
    inputs(work)
    shared = work / "shared"
    shared.mkdir()
    os.chmod(shared, 0o1777)
    report = shared / "report.txt"
    report.write_bytes(b'"OLD",1\n')
    gone_pid = subprocess.Popen(["true"])  # a process id that is no longer alive
    gone_pid.wait()
    facts = report.stat()
    # It names the runner's report as the killed run's new report: put back,
    # it would take the report's name and the report would be removed.
    name = f".report.txt.enroll-{gone_pid.pid}-abcdef-{facts.st_ino:x}-1-{facts.st_mtime_ns:x}"
    planted = shared / name
    planted.write_bytes(b"planted\n")
    os.chown(planted, NOBODY, NOBODY)
    result = run(enroll, work, "shared/report.txt")
    expect(failures, "a planted leftover's name", result, 0, DECISIONS, b"")
    if report.read_bytes() != REPORT or not planted.exists() or planted.read_bytes() != b"planted\n":
        failures.append(f"a planted leftover's name: the report {report.read_bytes()[:20]!r}, the planted file "
                        f"{planted.read_bytes() if planted.exists() else 'gone'!r}")


def acl_granting_write(uid):
    # The kernel's form of an access ACL: a version, then tag, permissions, id.
    entries = [(0x01, 6, 0xFFFFFFFF), (0x02, 6, uid), (0x04, 4, 0xFFFFFFFF), (0x10, 6, 0xFFFFFFFF),
               (0x20, 0, 0xFFFFFFFF)]
    return struct.pack("<I", 2) + b"".join(struct.pack("<HHI", *entry) for entry in entries)


def check_other_users_report(enroll, work, failures):
    inputs(work)
    report = work / "report.txt"
    report.write_bytes(b'"OLD",2\n')
    os.chown(report, NOBODY, NOBODY)
    os.chmod(report, 0o640)
    attributes = {"user.comment": b"kept"}
    try:
        os.setxattr(report, "user.comment", b"kept")
        acl = acl_granting_write(1234)
        os.setxattr(report, "system.posix_acl_access", acl)
        attributes["system.posix_acl_access"] = os.getxattr(report, "system.posix_acl_access")
    except OSError as error:
        print(f"skipped: the extended attributes, which this file system does not keep ({error})")
        attributes = {}
    mode = stat.S_IMODE(report.stat().st_mode)  # an ACL's mask is its group bits
    expect(failures, "another user's report", run(enroll, work, "report.txt"), 0, DECISIONS, b"")
    info = report.stat()
    if (info.st_uid, info.st_gid, stat.S_IMODE(info.st_mode)) != (NOBODY, NOBODY, mode):
        failures.append(f"another user's report: now {info.st_uid}:{info.st_gid} {oct(info.st_mode)}")
    for name, value in attributes.items():
        try:
            kept = os.getxattr(report, name)
        except OSError:
            kept = None
        if kept != value:
            failures.append(f"another user's report: {name} not kept")
    if report.read_bytes() != REPORT:
        failures.append("another user's report: not the report")
    # Set-user and set-group bits stay on a file of the same owner only.
    os.chmod(report, 0o6755)
    expect(failures, "another user's set-id report", run(enroll, work, "report.txt"), 0, DECISIONS, b"")
    info = report.stat()
    if (info.st_uid, stat.S_IMODE(info.st_mode)) != (NOBODY, 0o6755):
        failures.append(f"another user's set-id report: now of {info.st_uid}, {oct(info.st_mode)}")


def check_bits_exactly(enroll, work, failures):
    inputs(work)
    report = work / "report.txt"
    report.write_bytes(b'"OLD",2\n')
    os.chown(work, NOBODY, NOBODY)
    os.chown(report, NOBODY, NOBODY)
    os.chmod(report, 0o6755)
    expect(failures, "set-user-ID report", run(enroll, work, "report.txt", "nobody"), 0, DECISIONS, b"")
    if stat.S_IMODE(report.stat().st_mode) != 0o6755 or report.read_bytes() != REPORT:
        failures.append(f"set-user-ID report: now {oct(report.stat().st_mode)}")
    os.chown(work, 0, 0)
    os.chown(report, 0, 0)
    os.chmod(report, 0o660)
    try:
        os.setxattr(work, "system.posix_acl_default", acl_granting_write(1234))
    except OSError as error:
        print(f"skipped: a folder's default ACL, which this file system does not keep ({error})")
        return
    expect(failures, "a folder's default ACL", run(enroll, work, "report.txt"), 0, DECISIONS, b"")
    if "system.posix_acl_access" in os.listxattr(report) or stat.S_IMODE(report.stat().st_mode) != 0o660:
        failures.append(f"a folder's default ACL: given to the report, now {oct(report.stat().st_mode)}")
    report.unlink()
    old_mask = os.umask(0o077)
    try:
        os.close(os.open(work / "plain.txt", os.O_CREAT | os.O_WRONLY, 0o666))
        expect(failures, "a new report under a default ACL", run(enroll, work, "report.txt"), 0, DECISIONS, b"")
    finally:
        os.umask(old_mask)
    made = [(os.getxattr(path, "system.posix_acl_access"), stat.S_IMODE(path.stat().st_mode))
            for path in (work / "plain.txt", report)]
    if made[0] != made[1]:
        failures.append(f"a new report under a default ACL: {made[1]}, where a plain creation gives {made[0]}")


def check_refused_early(enroll, work, failures):
    inputs(work)
    os.chown(work, NOBODY, NOBODY)
    report = work / "report.txt"
    report.write_bytes(b'"OLD",2\n')
    os.chown(report, NOBODY, NOBODY)
    os.chmod(report, 0o444)
    expect(failures, "a read-only report", run(enroll, work, "report.txt", "nobody"), 0, DECISIONS, b"")
    if report.read_bytes() != REPORT or stat.S_IMODE(report.stat().st_mode) != 0o444:
        failures.append(f"a read-only report: {report.read_bytes()[:20]!r}, {oct(report.stat().st_mode)}")
    os.link(report, work / "second.txt")
    expect(failures, "a read-only report of two names", run(enroll, work, "report.txt", "nobody"), 1, b"",
           b"enroll: report.txt: Permission denied\n")
    (work / "second.txt").unlink()
    os.chmod(report, 0o644)
    for flag in ("+i", "+a"):
        marked = subprocess.run(["chattr", flag, str(report)], capture_output=True)
        if marked.returncode != 0:
            print(f"skipped: a report marked {flag}, as chattr cannot mark one here ({marked.stderr.strip()!r})")
            continue
        try:
            expect(failures, f"a report marked {flag}", run(enroll, work, "report.txt"), 1, b"",
                   f"enroll: report.txt: {os.strerror(errno.EPERM)}\n".encode())
        finally:
            subprocess.run(["chattr", flag.replace("+", "-"), str(report)], capture_output=True)
        if report.read_bytes() != REPORT:
            failures.append(f"a report marked {flag}: changed")


def check_written_in_place(enroll, work, failures):
    inputs(work)
    os.chmod(work, 0o1777)
    report = work / "report.txt"
    report.write_bytes(b'"OLD",2\n' * 1000)
    os.chown(report, 0, NOBODY)
    os.chmod(report, 0o664)
    before = report.stat().st_ino
    expect(failures, "root's group-writable report", run(enroll, work, "report.txt", "nobody"), 0, DECISIONS, b"")
    info = report.stat()
    if (info.st_ino, info.st_uid, info.st_gid) != (before, 0, NOBODY) or report.read_bytes() != REPORT:
        failures.append(f"root's group-writable report: file {info.st_ino} of {info.st_uid}:{info.st_gid}, "
                        f"{report.read_bytes()[:40]!r}")
    if sorted(os.listdir(work)) != ["courses.txt", "enrollment.txt", "report.txt"]:
        failures.append(f"root's group-writable report: files left: {sorted(os.listdir(work))}")


def check_folder_not_writable(enroll, work, failures):
    inputs(work)
    expect(failures, "no report, folder not writable", run(enroll, work, "report.txt", "nobody"), 1, b"",
           b"enroll: report.txt: Permission denied\n")
    if (work / "report.txt").exists():
        failures.append("no report, folder not writable: a report appeared")
    report = work / "report.txt"
    report.write_bytes(b'"OLD",2\n')
    os.chown(report, NOBODY, NOBODY)
    before = report.stat().st_ino
    expect(failures, "own report, folder not writable", run(enroll, work, "report.txt", "nobody"), 0, DECISIONS,
           b"")
    if report.read_bytes() != REPORT or report.stat().st_ino != before:
        failures.append("own report, folder not writable: not the report, or not written in place")


def check_bind_mounted(enroll, work, failures):
    inputs(work)
    (work / "volume.txt").write_bytes(b'"OLD",2\n')
    (work / "report.txt").write_bytes(b"")
    mounted = subprocess.run(["mount", "--bind", str(work / "volume.txt"), str(work / "report.txt")],
                             capture_output=True)
    if mounted.returncode != 0:
        print(f"skipped: a bind-mounted report, as nothing can be mounted here ({mounted.stderr.strip()!r})")
        return
    try:
        expect(failures, "a bind-mounted report", run(enroll, work, "report.txt"), 0, DECISIONS, b"")
    finally:
        subprocess.run(["umount", str(work / "report.txt")], capture_output=True)
    if (work / "volume.txt").read_bytes() != REPORT:
        failures.append(f"a bind-mounted report: the mounted file holds {(work / 'volume.txt').read_bytes()!r}")


def check_full_file_system(enroll, work, failures):
    small = work / "small"
    small.mkdir()
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=512k", "tmpfs", str(small)], capture_output=True)
    if mounted.returncode != 0:
        print(f"skipped: a full file system, as no small one can be mounted here ({mounted.stderr.strip()!r})")
        return
    try:
        inputs(small)
        count = 12000
        (small / "courses.txt").write_bytes((f"{count}\n" + "".join(f"COURSE-{k:06d} 1\n" for k in range(count))).encode())
        old = b'"OLD",1\n' * 4000
        (small / "report.txt").write_bytes(old)
        os.link(small / "report.txt", small / "second-name.txt")
        free = os.statvfs(small).f_bavail * os.statvfs(small).f_frsize
        (small / "filler").write_bytes(b"x" * max(0, free - 32 * 1024))
        result = run(enroll, small, "report.txt")
        if result.returncode != 1 or not result.stderr.endswith(b"\nenroll: report.txt: No space left on device\n"):
            failures.append(f"a full file system: status {result.returncode}, {result.stderr!r}")
        for name in ("report.txt", "second-name.txt"):
            if (small / name).read_bytes() != old:
                failures.append(f"a full file system: {name} is no longer the old report")
    finally:
        subprocess.run(["umount", str(small)], capture_output=True)
    check_no_room_for_a_new_file(enroll, work, failures)


def check_no_room_for_a_new_file(enroll, work, failures):
    """A file system with no file, or no block, left for the new report."""
    for what, options in (("no file", "size=1m,nr_inodes=16"), ("no block", "size=64k")):
        small = work / "small"
        small.mkdir(exist_ok=True)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", str(small)], capture_output=True)
        if mounted.returncode != 0:
            print(f"note: no small file system here, so {what} left is not checked ({mounted.stderr.strip()!r})")
            return
        try:
            inputs(small)
            old = b'"OLD",1\n'
            (small / "report.txt").write_bytes(old)
            try:
                if what == "no file":
                    for k in range(64):
                        (small / f"filler-{k}").touch()
                else:
                    with open(small / "filler", "wb") as filler:
                        while True:
                            filler.write(b"x" * 4096)
                            filler.flush()
            except OSError as error:
                if error.errno != errno.ENOSPC:
                    raise
            result = run(enroll, small, "report.txt")
            expected = (1, b"", b"enroll: report.txt: No space left on device\n")
            if (result.returncode, result.stdout, result.stderr) != expected:
                failures.append(f"{what} left: status {result.returncode}, {result.stdout!r}, {result.stderr!r}")
            if (small / "report.txt").read_bytes() != old:
                failures.append(f"{what} left: the old report was changed")
        finally:
            subprocess.run(["umount", str(small)], capture_output=True)


def main():
    if os.name != "posix" or os.geteuid() != 0:
        print("skipped: needs root, to run as a second user")
        return SKIPPED
    failures = []
    # The second user runs a copy of its own: the build may be in a folder
    # that only root may enter.
    programs = tempfile.TemporaryDirectory(prefix="enroll-shared-program-")
    os.chmod(programs.name, 0o755)
    enroll = Path(programs.name) / "enroll"
    shutil.copy(Path(sys.argv[1]).resolve(), enroll)
    os.chmod(enroll, 0o755)
    for check in (check_planted_links, check_planted_files, check_planted_leftover, check_other_users_report,
                  check_bits_exactly,
                  check_refused_early, check_written_in_place, check_bind_mounted, check_full_file_system, check_folder_not_writable):
        with tempfile.TemporaryDirectory(prefix="enroll-shared-") as work:
            check(enroll, Path(work), failures)
    programs.cleanup()
    for failure in failures:
        print(f"FAIL {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
