#!/usr/bin/env python3
"""The fuzz corpora as regression tests (`make test`): every file under tests/fuzz/corpus/NAME/ is
run once through the fuzz target fuzz_NAME of the `fuzz` build (libFuzzer's -runs=0 over the
folder executes each input and stops). A crash, a sanitizer report or a corpus folder without its
target fails; the input that did it is named in the target's output.

    python3 scripts/replay_fuzz_corpora.py build/fuzz/tests/fuzz
"""
import os
import subprocess
import sys

CORPORA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fuzz", "corpus")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    targets = sys.argv[1]
    failed, replayed = [], 0
    for name in sorted(os.listdir(CORPORA)):
        folder = os.path.join(CORPORA, name)
        if not os.path.isdir(folder):
            continue
        files = [f for f in os.listdir(folder) if os.path.isfile(os.path.join(folder, f))]
        target = os.path.join(targets, "fuzz_" + name)
        if not os.access(target, os.X_OK):
            failed.append(f"{name}: no fuzz target {target}")
            continue
        result = subprocess.run([target, "-runs=0", folder], capture_output=True, text=True,
                                errors="replace")
        if result.returncode != 0:
            tail = "\n".join(result.stderr.splitlines()[-25:])
            failed.append(f"{name}: exit {result.returncode}\n{tail}")
        else:
            replayed += len(files)
            print(f"{name}: {len(files)} inputs replayed")
    for failure in failed:
        print(f"FAILED {failure}")
    verdict = "FAILED" if failed else "passed"
    print(f"{replayed} corpus inputs replayed through the fuzz targets, "
          f"{len(failed)} folders failed: {verdict}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
