#!/usr/bin/env python3
"""Runs every asset generator into a fresh folder and compares its files with the committed ones.

A file a generator writes must equal the committed file at the same path under assets/, byte for
byte; in the folders a generator owns outright, a committed file it no longer writes is stale.
Either way the committed asset and its source have parted: regenerate it (`make assets`, or the
generator's own script) instead of editing it by hand.

  check_generated.py --make-courses BIN --make-characters BIN --make-sounds BIN
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
# Committed files the characters' generator reads from the folder it writes to (the costume
# catalogues, and the effect templates the racer template nests): inputs, not output.
CHARACTER_INPUTS = [Path("GameData/HeadPrefabList.json"), Path("GameData/BodyMaterialList.json")] + [
    Path("Prefab/Effect") / p.relative_to(ASSETS / "Prefab/Effect")
    for p in sorted((ASSETS / "Prefab/Effect").rglob("*")) if p.is_file()]


def generators(args, work):
    """(name, folders it owns ("-folder": one inside that it does not), how to run it into
    `out`), for each generator."""
    def courses(out):
        return [[args.make_courses, ROOT / "tools" / "courses", out]]

    def characters(out):
        for table in CHARACTER_INPUTS:
            (out / table).parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(ASSETS / table, out / table)
        for folder in ("Prefab/Player/Anim", "Prefab/Characters/body", "Prefab/Characters/head",
                       "Material/Characters/body"):
            (out / folder).mkdir(parents=True, exist_ok=True)
        return [[args.make_characters, ROOT / "tools" / "characters", out]]

    def sounds(out):
        (out / "Sound" / "SE").mkdir(parents=True)
        (out / "Sound" / "BGM").mkdir(parents=True)
        # Quality 0 and -R as in tools/make_sounds.sh: the Ogg streams are repeatable.
        return [[args.make_sounds, out / "Sound" / "SE", ROOT / "tools" / "music", work]] + [
            ["sox", "-R", work / f"{track}.wav", "-C", "0", out / "Sound" / "BGM" / f"{track}.ogg"]
            for track in ("bgm001", "bgm002", "bgm003")]

    def ui_art(out):
        return [[sys.executable, ROOT / "tools" / "ui_art" / "make_ui_art.py", out]]

    def web_icons(out):
        return [[sys.executable, ROOT / "tools" / "web_icons" / "make_web_icons.py", out]]

    def ui_templates(out):
        return [[sys.executable, ROOT / "tools" / "ui_templates" / "make_ui_templates.py", out]]

    return [("courses", ["Prefab/Stage", "Prefab/Effect", "Material/Stage"], courses),
            ("characters", [], characters),
            ("sounds", ["Sound/SE", "Sound/BGM"], sounds),
            # The mask and tights icons are tools/costume_icons' (it has its own test).
            ("UI art", ["UI", "-UI/Icon/Mask", "-UI/Icon/Tights"], ui_art),
            ("UI templates", [], ui_templates),
            ("web icons", ["."], web_icons)]


# Where a generator's files are committed, when not under assets/.
COMMITTED = {"web icons": ROOT / "web" / "icons"}


def files_below(folder):
    return sorted(p.relative_to(folder) for p in folder.rglob("*") if p.is_file())


def check(name, owned, out):
    problems = []
    committed_root = COMMITTED.get(name, ASSETS)
    shown = committed_root.relative_to(ROOT)
    inputs = CHARACTER_INPUTS if name == "characters" else []
    made = [rel for rel in files_below(out) if rel not in inputs]
    if not made:
        problems.append(f"{name}: the generator wrote nothing")
    for rel in made:
        committed = committed_root / rel
        if not committed.is_file():
            problems.append(f"{name}: {shown}/{rel} is generated but not committed")
        elif not filecmp.cmp(out / rel, committed, shallow=False):
            problems.append(f"{name}: {shown}/{rel} differs from what its generator writes")
    made_set = set(made)
    others = [Path(f[1:]) for f in owned if f.startswith("-")]
    for folder in (f for f in owned if not f.startswith("-")):
        for rel in files_below(committed_root / folder):
            path = Path(folder) / rel
            if any(other in path.parents for other in others):
                continue
            if path not in made_set:
                problems.append(f"{name}: {shown}/{path} is no longer generated (stale)")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--make-courses", required=True)
    parser.add_argument("--make-characters", required=True)
    parser.add_argument("--make-sounds", required=True)
    parser.add_argument("--only", help="one generator by name (courses, characters, ...)")
    args = parser.parse_args()
    work = Path(tempfile.mkdtemp(prefix="sliderun_assets_"))
    problems = []
    try:
        for name, owned, commands in generators(args, work):
            if args.only and args.only != name:
                continue
            out = work / name.replace(" ", "_")
            out.mkdir()
            for command in commands(out):
                run = subprocess.run([str(c) for c in command], capture_output=True, text=True)
                if run.returncode != 0:
                    problems.append(f"{name}: {' '.join(map(str, command))} failed "
                                    f"({run.returncode}):\n{run.stdout}{run.stderr}")
                    break
            else:
                found = check(name, owned, out)
                problems += found
                print(f"{name}: {len(files_below(out))} files, "
                      f"{'all as committed' if not found else f'{len(found)} problems'}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print("regenerate the assets (`make assets`, tools/ui_art/make_ui_art.sh, "
              "tools/make_sounds.sh, tools/ui_templates/make_ui_templates.py, "
              "tools/web_icons/make_web_icons.py) and commit them",
              file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
