#!/usr/bin/env python3
"""Draws the pictures of the drawing and settings dialogs and writes edit_bitmaps.cpp.

In the style of the tool pictures (make_tool_bitmaps.py): material light grey, cut
faces blue-grey, outlines dark, dimensions and their letters blue.

- 161, 162: the ends of a line, sharp corners, or a fillet (R) and a chamfer (C);
- 149: the bolt circle of the hole wizard: centre (x, y), diameter d, start angle a,
  angular spacing b, an omitted hole drawn dashed;
- 154, 151, 150, 153, 152: the hole kinds in section: through hole, drilled and
  tapped, drilled and countersunk, tapped through, tapped blind; with the primary
  diameter d, chamfer c, start distance r above the top z, nominal depth n;
- 276: the rotary set-up seen along the A axis: the ring on the table of radius R,
  the start and end angles of the machined range.

    python3 resources/karatool/make_edit_bitmaps.py > resources/karatool/edit_bitmaps.cpp
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_tool_bitmaps import FONT as TOOL_FONT, Picture, write_bitmaps  # noqa: E402

FONT = dict(TOOL_FONT)
FONT.update({  # 5 x 7 glyphs
    'C': [".####", "#....", "#....", "#....", "#....", "#....", ".####"],
    'a': [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    'b': ["#....", "#....", "####.", "#...#", "#...#", "#...#", "####."],
    'c': [".....", ".....", ".####", "#....", "#....", "#....", ".####"],
    'n': [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"],
    'r': [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    'x': [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    'y': [".....", ".....", "#...#", "#...#", ".####", "....#", "####."],
    'z': [".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"],
    ',': [".....", ".....", ".....", ".....", ".....", "..#..", ".#..."],
})


class Canvas(Picture):
    """A picture of any size; lines and arrows as the tool pictures draw them."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [['.'] * w for _ in range(h)]

    def put(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def shape(self, inside, fill='s'):
        """Fills the pixels whose centres are inside, outlined dark."""
        w, h = self.w, self.h
        mask = [[inside(x + 0.5, y + 0.5) for x in range(w)] for y in range(h)]
        for y in range(h):
            for x in range(w):
                if not mask[y][x]:
                    continue
                edge = any(not (0 <= x + dx < w and 0 <= y + dy < h and mask[y + dy][x + dx])
                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                self.px[y][x] = '#' if edge else fill

    def line(self, x0, y0, x1, y1, c='b', dash=0):
        if not dash:
            return Picture.line(self, x0, y0, x1, y1, c)
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            if (i // dash) % 2 == 0:
                t = i / n
                self.put(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)

    def arc(self, cx, cy, r, a0, a1, c='b', dash=0):
        """Degrees counter-clockwise from +x, y up on the screen."""
        steps = max(8, int(abs(a1 - a0) / 360 * 2 * math.pi * r * 2))
        for i in range(steps + 1):
            if dash and (i // dash) % 2:
                continue
            a = math.radians(a0 + (a1 - a0) * i / steps)
            self.put(cx + r * math.cos(a), cy - r * math.sin(a), c)

    def text(self, x, y, word):
        for i, letter in enumerate(word):
            for r, row in enumerate(FONT[letter]):
                for c, ch in enumerate(row):
                    if ch == '#':
                        self.put(x + 6 * i + c, y + r, 'b')


# ---- Line ends: a bar bent down at both ends, seen from above.

def line_ends(rounded):
    p = Canvas(120, 88)
    top, thick, left, right, bottom = 24, 10, 14, 106, 74
    fillet, chamfer = 16, 10

    def inside(x, y):
        if y < top or y > bottom or x < left or x > right:
            return False
        in_bar = y <= top + thick or x <= left + thick or x >= right - thick
        if not in_bar:
            return False
        if rounded:
            # Chamfer on the left corner, fillet on the right one.
            if x + y < left + top + chamfer:
                return False
            cx, cy = right - fillet, top + fillet
            if x > cx and y < cy and math.hypot(x - cx, y - cy) > fillet:
                return False
            ci = fillet - thick
            if x > cx and y < cy and y > top + thick and x < right - thick and math.hypot(x - cx, y - cy) < ci:
                return True
        return True
    p.shape(inside)
    if rounded:
        cx, cy = right - fillet, top + fillet
        p.line(cx, cy, cx + fillet * math.cos(math.radians(45)), cy - fillet * math.sin(math.radians(45)))
        p.text(cx - 12, cy - 3, 'R')
        p.arrow_h(left, left + chamfer, top - 6)
        p.text(left - 8, top - 10, 'C')
    return p.rows()


# ---- Bolt circle.

def bolt_circle():
    p = Canvas(120, 120)
    cx, cy, r = 60, 62, 38
    p.arc(cx, cy, r, 0, 360, '#', dash=3)
    p.line(cx - 6, cy, cx + 6, cy, '#')
    p.line(cx, cy - 6, cx, cy + 6, '#')
    p.text(cx + 3, cy + 3, 'x,y')
    start, spacing, holes, omitted = 20, 45, 6, 3
    for k in range(holes):
        a = math.radians(start + k * spacing)
        hx, hy = cx + r * math.cos(a), cy - r * math.sin(a)
        if k == omitted:
            p.arc(hx, hy, 5, 0, 360, '#', dash=2)
        else:
            p.shape(lambda x, y, hx=hx, hy=hy: math.hypot(x - hx, y - hy) <= 5.5, 'f')
    # Start angle from the X axis to the first hole, spacing to the second.
    p.line(cx + 6, cy, cx + r + 12, cy, dash=2)
    p.arc(cx, cy, 22, 0, start)
    p.text(cx + 24, cy - 11, 'a')
    a1 = math.radians(start + spacing)
    p.line(cx, cy, cx + r * math.cos(math.radians(start)), cy - r * math.sin(math.radians(start)), dash=2)
    p.line(cx, cy, cx + r * math.cos(a1), cy - r * math.sin(a1), dash=2)
    p.arc(cx, cy, 28, start, start + spacing)
    p.text(cx + 22, cy - 32, 'b')
    # Diameter across the bottom.
    p.arrow_h(cx - r, cx + r, cy + r + 10)
    p.line(cx - r, cy + 2, cx - r, cy + r + 13)
    p.line(cx + r, cy + 2, cx + r, cy + r + 13)
    p.text(cx - 2, cy + r + 12, 'd')
    return p.rows()


# ---- Holes in section: a block with its top at TOP_Z, the hole on the axis HX.

HX, TOP_Z, BLOCK_BOTTOM, HOLE_R = 52, 40, 108, 12


def hole(kind):
    p = Canvas(120, 120)
    through = kind in ('through', 'tapped_through')
    depth = BLOCK_BOTTOM if through else 90
    tip = 0 if through else HOLE_R * math.tan(math.radians(31))
    sink = 8 if kind == 'countersunk' else 0

    def in_hole(x, y):
        dx = abs(x - HX)
        if y < TOP_Z - 1:
            return True
        if y <= depth:
            return dx <= HOLE_R + max(0.0, sink - (y - TOP_Z))
        return dx <= HOLE_R - (y - depth) / math.tan(math.radians(31)) if tip else False

    p.shape(lambda x, y: 8 <= x <= 96 and TOP_Z <= y <= BLOCK_BOTTOM and not in_hole(x, y))
    # The hole's wall is the cut face.
    for y in range(TOP_Z, min(BLOCK_BOTTOM + 1, 120)):
        for x in range(8, 97):
            if p.px[y][x] == 's' and any(in_hole(x + 0.5 + dx, y + 0.5) for dx in (-2, 2)):
                p.px[y][x] = 'f'
    if kind in ('tapped', 'tapped_through', 'tapped_blind'):
        last = depth - (0 if through else 14)
        for y in range(TOP_Z + 4, int(last), 4):
            p.line(HX - HOLE_R - 3, y, HX - HOLE_R + 1, y + 2, '#')
            p.line(HX + HOLE_R + 3, y, HX + HOLE_R - 1, y + 2, '#')
    p.line(HX, TOP_Z - 22, HX, min(BLOCK_BOTTOM + 6, 119), 'b', dash=3)
    # d across the hole, below the top.
    p.arrow_h(HX - HOLE_R, HX + HOLE_R, TOP_Z + 22)
    p.text(HX - 8, TOP_Z + 12, 'd')
    # r: the start distance above the top; z: the top.
    p.line(HX - 4, TOP_Z - 14, HX + 4, TOP_Z - 14)
    p.arrow_v(HX - 30, TOP_Z - 14, TOP_Z)
    p.text(HX - 40, TOP_Z - 11, 'r')
    p.line(98, TOP_Z, 112, TOP_Z)
    p.text(108, TOP_Z - 9, 'z')
    # n: the nominal depth.
    p.line(98, depth, 112, depth)
    p.arrow_v(106, TOP_Z, depth)
    p.text(110, (TOP_Z + depth) // 2, 'n')
    if sink:
        p.arrow_h(HX + HOLE_R, HX + HOLE_R + sink, TOP_Z - 5)
        p.text(HX + HOLE_R + 10, TOP_Z - 14, 'c')
    return p.rows()


# ---- Rotary set-up along the A axis.

def rotary():
    p = Canvas(120, 88)
    cx, cy = 60, 46
    table, ring_out, ring_in = 38, 22, 14
    p.arc(cx, cy, table, 0, 360, '#', dash=3)
    p.shape(lambda x, y: ring_in <= math.hypot(x - cx, y - cy) <= ring_out, 'f')
    p.line(cx - 3, cy, cx + 3, cy, '#')
    p.line(cx, cy - 3, cx, cy + 3, '#')
    # The machined range, from the start angle (-60) to the end angle (60) about
    # the vertical.
    for deg in (-60, 60):
        a = math.radians(90 - deg)
        p.line(cx, cy, cx + table * math.cos(a), cy - table * math.sin(a), 'b')
    p.line(cx, cy, cx, cy - table - 4, 'b', dash=2)
    p.arc(cx, cy, table - 6, 30, 150)
    p.text(cx - 30, 2, 'A')
    # R: the table radius, down and to the right.
    a = math.radians(-35)
    p.line(cx, cy, cx + table * math.cos(a), cy - table * math.sin(a))
    p.text(cx + 30, cy + 20, 'R')
    return p.rows()


PICTURES = [  # bitmap id, what, rows
    (149, 'bolt circle', bolt_circle),
    (150, 'hole drilled and countersunk', lambda: hole('countersunk')),
    (151, 'hole drilled and tapped', lambda: hole('tapped')),
    (152, 'hole tapped blind', lambda: hole('tapped_blind')),
    (153, 'hole tapped through', lambda: hole('tapped_through')),
    (154, 'through hole', lambda: hole('through')),
    (161, 'line ends: sharp corners', lambda: line_ends(False)),
    (162, 'line ends: fillet and chamfer', lambda: line_ends(True)),
    (276, 'rotary set-up', rotary),
]


def main():
    write_bitmaps(
        ["Bitmaps of the drawing and settings dialogs: line ends, the hole wizard's",
         'pictures, the rotary set-up. Written by make_edit_bitmaps.py; draw changes there.'],
        [(bid, what[0].upper() + what[1:] + '.', draw()) for bid, what, draw in PICTURES],
        'edit_bitmap_table')


if __name__ == '__main__':
    main()
