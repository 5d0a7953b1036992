#!/usr/bin/env python3
"""Draws the window's artwork and writes it into resources/icons/:

  AICO_16.png ... AICO_256.png  the program icon (16, 32, 48, 64, 128, 256 px):
                                an open book with a small green-screen handheld
                                in front of it
  SAVE.png                      16 x 16, a diskette (save the language's words)
  HALP.png                      16 x 16, a white "?" on a blue disc (help)
  GOPV.bmp GONX.bmp             16 x 16, a signpost with a previous / next arrow
  FIPV.bmp FINX.bmp             16 x 16, a sword with the arrow
  LUPV.bmp LUNX.bmp             16 x 16, a four-leaf clover with the arrow
  IMPV.bmp IMNX.bmp             16 x 16, a framed picture with the arrow

Usage: scripts/make_icons.py [--preview FOLDER] [output folder]
--preview also writes every picture enlarged (nearest neighbour) into FOLDER,
and a contact sheet of all of them, icons_sheet.png.

Only the standard library is used, so the script runs on any Python 3.8+.
The PNGs are 8-bit RGBA; the BMPs are what the buttons can show: 24-bit,
BITMAPINFOHEADER, no compression, bottom row first, on the light grey of a
button face because a BMP has no transparency. The 16-pixel pictures are
drawn pixel by pixel; the larger program icons are drawn from shapes with
their edges put on whole pixels, each size on its own, so none of them is a
scaled copy of another. Runs with the same zlib give the same bytes, so a
regenerated file only shows in a diff when its picture changed.
"""

import math
import struct
import sys
import zlib
from pathlib import Path

BUTTON_FACE = (240, 240, 240)
SUPERSAMPLE = 8  # sub-rows per pixel when shapes are filled; columns are exact


# ---------------------------------------------------------------- canvas ----

class Canvas:
    """RGBA pixels as floats 0..255 (alpha 0..1), composited with "over"."""

    def __init__(self, width, height, background=(0, 0, 0, 0.0)):
        self.width, self.height = width, height
        self.px = [[list(background) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, color, coverage=1.0):
        if not (0 <= x < self.width and 0 <= y < self.height) or coverage <= 0:
            return
        r, g, b = color[:3]
        a = (color[3] if len(color) > 3 else 1.0) * min(coverage, 1.0)
        dst = self.px[y][x]
        out_a = a + dst[3] * (1 - a)
        if out_a <= 0:
            return
        for i, c in enumerate((r, g, b)):
            dst[i] = (c * a + dst[i] * dst[3] * (1 - a)) / out_a
        dst[3] = out_a

    def put(self, x, y, color):
        self.blend(x, y, color)

    def fill(self, polygons, color):
        """Fills the union of polygons (nonzero winding) with edge coverage."""
        for (x, y), cov in coverage(polygons, self.width, self.height).items():
            self.blend(x, y, color, cov)

    def draw_map(self, rows, palette, left=0, top=0):
        """Paints a pixel map: one character a pixel, '.' is left untouched."""
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch != ".":
                    self.put(left + x, top + y, palette[ch])

    def rgba_bytes(self):
        out = bytearray()
        for row in self.px:
            for r, g, b, a in row:
                out += bytes((round(r), round(g), round(b), round(a * 255)))
        return bytes(out)


def coverage(polygons, width, height):
    """Area of each pixel covered by the polygons: exact across a row, sampled
    on SUPERSAMPLE sub-rows down a pixel. Returns {(x, y): 0..1}."""
    edges = []
    for poly in polygons:
        for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
            if y0 != y1:
                edges.append((x0, y0, x1, y1))
    if not edges:
        return {}
    top = max(0, math.floor(min(min(e[1], e[3]) for e in edges) * SUPERSAMPLE))
    bottom = min(height * SUPERSAMPLE, math.ceil(max(max(e[1], e[3]) for e in edges) * SUPERSAMPLE))
    cov = {}
    weight = 1.0 / SUPERSAMPLE
    for sub in range(top, bottom):
        yc = (sub + 0.5) / SUPERSAMPLE
        row = int(yc)
        crossings = []
        for x0, y0, x1, y1 in edges:
            if (y0 <= yc < y1) or (y1 <= yc < y0):
                crossings.append((x0 + (yc - y0) * (x1 - x0) / (y1 - y0), 1 if y1 > y0 else -1))
        crossings.sort()
        winding, start = 0, 0.0
        for x, direction in crossings:
            before = winding
            winding += direction
            if before == 0 and winding != 0:
                start = x
            elif before != 0 and winding == 0:
                add_span(cov, row, max(0.0, start), min(float(width), x), weight)
    return cov


def add_span(cov, row, a, b, weight):
    if b <= a:
        return
    for x in range(int(a), math.ceil(b)):
        part = min(b, x + 1) - max(a, x)
        if part > 0:
            cov[(x, row)] = cov.get((x, row), 0.0) + part * weight


# ---------------------------------------------------------------- shapes ----

def oriented(poly):
    """The polygon with its points in the same turning sense as rect() and
    ellipse(), so that overlapping shapes add up under the nonzero rule
    instead of cancelling."""
    area = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]))
    return poly if area >= 0 else poly[::-1]


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def ellipse(cx, cy, rx, ry, steps=64):
    return [(cx + rx * math.cos(2 * math.pi * i / steps), cy + ry * math.sin(2 * math.pi * i / steps))
            for i in range(steps)]


def round_rect(x0, y0, x1, y1, r, steps=12):
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    pts = []
    for cx, cy, start in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for i in range(steps + 1):
            t = math.radians(start + 90 * i / steps)
            pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return pts


def curve(p0, control, p1, steps=24):
    """Points of a quadratic Bezier curve, both ends included."""
    pts = []
    for i in range(steps + 1):
        t = i / steps
        u = 1 - t
        pts.append((u * u * p0[0] + 2 * u * t * control[0] + t * t * p1[0],
                    u * u * p0[1] + 2 * u * t * control[1] + t * t * p1[1]))
    return pts


def stroke(points, width, closed=False, round_joins=True):
    """A line of the given width through the points, as polygons."""
    half = width / 2
    pairs = list(zip(points, points[1:] + (points[:1] if closed else [])))
    polys = []
    for (x0, y0), (x1, y1) in pairs:
        length = math.hypot(x1 - x0, y1 - y0)
        if length == 0:
            continue
        nx, ny = -(y1 - y0) / length * half, (x1 - x0) / length * half
        polys.append(oriented([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]))
    if round_joins:
        joints = points if closed else points[1:-1]
        polys += [oriented(ellipse(x, y, half, half, 16)) for x, y in joints]
    return polys


# ------------------------------------------------------------ file output ----

def png_bytes(canvas):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = canvas.rgba_bytes()
    stride = canvas.width * 4
    rows = b"".join(b"\0" + raw[y * stride:(y + 1) * stride] for y in range(canvas.height))
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def bmp_bytes(canvas):
    """24-bit uncompressed Windows bitmap; the canvas is flattened onto the
    button face first."""
    row_bytes = (canvas.width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in range(canvas.height - 1, -1, -1):  # bottom row first
        row = bytearray()
        for r, g, b, a in canvas.px[y]:
            flat = [round(c * a + f * (1 - a)) for c, f in zip((r, g, b), BUTTON_FACE)]
            row += bytes((flat[2], flat[1], flat[0]))  # stored blue, green, red
        pixels += row + b"\0" * (row_bytes - len(row))
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + bytes(pixels)


def enlarged(canvas, factor, background=None):
    """A nearest-neighbour enlargement, optionally flattened on a colour."""
    big = Canvas(canvas.width * factor, canvas.height * factor)
    for y in range(big.height):
        for x in range(big.width):
            big.px[y][x] = list(canvas.px[y // factor][x // factor])
    if background is not None:
        flat = Canvas(big.width, big.height, background + (1.0,))
        paste(flat, big, 0, 0)
        return flat
    return big


def paste(dst, src, left, top):
    for y in range(src.height):
        for x in range(src.width):
            r, g, b, a = src.px[y][x]
            dst.blend(left + x, top + y, (r, g, b, a))


# ----------------------------------------------------- navigation bitmaps ----
# Each is a 16 x 16 picture with its arrow in the bottom right corner
# (columns 9-15, rows 11-15), so the row of eight buttons reads evenly.

ARROW_LEFT = [
    "..X....",
    ".XXXXXX",
    "XXXXXXX",
    ".XXXXXX",
    "..X....",
]
ARROW_TOP = 11
ARROW_RED = (214, 30, 30)
ARROW_BLACK = (0, 0, 0)


def add_arrow(canvas, previous):
    rows = ARROW_LEFT if previous else [row[::-1] for row in ARROW_LEFT]
    color = ARROW_RED if previous else ARROW_BLACK
    left = canvas.width - len(rows[0])
    cells = {(left + x, ARROW_TOP + y) for y, row in enumerate(rows) for x, ch in enumerate(row) if ch == "X"}
    # A one-pixel rim of the button face keeps the arrow apart from the picture.
    for x, y in cells:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if (x + dx, y + dy) not in cells and 0 <= x + dx < canvas.width and 0 <= y + dy < canvas.height:
                    canvas.px[y + dy][x + dx] = list(BUTTON_FACE) + [1.0]
    for x, y in cells:
        canvas.px[y][x] = list(color) + [1.0]


def signpost():
    c = Canvas(16, 16)
    # One board points right, the other left; the post runs behind both.
    c.draw_map([
        "......Pp........",
        "....KKKKKKKKKK..",
        "....KwwwwwwwwwK.",
        "....KWWWWWWWWWWK",
        "....KWWWWWWWWWK.",
        "....KKKKKKKKKK..",
        "......Pp........",
        "..KKKKKKKK......",
        ".KwwwwwwwwK.....",
        "KWWWWWWWWWK.....",
        ".KWWWWWWWWK.....",
        "..KKKKKKKK......",
        "......Pp........",
        "......Pp........",
        "......Pp........",
        "...gggPpgg......",
    ], {"K": (92, 54, 20), "W": (200, 140, 70), "w": (232, 186, 122),
        "P": (156, 100, 48), "p": (112, 70, 30), "g": (86, 150, 52)})
    return c


def sword():
    c = Canvas(16, 16)
    steel, edge = (236, 240, 246), (150, 160, 180)
    gold, grip = (226, 176, 40), (128, 76, 36)
    cells = {}
    # The sword lies on the diagonal: each part is a band of cells addressed
    # along the blade (d = x - y) and across it (s = x + y).
    for y in range(16):
        for x in range(16):
            d, s = x - y, x + y
            if 1 <= d <= 13 and s in (13, 14):
                cells[(x, y)] = steel if s == 13 else edge  # lit and shaded side
            elif d in (-1, 0) and 10 <= s <= 17:
                cells[(x, y)] = gold  # cross-guard
            elif -7 <= d <= -2 and s in (13, 14):
                cells[(x, y)] = grip
            elif d in (-8, -9) and 12 <= s <= 15:
                cells[(x, y)] = gold  # pommel
    outline(c, cells, (44, 48, 62))
    return c


def outline(canvas, cells, color):
    """Paints the cells and a one-pixel outline around them (4-neighbours)."""
    for x, y in cells:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if (x + dx, y + dy) not in cells:
                canvas.put(x + dx, y + dy, color)
    for (x, y), fill in cells.items():
        canvas.put(x, y, fill)


def clover():
    c = Canvas(16, 16)
    top_leaf = [
        "....XX.XX....",
        "...XXXXXXX...",
        "...XXXXXXX...",
        "....XXXXX....",
        ".....XXX.....",
    ]
    leaf, light, dark = (64, 168, 60), (136, 212, 104), (24, 92, 32)
    owner = {}
    # The other three leaves are the top one turned about the centre (6, 6).
    for y, row in enumerate(top_leaf, start=1):
        for x, ch in enumerate(row):
            if ch == "X":
                cell = (x, y)
                for turn in range(4):
                    owner.setdefault(cell, set()).add(turn)
                    cell = (12 - cell[1], cell[0])
    cells = {}
    for (x, y), leaves in owner.items():
        # Where two leaves meet, a dark vein keeps them apart.
        shared = len(leaves) > 1 or any(
            owner.get((x + dx, y + dy), leaves) != leaves for dx, dy in ((1, 0), (0, 1)))
        cells[(x, y)] = dark if shared else leaf
    for (x, y), color in list(cells.items()):
        if color == leaf and ((x - 1, y) not in cells or (x, y - 1) not in cells):
            cells[(x, y)] = light
    cells[(6, 6)] = dark
    # The stem curves down to the left from under the centre.
    for x, y in ((5, 11), (5, 12), (4, 13), (3, 14), (2, 15)):
        cells.setdefault((x, y), (70, 130, 40))
    outline(c, cells, dark)
    return c


def picture():
    c = Canvas(16, 16)
    c.draw_map([
        "KKKKKKKKKKKKKK..",
        "KFFFFFFFFFFFFK..",
        "KFssssssssYsFK..",
        "KFssssWssYYYFK..",
        "KFsssWMMssYsFK..",
        "KFssMMMmmsssFK..",
        "KFsMMMMmmmHHFK..",
        "KFHHHHHHHHHHFK..",
        "KFFFFFFFFFFFFK..",
        "KKKKKKKKKKKKKK..",
    ], {"K": (96, 60, 20), "F": (214, 164, 72), "s": (150, 204, 246), "Y": (255, 206, 32),
        "W": (255, 255, 255), "M": (120, 128, 160), "m": (86, 92, 124), "H": (80, 160, 60)})
    return c


NAVIGATION = (("GO", signpost), ("FI", sword), ("LU", clover), ("IM", picture))


# ------------------------------------------------------- small icons ----

def save_icon():
    c = Canvas(16, 16)
    c.draw_map([
        "KKKKKKKKKKKKKKK.",
        "KBBKMMMMMMmmKBBK",
        "KBBKMMMMMMmmKBBK",
        "KBBKMMMMMMmmKBBK",
        "KBBKMMMMMMMMKBBK",
        "KBBBKKKKKKKKBBBK",
        "KBBBBBBBBBBBBBBK",
        "KBbbbbbbbbbbbbBK",
        "KBbWWWWWWWWWWbBK",
        "KBbWLLLLLLLLWbBK",
        "KBbWWWWWWWWWWbBK",
        "KBbWLLLLLLLLWbBK",
        "KBbWWWWWWWWWWbBK",
        "KBbWWWWWWWWWWbBK",
        "KBbWWWWWWWWWWbBK",
        "KKKKKKKKKKKKKKKK",
    ], {"K": (20, 30, 70), "B": (56, 96, 190), "b": (36, 66, 146), "M": (204, 210, 220),
        "m": (110, 116, 132), "W": (252, 252, 252), "L": (150, 164, 210)})
    return c


def help_icon():
    c = Canvas(16, 16)
    c.fill([ellipse(8, 8, 7.6, 7.6)], (20, 60, 150))
    c.fill([ellipse(8, 8, 6.6, 6.6)], (50, 120, 220))
    c.fill([ellipse(7, 6, 4.5, 3.5)], (90, 150, 235, 0.6))
    c.draw_map([
        ".WWWW.",
        "WW..WW",
        "....WW",
        "...WW.",
        "..WW..",
        "..WW..",
        "......",
        "..WW..",
        "..WW..",
    ], {"W": (255, 255, 255)}, left=5, top=3)
    return c


# ------------------------------------------------------- program icon ----

INK = (46, 28, 24)
COVER = (150, 44, 40)
PAGE = (252, 247, 232)
PAGE_SHADE = (226, 214, 190)
TEXT = (160, 150, 132)
HEADING = (196, 56, 48)
BODY = (66, 78, 104)
BODY_LIGHT = (98, 112, 140)
BODY_INK = (22, 26, 38)
BEZEL = (34, 38, 52)
LCD = (170, 206, 98)
LCD_INK = (44, 82, 38)
BUTTON = (214, 62, 70)
PAD = (24, 28, 38)


def program_icon_16():
    c = Canvas(16, 16)
    c.draw_map([
        "................",
        ".KKK.....KKK....",
        "KWWWKK.KKWWWK...",
        "KWWWWWKWWWWWK...",
        "KWLLLWKWLLLWK...",
        "KWWWWWKWWWWWK...",
        "KWLLLWKWLLLWK...",
        "KWWWWWKWWWWWK...",
        "KWLLLWKWLLLWK...",
        "KWWWWWKWWWWWK...",
        "KKKKWWKWWKKKK...",
        "CCCCKKKKKCCCC...",
        "....CCCCC.......",
    ], {"K": INK, "W": PAGE, "L": TEXT, "C": COVER})
    c.draw_map([
        ".kkkkkk.",
        "kDDDDDDk",
        "kDSSSSDk",
        "kDSssSDk",
        "kDSSSSDk",
        "kDDDDDDk",
        "kDdDDDRk",
        "kdddDRDk",
        "kDdDDDDk",
        ".kkkkkk.",
    ], {"k": BODY_INK, "D": BODY, "S": LCD, "s": LCD_INK, "R": BUTTON, "d": PAD}, left=8, top=6)
    return c


def near(v):
    """Rounds halves up, so that mirrored positions round alike."""
    return math.floor(v + 0.5)


def program_icon(size):
    """The program icon drawn from shapes on a 64-unit grid. Straight edges
    land on whole pixels at every size; outlines are whole pixels wide."""
    c = Canvas(size, size)
    k = size / 64
    ink = max(1, near(size / 42))

    def at(v):  # a unit position on the pixel grid
        return near(v * k)

    def mid(v):  # a unit position on a pixel centre when the outline is odd
        return near(v * k - ink / 2) + ink / 2

    def units(v, least=1):  # a length in whole pixels
        return max(least, near(v * k))

    # The open book. The spine is at 27; pages bulge up at the top and dip
    # towards the spine at the bottom.
    spine, outer_l, outer_r = mid(27), mid(3), mid(51)
    top_o, top_s, bot_o, bot_s = mid(10), mid(14), mid(44), mid(48)

    def page(outer):
        bulge = (outer + spine) / 2
        top = curve((outer, top_o), (bulge, top_o - 4 * k), (spine, top_s))
        bottom = curve((spine, bot_s), (bulge, bot_o - 2 * k), (outer, bot_o))
        return top + bottom

    # The cover shows below and beside the pages.
    lift = units(3)
    cover = [[(x + (lift if x > spine else -lift if x < spine else 0), y + lift) for x, y in page(o)]
             for o in (outer_l, outer_r)]
    c.fill([oriented(p) for p in cover], COVER)
    c.fill(sum((stroke(p, ink, closed=True) for p in cover), []), INK)
    for outer in (outer_l, outer_r):
        c.fill([oriented(page(outer))], PAGE)
    # A shade along the spine where the pages curve into the fold.
    shade = units(2)
    c.fill([rect(spine - shade, top_s, spine + shade, bot_s)], PAGE_SHADE)
    for outer in (outer_l, outer_r):
        c.fill(stroke(page(outer), ink, closed=True), INK)

    # Lines of text on the pages; the first one on the left is a heading.
    thick = units(1)
    gap = max(3, near(size / 16))
    y = at(20)
    first = True
    while y < at(40):
        for left, right in ((outer_l + 4 * k, spine - 3 * k), (spine + 3 * k, outer_r - 4 * k)):
            left, right = near(left), near(right)
            if first and left < spine:
                c.fill([rect(left, y, near(left + (right - left) * 0.45), y + thick)], HEADING)
            else:
                c.fill([rect(left, y, right, y + thick)], TEXT)
        first = False
        y += gap

    # The handheld, in front of the book's right page, with a soft shadow.
    x0, y0, x1, y1 = at(33), at(26), at(61), at(62)
    if size >= 64:
        c.fill([round_rect(x0 - units(2), y0 + units(2), x1 - units(2), y1, 5 * k)], (0, 0, 0, 0.18))
    c.fill([round_rect(x0, y0, x1, y1, 5 * k)], BODY_INK)
    c.fill([round_rect(x0 + ink, y0 + ink, x1 - ink, y1 - ink, 5 * k - ink)], BODY)
    c.fill([rect(near(x0 + ink + 3 * k), y0 + ink, near(x1 - ink - 3 * k), y0 + ink + units(1))], BODY_LIGHT)
    c.fill([round_rect(at(37), at(30), at(57), at(46), 1.5 * k)], BEZEL)
    lx0, ly0, lx1, ly1 = at(39), at(32), at(55), at(44)
    c.fill([rect(lx0, ly0, lx1, ly1)], LCD)
    # The screen shows the book's lines; at the larger sizes one of them ends
    # in the ">" that marks a paragraph to turn to.
    row, step, margin = units(1), max(2, near(3 * k)), units(2)
    yy = ly0 + margin
    for i, length in enumerate((0.9, 0.55, 0.75, 0.45)):
        if yy + row > ly1 - units(1.5):
            break
        right = lx0 + margin + near((lx1 - lx0 - 2 * margin) * length)
        c.fill([rect(lx0 + margin, yy, right, yy + row)], LCD_INK)
        if i == 1 and size >= 128:
            tip = right + 3 * row + step / 2
            c.fill(stroke([(right + 2 * row, yy - step / 2), (tip, yy + row / 2),
                           (right + 2 * row, yy + row + step / 2)], row), LCD_INK)
        yy += step
    # Direction pad: a cross of whole pixels, centred on its middle cell.
    bar, arm = max(1, int(3 * k)), units(2.5)
    px, py = at(41) - bar // 2, at(54) - bar // 2
    c.fill([rect(px - arm, py, px + bar + arm, py + bar), rect(px, py - arm, px + bar, py + bar + arm)], PAD)
    # Two buttons: squares while they are too small to be round.
    b = units(4.8, 2)
    for bx, by in ((55, 50), (49.5, 56)):
        left, top = at(bx) - b // 2, at(by) - b // 2
        shape = rect(left, top, left + b, top + b) if b <= 3 else ellipse(left + b / 2, top + b / 2, b / 2, b / 2)
        c.fill([shape], BUTTON)
    return c


PROGRAM_ICON_SIZES = (16, 32, 48, 64, 128, 256)


def pictures():
    """Every output file name with its canvas."""
    out = [(f"AICO_{s}.png", program_icon_16() if s == 16 else program_icon(s)) for s in PROGRAM_ICON_SIZES]
    out += [("SAVE.png", save_icon()), ("HALP.png", help_icon())]
    for prefix, draw in NAVIGATION:
        for suffix, previous in (("PV", True), ("NX", False)):
            canvas = draw()
            add_arrow(canvas, previous)
            out.append((f"{prefix}{suffix}.bmp", canvas))
    return out


def contact_sheet(items):
    """All pictures enlarged on the button face: the program icons in the
    first row, the two small icons in the second, the eight buttons in their
    order on the window in the third, and in the last the buttons at their
    real size and doubled, then the 16-pixel icons at their real size."""
    gap = 16
    zoom = {16: 8, 32: 6, 48: 4, 64: 4, 128: 2, 256: 1}
    icons = [(c, zoom.get(c.width, 1)) for name, c in items if name.startswith("AICO")]
    small = [c for name, c in items if name in ("SAVE.png", "HALP.png")]
    buttons = [c for name, c in items if name.endswith(".bmp")]
    width = gap + sum(c.width * f + gap for c, f in icons)
    width = max(width, gap + len(buttons) * (128 + gap))
    height = gap + 256 + gap + 128 + gap + 128 + gap + 32 + gap
    sheet = Canvas(width, height, BUTTON_FACE + (1.0,))
    x = gap
    for c, f in icons:
        paste(sheet, enlarged(c, f), x, gap + 256 - c.height * f)
        x += c.width * f + gap
    top = gap + 256 + gap
    for i, c in enumerate(small):
        paste(sheet, enlarged(c, 8), gap + i * (128 + gap), top)
    top += 128 + gap
    for i, c in enumerate(buttons):
        paste(sheet, enlarged(c, 8), gap + i * (128 + gap), top)
    top += 128 + gap
    for i, c in enumerate(buttons):
        paste(sheet, c, gap + i * 20, top)
        paste(sheet, enlarged(c, 2), gap + 200 + i * 36, top)
    for i, c in enumerate([icons[0][0]] + small):
        paste(sheet, c, gap + 520 + i * 24, top)
    return sheet


def main(argv):
    preview = None
    args = list(argv)
    if "--preview" in args:
        i = args.index("--preview")
        if i + 1 >= len(args):
            print("--preview needs a folder", file=sys.stderr)
            return 2
        preview = Path(args[i + 1])
        del args[i:i + 2]
    folder = Path(args[0]) if args else Path(__file__).resolve().parent.parent / "resources" / "icons"
    folder.mkdir(parents=True, exist_ok=True)
    items = pictures()
    for name, canvas in items:
        data = png_bytes(canvas) if name.endswith(".png") else bmp_bytes(canvas)
        (folder / name).write_bytes(data)
        print(f"wrote {folder / name}")
    if preview is not None:
        preview.mkdir(parents=True, exist_ok=True)
        for name, canvas in items:
            factor = max(1, 256 // canvas.width)
            big = enlarged(canvas, factor, BUTTON_FACE if name.endswith(".bmp") else None)
            (preview / (Path(name).stem + "_x%d.png" % factor)).write_bytes(png_bytes(big))
        (preview / "icons_sheet.png").write_bytes(png_bytes(contact_sheet(items)))
        print(f"wrote previews into {preview}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
