#!/usr/bin/env python3
"""Turn a job-shop instance in the usual text format into a vestra shop folder.

The instance: optional comment lines starting with '#', then a line with the
number of jobs and of machines, then one line per job with its operations as
pairs of machine number (from 0) and duration.

Job j becomes part Dnn (nn = j + 1) and its k-th pair operation k of machine
group Mmm (mm = the machine number). Every machine Mmm is free from 001 and has
one capacity interval 001-999 (time 000 means "not placed yet" in the shop
files). Every part is due at DUE; an operation's deadline is DUE minus the work
that follows it in its part, at least 001. The four files get CR LF line ends
and a comment record each; an empty vysl/ folder is made beside them.

The instance is read as vestra's "Importovat úlohu" reads it: LF or CR LF line
ends, digits alone separated by blanks or tabs, nothing after the last job's
line, at most 1 MiB. The four files are written all or none, as vestra saves a
shop (a lock, a staging folder, a journal, renames undone on a failure).

Every value is checked against its field before anything is written: at most
10 jobs, 10 machines and 50 operations, durations up to 99, DUE from 1 to 998
(999 means "none" in the shop files and would make the last operation of every
part unplaceable), and no machine with more work than its 998 units of time.
"""
import argparse
import fcntl
import os
import re
import secrets
import stat
import string
import sys
import time

SHOP_FILES = ("Dily.txt", "Operace.txt", "Stroje.txt", "Kapacity.txt")
MAX_JOBS, MAX_MACHINES, MAX_OPERATIONS = 10, 10, 50
MAX_DURATION, MAX_DUE = 99, 998
FREE_FROM, LAST_TIME = 1, 999
INSTANCE_CAP = 1 << 20  # bytes; as vestra's import
LOCK_FILE, STAGE_PREFIX = ".vestra-lock", ".vestra-save-"


class Refused(Exception):
    """The instance or the arguments do not fit the shop files."""


def read_bytes(path):
    """The bytes of a regular file of at most INSTANCE_CAP bytes; a FIFO or a
    device is refused at once, a longer file without reading past the cap."""
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC)
    except OSError as error:
        raise Refused(f"{path}: {error.strerror}") from error
    try:
        info = os.fstat(fd)
        if not stat.S_ISREG(info.st_mode):
            raise Refused(f"{path}: not a regular file (a folder, pipe or device); not read")
        if info.st_size > INSTANCE_CAP:
            raise Refused(f"{path}: {info.st_size} bytes, more than the limit of "
                          f"{INSTANCE_CAP} bytes; not read")
        data = b""
        while len(data) <= INSTANCE_CAP:
            chunk = os.read(fd, INSTANCE_CAP + 1 - len(data))
            if not chunk:
                break
            data += chunk
        if len(data) > INSTANCE_CAP:
            raise Refused(f"{path}: longer than the limit of {INSTANCE_CAP} bytes; not read")
        return data
    except OSError as error:
        raise Refused(f"{path}: {error.strerror}") from error
    finally:
        os.close(fd)


def data_lines(path, data):
    """(line number, numbers) of every data line. The grammar of vestra's
    "Importovat úlohu": lines end with LF (a CR right before it is dropped);
    words are digits alone, separated by blanks or tabs; empty lines and lines
    starting with '#' are skipped. A sign, '_', a form feed or a lone CR is
    refused."""
    rows = []
    for number, line in enumerate(data.split(b"\n"), 1):
        if line.endswith(b"\r"):
            line = line[:-1]
        words = [w for w in re.split(rb"[ \t]+", line) if w]
        if not words or words[0].startswith(b"#"):
            continue
        if not all(re.fullmatch(rb"[0-9]+", w) for w in words):
            shown = line.decode("ascii", "replace").strip()
            raise Refused(f"{path}:{number}: only whole numbers without a sign, separated by "
                          f"blanks (LF or CR LF line ends): {shown!r}")
        rows.append((number, [int(w) for w in words]))
    return rows


def read_instance(path):
    """(machines, routes): routes[j] is the list of (machine, duration) of job j."""
    rows = data_lines(path, read_bytes(path))
    if not rows or len(rows[0][1]) != 2:
        raise Refused(f"{path}: the first line must give the number of jobs and of machines, "
                      "and nothing else")
    jobs, machines = rows[0][1][0], rows[0][1][1]
    if jobs < 1 or machines < 1:
        raise Refused(f"{path}:{rows[0][0]}: {jobs} jobs on {machines} machines")
    if jobs > MAX_JOBS:
        raise Refused(f"{jobs} jobs: the shop holds at most {MAX_JOBS} parts")
    if machines > MAX_MACHINES:
        raise Refused(f"{machines} machines: the shop holds at most {MAX_MACHINES} machines")
    if len(rows) < 1 + jobs:
        raise Refused(f"{path}: {jobs} jobs announced, {len(rows) - 1} job lines found")
    if len(rows) > 1 + jobs:
        raise Refused(f"{path}:{rows[1 + jobs][0]}: {jobs} jobs announced, "
                      "but there is more after their lines")
    routes = []
    for j, (number, values) in enumerate(rows[1:1 + jobs]):
        if len(values) % 2:
            raise Refused(f"{path}:{number}: job {j} has an odd count of numbers")
        route = list(zip(values[0::2], values[1::2]))
        for machine, duration in route:
            if not 0 <= machine < machines:
                raise Refused(f"{path}:{number}: job {j} names machine {machine}, "
                              f"but there are machines 0 to {machines - 1}")
            if not 0 <= duration <= MAX_DURATION:
                raise Refused(f"{path}:{number}: job {j} has a duration of {duration}; "
                              f"durations are 2 digits, 00 to {MAX_DURATION}")
        routes.append(route)
    operations = sum(map(len, routes))
    if operations > MAX_OPERATIONS:
        raise Refused(f"{operations} operations: the shop holds at most {MAX_OPERATIONS}")
    for machine in range(machines):
        work = sum(d for route in routes for m, d in route if m == machine)
        if work > LAST_TIME - FREE_FROM:
            raise Refused(f"machine {machine} has {work} units of work, but only "
                          f"{LAST_TIME - FREE_FROM} units of time ({FREE_FROM:03d}-{LAST_TIME})")
    return machines, routes


class SaveFailed(Exception):
    """A save that failed; the shop files are as they were."""


def save_whole(folder, files):
    """Replaces the files of `files` ({name: bytes}, in order) in `folder`, all
    or none, the way vestra saves a shop (README, "Saving"): under the lock
    .vestra-lock, through a staging folder .vestra-save-XXXXXX beside each
    file's real place (a symlink stays a link), with the old mode and owner,
    synced, hard-linked backups and the journal `commit` before the renames,
    and the renames undone when one fails. A kill at any point is finished or
    undone by vestra's next start."""
    dirfd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    places = [("", dirfd)]
    stages = []
    entries = []
    try:
        lock = os.open(LOCK_FILE, os.O_RDONLY | os.O_CREAT | os.O_NOFOLLOW | os.O_NONBLOCK,
                       0o666, dir_fd=dirfd)
        try:
            for attempt in range(500):
                try:
                    fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                    break
                except BlockingIOError:
                    time.sleep(0.01)
            else:
                raise SaveFailed(f"{LOCK_FILE}: another program is saving into {folder}")
            if any(n.startswith(STAGE_PREFIX) for n in os.listdir(dirfd)):
                raise SaveFailed(f"{folder} holds an interrupted save (.vestra-save-*): start "
                                 "vestra on it once, which finishes or undoes it")
            for name, data in files.items():
                entries.append(_resolve(folder, dirfd, places, name, data))
            _save_entries(places, stages, entries)
        finally:
            os.close(lock)
    finally:
        for _, fd in places:
            os.close(fd)


def _resolve(folder, dirfd, places, name, data):
    entry = {"leaf": name, "real": name, "place": 0, "data": data, "old": None}
    try:
        info = os.stat(name, dir_fd=dirfd, follow_symlinks=False)
    except FileNotFoundError:
        return entry
    if stat.S_ISLNK(info.st_mode):
        target = os.path.realpath(os.path.join(folder, name))
        if not os.path.exists(target):
            raise SaveFailed(f"{name}: a symlink to a file that does not exist")
        parent, entry["real"] = os.path.split(target)
        if not os.path.samestat(os.stat(parent), os.fstat(dirfd)):
            known = [p for p, (path, _) in enumerate(places) if path == parent]
            if known:
                entry["place"] = known[0]
            else:
                places.append((parent, os.open(parent, os.O_RDONLY | os.O_DIRECTORY)))
                entry["place"] = len(places) - 1
        info = os.stat(entry["real"], dir_fd=places[entry["place"]][1], follow_symlinks=False)
    if not stat.S_ISREG(info.st_mode):
        raise SaveFailed(f"{name}: not a regular file")
    entry["old"] = info
    return entry


def _stage_leaf():
    letters = string.ascii_letters + string.digits
    return STAGE_PREFIX + "".join(secrets.choice(letters) for _ in range(6))


def _save_entries(places, stages, entries):
    several = len(entries) > 1
    who = entries[0]["leaf"]
    try:
        plan = None
        for p, (path, fd) in enumerate(places):
            leaf = _stage_leaf()
            if p > 0:
                if plan is None:
                    plan = os.open("plan", os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW
                                   | os.O_APPEND, 0o600, dir_fd=stages[0][1])
                os.write(plan, path.encode() + b"\0" + leaf.encode() + b"\0")
                os.fsync(plan)
            os.mkdir(leaf, 0o700, dir_fd=fd)
            stages.append((leaf, os.open(leaf, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW,
                                         dir_fd=fd)))
        if plan is not None:
            os.close(plan)
        for i, e in enumerate(entries):
            who = e["leaf"]
            stage = stages[e["place"]][1]
            out = os.open(f"new-{i}", os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW,
                          0o666, dir_fd=stage)
            try:
                view = memoryview(e["data"])
                while view:
                    view = view[os.write(out, view):]
                old = e["old"]
                if old is not None:
                    try:
                        os.fchown(out, old.st_uid, old.st_gid)
                    except PermissionError:
                        pass
                    os.fchmod(out, stat.S_IMODE(old.st_mode))
                os.fsync(out)
                e["staged"] = os.fstat(out)
            finally:
                os.close(out)
            if several and e["old"] is not None:
                os.link(e["real"], f"old-{i}", src_dir_fd=places[e["place"]][1],
                        dst_dir_fd=stage, follow_symlinks=False)
        for _, fd in stages:
            os.fsync(fd)
        if several:
            journal = [b"vestra-save 1", str(len(entries)).encode()]
            for e in entries:
                journal += [e["leaf"].encode(), places[e["place"]][0].encode(), e["real"].encode(),
                            places[e["place"]][0].encode(), stages[e["place"]][0].encode(),
                            b"1" if e["old"] is not None else b"0",
                            str(e["staged"].st_dev).encode(), str(e["staged"].st_ino).encode()]
            journal.append(b"END")
            _marker(stages, "commit", b"".join(f + b"\0" for f in journal))
    except OSError as error:
        _remove_stages(places, stages)
        raise SaveFailed(f"{error.filename or who}: {error.strerror}") from error
    for i, e in enumerate(entries):
        try:
            os.rename(f"new-{i}", e["real"], src_dir_fd=stages[e["place"]][1],
                      dst_dir_fd=places[e["place"]][1])
        except OSError as error:
            try:
                _marker(stages, "abort", b"")
            except OSError:
                pass
            for j in range(i):
                done = entries[j]
                if done["old"] is not None:
                    os.rename(f"old-{j}", done["real"], src_dir_fd=stages[done["place"]][1],
                              dst_dir_fd=places[done["place"]][1])
                else:
                    os.unlink(done["real"], dir_fd=places[done["place"]][1])
            _remove_stages(places, stages)
            raise SaveFailed(f"{e['leaf']}: {error.strerror}") from error
    for _, fd in places:
        os.fsync(fd)
    _remove_stages(places, stages)


def _marker(stages, name, data):
    fd = os.open(name, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW, 0o600,
                 dir_fd=stages[0][1])
    try:
        os.write(fd, data)
        os.fsync(fd)
    finally:
        os.close(fd)
    os.fsync(stages[0][1])


def _remove_stages(places, stages):
    """The staging folders, the shop folder's own (with the plan) last."""
    for p in reversed(range(len(stages))):
        leaf, fd = stages[p]
        try:
            for name in os.listdir(fd):
                os.unlink(name, dir_fd=fd)
            os.rmdir(leaf, dir_fd=places[p][1])
        except OSError:
            pass
        os.close(fd)


def shop_records(machines, routes, due):
    """The data records of the four files (without CR LF), by file name."""
    parts = [f"D{j + 1:02d} {due:03d} 1" for j in range(len(routes))]
    operations = []
    for j, route in enumerate(routes):
        for k, (machine, duration) in enumerate(route):
            after = sum(d for _, d in route[k + 1:])
            deadline = max(1, due - after)
            operations.append(f"D{j + 1:02d} {chr(ord('1') + k)} M{machine:02d} "
                              f"{duration:02d} {deadline:03d} 000 000 00")
    names = [f"M{m:02d}".ljust(9) for m in range(machines)]
    return {
        "Dily.txt": ("/Dl Ter N", parts),
        "Operace.txt": ("/Dl O Skp Dl Ter Zac Kon Pr", operations),
        "Stroje.txt": ("/Stroj    Vol", [f"{n} {FREE_FROM:03d}" for n in names]),
        "Kapacity.txt": ("/Stroj    Od  Do", [f"{n} {FREE_FROM:03d} {LAST_TIME}" for n in names]),
    }


def file_bytes(comment, records):
    width = len(records[0])
    lines = [comment.ljust(width)[:width]] + records
    for line in lines:
        if len(line) != width:  # a fault of this script, never of the input
            raise AssertionError(f"record of {len(line)} characters, not {width}: {line!r}")
    return b"".join(line.encode("cp1250") + b"\r\n" for line in lines)


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Write a vestra shop folder (Dily.txt, Operace.txt, Stroje.txt, "
        "Kapacity.txt and an empty vysl/) from a job-shop instance in the usual text format.",
        epilog="Example: tools/jobshop_to_shop.py la01.txt 667 ~/la01 "
        "&& build/release/app/vestra/vestra --check ~/la01")
    parser.add_argument("instance", help="the instance file: jobs and machines, then one "
                        "line of machine-duration pairs per job")
    parser.add_argument("due", type=int, help=f"due time of every part, 1 to {MAX_DUE}")
    parser.add_argument("folder", help="the shop folder to write (made if missing)")
    parser.add_argument("--force", action="store_true",
                        help="replace shop files that are already in the folder")
    args = parser.parse_args(argv)
    try:
        if not 1 <= args.due <= MAX_DUE:
            raise Refused(f"due {args.due}: dues are 3 digits, 001 to {MAX_DUE} "
                          "(999 means \"none\")")
        machines, routes = read_instance(args.instance)
        files = {name: file_bytes(comment, records)
                 for name, (comment, records) in shop_records(machines, routes, args.due).items()}
        present = [n for n in SHOP_FILES if os.path.exists(os.path.join(args.folder, n))]
        if present and not args.force:
            raise Refused(f"{args.folder} already holds {', '.join(present)}; "
                          "give --force to replace them")
        os.makedirs(os.path.join(args.folder, "vysl"), exist_ok=True)
        save_whole(args.folder, {name: files[name] for name in SHOP_FILES})
    except Refused as error:
        print(f"jobshop_to_shop: {error}; nothing written", file=sys.stderr)
        return 2
    except SaveFailed as error:
        print(f"jobshop_to_shop: {error}; the shop files are as they were", file=sys.stderr)
        return 2
    except OSError as error:
        print(f"jobshop_to_shop: {error.filename}: {error.strerror}", file=sys.stderr)
        return 2
    counts = {"Dily.txt": "parts", "Operace.txt": "operations", "Stroje.txt": "machines",
              "Kapacity.txt": "capacity intervals"}
    for name in SHOP_FILES:
        records = files[name].count(b"\r\n") - 1
        print(f"{os.path.join(args.folder, name)}: {records} {counts[name]}")
    print(f"{os.path.join(args.folder, 'vysl')}/: folder for the trial logs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
