#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails the system calls of tarvolin-cli's copy, move, delete and trash one occurrence at a time.

Each run starts from a fresh fixture (subfolders, a 4 MB file, a read-only file, a file another
page names, a file outside the page's folder, a name already at the destination, or, for a copy
over older copies, every name), runs one command
under strace with one occurrence of one system call failed with EIO, ENOSPC or EACCES, or the
program killed there, and checks afterwards:

- every source byte exists somewhere complete (at its place, at the destination or in the trash);
- no destination file is partial: each holds the whole of a source or what it held before;
- no temporary file is left (after a kill: once the next copy into the destination has run, which
  removes what a killed writer left there);
- a run that left anything undone exits non-zero and says why on standard error; exit 0 means
  that everything was done;
- every file in the trash has its whole record, and no record is without its file;
- nothing outside the destination, the page's folder and the trash changed.

Usage: sweep.py CLI [--all | --sample N] [--seed S] [--jobs J]
Without --all a fixed sample of N runs (default 300) of all the possible ones is run.
"""

import argparse
import concurrent.futures
import hashlib
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

SYSCALLS = [
    "openat", "read", "write", "copy_file_range", "fsync", "fdatasync", "syncfs", "rename",
    "renameat", "renameat2", "linkat", "unlink", "unlinkat", "mkdir", "mkdirat", "fchmod",
    "utimensat", "close", "getdents64",
]
ERRORS = ["EIO", "ENOSPC", "EACCES"]
BIG = (bytes(range(251)) * ((4 << 20) // 251 + 1))[:4 << 20]  # 4 MB that no other file holds
TEMP_PREFIX = ".~tarvolin-"

# What each command does, with every guard's files taken along where it has them.
COMMANDS = {
    "copy": ["copy", "{page}", "{dest}", "--yes"],
    "copy-over": ["copy", "{page}", "{dest}", "--yes"],  # onto older copies of every file
    "move": ["move", "{page}", "{dest}", "--yes", "--outside", "--shared"],
    "move-kept": ["move", "{page}", "{dest}", "--yes", "--outside", "--shared", "--keep-folders"],
    "delete": ["delete", "{page}", "--yes", "--outside", "--shared"],
    "trash": ["delete", "{page}", "--yes", "--outside", "--shared", "--trash"],
}


def make_fixture(root, command):
    """The fixture under root; the names of the page's sources and of what nothing may touch.
    For copy-over the destination holds an older copy of each file already."""
    files = {
        "site/a.gif": b"GIF89a a",
        "site/sub/b.png": b"PNG b",
        "site/sub/deep/c.css": b"body { }",
        "site/big.zip": BIG,
        "site/ro.txt": b"read only",
        "site/shared.gif": b"GIF89a shared",
        "site/dup.gif": b"GIF89a dup, new",
        "outside/out.jpg": b"JPEG outside",
    }
    for i in range(12):
        files["site/f%02d.gif" % i] = b"GIF89a %d" % i
    names = [name.split("/", 1)[1] for name in files if name.startswith("site/")]
    page = "".join('<img src="%s">\n' % name.replace("/", "\\") for name in names)
    page += '<img src="..\\outside\\out.jpg">\n'
    files["site/index.htm"] = page.encode()
    files["site/other.htm"] = b'<img src="shared.gif">\n'
    files["dest/dup.gif"] = b"GIF89a dup, old"
    if command == "copy-over":
        for name in list(files):
            if name.startswith(("site/", "outside/")) and name != "site/other.htm":
                files["dest/" + os.path.basename(name).lower()] = b"older " + name.encode()
    files["untouched/keep.txt"] = b"nothing may change this"
    for name, contents in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(contents)
    os.chmod(os.path.join(root, "site/ro.txt"), 0o444)
    os.makedirs(os.path.join(root, "home/data"), exist_ok=True)
    sources = [name for name in files if name.startswith("site/") and name != "site/other.htm"]
    sources.append("outside/out.jpg")
    return sources


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def snapshot(root):
    """Every file under root: relative path -> digest."""
    found = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            if not os.path.islink(path):
                found[os.path.relpath(path, root)] = digest(path)
    return found


def command_line(root, command, fault):
    """The strace command line of one run; fault is (syscall, occurrence, error or 'KILL')."""
    cli_args = [a.format(page=os.path.join(root, "site/index.htm"), dest=os.path.join(root, "dest"))
                for a in COMMANDS[command]]
    strace = ["strace", "-f", "-qq", "-o", "/dev/null"]
    if fault:
        syscall, when, error = fault
        action = "signal=KILL" if error == "KILL" else "error=" + error
        strace += ["-e", "trace=" + syscall, "-e",
                   "inject=%s:%s:when=%d" % (syscall, action, when)]
    else:
        strace += ["-e", "trace=none"]
    return strace + [CLI] + cli_args


def environment(root):
    env = dict(os.environ)
    env["HOME"] = os.path.join(root, "home")
    env["XDG_DATA_HOME"] = os.path.join(root, "home/data")
    env["LC_ALL"] = "C.UTF-8"
    return env


def count_calls(command):
    """How often each system call occurs in an undisturbed run of the command."""
    with tempfile.TemporaryDirectory(prefix="tarvolin-sweep-") as root:
        make_fixture(root, command)
        log = os.path.join(root, "strace.log")
        cli_args = [a.format(page=os.path.join(root, "site/index.htm"),
                             dest=os.path.join(root, "dest")) for a in COMMANDS[command]]
        subprocess.run(["strace", "-f", "-qq", "-o", log, "-e", "trace=" + ",".join(SYSCALLS),
                        CLI] + cli_args, env=environment(root), stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        counts = {}
        with open(log, errors="replace") as lines:
            for line in lines:
                match = re.match(r"^(?:\d+\s+)?(\w+)\(", line)
                if match and match.group(1) in SYSCALLS:
                    counts[match.group(1)] = counts.get(match.group(1), 0) + 1
        return counts


def trash_problems(root):
    trash = os.path.join(root, "home/data/Trash")
    problems = []
    files_dir, info_dir = os.path.join(trash, "files"), os.path.join(trash, "info")
    kept = set(os.listdir(files_dir)) if os.path.isdir(files_dir) else set()
    records = set(os.listdir(info_dir)) if os.path.isdir(info_dir) else set()
    for name in kept:
        record = os.path.join(info_dir, name + ".trashinfo")
        if name + ".trashinfo" not in records:
            problems.append("trashed without a record: " + name)
            continue
        with open(record, "rb") as f:
            text = f.read().decode(errors="replace")
        if not (text.startswith("[Trash Info]\nPath=") and "\nDeletionDate=" in text
                and text.endswith("\n")):
            problems.append("incomplete record: " + name)
    for record in records:
        if record.endswith(".trashinfo") and record[:-len(".trashinfo")] not in kept:
            problems.append("record without its file: " + record)
    return problems


def temporary_files(root):
    return [os.path.relpath(os.path.join(folder, name), root)
            for folder, _, names in os.walk(root) for name in names
            if name.startswith(TEMP_PREFIX)]


def copy_again(root):
    """A copy of another page into the destination, as the next run would make one."""
    with tempfile.TemporaryDirectory(prefix="tarvolin-sweep-next-") as other:
        page = os.path.join(other, "next.htm")
        with open(page, "wb") as out:
            out.write(b"<p>the next run</p>\n")
        subprocess.run([CLI, "copy", page, os.path.join(root, "dest"), "--page-only", "--quiet"],
                       env=environment(root), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
    next_copy = os.path.join(root, "dest", "next.htm")
    if os.path.exists(next_copy):
        os.remove(next_copy)


def check(root, command, before, sources, status, err):
    """The violations of one run."""
    after = snapshot(root)
    problems = []
    digests_now = set(after.values())
    if command != "delete":  # a delete's bytes are meant to go
        for source in sources:
            if before[source] not in digests_now:
                problems.append("lost: " + source)
    known = set(before.values())
    for path, value in after.items():
        temporary = os.path.basename(path).startswith(TEMP_PREFIX)
        if path.startswith("dest/") and value not in known and not temporary:
            problems.append("partial destination file: " + path)
    if after.get("untouched/keep.txt") != before["untouched/keep.txt"]:
        problems.append("changed outside the destination and the page's folder")
    for path in after:
        if not path.startswith(("site/", "dest/", "outside/", "home/", "untouched/")):
            problems.append("new file outside: " + path)
    # A run killed between a record and its file's rename leaves the record alone, which the
    # trash ignores; a run that ends by itself leaves none.
    problems += [p for p in trash_problems(root)
                 if not (status is None and p.startswith("record without its file"))]
    undone = []
    for source in sources:
        name = os.path.basename(source).lower()
        at_source = source in after
        copied = any(p.startswith("dest/") and os.path.basename(p) == name and after[p] == before[source]
                     for p in after)
        if command.startswith("copy") and not copied:
            undone.append(source)
        if command.startswith("move") and (at_source or not copied):
            undone.append(source)
        if command in ("delete", "trash") and at_source:
            undone.append(source)
    if command == "trash":
        trashed = os.path.join(root, "home/data/Trash/files")
        in_trash = {digest(os.path.join(trashed, n)) for n in os.listdir(trashed)} \
            if os.path.isdir(trashed) else set()
        undone += [s for s in sources if before[s] not in in_trash]
    if status == 0 and undone:
        problems.append("exit 0 with work undone: " + ", ".join(sorted(set(undone))[:3]))
    if status not in (0, None) and status > 0 and not err.strip():
        problems.append("exit %d without a word on standard error" % status)
    return problems


def run_one(job):
    command, fault = job
    with tempfile.TemporaryDirectory(prefix="tarvolin-sweep-") as root:
        sources = make_fixture(root, command)
        before = snapshot(root)
        result = subprocess.run(command_line(root, command, fault), env=environment(root),
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, timeout=120, check=False)
        status = result.returncode if result.returncode >= 0 else None  # None: killed
        err = result.stderr.decode(errors="replace")
        problems = check(root, command, before, sources, status, err)
        if status is None and os.path.isdir(os.path.join(root, "dest")):
            copy_again(root)
        problems += ["temporary file left: " + path for path in temporary_files(root)]
        return command, fault, status, problems


def main():
    global CLI
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--sample", type=int, default=300)
    parser.add_argument("--seed", type=int, default=20261217)
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    args = parser.parse_args()
    CLI = os.path.abspath(args.cli)
    if shutil.which("strace") is None:
        print("strace is not installed: the sweep is skipped")
        return 77

    jobs = []
    for command in COMMANDS:
        jobs.append((command, None))
        for syscall, count in sorted(count_calls(command).items()):
            for when in range(1, count + 1):
                for error in ERRORS + ["KILL"]:
                    jobs.append((command, (syscall, when, error)))
    total = len(jobs)
    if not args.all and args.sample < total:
        undisturbed = [job for job in jobs if job[1] is None]
        rest = [job for job in jobs if job[1] is not None]
        jobs = undisturbed + random.Random(args.seed).sample(rest, args.sample)

    violations = 0
    per_call = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for command, fault, status, problems in pool.map(run_one, jobs):
            key = (fault[0], fault[2]) if fault else ("none", "-")
            runs, bad = per_call.get(key, (0, 0))
            per_call[key] = (runs + 1, bad + (1 if problems else 0))
            if problems:
                violations += 1
                print("VIOLATION %s %s (exit %s): %s" % (command, fault, status, "; ".join(problems)))
    print("runs: %d of %d possible; violations: %d" % (len(jobs), total, violations))
    for (syscall, error), (runs, bad) in sorted(per_call.items()):
        print("  %-16s %-7s runs %5d  violations %d" % (syscall, error, runs, bad))
    return 1 if violations else 0


CLI = ""
if __name__ == "__main__":
    sys.exit(main())
