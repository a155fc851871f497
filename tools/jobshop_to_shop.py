#!/usr/bin/env python3
"""Turns a job-shop instance in the standard format into a vestra shop folder.

Usage: tools/jobshop_to_shop.py INSTANCE DUE FOLDER

Job j becomes part Dnn (nn = j + 1), its k-th pair operation k of group Mmm
(mm = the machine number). Every machine Mmm is free from 001 and has one
capacity interval 001-999 (time 000 means "not placed yet" in the shop files).
Every part is due at DUE; an operation's deadline is DUE minus the work that
follows it in its part, at least 001. Files are written with CR LF and a
comment record each, plus an empty vysl/ folder.
"""
import os
import sys


def read_instance(path):
    lines = [l.split() for l in open(path) if l.strip() and not l.startswith("#")]
    jobs, machines = int(lines[0][0]), int(lines[0][1])
    routes = []
    for row in lines[1:1 + jobs]:
        numbers = [int(x) for x in row]
        routes.append(list(zip(numbers[0::2], numbers[1::2])))
    return machines, routes


def write_records(path, comment, records):
    with open(path, "wb") as f:
        width = len(records[0])
        f.write(comment.ljust(width)[:width].encode("cp1250") + b"\r\n")
        for record in records:
            assert len(record) == width, record
            f.write(record.encode("cp1250") + b"\r\n")


def main():
    instance, due, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    machines, routes = read_instance(instance)
    if len(routes) > 10 or machines > 10 or sum(map(len, routes)) > 50:
        sys.exit("too large for the shop tables (10 parts, 10 machines, 50 operations)")
    os.makedirs(os.path.join(folder, "vysl"), exist_ok=True)
    open(os.path.join(folder, "vysl", ".gitkeep"), "w").close()

    parts = [f"D{j + 1:02d} {due:03d} 1" for j in range(len(routes))]
    operations = []
    for j, route in enumerate(routes):
        for k, (machine, duration) in enumerate(route):
            after = sum(d for _, d in route[k + 1:])
            deadline = max(1, due - after)
            operations.append(
                f"D{j + 1:02d} {k + 1} M{machine:02d} {duration:02d} {deadline:03d} 000 000 00")
    names = [f"M{m:02d}".ljust(9) for m in range(machines)]
    write_records(os.path.join(folder, "Dily.txt"), "/Dl Ter N", parts)
    write_records(os.path.join(folder, "Operace.txt"), "/Dl O Skp Dl Ter Zac Kon Pr", operations)
    write_records(os.path.join(folder, "Stroje.txt"), "/Stroj    Vol", [f"{n} 001" for n in names])
    write_records(os.path.join(folder, "Kapacity.txt"), "/Stroj    Od  Do",
                  [f"{n} 001 999" for n in names])


if __name__ == "__main__":
    main()
