#!/usr/bin/env python3
"""Writes the side props of every level: marker posts and now and then a flag along the outer long
edges of the level's ground blocks, so the course streams past when the player runs. Each level
file gets (or has replaced) one root object "Side Props" between two marker comments; everything
else in the file is left as it is. Run it again after moving ground blocks.

A ground block is a box with a collider under the level's root object, flat and wide as the
renderer's ground pattern takes it (under 0.6 units thick, over 2.5 wide and 1.5 long). An edge is
outer when it lies at least 3.5 units from the course's middle (so the inner edges of a course split
in two get none). Props stand 0.3 units outside the edge, about every 4 units of the block's length.

Run from anywhere: python3 content/props/generate.py
"""
import glob
import json
import math
import os
import re

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes")
BEGIN = "    // Side props: written by content/props/generate.py from the ground blocks; do not edit.\n"
END = "    // End of the side props.\n"
SPACING = 4.0
OUTSIDE = 0.3
FLAG_EVERY = 4  # every fourth prop along a side is a flag


def strip_comments(text):
    """The file without its // and /* */ comments (outside strings)."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            i = text.index("*/", i) + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def rotate_x(degrees, v):
    a = math.radians(degrees)
    x, y, z = v
    return (x, y * math.cos(a) - z * math.sin(a), y * math.sin(a) + z * math.cos(a))


def is_ground(obj):
    types = [c.get("type") for c in obj.get("components", [])]
    mesh = next((c for c in obj.get("components", []) if c.get("type") == "MeshRenderer"), None)
    if not mesh or "BoxCollider" not in types or mesh.get("_mesh", "Box") != "Box":
        return False
    rotation = obj.get("rotation", [0, 0, 0])
    if len(rotation) != 3 or rotation[1] or rotation[2]:
        return False  # only level blocks and slopes tilted about x
    sx, sy, sz = obj.get("scale", [1, 1, 1])
    return sy < 0.6 and sx > 2.5 and sz > 1.5


def props_for(block, start_index):
    """The props along a block's outer edges, as scene objects."""
    px, py, pz = block.get("position", [0, 0, 0])
    sx, sy, sz = block["scale"]
    tilt = block.get("rotation", [0, 0, 0])[0]
    props, index = [], start_index
    count = max(1, int(sz // SPACING))
    for side in (-1, 1):
        edge = px + side * sx / 2
        if abs(edge) < 3.5:
            continue
        for k in range(count):
            along = (k + 0.5) / count - 0.5  # of the block's length, from its centre
            x, y, z = rotate_x(tilt, (0.0, sy / 2, along * sz))
            kind = "Flag" if index % FLAG_EVERY == FLAG_EVERY - 1 else "Post"
            props.append({
                "prefab": "Props/" + kind,
                "name": "%s %d" % (kind, index + 1),
                "position": [round(edge + side * OUTSIDE, 3), round(py + y, 3), round(pz + z, 3)],
            })
            index += 1
    return props


def write_level(path):
    with open(path) as f:
        text = f.read()
    # Out with the last run's props, if any.
    if BEGIN in text:
        begin = text.index(BEGIN)
        end = text.index(END, begin) + len(END)
        text = text[:begin].rstrip().rstrip(",") + "\n" + text[end:]
    scene = json.loads(strip_comments(text))
    roots = scene["objects"]
    level = roots[0]
    props = []
    for child in level.get("children", []):
        if is_ground(child):
            props += props_for(child, len(props))
    if not props:
        return 0
    # One prop a line.
    lines = ",\n".join("        " + json.dumps(p) for p in props)
    body = '    {\n      "name": "Side Props",\n      "children": [\n' + lines + "\n      ]\n    }"
    # The objects array closes on the file's last "]".
    close = text.rindex("]")
    head = text[:close].rstrip()
    text = head + ",\n" + BEGIN + body + "\n" + END + "  " + text[close:]
    with open(path, "w") as f:
        f.write(text)
    return len(props)


def main():
    for path in sorted(glob.glob(os.path.join(SCENES, "Level*.json")), key=lambda p: int(re.sub(r"\D", "", p) or 0)):
        print("%s: %d side props" % (os.path.basename(path), write_level(path)))


if __name__ == "__main__":
    main()
