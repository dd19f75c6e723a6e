#!/usr/bin/env python3
"""Writes the render tests' small glTF model, tests/fixtures/Model/Test/Walker.gltf, and the
texture tests/fixtures/Texture/Test/RedTop.png.

A skinned column (two joints, "Hips" and "Hips/Spine") with a textured hat on the spine and one
animation clip, "Wave". Everything is embedded (buffer and PNG as data URIs) so the file stands
alone. Output is byte for byte the same on every run.
"""
import base64
import json
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "fixtures", "Model", "Test",
                   "Walker.gltf")


def box(min_corner, max_corner):
    """24 vertices (flat normals) and 36 indices, counter-clockwise seen from outside."""
    (x0, y0, z0), (x1, y1, z1) = min_corner, max_corner
    faces = [  # normal, four corners counter-clockwise seen from outside (right-handed)
        ((1, 0, 0), [(x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1)]),
        ((-1, 0, 0), [(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)]),
        ((0, 1, 0), [(x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0)]),
        ((0, -1, 0), [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)]),
        ((0, 0, 1), [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]),
        ((0, 0, -1), [(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)]),
    ]
    pos, nrm, uv, idx = [], [], [], []
    for n, corners in faces:
        base = len(pos)
        for c, t in zip(corners, [(0, 1), (1, 1), (1, 0), (0, 0)]):
            pos.append(c)
            nrm.append(n)
            uv.append(t)
        idx += [base, base + 1, base + 2, base, base + 2, base + 3]
    return pos, nrm, uv, idx


def png(width, height, rgba_rows):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def add(self, fmt, values, gltf_type, component, target=None, minmax=False):
        while len(self.data) % 4:
            self.data.append(0)
        offset = len(self.data)
        flat = [v for item in values for v in (item if isinstance(item, (tuple, list)) else (item,))]
        self.data += struct.pack("<%d%s" % (len(flat), fmt), *flat)
        view = {"buffer": 0, "byteOffset": offset, "byteLength": len(self.data) - offset}
        if target:
            view["target"] = target
        self.views.append(view)
        acc = {"bufferView": len(self.views) - 1, "componentType": component, "count": len(values),
               "type": gltf_type}
        if minmax:
            acc["min"] = [min(v[i] for v in values) for i in range(len(values[0]))]
            acc["max"] = [max(v[i] for v in values) for i in range(len(values[0]))]
        self.accessors.append(acc)
        return len(self.accessors) - 1


FLOAT, USHORT, UINT = 5126, 5123, 5125
ARRAY, ELEMENTS = 34962, 34963


def main():
    buf = Buffer()
    # The body: a column from y 0 to 1.6 in model space; the lower half follows the hips, the
    # upper half the spine (joint 1, 0.5 above the hips at y 1.5 in the bind pose).
    pos, nrm, uv, idx = box((-0.3, 0.0, -0.2), (0.3, 1.6, 0.2))
    joints = [(0, 0, 0, 0) if p[1] < 1.0 else (1, 0, 0, 0) for p in pos]
    weights = [(1.0, 0.0, 0.0, 0.0) for _ in pos]
    body = {
        "attributes": {
            "POSITION": buf.add("f", pos, "VEC3", FLOAT, ARRAY, True),
            "NORMAL": buf.add("f", nrm, "VEC3", FLOAT, ARRAY),
            "TEXCOORD_0": buf.add("f", uv, "VEC2", FLOAT, ARRAY),
            "JOINTS_0": buf.add("H", joints, "VEC4", USHORT, ARRAY),
            "WEIGHTS_0": buf.add("f", weights, "VEC4", FLOAT, ARRAY),
        },
        "indices": buf.add("I", idx, "SCALAR", UINT, ELEMENTS),
        "material": 0,
    }
    hpos, hnrm, huv, hidx = box((-0.25, 0.0, -0.25), (0.25, 0.3, 0.25))
    hat = {
        "attributes": {
            "POSITION": buf.add("f", hpos, "VEC3", FLOAT, ARRAY, True),
            "NORMAL": buf.add("f", hnrm, "VEC3", FLOAT, ARRAY),
            "TEXCOORD_0": buf.add("f", huv, "VEC2", FLOAT, ARRAY),
        },
        "indices": buf.add("I", hidx, "SCALAR", UINT, ELEMENTS),
        "material": 1,
    }
    ibm = [(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1.0, 0, 1),
           (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1.5, 0, 1)]
    ibm_acc = buf.add("f", ibm, "MAT4", FLOAT)
    times = buf.add("f", [0.0, 1.0], "SCALAR", FLOAT, None, False)
    buf.accessors[times]["min"], buf.accessors[times]["max"] = [0.0], [1.0]
    s, c = 0.25881905, 0.96592583  # 30 degrees about Z
    rots = buf.add("f", [(0, 0, 0, 1), (0, 0, s, c)], "VEC4", FLOAT)

    checker = png(2, 2, [[255, 220, 40, 255, 40, 200, 255, 255], [40, 200, 255, 255, 255, 220, 40, 255]])
    gltf = {
        "asset": {"version": "2.0", "generator": "tools/render_fixtures/make_test_model.py"},
        "scene": 0,
        "scenes": [{"nodes": [0, 1]}],
        "nodes": [
            {"name": "Body", "mesh": 0, "skin": 0},
            {"name": "Armature", "children": [2]},
            {"name": "Hips", "translation": [0, 1.0, 0], "children": [3]},
            {"name": "Spine", "translation": [0, 0.5, 0], "children": [4]},
            {"name": "Hat", "translation": [0, 0.1, 0], "mesh": 1},
        ],
        "meshes": [{"name": "BodyMesh", "primitives": [body]}, {"name": "HatMesh", "primitives": [hat]}],
        "materials": [
            {"name": "Suit", "pbrMetallicRoughness": {"baseColorFactor": [0.2, 0.5, 1.0, 1.0]}},
            {"name": "Checker", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}},
        ],
        "textures": [{"source": 0, "sampler": 0}],
        "samplers": [{"magFilter": 9728, "minFilter": 9728}],
        "images": [{"uri": "data:image/png;base64," + base64.b64encode(checker).decode()}],
        "skins": [{"joints": [2, 3], "inverseBindMatrices": ibm_acc}],
        "animations": [{"name": "Wave",
                        "samplers": [{"input": times, "output": rots, "interpolation": "LINEAR"}],
                        "channels": [{"sampler": 0, "target": {"node": 3, "path": "rotation"}}]}],
        "accessors": buf.accessors,
        "bufferViews": buf.views,
        "buffers": [{"byteLength": len(buf.data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(buf.data)).decode()}],
    }
    # A 4 x 4 texture for material tests: the top row red, the rest white.
    rows = [[255, 0, 0, 255] * 4] + [[255, 255, 255, 255] * 4] * 3
    tex_dir = os.path.join(os.path.dirname(OUT), "..", "..", "Texture", "Test")
    os.makedirs(tex_dir, exist_ok=True)
    with open(os.path.join(tex_dir, "RedTop.png"), "wb") as f:
        f.write(png(4, 4, rows))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        json.dump(gltf, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
