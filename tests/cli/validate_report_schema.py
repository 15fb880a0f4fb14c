#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs tarvolin-cli with --json on copies of fixture sites (scans, a copy with the rewriting, a
move and a delete, so that handled entries, destinations, reasons, via and rewritten all occur)
and validates every report against docs/report.schema.json; checks what the schema cannot say:
"entry" is "path" with the mark exactly when "handled" is true.

Usage: validate_report_schema.py CLI SCHEMA SOURCE_DIR
Exit status 77 (skipped) without python3-jsonschema.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed")
    sys.exit(77)


def main():
    cli, schema_path, source = sys.argv[1:4]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    problems = []
    reports = 0
    seen = set()
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, HOME=os.path.join(work, "home"),
                   XDG_DATA_HOME=os.path.join(work, "home/.local/share"))

        def fresh(name):
            site = os.path.join(work, "site")
            shutil.rmtree(site, ignore_errors=True)
            shutil.rmtree(os.path.join(work, "dest"), ignore_errors=True)
            shutil.copytree(os.path.join(source, name), site)
            os.makedirs(os.path.join(work, "dest"))
            return site

        runs = [
            ("samples/site", "index.htm", ["scan", "--json"]),
            ("samples/site", "index.htm", ["scan", "--json", "--text"]),
            ("samples/site", "koi8.htm", ["scan", "--json"]),
            ("samples/site", "index.htm", ["scan", "--json", "--web-paths"]),
            ("tests/fixtures/saved_site", "site/Page.html", ["scan", "--json", "--web-paths"]),
            ("tests/fixtures/used_site", "help/text/shared/page.html",
             ["scan", "--json", "--web-paths"]),
            ("samples/site", "index.htm", ["copy", "DEST", "--json", "--rewrite"]),
            ("tests/fixtures/saved_site", "site/Page.html",
             ["copy", "DEST", "--json", "--web-paths", "--rewrite", "--keep-folders"]),
            ("samples/site", "index.htm", ["move", "DEST", "--yes", "--json"]),
            ("tests/fixtures/shared_site", "index.htm", ["delete", "--yes", "--json"]),
        ]
        for name, page, args in runs:
            site = fresh(name)
            page_path = os.path.join(site, page)
            if not os.path.exists(page_path):
                problems.append("no page %s in %s" % (page, name))
                continue
            args = [a.replace("DEST", os.path.join(work, "dest")) for a in args]
            run = subprocess.run([cli, args[0], page_path] + args[1:], env=env,
                                 stdin=subprocess.DEVNULL, capture_output=True, check=False)
            lines = run.stdout.decode("utf-8").splitlines()
            if not lines:
                problems.append("%s: no report (exit %d)" % (args, run.returncode))
            for line in lines:
                report = json.loads(line)
                reports += 1
                for error in validator.iter_errors(report):
                    problems.append("%s: %s at %s" % (args, error.message, list(error.path)))
                for entry in report["files"]:
                    mark = "*" if entry["handled"] else ""
                    if entry["entry"] != mark + entry["path"]:
                        problems.append("%s: entry %r for path %r" % (args, entry["entry"],
                                                                     entry["path"]))
                    seen.update(k for k, v in entry.items() if v not in (None, False))
                if report["pageHandled"]:
                    seen.add("pageHandled")
                seen.update(k for k in ("rewritten", "text") if k in report)
    # The runs are to show every part of the schema with a value, or the check proves little.
    for member in ("handled", "destination", "reason", "via", "rewritten", "pageHandled", "text"):
        if member not in seen:
            problems.append("no run gave %s a value" % member)
    for problem in problems:
        print(problem)
    print("%d reports, %d problems" % (reports, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
