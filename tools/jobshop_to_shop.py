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

Every value is checked against its field before anything is written: at most
10 jobs, 10 machines and 50 operations, durations up to 99, DUE from 1 to 998
(999 means "none" in the shop files and would make the last operation of every
part unplaceable), and no machine with more work than its 998 units of time.
"""
import argparse
import os
import sys

SHOP_FILES = ("Dily.txt", "Operace.txt", "Stroje.txt", "Kapacity.txt")
MAX_JOBS, MAX_MACHINES, MAX_OPERATIONS = 10, 10, 50
MAX_DURATION, MAX_DUE = 99, 998
FREE_FROM, LAST_TIME = 1, 999


class Refused(Exception):
    """The instance or the arguments do not fit the shop files."""


def read_instance(path):
    """(machines, routes): routes[j] is the list of (machine, duration) of job j."""
    try:
        with open(path, encoding="ascii", errors="replace") as f:
            text = f.read()
    except OSError as error:
        raise Refused(f"{path}: {error.strerror}") from error
    rows = []
    for number, line in enumerate(text.splitlines(), 1):
        if line.strip() and not line.lstrip().startswith("#"):
            try:
                rows.append((number, [int(x) for x in line.split()]))
            except ValueError:
                raise Refused(f"{path}:{number}: not a list of whole numbers: {line.strip()}")
    if not rows or len(rows[0][1]) < 2:
        raise Refused(f"{path}: the first line must give the number of jobs and of machines")
    jobs, machines = rows[0][1][0], rows[0][1][1]
    if jobs < 1 or machines < 1:
        raise Refused(f"{path}:{rows[0][0]}: {jobs} jobs on {machines} machines")
    if jobs > MAX_JOBS:
        raise Refused(f"{jobs} jobs: the shop holds at most {MAX_JOBS} parts")
    if machines > MAX_MACHINES:
        raise Refused(f"{machines} machines: the shop holds at most {MAX_MACHINES} machines")
    if len(rows) < 1 + jobs:
        raise Refused(f"{path}: {jobs} jobs announced, {len(rows) - 1} job lines found")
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
        for name in SHOP_FILES:
            with open(os.path.join(args.folder, name), "wb") as f:
                f.write(files[name])
    except Refused as error:
        print(f"jobshop_to_shop: {error}; nothing written", file=sys.stderr)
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
