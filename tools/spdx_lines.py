#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The SPDX lines at the top of every source file of the repository (its code, build files,
scripts, completions and manual pages; not the pages and fixtures the tests read).

Usage: spdx_lines.py ROOT [--add]
Without --add, lists the files that lack them and fails when there are any; with --add, gives them
the lines. Exits 77 (skipped) where ROOT is not a git checkout.
"""

import os
import subprocess
import sys

LINES = ["SPDX-FileCopyrightText: 2026 The Tarvolin developers",
         "SPDX-License-Identifier: GPL-3.0-or-later"]
SLASH = (".cpp", ".h", ".c", ".mjs", ".js")
HASH = (".cmake", ".sh", ".py", ".bash", ".fish")
# First lines that must stay first: an interpreter, zsh's completion tag, a manual's coding.
FIRST = ("#!", "#compdef", ".\\\" -*-")


def comment_mark(rel):
    """The comment mark of the file's language, or None for a file that takes no lines."""
    base = os.path.basename(rel)
    if rel.startswith(("tests/fixtures/", "samples/")) or "node_modules/" in rel:
        return None
    if base.endswith(SLASH):
        return "//"
    if base.endswith(".1"):
        return ".\\\""
    if (base == "CMakeLists.txt" or base.endswith(HASH) or rel == ".ci/run"
            or rel.startswith("packaging/completions/")):
        return "#"
    return None


def main():
    root = sys.argv[1]
    add = "--add" in sys.argv[2:]
    listed = subprocess.run(["git", "-C", root, "ls-files"], capture_output=True, text=True)
    if listed.returncode != 0:
        print("not a git checkout: nothing to check")
        return 77
    lacking = []
    for rel in listed.stdout.split("\n"):
        mark = comment_mark(rel) if rel else None
        path = os.path.join(root, rel)
        if mark is None or not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            text = f.read()
        if all(line in "\n".join(text.splitlines()[:6]) for line in LINES):
            continue
        lacking.append(rel)
        if add:
            lines = text.splitlines(keepends=True)
            at = 1 if lines and lines[0].startswith(FIRST) else 0
            lines.insert(at, "".join("%s %s\n" % (mark, line) for line in LINES))
            with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
                f.write("".join(lines))
    for rel in lacking:
        print(("given the SPDX lines: " if add else "without the SPDX lines: ") + rel)
    return 0 if add or not lacking else 1


if __name__ == "__main__":
    sys.exit(main())
