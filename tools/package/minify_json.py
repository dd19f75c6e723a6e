#!/usr/bin/env python3
"""Drops the whitespace between the tokens of every .json file under a folder.

Only spaces, tabs and line breaks outside strings go: keys, their order, numbers and texts stay
exactly as written, so the installed game reads the same values from about half the bytes. The
install step runs it on the installed copy of the assets; the source tree keeps its readable
files.
  tools/package/minify_json.py FOLDER
"""
import json
import pathlib
import sys


def strip_whitespace(text):
    out = []
    in_string = escaped = False
    for ch in text:
        if in_string:
            out.append(ch)
            if escaped:
                escaped = False
            elif ch == "\\":
                escaped = True
            elif ch == '"':
                in_string = False
        elif ch == '"':
            in_string = True
            out.append(ch)
        elif ch not in " \t\r\n":
            out.append(ch)
    return "".join(out)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for path in sorted(pathlib.Path(sys.argv[1]).rglob("*.json")):
        text = path.read_text(encoding="utf-8")
        small = strip_whitespace(text)
        if json.loads(small) != json.loads(text):
            sys.exit(f"{path}: minifying changed its values")
        path.write_text(small, encoding="utf-8")


if __name__ == "__main__":
    main()
