#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns the JSON reports of tarvolin-cli's first format (no "format" member) into format 2, byte
for byte as format 2 writes them: "format": 2 first, "page" without the mark of a handled page and
"pageHandled" behind it, and in each entry of "files" "path" without the mark and "entry", the
list's text, behind it. Every other line passes unchanged. tools/compare-cli-output.sh runs an
older build's output through it, so that the only change that shows is a real one.

Usage: json_format_2.py < OLD > NEW
"""
import re
import sys

STRING = rb'"((?:[^"\\]|\\.)*)"'
PAGE = re.compile(rb'^\{"page": ' + STRING)
PATH = re.compile(rb'\{"path": ' + STRING)


def unmarked(text):
    return text[1:] if text.startswith(b"*") else text


def page(match):
    text = match.group(1)
    handled = b"true" if text.startswith(b"*") else b"false"
    return (b'{"format": 2, "page": "' + unmarked(text) + b'", "pageHandled": ' + handled)


def path(match):
    text = match.group(1)
    return b'{"path": "' + unmarked(text) + b'", "entry": "' + text + b'"'


def main():
    for line in sys.stdin.buffer:
        if line.startswith(b'{"page": '):
            line = PATH.sub(path, PAGE.sub(page, line, count=1))
        sys.stdout.buffer.write(line)


if __name__ == "__main__":
    main()
