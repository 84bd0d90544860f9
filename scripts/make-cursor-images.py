#!/usr/bin/env python3
"""Writes the toolkit's cursor images (16 x 16 RGBA PNG, hot spot at 7, 7)
into toolkit/resources/Bundles/Quorvel_KOT/Resources/cursor_images.
Each picture is drawn from line segments in black with a white outline."""
import os
import struct
import zlib

SIZE = 16
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "toolkit", "resources", "Bundles", "Quorvel_KOT", "Resources", "cursor_images")


def arrow(x0, y0, x1, y1, heads):
    """A line from (x0, y0) to (x1, y1) with arrow heads at the named ends."""
    segs = [(x0, y0, x1, y1)]
    def head(x, y, dx, dy):
        # two short strokes back from the tip
        px, py = -dy, dx
        return [(x, y, x - 3 * dx + 3 * px, y - 3 * dy + 3 * py), (x, y, x - 3 * dx - 3 * px, y - 3 * dy - 3 * py)]
    dx = (x1 > x0) - (x1 < x0)
    dy = (y1 > y0) - (y1 < y0)
    if "end" in heads:
        segs += head(x1, y1, dx, dy)
    if "start" in heads:
        segs += head(x0, y0, -dx, -dy)
    return segs


PICTURES = {
    "KOT_cross_cursor": [(7, 1, 7, 13), (1, 7, 13, 7)],
    "KOT_cross_hair_cursor": [(7, 0, 7, 5), (7, 9, 7, 14), (0, 7, 5, 7), (9, 7, 14, 7)],
    "KOT_magnifier_cursor": [(4, 4, 10, 4), (10, 4, 10, 10), (10, 10, 4, 10), (4, 10, 4, 4), (10, 10, 14, 14),
                             (7, 5, 7, 9), (5, 7, 9, 7)],
    "KOT_rotate_cursor": [(3, 7, 3, 3), (3, 3, 11, 3), (11, 3, 11, 11), (11, 11, 7, 11)] + arrow(9, 11, 6, 11, "end"),
    "KOT_move_cursor": arrow(7, 1, 7, 13, "start end") + arrow(1, 7, 13, 7, "start end"),
    "KOT_resize_cursor": arrow(2, 12, 12, 2, "start end"),
    "KOT_horizontal_resize_cursor": arrow(1, 7, 13, 7, "start end"),
    "KOT_vertical_resize_cursor": arrow(7, 1, 7, 13, "start end"),
    "KOT_down_resize_cursor": arrow(7, 1, 7, 13, "end") + [(3, 14, 11, 14)],
    "KOT_up_resize_cursor": arrow(7, 13, 7, 1, "end") + [(3, 0, 11, 0)],
    "KOT_left_resize_cursor": arrow(13, 7, 1, 7, "end") + [(0, 3, 0, 11)],
    "KOT_right_resize_cursor": arrow(1, 7, 13, 7, "end") + [(14, 3, 14, 11)],
}


def raster(segments):
    ink = [[False] * SIZE for _ in range(SIZE)]
    for x0, y0, x1, y1 in segments:
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            if 0 <= x < SIZE and 0 <= y < SIZE:
                ink[y][x] = True
    rows = []
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            if ink[y][x]:
                row += bytes((0, 0, 0, 255))
            elif any(ink[j][i] for j in range(max(0, y - 1), min(SIZE, y + 2))
                     for i in range(max(0, x - 1), min(SIZE, x + 2))):
                row += bytes((255, 255, 255, 255))
            else:
                row += bytes((0, 0, 0, 0))
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, segments in sorted(PICTURES.items()):
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png(raster(segments)))


if __name__ == "__main__":
    main()
