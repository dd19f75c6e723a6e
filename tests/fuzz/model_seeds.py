#!/usr/bin/env python3
"""Gathers seeds for the glTF importer's fuzz target into one folder.

Every shipped model, the hostile test fixtures, the inputs the fuzzer once failed on and, when Debian's assimp-testmodels package is
installed, its glTF 2.0 files. A .gltf whose buffers or images are separate files gets them
embedded as data URIs; the fuzz target's own seeds keep theirs, which name the files of the
target's asset tree (a triangle's buffer, a FIFO, a sparse 4 GiB file, one outside the tree).
"""
import base64
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCES = [ROOT / "assets", ROOT / "tests" / "fixtures" / "Model",
           ROOT / "tests" / "fuzz" / "corpus" / "model_importer",
           pathlib.Path("/usr/share/assimp/models/glTF2")]


def embedded(path):
    """The .gltf text with every external file inlined; None when one is missing."""
    doc = json.loads(path.read_text(encoding="utf-8"))
    for item in doc.get("buffers", []) + doc.get("images", []):
        uri = item.get("uri")
        if not uri or uri.startswith("data:"):
            continue
        external = path.parent / uri
        if not external.is_file():
            return None
        item["uri"] = ("data:application/octet-stream;base64," +
                       base64.b64encode(external.read_bytes()).decode())
    return json.dumps(doc)


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/fuzz/model_seeds")
    out.mkdir(parents=True, exist_ok=True)
    count = 0
    for source in SOURCES:
        if not source.is_dir():
            continue
        for path in sorted(source.rglob("*")):
            if path.suffix not in (".glb", ".gltf") or path.stat().st_size > 1 << 20:
                continue
            try:
                data = path.read_bytes() if path.suffix == ".glb" else embedded(path)
            except (ValueError, UnicodeDecodeError, RecursionError):
                data = path.read_bytes()  # a damaged or deeply nested seed is a seed too
            if data is None and source.name == "model_importer":
                # The fuzz target's own tree holds what these name (a FIFO, a sparse file).
                data = path.read_bytes()
            if data is None:
                continue
            name = "_".join(path.relative_to(source).parts)
            (out / name).write_bytes(data if isinstance(data, bytes) else data.encode())
            count += 1
    print(f"{count} seeds in {out}")


if __name__ == "__main__":
    main()
