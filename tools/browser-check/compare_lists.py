#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares what two tarvolin-cli builds list for the same pages, with --web-paths.

Usage: compare_lists.py OLD_CLI NEW_CLI PAGE_LIST   (PAGE_LIST: one page path a line)

Prints the missing ("? ") and existing entries each build lists in all, the existing files the
old build lists and the new one does not (a rule that drops names must drop no file), and the
names most often dropped from the missing entries.
"""
import collections
import json
import subprocess
import sys


def scan(cli, page):
    run = subprocess.run([cli, "scan", page, "--web-paths", "--json"], capture_output=True)
    return json.loads(run.stdout) if run.returncode == 0 else None


def main():
    old_cli, new_cli, page_list = sys.argv[1:4]
    pages = [line.strip() for line in open(page_list, encoding="utf-8") if line.strip()]
    totals = collections.Counter()
    lost, dropped = [], collections.Counter()
    for page in pages:
        old, new = scan(old_cli, page), scan(new_cli, page)
        if old is None or new is None:
            continue
        totals["pages"] += 1
        for name, report in (("old", old), ("new", new)):
            totals[name + " missing"] += sum(not f["exists"] for f in report["files"])
            totals[name + " existing"] += sum(f["exists"] for f in report["files"])
        new_existing = {f["path"] for f in new["files"] if f["exists"]}
        new_missing = {f["path"] for f in new["files"] if not f["exists"]}
        lost += [(page, f["path"]) for f in old["files"]
                 if f["exists"] and f["path"] not in new_existing]
        dropped.update(f["path"].rsplit("/", 1)[-1] for f in old["files"]
                       if not f["exists"] and f["path"] not in new_missing)
    print(json.dumps(totals))
    print("existing files lost:", len(lost))
    for page, path in lost[:20]:
        print("  ", page, path)
    print("missing names dropped most often:", dropped.most_common(25))


if __name__ == "__main__":
    main()
