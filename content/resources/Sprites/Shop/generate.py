#!/usr/bin/env python3
"""Writes the shop's pictures: the button face of each tile state, the tile background of each
rarity and the advertisement mark. Plain pictures; the screen set cuts them to rounded shapes.

Run from anywhere: python3 content/resources/Sprites/Shop/generate.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def hex_colour(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def write_png(path, w, h, pixel):
    rows = []
    for y in range(h):
        row = bytearray(b"\x00")
        for x in range(w):
            r, g, b, a = pixel(x, y)
            row += bytes((max(0, min(255, int(r))), max(0, min(255, int(g))), max(0, min(255, int(b))),
                          max(0, min(255, int(a)))))
        rows.append(bytes(row))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as out:
        out.write(data)


def gradient(top, bottom, gloss=0.0):
    """A vertical gradient with an optional soft highlight across the upper half."""
    t, b = hex_colour(top), hex_colour(bottom)

    def pixel(x, y, w=64, h=64):
        f = y / (h - 1)
        c = [t[i] * (1 - f) + b[i] * f for i in range(3)]
        if gloss and f < 0.45:
            k = gloss * (1 - f / 0.45)
            c = [v + (255 - v) * k for v in c]
        return (*c, 255)
    return pixel


def tile(top, bottom, glow):
    """A tile background: a gradient with a soft round glow behind the skin."""
    t, b, g = hex_colour(top), hex_colour(bottom), hex_colour(glow)

    def pixel(x, y, w=128, h=128):
        f = y / (h - 1)
        c = [t[i] * (1 - f) + b[i] * f for i in range(3)]
        d = math.hypot((x - w / 2) / (w / 2), (y - h * 0.42) / (h / 2))
        k = max(0.0, 1.0 - d) ** 2 * 0.55
        c = [c[i] * (1 - k) + g[i] * k for i in range(3)]
        return (*c, 255)
    return pixel


def advert_mark(x, y, size=64):
    """A white play triangle in an orange disc: "watch a video"."""
    cx = cy = (size - 1) / 2
    r = math.hypot(x - cx, y - cy)
    disc = max(0.0, min(1.0, size / 2 - 1 - r))
    if disc <= 0:
        return (0, 0, 0, 0)
    # The triangle, pointing right, a little right of the centre.
    px, py = (x - cx) / (size / 2), (y - cy) / (size / 2)
    inside = -0.28 < px < 0.42 and abs(py) < (0.42 - px) * 0.72
    colour = (255, 255, 255) if inside else hex_colour("#ff7a3d")
    return (*colour, 255 * disc)


PICTURES = {
    "ButtonBuy": (64, 64, gradient("#4fd97f", "#23a455", 0.25)),
    "ButtonGet": (64, 64, gradient("#a77bff", "#6f3ad9", 0.25)),
    "ButtonLocked": (64, 64, gradient("#8a93a6", "#5d6578", 0.15)),
    "ButtonSelect": (64, 64, gradient("#6f8cff", "#3553c9", 0.25)),
    "ButtonSelected": (64, 64, gradient("#ffb066", "#ff7a3d", 0.25)),
    "TileCommon": (128, 128, tile("#5a6a96", "#34405f", "#8fa0cc")),
    "TileRare": (128, 128, tile("#3f8cff", "#1f46a8", "#9cc8ff")),
    "TileLegendary": (128, 128, tile("#ffbf47", "#d9620f", "#fff0a8")),
    "AdMark": (64, 64, advert_mark),
}


def main():
    for name, (w, h, pixel) in PICTURES.items():
        write_png(os.path.join(HERE, name + ".png"), w, h, lambda x, y, p=pixel: p(x, y))


if __name__ == "__main__":
    main()
