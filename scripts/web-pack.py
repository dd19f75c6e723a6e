#!/usr/bin/env python3
"""Finishes build/web/ for serving: names the build's version, tells the page and the service
worker which files it has, and writes each file's brotli (.br) and gzip (.gz) forms beside it.

    scripts/web-pack.py [DIR]

The version is a hash of every file's name and bytes: a new build that changes any file has a
new version, so the service worker caches it anew and drops the old copy. The page learns the
sizes for its loading bar from `index.html` itself (no extra request before the downloads
start). Files under late/ are parts of the resource tree the game asks for after it started
(the fallback font): they are not part of the first download.
"""
import concurrent.futures
import gzip
import hashlib
import json
import os
import subprocess
import sys

# Written by this script; their placeholders are in web/index.html and web/sw.js.
INDEX_MARK = '<script id="build" type="application/json">{}</script>'
WORKER_MARK = "const BUILD = {version: 'unpacked', files: []};"
# The downloads' starter goes inside the page: its own request would cost a round trip before
# the first byte of the game's files.
LOADER_MARK = '<script src="loader.js"></script>'
# Forms not worth compressing (already compressed) or too small to gain from it.
STORED = (".png", ".ico", ".ogg", ".br", ".gz")
SMALLEST = 512


def build_files(folder):
    out = []
    for base, _, names in os.walk(folder):
        for name in names:
            rel = os.path.relpath(os.path.join(base, name), folder).replace(os.sep, "/")
            if not rel.endswith((".br", ".gz")):
                out.append(rel)
    return sorted(out)


def version_of(folder, files):
    digest = hashlib.sha256()
    for rel in files:
        digest.update(rel.encode() + b"\0")
        with open(os.path.join(folder, rel), "rb") as f:
            digest.update(f.read())
    return digest.hexdigest()[:12]


def replace_mark(path, mark, text):
    with open(path, encoding="utf-8") as f:
        source = f.read()
    if mark not in source:
        sys.exit(f"web-pack: {path} has no place for the build's details ({mark})")
    with open(path, "w", encoding="utf-8") as f:
        f.write(source.replace(mark, text))


def compress(path):
    """Writes path.br and path.gz when they are smaller than the file; removes stale ones."""
    with open(path, "rb") as f:
        data = f.read()
    for suffix in (".br", ".gz"):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
    if path.endswith(STORED) or len(data) < SMALLEST:
        return
    # mtime 0 and no name: the same input gives the same bytes.
    packed = gzip.compress(data, compresslevel=9, mtime=0)
    if len(packed) < len(data) * 0.95:
        with open(path + ".gz", "wb") as f:
            f.write(packed)
    subprocess.run(["brotli", "-q", "11", "-f", "-o", path + ".br", path], check=True)
    if os.path.getsize(path + ".br") >= len(data) * 0.95:
        os.remove(path + ".br")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/web"
    files = [f for f in build_files(folder) if f not in ("index.html", "sw.js")]
    version = version_of(folder, files)
    sizes = {rel: os.path.getsize(os.path.join(folder, rel)) for rel in files}
    late = [rel[len("late/"):] for rel in files if rel.startswith("late/")]
    page = {"version": version, "sizes": sizes, "late": late}
    replace_mark(os.path.join(folder, "index.html"), INDEX_MARK,
                 INDEX_MARK.replace("{}", json.dumps(page, sort_keys=True)))
    with open(os.path.join(folder, "loader.js"), encoding="utf-8") as f:
        loader = f.read()
    replace_mark(os.path.join(folder, "index.html"), LOADER_MARK, f"<script>\n{loader}</script>")
    # The worker keeps everything but the late files, which it keeps once the game asked for them.
    kept = ["./"] + [rel for rel in files if not rel.startswith("late/")] + ["index.html"]
    replace_mark(os.path.join(folder, "sw.js"), WORKER_MARK,
                 f"const BUILD = {json.dumps({'version': version, 'files': kept})};")
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(compress, [os.path.join(folder, rel) for rel in build_files(folder)]))
    raw = sum(os.path.getsize(os.path.join(folder, rel)) for rel in build_files(folder))
    print(f"web: build {version}, {len(files) + 2} files, {raw / 1e6:.1f} MB "
          f"(brotli and gzip beside them)")


if __name__ == "__main__":
    main()
