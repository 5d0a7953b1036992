#!/usr/bin/env python3
"""Draws the pictures of the sample book and writes them as 84 x 48 monochrome
Windows bitmaps into samples/TW01/, named after their paragraphs:

  1.bmp   the lighthouse at Gull Point, beams out, waves below (paragraph 1)
  12.bmp  the brass key found in the oil store (paragraph 12)

Usage: scripts/make_sample_bitmaps.py [--show] [output folder]
--show prints each picture as text ('#' a dark pixel) after writing it.

The files are what the converter accepts: BITMAPINFOHEADER, height positive
(bottom row stored first), 1 bit per pixel, no compression, pixel data of
576 bytes (48 rows of 12 bytes), a palette of black then white, so a 0 bit
is a dark pixel.
"""

import math
import struct
import sys
from pathlib import Path

WIDTH, HEIGHT = 84, 48
ROW_BYTES = 12  # 84 bits take 10.5 bytes; BMP rows are padded to a multiple of 4
PIXEL_OFFSET = 14 + 40 + 2 * 4


class Canvas:
    """A 84 x 48 grid of booleans, True for a dark pixel; drawing clips."""

    def __init__(self):
        self.dark = [[False] * WIDTH for _ in range(HEIGHT)]

    def set(self, x, y, value=True):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.dark[y][x] = value

    def rect(self, x0, y0, x1, y1, value=True):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, value)

    def line(self, x0, y0, x1, y1, value=True):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.set(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), value)

    def disc(self, cx, cy, r, value=True):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r:
                    self.set(x, y, value)

    def show(self):
        return "\n".join("".join("#" if d else "." for d in row) for row in self.dark)


def lighthouse():
    c = Canvas()
    # Tower: tapers from 16 pixels wide at the base to 8 under the gallery.
    top, base = 14, 40
    for y in range(top, base + 1):
        half = 4 + (y - top) * 4 // (base - top)
        c.line(41 - half, y, 42 + half, y)
        # Two white bands across the tower, drawn inside its outline.
        if 20 <= y <= 23 or 30 <= y <= 33:
            c.line(42 - half, y, 41 + half, y, False)
    c.rect(40, 35, 43, 40, False)   # door
    c.rect(41, 36, 42, 40)
    c.rect(34, 12, 49, 13)           # gallery
    c.line(34, 10, 49, 10)           # railing
    for x in (34, 39, 44, 49):
        c.line(x, 10, x, 11)
    c.rect(38, 5, 45, 9)             # lamp room
    c.rect(40, 6, 43, 8, False)      # lit window
    c.line(37, 4, 46, 4)             # roof
    c.line(39, 3, 44, 3)
    c.rect(41, 1, 42, 2)
    # Beams, left and right.
    for dy in (-1, 0, 1):
        c.line(36, 7, 4, 7 + dy * 4)
        c.line(47, 7, 79, 7 + dy * 4)
    # The rock and the sea.
    c.rect(24, 41, 59, 42)
    for x in range(WIDTH):
        for row, phase in ((44, 0.0), (47, 2.0)):
            c.set(x, row + round(math.sin(x / 3.0 + phase)))
    return c


def brass_key():
    c = Canvas()
    # Bow: a ring with a round hole.
    c.disc(18, 24, 12)
    c.disc(18, 24, 6, False)
    c.disc(18, 24, 2)                # ornament in the hole
    # Shaft.
    c.rect(29, 22, 76, 26)
    c.rect(31, 19, 33, 29)           # collar
    # Bit with three teeth and a notch.
    c.rect(58, 27, 76, 31)
    c.rect(62, 32, 64, 38)
    c.rect(68, 32, 70, 35)
    c.rect(73, 32, 76, 38)
    c.rect(66, 28, 67, 31, False)
    return c


def bmp_bytes(canvas):
    rows = []
    for y in range(HEIGHT - 1, -1, -1):  # bottom row first
        bits = [0 if canvas.dark[y][x] else 1 for x in range(WIDTH)]
        bits += [1] * 4  # the rest of the 11th byte white, so it adds no dark pixels
        row = bytearray()
        for i in range(0, len(bits), 8):
            value = 0
            for b in bits[i:i + 8]:
                value = (value << 1) | b
            row.append(value)
        row += b"\0" * (ROW_BYTES - len(row))
        rows.append(bytes(row))
    pixels = b"".join(rows)
    assert len(pixels) == HEIGHT * ROW_BYTES == 576
    file_size = PIXEL_OFFSET + len(pixels)
    header = struct.pack("<2sIHHI", b"BM", file_size, 0, 0, PIXEL_OFFSET)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 1, 0, len(pixels), 2835, 2835, 2, 2)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))  # blue, green, red, reserved
    return header + info + palette + pixels


def main(argv):
    show = "--show" in argv
    args = [a for a in argv if a != "--show"]
    folder = Path(args[0]) if args else Path(__file__).resolve().parent.parent / "samples" / "TW01"
    folder.mkdir(parents=True, exist_ok=True)
    for name, draw in (("1.bmp", lighthouse), ("12.bmp", brass_key)):
        canvas = draw()
        (folder / name).write_bytes(bmp_bytes(canvas))
        print(f"wrote {folder / name}")
        if show:
            print(canvas.show())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
