#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that a copy onto existing files puts their new contents on the disk before it replaces
them: under strace, every rename that puts a copy in place over a file of the destination comes
after a sync (syncfs, fsync or fdatasync) that follows the last data written before it. After a
power cut each replaced file is then wholly old or wholly new, whatever the file system's own
heuristics.

Usage: durable_replacing.py CLI
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

SYNCS = {"syncfs", "fsync", "fdatasync"}
WRITES = {"copy_file_range", "write", "pwrite64", "writev"}
RENAMES = {"rename", "renameat", "renameat2"}
CALL = re.compile(r"^(\d+)\s+(?:<\.\.\. (\w+) resumed>(.*)|(\w+)\((.*))$")


def completed_calls(log):
    """(name, text) of each call in the order the calls ended; an interrupted call's two halves
    are joined."""
    unfinished = {}
    calls = []
    for line in log.splitlines():
        match = CALL.match(line)
        if not match:
            continue
        pid, resumed, rest, name, args = match.groups()
        if resumed:
            calls.append((resumed, unfinished.pop(pid, "") + rest))
        elif args.endswith("<unfinished ...>"):
            unfinished[pid] = args[: -len("<unfinished ...>")]
        else:
            calls.append((name, args))
    return calls


def written_to_a_file(text):
    """A data write to a file the program opened, not to standard output or error."""
    fd = re.match(r"\s*(\d+)", text)
    return fd is not None and int(fd.group(1)) > 2


def main():
    cli = sys.argv[1]
    if shutil.which("strace") is None:
        print("strace is not installed", file=sys.stderr)
        return 77
    with tempfile.TemporaryDirectory(prefix="tarvolin-durable-") as root:
        site = os.path.join(root, "site")
        dest = os.path.join(root, "dest")
        os.makedirs(site)
        os.makedirs(dest)
        names = ["f%02d.gif" % i for i in range(20)]
        with open(os.path.join(site, "index.htm"), "w") as page:
            page.write("".join('<img src="%s">\n' % name for name in names))
        for name in names:
            for folder, contents in ((site, b"new " + name.encode() * 100), (dest, b"old")):
                with open(os.path.join(folder, name), "wb") as out:
                    out.write(contents)
        log = os.path.join(root, "strace.log")
        traced = ",".join(sorted(SYNCS | WRITES | RENAMES))
        run = subprocess.run(["strace", "-f", "-qq", "-o", log, "-e", "trace=" + traced, cli,
                              "copy", os.path.join(site, "index.htm"), dest, "--quiet"],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print("the copy failed:", run.stderr, file=sys.stderr)
            return 1
        for name in names:
            with open(os.path.join(dest, name), "rb") as copy:
                if copy.read() != b"new " + name.encode() * 100:
                    print("not replaced:", name, file=sys.stderr)
                    return 1
        with open(log) as f:
            calls = completed_calls(f.read())
        synced = True  # nothing written yet that a rename could expose
        replacing = 0
        for name, text in calls:
            if name in WRITES and written_to_a_file(text):
                synced = False
            elif name in SYNCS and "= 0" in text:
                synced = True
            elif name in RENAMES and dest + "/f" in text:
                replacing += 1
                if not synced:
                    print("a file replaced before its contents were synced:", text,
                          file=sys.stderr)
                    return 1
        if replacing != len(names):
            print("expected %d replacing renames, saw %d" % (len(names), replacing),
                  file=sys.stderr)
            return 1
    print("%d files replaced, each after a sync of its contents" % len(names))
    return 0


if __name__ == "__main__":
    sys.exit(main())
