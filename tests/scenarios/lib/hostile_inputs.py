#!/usr/bin/env python3
"""Writes one hostile input: hostile_inputs.py KIND OUT [N]

  map N        a Playground map of N objects (a crate row, spread on a grid)
  map-nested N a map whose Scene is N arrays deep
  map-number T a map whose spawn point has the number text T as x
  vox-full     a 256^3 model, every cell solid
  vox-checker  a 256^3 model, every other cell solid (the most faces a grid has)
  vox-models N N models of one voxel each
  script N     a script of N lines (a comment and an action in turn)
  script-line N one line of about N bytes: an action of many words
"""
import base64
import struct
import sys

kind, out = sys.argv[1], sys.argv[2]
arg = sys.argv[3] if len(sys.argv) > 3 else "0"
n = int(arg) if arg.isdigit() else 0


def level(doc_text):
    with open(out, "wb") as f:
        f.write(base64.b64encode(doc_text.encode()))


def vec(x, y, z):
    return '{"x":%s,"y":%s,"z":%s}' % (x, y, z)


def map_doc(objects, scene='"Playground"', pos=vec(0, 0, 0)):
    return ('{"Scene":%s,"CreateDate":"","EditDate":"","Spawner":{"pos":%s,"rot":%s},'
            '"Objects":[%s],"LevelImage":""}' % (scene, pos, vec(0, 0, 0), ",".join(objects)))


def objects(count):
    side = max(1, int(count ** 0.5))
    return ['{"id":31,"type":0,"uid":"H%014d","pos":%s,"rot":%s}' %
            (i, vec(2.5 * (i % side), 0, 2.5 * (i // side)), vec(0, 0, 0)) for i in range(count)]


def vox(models):
    """models: list of (size, xyzi bytes, count)."""
    parts = []
    for (sx, sy, sz), cells, count in models:
        size = struct.pack("<3i", sx, sy, sz)
        xyzi = struct.pack("<I", count) + cells
        parts += [b"SIZE", struct.pack("<ii", len(size), 0), size]
        parts += [b"XYZI", struct.pack("<ii", len(xyzi), 0), xyzi]
    body = b"".join(parts)
    with open(out, "wb") as f:
        f.write(b"VOX " + struct.pack("<i", 150) + b"MAIN" + struct.pack("<ii", 0, len(body)) + body)


def grid(every_other):
    """A 256^3 model, all cells or every other one (no two sharing a face)."""
    cells = bytearray()
    for z in range(256):
        for y in range(256):
            start = (y + z) % 2 if every_other else 0
            xs = range(start, 256, 2 if every_other else 1)
            row = bytearray(4 * len(xs))
            row[0::4] = bytes(xs)
            row[1::4] = bytes([y]) * len(xs)
            row[2::4] = bytes([z]) * len(xs)
            row[3::4] = bytes(1 + (x + y + z) % 200 for x in xs)
            cells += row
    return [((256, 256, 256), bytes(cells), len(cells) // 4)]


if kind == "map":
    level(map_doc(objects(n)))
elif kind == "map-nested":
    level(map_doc([], scene="[" * n + "]" * n))
elif kind == "map-number":
    level(map_doc(objects(2), pos=vec(arg, 0, 0)))
elif kind == "vox-full":
    vox(grid(False))
elif kind == "vox-checker":
    vox(grid(True))
elif kind == "vox-models":
    vox([((1, 1, 1), bytes((0, 0, 0, 1)), 1)] * n)
elif kind == "script":
    with open(out, "w") as f:
        for i in range(n):
            f.write("# line %d\n" % i if i % 2 else "at %d.5 timescale 1\n" % (i % 9))
elif kind == "script-line":
    with open(out, "w") as f:
        f.write("at 0.5 type MapNameField" + " w" * max(0, (n - 25) // 2) + "\n")
else:
    sys.exit("unknown kind " + kind)
