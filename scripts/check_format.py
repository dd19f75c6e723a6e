#!/usr/bin/env python3
"""The format check of `make test`: every C++ file of the tree (src, tests, bench, tools, as
`make format` formats them) must be as clang-format writes it with the project's .clang-format.
Prints the files that differ and exits 1; `make format` mends them.

    python3 scripts/check_format.py [--clang-format PROGRAM] [ROOT]
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys

FOLDERS = ("src", "tests", "bench", "tools")


def cpp_files(root):
    for folder in FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(dirpath, name)


def differs(program, path):
    result = subprocess.run([program, "--dry-run", "--Werror", path], capture_output=True)
    return result.returncode != 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--clang-format", default="clang-format")
    parser.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(__file__), ".."))
    args = parser.parse_args()
    root = os.path.normpath(args.root)
    files = sorted(cpp_files(root))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        flags = list(pool.map(lambda f: differs(args.clang_format, f), files))
    bad = [os.path.relpath(f, root) for f, d in zip(files, flags) if d]
    for path in bad:
        print(f"not formatted: {path}")
    if bad:
        print(f"{len(bad)} of {len(files)} C++ files differ from clang-format's layout "
              "(`make format` mends them)")
        return 1
    print(f"{len(files)} C++ files as clang-format lays them out")
    return 0


if __name__ == "__main__":
    sys.exit(main())
