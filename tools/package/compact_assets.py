#!/usr/bin/env python3
"""Makes the installed copy of the resource tree smaller without changing what the game shows:
the sound effects' WAV files become Ogg Vorbis (the game finds "Sound/SE/<name>" as .wav or .ogg;
sox, quality 3, repeatable), and every PNG is recompressed losslessly (optipng). A tool that is
missing leaves its files as they are and says so. The source tree keeps its files; the web build
packs those.
  tools/package/compact_assets.py FOLDER
"""
import pathlib
import shutil
import subprocess
import sys


def effects_to_ogg(root):
    if not shutil.which("sox"):
        print("compact_assets: no sox, the sound effects stay WAV")
        return
    for wav in sorted((root / "Sound" / "SE").glob("*.wav")):
        ogg = wav.with_suffix(".ogg")
        subprocess.run(["sox", "-R", str(wav), "-C", "3", str(ogg)], check=True)
        wav.unlink()


def recompress_pngs(root):
    if not shutil.which("optipng"):
        print("compact_assets: no optipng, the PNGs stay as drawn")
        return
    pngs = [str(p) for p in sorted(root.rglob("*.png"))]
    for start in range(0, len(pngs), 32):
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", *pngs[start:start + 32]],
                       check=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = pathlib.Path(sys.argv[1])
    effects_to_ogg(root)
    recompress_pngs(root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
