#!/usr/bin/env python3
"""Lists the process-wide mutable objects of the game and the engine: every variable with static
storage duration (namespace scope, static members, function-local statics) that is not const,
found by clang-query over the build's compile_commands.json. Each is printed once as
`file:line name`, then the count.

usage: scripts/process_state.py BUILD_DIR [-j N]
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys

MATCHER = ("match varDecl(hasStaticStorageDuration(), isDefinition(), "
           "unless(hasType(isConstQualified())), unless(isConstexpr()), "
           "unless(hasType(referenceType())))")
LOCATION = re.compile(r"^(/[^:]+):(\d+):\d+: note: \"root\" binds here")


def query(build, source, src_root):
    out = subprocess.run(["clang-query", "-p", build, "-c", "set output diag", "-c", MATCHER,
                          source], capture_output=True, text=True).stdout
    found = set()
    lines = out.splitlines()
    for i, line in enumerate(lines):
        m = LOCATION.match(line)
        if not m or not m.group(1).startswith(src_root):
            continue
        text = lines[i + 1].strip() if i + 1 < len(lines) else ""
        found.add((os.path.relpath(m.group(1), os.path.dirname(src_root)), int(m.group(2)), text))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("-j", type=int, default=8)
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    src_root = os.path.join(root, "src") + "/"
    with open(os.path.join(args.build, "compile_commands.json")) as f:
        sources = sorted({e["file"] for e in json.load(f) if e["file"].startswith(src_root)})
    found = set()
    with concurrent.futures.ThreadPoolExecutor(args.j) as pool:
        for result in pool.map(lambda s: query(args.build, s, src_root), sources):
            found |= result
    for path, line, text in sorted(found):
        print(f"{path}:{line} {text}")
    print(f"{len(found)} process-wide mutable objects in {len(sources)} translation units")
    return 0


if __name__ == "__main__":
    sys.exit(main())
